/*
 * Shows one choice on the assignment panel and passes its press on. The panel calls Init with
 * itself and an index; a press hands that index back to the panel, which then marks its buttons
 * through SetSelected.
 */
#include "game/world/workers/AffectationButton.h"

#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/world/workers/AffectationUI.h"

namespace game {

ENG_COMPONENT(AffectationButton);

void AffectationButton::BindFields(eng::Fields<AffectationButton>& f) {
  f("m_Icon", &AffectationButton::m_Icon);
  f("m_Background", &AffectationButton::m_Background);
  f("m_Button", &AffectationButton::m_Button);
  f("m_UnselectedBgSprite", &AffectationButton::m_UnselectedBgSprite);
  f("m_SelectedBgSprite", &AffectationButton::m_SelectedBgSprite);
}

void AffectationButton::OnCreate() {
  if (eng::ui::Button* button = m_Button.Get()) button->OnClick().Connect(*this, [this] { OnPressed(); });
}

void AffectationButton::Init(AffectationUI& _Panel, int _Index, const std::string& _Icon) {
  m_AffectationUI.Reset(&_Panel);
  m_Index = _Index;
  if (eng::ui::UiImage* icon = m_Icon.Get()) icon->SetSprite(_Icon);
}

void AffectationButton::SetSelected(bool _Selected) {
  m_IsSelected = _Selected;
  if (eng::ui::UiImage* background = m_Background.Get())
    background->SetSprite(_Selected ? m_SelectedBgSprite : m_UnselectedBgSprite);
}

void AffectationButton::OnPressed() {
  // The button does not select itself: the panel updates all its buttons, so the former choice is
  // unmarked too. If the panel is gone, the press does nothing.
  if (AffectationUI* panel = m_AffectationUI.Get()) panel->SetAffectation(m_Index);
}

}  // namespace game
