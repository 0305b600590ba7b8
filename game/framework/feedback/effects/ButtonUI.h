#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/player/camera/FollowCamera.h"

namespace eng::ui {
class Button;
class Label;
class UiImage;
}  // namespace eng::ui

namespace game {

// The world-space button of the bonus pickups: an icon, a title and a description that turn with
// the camera. The rewarded-video and purchase buttons derive from it.
class ButtonUI : public FollowCamera {
 public:
  eng::Ref<eng::ui::UiImage> m_Icon;
  eng::Ref<eng::ui::Label> m_Title;
  eng::Ref<eng::ui::Label> m_Desc;
  eng::Ref<eng::ui::Button> m_Button;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    FollowCamera::BindFields(f);
    f("m_Icon", &ButtonUI::m_Icon);
    f("m_Title", &ButtonUI::m_Title);
    f("m_Desc", &ButtonUI::m_Desc);
    f("m_Button", &ButtonUI::m_Button);
  }

  virtual void InitButton(const std::string& _Icon, const std::string& _Title, const std::string& _Desc,
                          float _FontSize);
  void SetTitle(const std::string& _Title);
};

}  // namespace game
