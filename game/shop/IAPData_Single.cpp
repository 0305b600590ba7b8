/*
 * Records the purchase in the save under the pack's own m_BundleID; without a save manager,
 * nothing is recorded and IsIAPTaken is false.
 */
#include "game/shop/IAPData_Single.h"

#include "engine/data/Fields.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(IAPData_Single);

void IAPData_Single::OnIAPTaken(const std::string&) const {
  if (SaveManager* save = SaveManager::Instance()) save->BoughtAPack(m_BundleID);
}

bool IAPData_Single::IsIAPTaken() const {
  SaveManager* save = SaveManager::Instance();
  return save && save->PackHasBeenBought(m_BundleID);
}

}  // namespace game
