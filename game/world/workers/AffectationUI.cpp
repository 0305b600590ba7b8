/*
 * Runs the panel where a worker house's resource is chosen. Init replaces the buttons with one for
 * each kind, Show and Hide fade the group, and a press comes back through SetAffectation, which
 * tells the house and re-marks the buttons. A button's index is its place in the kinds list, and
 * the house receives that same number.
 */
#include "game/world/workers/AffectationUI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/ui/Fader.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/world/workers/AffectationButton.h"
#include "game/world/workers/Revivable_HUBWorkerHouse.h"

namespace game {

ENG_COMPONENT(AffectationUI);

void AffectationUI::BindFields(eng::Fields<AffectationUI>& f) {
  FollowCamera::BindFields(f);
  f("m_Group", &AffectationUI::m_Group);
  f("m_ButtonLine1", &AffectationUI::m_ButtonLine1);
  f("m_ButtonLine2", &AffectationUI::m_ButtonLine2);
  f("m_AffectionButtonTemplate", &AffectationUI::m_AffectionButtonTemplate);
}

void AffectationUI::OnCreate() {
  FollowCamera::OnCreate();
  if (eng::ui::Fader* group = m_Group.Get()) {
    group->m_Alpha = 0;
    group->m_Interactable = false;
    group->m_BlocksTouches = false;
  }
  // Zoom factors apply to this stored scale, so they do not pile up: from 1, a zoom of 2 and then
  // 3 gives 3, not 6.
  m_BaseScale = GetTransform().LocalScale();
}

void AffectationUI::OnCameraZoomFactorChanged(float _ZoomFactor) {
  FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
  GetTransform().SetLocalScale(m_BaseScale * _ZoomFactor);
}

void AffectationUI::Init(Revivable_HUBWorkerHouse& _House, const std::vector<const CurrencyData*>& _Kinds, int _SelectedIndex) {
  m_House.Reset(&_House);
  // Without this, a second Init would add its buttons to the old ones.
  Clear();
  if (!m_AffectionButtonTemplate) {
    eng::Log::Error("AffectationUI " + GetObject().Path() + ": no m_AffectionButtonTemplate; no resource can be chosen");
    return;
  }
  for (std::size_t i = 0; i < _Kinds.size(); ++i) {
    const int index = static_cast<int>(i);
    // The first c_ButtonsPerLine buttons fill line one and the rest go to line two. If the row is
    // missing, the panel itself is the parent.
    eng::Object* row = (index < c_ButtonsPerLine ? m_ButtonLine1 : m_ButtonLine2).Get();
    eng::Object* object = GetWorld().Instantiate(*m_AffectionButtonTemplate, row ? row : &GetObject());
    AffectationButton* button = object ? object->GetComponent<AffectationButton>() : nullptr;
    if (!button) {
      eng::Log::Error("AffectationUI " + GetObject().Path() + ": the button template carries no AffectationButton");
      if (object) GetWorld().Destroy(*object);
      return;
    }
    // A null kind still gets a button, so later indices keep matching _Kinds.
    button->Init(*this, index, _Kinds[i] ? _Kinds[i]->m_Icon : std::string());
    button->SetSelected(index == _SelectedIndex);
    m_Buttons.emplace_back(button);
  }
  if (eng::Object* second = m_ButtonLine2.Get()) second->SetActive(static_cast<int>(_Kinds.size()) > c_ButtonsPerLine);
}

void AffectationUI::Clear() {
  for (const eng::Ref<AffectationButton>& ref : m_Buttons)
    if (AffectationButton* button = ref.Get()) GetWorld().Destroy(button->GetObject());
  m_Buttons.clear();
}

void AffectationUI::Show() { StartFade(true); }
void AffectationUI::Hide() { StartFade(false); }

void AffectationUI::StartFade(bool _Show) {
  m_IsShown = _Show;
  // Stops the running fade first, or two routines would write the same alpha.
  StopRoutine(m_FadeRoutine);
  eng::ui::Fader* group = m_Group.Get();
  if (!group) return;
  // Touch handling switches at once, not when the fade ends, so a panel fading out no longer takes
  // presses.
  group->m_Interactable = _Show;
  group->m_BlocksTouches = _Show;
  // An inactive panel starts no routine and takes its final alpha directly.
  if (GetObject().ActiveInHierarchy()) m_FadeRoutine = StartRoutine(Fade(_Show ? 0.f : 1.f, _Show ? 1.f : 0.f));
  else group->m_Alpha = _Show ? 1.f : 0.f;
}

eng::Routine AffectationUI::Fade(float _From, float _To) {
  for (float t = 0; t < 1; t += GetTime().Delta() / c_FadeDuration) {
    if (eng::ui::Fader* group = m_Group.Get()) group->m_Alpha = _From + (_To - _From) * t;
    co_await eng::NextFrame{};
  }
  // The loop leaves before writing the end value: fading in by steps of 0.3 writes 0, 0.3, 0.6 and
  // 0.9, then this sets 1.
  if (eng::ui::Fader* group = m_Group.Get()) group->m_Alpha = _To;
}

void AffectationUI::SetAffectation(int _Index) {
  if (Revivable_HUBWorkerHouse* house = m_House.Get()) house->AffectationChosen(_Index);
  // An index that matches no button leaves them all unselected.
  for (const eng::Ref<AffectationButton>& ref : m_Buttons)
    if (AffectationButton* button = ref.Get()) button->SetSelected(button->GetIndex() == _Index);
}

}  // namespace game
