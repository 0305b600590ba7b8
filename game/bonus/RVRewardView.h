#pragma once
#include "engine/core/Ref.h"
#include "game/framework/View.h"

namespace eng::ui {
class Button;
}

namespace game {

class CurrencyData;
class Player;

// The free rewarded-video ticket gift: its claim button gives the astronaut one ticket, with the
// reward row flying from where he stands, and closes the view. The shop shows it (instead of its
// starter-pack prompt) when the remote switch FREE_RV_TICKETS is on.
class RVRewardView : public View<RVRewardView> {
 public:
  const CurrencyData* m_RVTicket = nullptr;
  eng::Ref<eng::ui::Button> m_ClaimButton;

  static void BindFields(eng::Fields<RVRewardView>& f);

  void ClaimRVTicket();

 protected:
  void OnCreate() override;

 private:
  eng::Ref<Player> m_Player;
};

}  // namespace game
