/*
 * Turns press, drag, lift and tap requests into pointer events for the sink, as one touch of a
 * down, its moves and an up; a lift blocks a new press until the next Tick, so Tick has to open
 * every frame.
 */
#include "autoplay/input/Finger.h"

namespace autoplay {

void Finger::Send(eng::PointerEvent::Kind _Kind, glm::vec2 _Screen) {
  m_Position = _Screen;
  eng::PointerEvent e;
  e.kind = _Kind;
  e.position = _Screen;
  e.id = c_TouchId;
  e.touch = true;
  if (m_Sink) m_Sink(e);
}

void Finger::PressOrDrag(glm::vec2 _Screen) {
  if (IsTapping()) return;
  if (!m_Down) {
    if (m_LiftedThisFrame) return;
    m_Down = true;
    Send(eng::PointerEvent::Kind::Down, _Screen);
  } else if (_Screen != m_Position) {
    Send(eng::PointerEvent::Kind::Move, _Screen);
  }
}

void Finger::Lift() {
  if (!m_Down || IsTapping()) return;
  m_Down = false;
  m_LiftedThisFrame = true;
  Send(eng::PointerEvent::Kind::Up, m_Position);
}

bool Finger::Tap(glm::vec2 _Screen) {
  if (IsTapping() || m_LiftedThisFrame) return false;
  if (m_Down) {
    Lift();
    return false;
  }
  m_Down = true;
  // Tick counts this down once a frame: with 3, the third Tick after the press sends the lift.
  m_TapFramesLeft = c_TapFrames;
  Send(eng::PointerEvent::Kind::Down, _Screen);
  return true;
}

void Finger::Tick() {
  m_LiftedThisFrame = false;
  if (m_TapFramesLeft <= 0) return;
  if (--m_TapFramesLeft == 0) {
    m_Down = false;
    m_LiftedThisFrame = true;
    Send(eng::PointerEvent::Kind::Up, m_Position);
  }
}

}  // namespace autoplay
