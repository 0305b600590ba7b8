/*
 * Pays a fixed amount of one currency to the player as a mission's reward, and supplies the icon
 * for the preview. A missing kind or player is logged and nothing is paid, but the calling step
 * goes on.
 */
#include "game/missions/GoalReward_Resources.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/player/Player.h"

namespace game {

ENG_COMPONENT(GoalReward_Resources);

void GoalReward_Resources::BindFields(eng::Fields<GoalReward_Resources>& f) {
  GoalReward::BindFields(f);
  f("m_ResourceReward", &GoalReward_Resources::m_ResourceReward);
  f("m_Amount", &GoalReward_Resources::m_Amount).Range(0, 1000000000);
}

void GoalReward_Resources::GiveReward() {
  Player* player = Player::Instance();
  if (!m_ResourceReward || !player) {
    eng::Log::Error("GoalReward_Resources " + GetObject().Path() + ": no currency kind or no player; nothing is paid");
    return;
  }
  // The last argument is the panel position that GoalReward::OnCreate stored, so it is not
  // measured again at payment.
  player->GiveCurrency(*m_ResourceReward, m_Amount, true, false, m_GoalUIPos);
}

std::string GoalReward_Resources::GetRewardIcon() const { return m_ResourceReward ? m_ResourceReward->m_Icon : ""; }

}  // namespace game
