/*
 * Binds the bonus pack's once-only flag on top of the fields inherited from IAPData_Single.
 */
#include "game/shop/IAPData_Bonus.h"

#include "engine/data/Fields.h"

namespace game {

ENG_RECORD(IAPData_Bonus);

void IAPData_Bonus::BindFields(eng::Fields<IAPData_Bonus>& f) {
  IAPData_Single::BindFields(f);
  f("m_CanOnlyBeBoughtOnce", &IAPData_Bonus::m_CanOnlyBeBoughtOnce);
}

}  // namespace game
