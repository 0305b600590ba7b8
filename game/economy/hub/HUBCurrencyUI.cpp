/*
 * Shows an icon and a shortened count on a widget that follows the camera. Placement and zoom
 * handling come from FollowCamera, which each override calls first; the setters do nothing when
 * their UI element is absent.
 */
#include "game/economy/hub/HUBCurrencyUI.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/framework/helpers/CurrencyStr.h"

namespace game {

ENG_COMPONENT(HUBCurrencyUI);

void HUBCurrencyUI::BindFields(eng::Fields<HUBCurrencyUI>& f) {
  FollowCamera::BindFields(f);
  f("m_Icon", &HUBCurrencyUI::m_Icon);
  f("m_CountTmp", &HUBCurrencyUI::m_CountTmp);
  f("m_EnableRescale", &HUBCurrencyUI::m_EnableRescale);
  f("m_CamLocalPos", &HUBCurrencyUI::m_CamLocalPos);
  f("m_CamOffsets", &HUBCurrencyUI::m_CamOffsets);
}

void HUBCurrencyUI::OnCreate() {
  FollowCamera::OnCreate();
  // Taken before any zoom rescale, as it is the reference for all later ones.
  m_BaseScale = GetTransform().LocalScale();
  Init(m_CamLocalPos, m_CamOffsets);
}

void HUBCurrencyUI::OnCameraZoomFactorChanged(float _ZoomFactor) {
  FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
  // Scales from the stored base, not the current scale, so zoom changes do not multiply up: factor
  // 1.5 followed by 2 ends at twice the base, not three times.
  if (m_EnableRescale) GetTransform().SetLocalScale(m_BaseScale * _ZoomFactor);
}

void HUBCurrencyUI::SetIcon(const std::string& _Sprite) {
  if (eng::ui::UiImage* icon = m_Icon.Get()) icon->SetSprite(_Sprite);
}

void HUBCurrencyUI::SetCount(int _Count) {
  if (eng::ui::Label* label = m_CountTmp.Get()) label->SetText(CurrencyStr::Format(_Count));
}

void HUBCurrencyUI::SetCount(int _Count, int _Max) {
  if (eng::ui::Label* label = m_CountTmp.Get())
    label->SetText(CurrencyStr::Format(_Count) + "/" + CurrencyStr::Format(_Max));
}

std::string HUBCurrencyUI::GetCountText() const {
  const eng::ui::Label* label = m_CountTmp.Get();
  // Without a label the text reads as empty.
  return label ? label->GetText() : std::string();
}

}  // namespace game
