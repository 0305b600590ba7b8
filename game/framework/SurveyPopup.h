#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/framework/View.h"

namespace eng::ui {
class Button;
}

namespace game {

// An invitation to the players' survey: the tap opens the survey form in the system browser. No
// game code shows it; a campaign does.
class SurveyPopup : public View<SurveyPopup> {
 public:
  // The survey form's address; only an absolute https address is ever opened.
  std::string m_SurveyUrl;
  eng::Ref<eng::ui::Button> m_SurveyButton;
  eng::Ref<eng::ui::Button> m_CloseButton;

  static void BindFields(eng::Fields<SurveyPopup>& f);

  void OnSurveyTap();
  void OnCloseButton();

 protected:
  void OnCreate() override;
};

}  // namespace game
