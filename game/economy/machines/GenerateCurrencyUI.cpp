/*
 * Displays a stock count, its capacity and the currency's icon, all handed in by the caller. The
 * base scale recorded at creation is what zoom changes multiply. The text and golden state are
 * stored before the optional label and image are updated, so the getters work without them.
 */
#include "game/economy/machines/GenerateCurrencyUI.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/economy/currency/CurrencyData.h"

namespace game {

ENG_COMPONENT(GenerateCurrencyUI);

void GenerateCurrencyUI::BindFields(eng::Fields<GenerateCurrencyUI>& f) {
  FollowCamera::BindFields(f);
  f("m_Container", &GenerateCurrencyUI::m_Container);
  f("m_CurrencyIcon", &GenerateCurrencyUI::m_CurrencyIcon);
  f("m_CurrencyAmount", &GenerateCurrencyUI::m_CurrencyAmount);
  f("m_BackImage", &GenerateCurrencyUI::m_BackImage);
  f("m_NormalColor", &GenerateCurrencyUI::m_NormalColor);
  f("m_GoldenColor", &GenerateCurrencyUI::m_GoldenColor);
}

void GenerateCurrencyUI::OnCreate() {
  FollowCamera::OnCreate();
  m_BaseScale = GetTransform().LocalScale();
}

void GenerateCurrencyUI::OnCameraZoomFactorChanged(float _ZoomFactor) {
  FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
  // Multiplying the base instead of the current scale keeps repeated zoom changes from
  // compounding.
  GetTransform().SetLocalScale(m_BaseScale * _ZoomFactor);
}

void GenerateCurrencyUI::InitCurrency(const CurrencyData& _Kind) {
  // A currency with no icon of its own uses its save key as the sprite name.
  if (eng::ui::UiImage* icon = m_CurrencyIcon.Get()) icon->SetSprite(_Kind.m_Icon.empty() ? _Kind.m_SaveKey : _Kind.m_Icon);
}

// Both numbers are written as given, without clamping: 3 of 10 reads "3/10".
void GenerateCurrencyUI::SetCurrency(int _Count, int _Max) {
  m_Text = std::to_string(_Count) + "/" + std::to_string(_Max);
  if (eng::ui::Label* label = m_CurrencyAmount.Get()) label->SetText(m_Text);
}

void GenerateCurrencyUI::SetGolden(bool _Golden) {
  m_IsGolden = _Golden;
  if (eng::ui::UiImage* back = m_BackImage.Get()) back->SetColor(_Golden ? m_GoldenColor : m_NormalColor);
}

// Switches only the container, so the label and icon can still be updated while hidden.
void GenerateCurrencyUI::SetEnabled(bool _Enabled) {
  if (eng::Object* container = m_Container.Get()) container->SetActive(_Enabled);
}

bool GenerateCurrencyUI::IsShown() const {
  const eng::Object* container = m_Container.Get();
  return container && container->ActiveSelf();
}

}  // namespace game
