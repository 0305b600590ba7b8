/*
 * Gives levels of one upgrade, either a set number, a remote amount or as many as are left up to
 * its maximum. GetValue settles the amount, and the text, the grant and the animation all start
 * from it. A negative amount means there is no maximum to fill up to, and each of them handles
 * that case before using the number.
 */
#include "game/shop/rewards/ShopReward_PlayerUpgrade.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "game/economy/desk/DeskManager.h"
#include "game/economy/upgrades/UpgradeData.h"
#include "game/framework/feedback/effects/BonusFeedbacksView.h"
#include "game/player/Player.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_RECORD(ShopReward_PlayerUpgrade);

void ShopReward_PlayerUpgrade::BindFields(eng::Fields<ShopReward_PlayerUpgrade>& f) {
  ShopReward::BindFields(f);
  f("m_ToUpgrade", &ShopReward_PlayerUpgrade::m_ToUpgrade);
  f("m_UpgradeToMax", &ShopReward_PlayerUpgrade::m_UpgradeToMax);
  f("m_NbLvlToAdd", &ShopReward_PlayerUpgrade::m_NbLvlToAdd).Range(0, 10000);
  f("m_UseStringDisplay", &ShopReward_PlayerUpgrade::m_UseStringDisplay);
  f("m_DisplayMultiplier", &ShopReward_PlayerUpgrade::m_DisplayMultiplier).Range(0, 1000000);
  f("m_DislpayValue", &ShopReward_PlayerUpgrade::m_DislpayValue);
}

int ShopReward_PlayerUpgrade::GetValue() const {
  // Filling to the maximum takes precedence over both other sources; without a linked upgrade it
  // yields 0.
  if (m_UpgradeToMax) return m_ToUpgrade ? m_ToUpgrade->MaxBonusAddable() : 0;
  return m_UseMorvelCompact ? GetMorvelCompactValue() : m_NbLvlToAdd;
}

std::string ShopReward_PlayerUpgrade::GetFormatedValue() const {
  const int value = GetValue();
  if (value < 0) return "";
  // The multiplier affects only what is shown: 3 levels with a multiplier of 10 read as 30, while
  // Grant still adds 3.
  return FormatValue(value * m_DisplayMultiplier);
}

void ShopReward_PlayerUpgrade::Grant(bool _IsRestore) const {
  const int levels = GetValue();
  if (!m_ToUpgrade) return;
  if (levels < 0) {
    eng::Log::Warning("[IAPManager] " + Id() + ": the upgrade " + m_ToUpgrade->m_SaveKey +
                      " has no last level to fill up to; nothing is added");
    return;
  }
  // Nothing is left to add, for instance when the upgrade is already at its maximum.
  if (levels == 0) return;
  if (DeskManager* desk = DeskManager::Instance()) {
    // The desk takes over the whole grant here; without the return the levels would be added a
    // second time below. Only this path passes on whether it is a restore.
    desk->UpgradeBonus(*m_ToUpgrade, levels, _IsRestore);
    return;
  }
  // Outside play the levels go straight to the save, as the desk would store them.
  m_ToUpgrade->AddBonusLevel(levels);
}

void ShopReward_PlayerUpgrade::PlayAnimation() const {
  const int value = GetValue();
  if (!m_ToUpgrade || value < 0) return;
  BonusFeedbacksView* view = BonusFeedbacksView::Instance();
  Player* player = Player::Instance();
  if (!view || !player) return;
  // The fixed text replaces the number in this row only; GetFormatedValue does not use it.
  const std::string shown = m_UseStringDisplay ? m_DislpayValue : std::to_string(value * m_DisplayMultiplier);
  view->PlayBonusAnim(m_ToUpgrade->m_Icon, "+" + shown, true, player->GetTransform().Position());
}

}  // namespace game
