#pragma once
#include "engine/routine/Routine.h"
#include "game/world/revive/Transformation.h"

namespace game {

// The timing shared by the transformations that animate a value: one routine per play, covering
// every target. It applies the blend in the frame of the play itself (t already advanced by that
// frame's time), once per frame after that, and the exact end value on the first frame that begins
// with t >= 1. A duration of zero or less ends on the next frame.
class TimedTransformation : public Transformation {
 public:
  void Stop() override;
  bool IsPlaying() const { return m_Routine.IsRunning(); }

 protected:
  // Starts the routine (stopping a running one). Subclasses capture their start values first.
  void StartTimed(float _Duration);
  // Applies the blend at progress `_T` (not clamped) to every target.
  virtual void ApplyAt(float _T) = 0;
  // Applies the exact end value to every target.
  virtual void ApplyEnd() = 0;
  // Runs after the exact end value, once the animated play has ended.
  virtual void OnAnimatedEnd() {}

 private:
  eng::Routine Run(float _Duration);
  eng::RoutineHandle m_Routine;
};

}  // namespace game
