#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/player/camera/FollowCamera.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng
namespace eng::ui {
class Button;
class Label;
class UiImage;
}  // namespace eng::ui

namespace game {

class Player;

// The countdown widget above a bubble spot on planets where extensions are not immediate: it shows
// the time left and, once the countdown has passed, a claim button (usable only while the player
// is not blocked). It keeps its designed size on screen when the camera zooms.
class BubbleSpotTimer : public FollowCamera {
 public:
  // Raised when the player presses the claim button.
  eng::Signal<> onInflateButton;

  eng::Ref<eng::ui::Button> m_InflateButton;
  eng::Ref<eng::Object> m_Container;
  eng::Ref<eng::ui::Label> m_Timer;
  eng::Ref<eng::ui::UiImage> m_ButtonImage;
  eng::Ref<eng::Object> m_ClaimContainer;
  std::string m_EnableSprite;
  eng::Ref<eng::Object> m_TimerContainer;
  std::string m_DisableSprite;

  static void BindFields(eng::Fields<BubbleSpotTimer>& f);

  void SetEnabled(bool _Enable);
  bool IsShown() const;
  void SetInflateButtonAvailable(bool _Available);
  bool IsInflateButtonAvailable() const { return m_Availability; }
  bool IsInflateButtonInteractable() const { return m_Availability && !m_IsPlayerBlocked; }
  void SetInflateBubbleTimer(const std::string& _Timer);
  const std::string& GetInflateBubbleTimer() const;
  void OnPlayerBlocked(bool _Blocked);
  void OnZoomFactorChanged(float _ZoomFactor);
  void OnButtonClicked();

 protected:
  void OnCreate() override;
  void OnTeardown() override;
  void OnCameraZoomFactorChanged(float _ZoomFactor) override;

 private:
  void RefreshButton();

  glm::vec3 m_BaseScale{1};
  eng::Ref<Player> m_Player;
  bool m_Availability = false;
  bool m_IsPlayerBlocked = false;
  std::string m_TimerText;
  eng::ScopedConnection m_BlockedConnection;
  eng::ScopedConnection m_ClickConnection;
};

}  // namespace game
