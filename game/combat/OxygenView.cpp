/*
 * Shows the oxygen level and runs a warning pulse while it is low. SetFillAmount writes the fill
 * and keeps m_IsPulsing, which says a pulse is wanted, while m_PulseRoutine says whether one is
 * running. The two can differ while the object is inactive, and Show brings them together again.
 * Game phases call Show and Hide through a connection held from OnCreate to OnDestroySpecific.
 */
#include "game/combat/OxygenView.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiImage.h"
#include "game/framework/FSMManager.h"

namespace game {

ENG_COMPONENT(OxygenView);

void OxygenView::BindFields(eng::Fields<OxygenView>& f) {
  View<OxygenView>::BindFields(f);
  f("m_ContainerTr", &OxygenView::m_ContainerTr);
  f("m_FillImage", &OxygenView::m_FillImage);
  f("m_BarImage", &OxygenView::m_BarImage);
  f("m_BgImage", &OxygenView::m_BgImage);
  f("m_PulseDuration", &OxygenView::m_PulseDuration).Range(0, 60);
  f("m_PulseFactor", &OxygenView::m_PulseFactor).Range(0, 10);
  f("m_PulseThreshold", &OxygenView::m_PulseThreshold).Range(0, 1);
  f("m_PulseCurve", &OxygenView::m_PulseCurve);
  f("m_NormalColor", &OxygenView::m_NormalColor);
  f("m_PulseColor", &OxygenView::m_PulseColor);
}

void OxygenView::OnCreate() {
  View<OxygenView>::OnCreate();
  // Taken before any pulse has run: ApplyPulse multiplies this scale, so a value read in mid-pulse
  // would make the gauge's enlarged size permanent.
  if (eng::Object* container = m_ContainerTr.Get()) m_BaseScale = container->GetTransform().LocalScale();
  // The gauge belongs to play: it shows when play starts and goes with the take-off.
  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(
      *this, [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void OxygenView::OnDestroySpecific() { m_PhaseConnection.Disconnect(); }

void OxygenView::OnGamePhaseChanged(GamePhase, GamePhase _New) {
  // Phases other than these three leave the gauge as it is.
  if (_New == GamePhase::GAME) Show();
  else if (_New == GamePhase::LAUNCH || _New == GamePhase::META_VIEW) Hide();
}

void OxygenView::Show() {
  // The base class goes first, because the test below depends on the object being active.
  View<OxygenView>::Show();
  // A pulse asked for while hidden starts now that routines can run.
  if (m_IsPulsing && !m_PulseRoutine.IsRunning() && GetObject().ActiveInHierarchy()) m_PulseRoutine = StartRoutine(Pulse(this));
}

float OxygenView::GetFillAmount() const {
  const eng::ui::UiImage* fill = m_FillImage.Get();
  return fill ? fill->FillAmount() : 0.f;
}

void OxygenView::SetFillAmount(float _Fill) {
  const float fill = std::isnan(_Fill) ? 0.f : eng::Clamp01(_Fill);
  if (eng::ui::UiImage* image = m_FillImage.Get()) image->SetFillAmount(fill);
  // With a threshold of 0.3, a fill of 0.29 starts the pulse and exactly 0.3 ends it. Further
  // calls below the threshold return early, so the running pulse is not restarted.
  if (fill < m_PulseThreshold) {
    if (m_IsPulsing) return;
    m_IsPulsing = true;
    if (GetObject().ActiveInHierarchy()) m_PulseRoutine = StartRoutine(Pulse(this));
  } else if (m_IsPulsing) {
    m_IsPulsing = false;
    StopRoutine(m_PulseRoutine);
    // The routine may be stopped at any point of its curve, so the normal colour and scale are put
    // back by hand.
    ApplyPulse(0);
  }
}

void OxygenView::ApplyPulse(float _Amount) {
  const glm::vec4 color = glm::mix(m_NormalColor, m_PulseColor, _Amount);
  if (eng::ui::UiImage* bar = m_BarImage.Get()) bar->SetColor(color);
  if (eng::ui::UiImage* bg = m_BgImage.Get()) bg->SetColor(color);
  if (eng::Object* container = m_ContainerTr.Get())
    container->GetTransform().SetLocalScale(m_BaseScale * eng::LerpUnclamped(1, m_PulseFactor, _Amount));
}

// Loops without an end of its own; SetFillAmount stops it through the stored handle. A duration of
// 0.6 and frames of 0.03 advance t by 0.05, about 20 frames per pulse.
eng::Routine OxygenView::Pulse(OxygenView* _Self) {
  float t = 0;
  while (true) {
    _Self->ApplyPulse(std::clamp(_Self->m_PulseCurve.Evaluate(t), 0.f, 1.f));
    co_await eng::NextFrame{};
    // A duration of zero or less holds the pulse at its start rather than dividing by zero.
    if (_Self->m_PulseDuration > 0) t += _Self->GetTime().Delta() / _Self->m_PulseDuration;
    if (t >= 1) t = 0;
  }
}

}  // namespace game
