#pragma once
#include "game/bonus/RVBonusData.h"

namespace game {

// Free bag levels ("BagUpgrade"). Offered only while the bag upgrade can take a level, and not to a subscriber.
class RVBonusData_BagUpgrade : public RVBonusData {
 public:
  int m_BonusLevelCount = 2;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    RVBonusData::BindFields(f);
    f("m_BonusLevelCount", &RVBonusData_BagUpgrade::m_BonusLevelCount).Range(0, 1000);
  }
  bool CanAppear() const override;
};

}  // namespace game
