#pragma once
#include "game/shop/IAPData_Single.h"

namespace game {

// A pack the purchase bonuses offer on the ground (bag and tool levels); remembered like a one-off
// pack, and offered again only when it may be bought more than once.
class IAPData_Bonus : public IAPData_Single {
 public:
  bool m_CanOnlyBeBoughtOnce = false;

  static void BindFields(eng::Fields<IAPData_Bonus>& f);
};

}  // namespace game
