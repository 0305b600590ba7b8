/*
 * Makes one label per text and plays them as a staggered sequence of rising, scaling texts. A
 * launcher routine starts a separate rise routine for each text, so several can be in the air
 * together. InitText fills m_TextRect and m_From in step and each launch sizes m_Rises to match,
 * so one index means the same text in all three.
 */
#include "game/economy/upgrades/StatUpgradeUI.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

namespace game {

ENG_COMPONENT(StatUpgradeUI);

namespace {

eng::ui::UiRect* RectOf(eng::ui::Label& _Text) { return _Text.GetObject().GetComponent<eng::ui::UiRect>(); }

}  // namespace

void StatUpgradeUI::OnCreate() {
  FollowCamera::OnCreate();
  Init(m_UILocalPos, m_UIOffset);
  m_BaseScale = GetTransform().LocalScale();
}

void StatUpgradeUI::OnCameraZoomFactorChanged(float _ZoomFactor) {
  FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
  if (!m_IgnoreRescale) GetTransform().SetLocalScale(m_BaseScale * _ZoomFactor);
}

void StatUpgradeUI::InitText(const std::vector<std::string>& _Texts) {
  // The routines index the vectors cleared below, so they have to stop first.
  StopRoutine(m_Animation);
  for (auto& rise : m_Rises) StopRoutine(rise);
  m_Rises.clear();
  for (auto& old : m_TextRect)
    if (eng::ui::Label* label = old.Get()) GetWorld().Destroy(label->GetObject());
  m_TextRect.clear();
  m_From.clear();
  if (!m_UpgradeRichText) {
    if (!_Texts.empty()) eng::Log::Error("StatUpgradeUI " + GetObject().Path() + ": m_UpgradeRichText is missing");
    return;
  }
  for (const std::string& text : _Texts) {
    eng::Object* object = GetWorld().Instantiate(*m_UpgradeRichText, &GetObject());
    eng::ui::Label* label = object ? object->GetComponentInChildren<eng::ui::Label>(true) : nullptr;
    if (!label) {
      eng::Log::Error("StatUpgradeUI " + GetObject().Path() + ": the template " + m_UpgradeRichText->Id() +
                      " has no Label");
      // Not yet in m_TextRect, this instance would be out of reach of a later InitText. The
      // remaining texts use the same template, so they are not tried.
      if (object) GetWorld().Destroy(*object);
      return;
    }
    label->SetText(text);
    object->SetActive(false);
    m_TextRect.emplace_back(label);
    const eng::ui::UiRect* rect = RectOf(*label);
    // An entry is added even without a rect, to keep the indices in line with m_TextRect.
    m_From.push_back(rect ? rect->m_AnchoredPosition : glm::vec2(0));
  }
}

void StatUpgradeUI::LaunchUpgradeAnimation() {
  StopRoutine(m_Animation);
  for (auto& rise : m_Rises) StopRoutine(rise);
  m_Rises.assign(m_TextRect.size(), {});
  // A text cut off in mid-rise would otherwise hang where it stopped until its turn came again.
  for (std::size_t i = 0; i < m_TextRect.size(); ++i) PutBack(i);
  m_Animation = StartRoutine(LaunchRoutine(this));
}

eng::Routine StatUpgradeUI::LaunchRoutine(StatUpgradeUI* _Self) {
  for (std::size_t i = 0; i < _Self->m_TextRect.size(); ++i) {
    // The delay separates launches, it does not wait for a rise to end: with 0.2 s between texts
    // and rises of 1 s, the third starts at about 0.4 s while the first is still going up.
    if (i > 0 && _Self->m_DelayBetweenText > 0) co_await eng::WaitSeconds{_Self->m_DelayBetweenText};
    _Self->m_Rises[i] = _Self->StartRoutine(RiseRoutine(_Self, i));
  }
}

eng::Routine StatUpgradeUI::RiseRoutine(StatUpgradeUI* _Self, std::size_t _Index) {
  eng::ui::Label* text = _Self->m_TextRect[_Index].Get();
  if (!text) co_return;
  text->GetObject().SetActive(true);
  const glm::vec2 from = _Self->m_From[_Index];
  // Measured once at the start, so a zoom change during the rise doesn't move the target.
  const glm::vec2 to = from + glm::vec2(0, _Self->RiseInPanelUnits());
  float t = 0;
  while (t < 1) {
    // A duration of 0 jumps straight to 1: the text holds its end pose for one frame and is put
    // back.
    t = _Self->m_GoingUpDuration > 0 ? t + _Self->GetTime().Delta() / _Self->m_GoingUpDuration : 1.f;
    const float u = std::clamp(t, 0.f, 1.f);
    // The move is clamped to the stretch between from and to. The scale below is not, so a curve
    // that goes past 1 overshoots m_ScaleFactor.
    if (eng::ui::UiRect* rect = RectOf(*text))
      rect->SetAnchoredPosition(glm::mix(from, to, std::clamp(_Self->m_MoveCurve.Evaluate(u), 0.f, 1.f)));
    text->GetTransform().SetLocalScale(glm::vec3(glm::mix(1.f, _Self->m_ScaleFactor, _Self->m_ScaleCurve.Evaluate(u))));
    co_await eng::NextFrame{};
  }
  _Self->PutBack(_Index);
}

bool StatUpgradeUI::IsAnimating() const {
  // Checked besides the rises because a delay longer than a rise leaves moments when no text moves
  // but more are to come.
  if (m_Animation.IsRunning()) return true;
  for (const auto& rise : m_Rises)
    if (rise.IsRunning()) return true;
  return false;
}

float StatUpgradeUI::RiseInPanelUnits() const {
  const float scale = GetTransform().LossyScale().y;
  // Dividing by the panel's world scale keeps the rise at 3 world units: a scale of 0.01 gives 300
  // panel units. A scale of 0 or less gives no rise instead of a division by zero.
  return scale > 0 ? c_RiseHeight / scale : 0.f;
}

void StatUpgradeUI::PutBack(std::size_t _Index) {
  eng::ui::Label* text = m_TextRect[_Index].Get();
  if (!text) return;
  text->GetObject().SetActive(false);
  if (eng::ui::UiRect* rect = RectOf(*text)) rect->SetAnchoredPosition(m_From[_Index]);
  text->GetTransform().SetLocalScale(glm::vec3(1));
}

}  // namespace game
