/*
 * Shows the state its owner pushes into it and reports presses through onClaimButton; it neither
 * measures time nor decides when a claim is due. SetButtonEnabled switches between the filling and
 * full looks, while SetEnabled shows or hides the whole container. The texts and the button state
 * are also kept in members, so the getters answer even when a label or button is not assigned.
 */
#include "game/economy/machines/GenerateCurrencyByHourUI.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace game {

ENG_COMPONENT(GenerateCurrencyByHourUI);

void GenerateCurrencyByHourUI::BindFields(eng::Fields<GenerateCurrencyByHourUI>& f) {
  FollowCamera::BindFields(f);
  f("m_ClaimButton", &GenerateCurrencyByHourUI::m_ClaimButton);
  f("m_FullFX", &GenerateCurrencyByHourUI::m_FullFX);
  f("m_Container", &GenerateCurrencyByHourUI::m_Container);
  f("m_DisableCurrencyIcon", &GenerateCurrencyByHourUI::m_DisableCurrencyIcon);
  f("m_DisableTextFormat", &GenerateCurrencyByHourUI::m_DisableTextFormat);
  f("m_DisableText", &GenerateCurrencyByHourUI::m_DisableText);
  f("m_Timer", &GenerateCurrencyByHourUI::m_Timer);
  f("m_ClaimValueText", &GenerateCurrencyByHourUI::m_ClaimValueText);
  f("m_ClaimCurrencyIcon", &GenerateCurrencyByHourUI::m_ClaimCurrencyIcon);
  f("m_ButtonImage", &GenerateCurrencyByHourUI::m_ButtonImage);
  f("m_EnableContainer", &GenerateCurrencyByHourUI::m_EnableContainer);
  f("m_EnableSprite", &GenerateCurrencyByHourUI::m_EnableSprite);
  f("m_DisableContainer", &GenerateCurrencyByHourUI::m_DisableContainer);
  f("m_DisableSprite", &GenerateCurrencyByHourUI::m_DisableSprite);
}

void GenerateCurrencyByHourUI::OnCreate() {
  FollowCamera::OnCreate();
  // Taken once as the reference for zooming, before OnCameraZoomFactorChanged writes the scale.
  m_BaseScale = GetTransform().LocalScale();
  if (eng::ui::Button* button = m_ClaimButton.Get())
    m_ClickConnection = button->OnClick().Connect(*this, [this] { onClaimButton.Emit(); });
  // Puts the button, sprite, containers and effect in the same state, whatever the template had
  // active.
  SetButtonEnabled(false);
}

// The click handler captures this, so it must not outlive the widget's teardown.
void GenerateCurrencyByHourUI::OnTeardown() { m_ClickConnection.Disconnect(); }

void GenerateCurrencyByHourUI::OnCameraZoomFactorChanged(float _ZoomFactor) {
  FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
  // Scales from the stored base, not the current scale, so factors don't pile up: zoom 1.5 and
  // then 2 gives twice the base, not three times.
  GetTransform().SetLocalScale(m_BaseScale * _ZoomFactor);
}

void GenerateCurrencyByHourUI::SetCurrency(int _Value, const std::string& _Icon) {
  // Plain replacement of the first placeholder: the designer's text is never a format string.
  const std::string value = std::to_string(_Value);
  // Starts from the designer's text each time, so the placeholder is there again for the next
  // amount. With "+%v" and 12 the wording is "+12"; a text without the placeholder is shown
  // unchanged.
  m_Wording = m_DisableTextFormat;
  if (const std::size_t at = m_Wording.find(c_ValuePlaceholder); at != std::string::npos)
    m_Wording.replace(at, std::char_traits<char>::length(c_ValuePlaceholder), value);
  if (eng::ui::Label* text = m_DisableText.Get()) text->SetText(m_Wording);
  if (eng::ui::UiImage* icon = m_DisableCurrencyIcon.Get()) icon->SetSprite(_Icon);
  if (eng::ui::UiImage* icon = m_ClaimCurrencyIcon.Get()) icon->SetSprite(_Icon);
  if (eng::ui::Label* claim = m_ClaimValueText.Get()) claim->SetText(value);
}

// The two containers are always given opposite states, so the timer side and the claim side don't
// show together.
void GenerateCurrencyByHourUI::SetButtonEnabled(bool _Enabled) {
  m_ButtonEnabled = _Enabled;
  if (eng::ui::Button* button = m_ClaimButton.Get()) button->SetInteractable(_Enabled);
  if (eng::ui::UiImage* image = m_ButtonImage.Get()) image->SetSprite(_Enabled ? m_EnableSprite : m_DisableSprite);
  if (eng::Object* enable = m_EnableContainer.Get()) enable->SetActive(_Enabled);
  if (eng::Object* disable = m_DisableContainer.Get()) disable->SetActive(!_Enabled);
  if (eng::Object* fx = m_FullFX.Get()) fx->SetActive(_Enabled);
}

void GenerateCurrencyByHourUI::SetEnabled(bool _Enabled) {
  if (eng::Object* container = m_Container.Get()) container->SetActive(_Enabled);
}

// A widget with no container counts as not shown.
bool GenerateCurrencyByHourUI::IsShown() const {
  const eng::Object* container = m_Container.Get();
  return container && container->ActiveSelf();
}

void GenerateCurrencyByHourUI::SetGenerateCurrencyTimer(const std::string& _Text) {
  m_TimerText = _Text;
  if (eng::ui::Label* timer = m_Timer.Get()) timer->SetText(_Text);
}

}  // namespace game
