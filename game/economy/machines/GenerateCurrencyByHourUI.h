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

// The widget above an hourly extractor: while it fills, the batch it will give ("%v" in the
// designer's text is the amount) and the time left; once full, a claim button with the amount.
// It keeps its size on screen when the camera zooms.
class GenerateCurrencyByHourUI : public FollowCamera {
 public:
  static constexpr const char* c_ValuePlaceholder = "%v";

  // The claim button was pressed.
  eng::Signal<> onClaimButton;

  eng::Ref<eng::ui::Button> m_ClaimButton;
  eng::Ref<eng::Object> m_FullFX;
  eng::Ref<eng::Object> m_Container;
  eng::Ref<eng::ui::UiImage> m_DisableCurrencyIcon;
  std::string m_DisableTextFormat = "%v";
  eng::Ref<eng::ui::Label> m_DisableText;
  eng::Ref<eng::ui::Label> m_Timer;
  eng::Ref<eng::ui::Label> m_ClaimValueText;
  eng::Ref<eng::ui::UiImage> m_ClaimCurrencyIcon;
  eng::Ref<eng::ui::UiImage> m_ButtonImage;
  eng::Ref<eng::Object> m_EnableContainer;
  std::string m_EnableSprite;
  eng::Ref<eng::Object> m_DisableContainer;
  std::string m_DisableSprite;

  static void BindFields(eng::Fields<GenerateCurrencyByHourUI>& f);

  void SetCurrency(int _Value, const std::string& _Icon);
  void SetButtonEnabled(bool _Enabled);
  void SetEnabled(bool _Enabled);
  void SetGenerateCurrencyTimer(const std::string& _Text);

  const std::string& GetWording() const { return m_Wording; }
  const std::string& GetTimerText() const { return m_TimerText; }
  bool IsButtonEnabled() const { return m_ButtonEnabled; }
  bool IsShown() const;

 protected:
  void OnCreate() override;
  void OnTeardown() override;
  void OnCameraZoomFactorChanged(float _ZoomFactor) override;

 private:
  glm::vec3 m_BaseScale{1};
  std::string m_Wording;
  std::string m_TimerText;
  bool m_ButtonEnabled = false;
  eng::ScopedConnection m_ClickConnection;
};

}  // namespace game
