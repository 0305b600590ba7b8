/*
 * Gives one ticket when the claim button is clicked, asks for a save and closes the view. OnCreate
 * caches the player and connects the button to ClaimRVTicket.
 */
#include "game/bonus/RVRewardView.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/player/Player.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(RVRewardView);

void RVRewardView::BindFields(eng::Fields<RVRewardView>& f) {
  View<RVRewardView>::BindFields(f);
  f("m_RVTicket", &RVRewardView::m_RVTicket);
  f("m_ClaimButton", &RVRewardView::m_ClaimButton);
}

void RVRewardView::OnCreate() {
  View<RVRewardView>::OnCreate();
  m_Player.Reset(Player::Instance());
  if (eng::ui::Button* claim = m_ClaimButton.Get()) claim->OnClick().Connect(*this, [this] { ClaimRVTicket(); });
}

void RVRewardView::ClaimRVTicket() {
  // The fallback finds a player who appeared after the view was created.
  Player* player = m_Player ? m_Player.Get() : Player::Instance();
  // Returning here skips Hide, so the view stays open when nothing could be given.
  if (!player || !m_RVTicket) {
    eng::Log::Warning("[RVRewardView] No player or no ticket kind: nothing is given");
    return;
  }
  // The ticket is given before the save is requested, so that the save can include it.
  player->GiveCurrency(*m_RVTicket, 1, true, true, player->GetTransform().Position());
  // A gift is the player's at once, as anything paid for.
  if (SaveManager* save = SaveManager::Instance()) save->StoreCachedFilesSoon();
  Hide();
}

}  // namespace game
