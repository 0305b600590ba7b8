/*
 * Keeps the title of a chest's button equal to the currency's present chest reward. OnBegin lets
 * the base fill the button, then RefreshTitle writes the amount, and BonusManager's signal has it
 * written again when the permanent chest bonus is taken.
 */
#include "game/bonus/RVBonus_Chest.h"

#include <string>

#include "engine/data/Fields.h"
#include "engine/ui/Fader.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Button.h"
#include "game/bonus/perma/PermaBonusData.h"
#include "game/framework/feedback/effects/ButtonUI.h"
#include "game/framework/feedback/effects/Pulse.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/RVBonusData_Chest.h"
#include "game/bonus/RVButtonUI.h"
#include "game/economy/currency/CurrencyData.h"

namespace game {

ENG_COMPONENT(RVBonus_Chest);

void RVBonus_Chest::BindFields(eng::Fields<RVBonus_Chest>& f) { RVBonus::BindFields(f); }

const RVBonusData_Chest* RVBonus_Chest::GetChestData() const { return dynamic_cast<const RVBonusData_Chest*>(m_Data); }

void RVBonus_Chest::OnBegin() {
  // The base goes first: it passes the record's own title to the button, which would otherwise
  // replace the amount.
  RVBonus::OnBegin();
  RefreshTitle();
  if (BonusManager* manager = BonusManager::Instance())
    m_PermaConnection =
        manager->onPermaBonusActivated.Connect(*this, [this](const PermaBonusData& _Data) { OnPermaBonusActivated(_Data.m_BonusKey); });
}

void RVBonus_Chest::RefreshTitle() {
  const RVBonusData_Chest* chest = GetChestData();
  RVButtonUI* button = GetRVButton();
  // An integer reward of 50 reads "+50". Without data, currency or button the title is left as it
  // was.
  if (chest && chest->m_CurrencyData && button) button->SetTitle("+" + std::to_string(chest->m_CurrencyData->GetChestReward()));
}

void RVBonus_Chest::OnPermaBonusActivated(const std::string& _BonusKey) {
  if (_BonusKey == c_PermaChestKey) RefreshTitle();
}

}  // namespace game
