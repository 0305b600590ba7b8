#include "game/player/tools/Tool_Cut.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "game/economy/grinding/IGrinder.h"

namespace game {

ENG_COMPONENT(Tool_Cut);

namespace {
// Progress of a timed segment in one frame; a segment without duration ends on the next frame.
float Step(float _Delta, float _Duration) { return _Duration > 0 ? _Delta / _Duration : 1.0f; }
}  // namespace

void Tool_Cut::BindFields(eng::Fields<Tool_Cut>& f) {
  Tool::BindFields(f);
  f("m_PlayerStateHitPercents", &Tool_Cut::m_PlayerStateHitPercents);
  f("m_HitSound", &Tool_Cut::m_HitSound);
}

void Tool_Cut::OnPlay() {
  if (m_PlayerStateHitPercents.empty()) {
    eng::Log::Error("Tool_Cut " + GetObject().Path() + ": /m_PlayerStateHitPercents is empty; the tool lands no blow");
    return;
  }
  StartRoutine(CutRoutine());
}

void Tool_Cut::Blow() {
  if (IGrinder* grinder = m_Grinder.Get()) grinder->GrindHit();
  PlaySound(m_HitSound);
}

eng::Routine Tool_Cut::CutRoutine() {
  const std::vector<float> h = m_PlayerStateHitPercents;
  const std::size_t n = h.size();
  // The first approach runs from the start of the state to the first hit point, in the share of a
  // full period that this part of the cycle takes, so the first blow lands on the striking frame.
  m_HitIndex = 0;
  float t = 0;
  const float approach = m_GrindFrequency * h[0];
  while (t < 1) {
    IGrinder* grinder = m_Grinder.Get();
    if (!grinder) co_return;
    t += Step(GetTime().Delta(), approach);
    grinder->PlayAnimState(m_PlayerStateName, h[0] * std::clamp(t, 0.0f, 1.0f));
    co_await eng::NextFrame{};
  }
  while (true) {
    Blow();
    const std::size_t i = static_cast<std::size_t>(m_HitIndex);
    m_HitIndex = static_cast<int>((i + 1) % n);
    // From this hit point to the next one, wrapping into the next cycle after the last.
    const float from = h[i];
    const float to = i + 1 < n ? h[i + 1] : h[0] + 1;
    t = 0;
    while (t < 1) {
      IGrinder* grinder = m_Grinder.Get();
      if (!grinder) co_return;
      t += Step(GetTime().Delta(), m_GrindFrequency);
      const float percent = from + (to - from) * std::clamp(t, 0.0f, 1.0f);
      grinder->PlayAnimState(m_PlayerStateName, percent - std::floor(percent));
      co_await eng::NextFrame{};
    }
  }
}

}  // namespace game
