#pragma once
#include <functional>

#include <glm/vec2.hpp>

#include "engine/platform/Platform.h"

namespace autoplay {

// The agent's one finger on the touch screen. It presses, drags and lifts exactly as a touch does,
// and hands each pointer event to a sink: the game's input queue, or nothing at all (the finger
// lifted off the glass). A tap is a press and, some frames later, a lift at the same point.
class Finger {
 public:
  using Sink = std::function<void(const eng::PointerEvent&)>;

  // The touch id the finger uses, as the first finger of a phone.
  static constexpr long long c_TouchId = 1;
  // Frames a tap stays down: long enough for the interface to see a press and a release.
  static constexpr int c_TapFrames = 3;

  explicit Finger(Sink _Sink) : m_Sink(std::move(_Sink)) {}

  bool IsDown() const { return m_Down; }
  bool IsTapping() const { return m_TapFramesLeft > 0; }
  glm::vec2 Position() const { return m_Position; }

  // Puts the finger down, or drags it there when it is down already. A finger lifted this frame
  // waits for the next one: a lift and a press in one frame would read as one touch moving.
  void PressOrDrag(glm::vec2 _Screen);
  void Lift();
  // A drag under way is lifted first and the tap waits for the next frame (false). The tap ends
  // by itself; call Tick at the start of every frame.
  bool Tap(glm::vec2 _Screen);
  void Tick();

 private:
  void Send(eng::PointerEvent::Kind _Kind, glm::vec2 _Screen);

  Sink m_Sink;
  bool m_Down = false;
  bool m_LiftedThisFrame = false;
  int m_TapFramesLeft = 0;
  glm::vec2 m_Position{0};
};

}  // namespace autoplay
