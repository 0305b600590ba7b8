#include "game/world/revive/TimedTransformation.h"

#include "engine/core/Time.h"

namespace game {

void TimedTransformation::Stop() { StopRoutine(m_Routine); }

void TimedTransformation::StartTimed(float _Duration) {
  StopRoutine(m_Routine);
  if (!GetObject().ActiveInHierarchy()) {
    // A routine cannot run on an inactive object: show the end look, as the play would at its end.
    ApplyEnd();
    OnAnimatedEnd();
    return;
  }
  m_Routine = StartRoutine(Run(_Duration));
}

eng::Routine TimedTransformation::Run(float _Duration) {
  float t = 0;
  while (true) {
    // A duration of zero or less is instant: the end comes on the next frame.
    t = _Duration > 0 ? t + GetTime().Delta() / _Duration : 1.0f;
    ApplyAt(t);
    co_await eng::NextFrame{};
    if (t >= 1) break;
  }
  ApplyEnd();
  OnAnimatedEnd();
}

}  // namespace game
