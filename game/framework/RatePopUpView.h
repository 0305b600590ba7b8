#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/framework/View.h"

namespace eng::ui {
class Button;
}

namespace game {

// The rating request: shown once per save when the play time reaches the game manager's delay.
// "Rate" opens the game's store page (through the rating manager, which knows the store
// identifier) and closes; "Not now" closes.
class RatePopUpView : public View<RatePopUpView> {
 public:
  eng::Ref<eng::ui::Button> m_SendButton;
  eng::Ref<eng::ui::Button> m_NotNowButton;

  static void BindFields(eng::Fields<RatePopUpView>& f);

  void SendButtonClick();
  void NotNowButton();

 protected:
  void OnCreate() override;
};

}  // namespace game
