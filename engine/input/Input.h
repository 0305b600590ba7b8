#pragma once
#include <memory>
#include <set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace eng {

class InputScript;

// The finger and the keys, as the game reads them once per frame. Pointer and key events (from
// the platform, or from a script in headless and offscreen runs) are queued as they arrive and
// applied at the start of the frame, so "pressed" and "released" hold for the whole frame they
// happen in, and the frame of a press also counts as held. The mouse and every touch feed one
// primary pointer: the first one down. With the multi-touch switch off (the default) only the first
// finger counts at all; other fingers are ignored until they lift. Pause and focus loss release the
// pointer, so no touch is left stuck. Positions are drawable pixels, origin bottom left.
class Input final : public WorldSystem {
 public:
  explicit Input(World& world);
  ~Input() override;
  // The world's input module; added on first use.
  static Input& Of(World& world);

  void OnStage(FrameStage stage) override;

  // Primary pointer.
  bool Pressed() const { return m_Pressed; }
  bool Held() const { return m_Held || m_Pressed; }
  bool Released() const { return m_Released; }
  glm::vec2 Position() const { return m_Position; }

  void SetMultiTouch(bool enabled) { m_MultiTouch = enabled; }
  bool MultiTouch() const { return m_MultiTouch; }
  // Touches and the mouse button currently down (at most one with the multi-touch switch off).
  std::size_t PointerCount() const { return m_Down.size(); }

  // Keyboard, by SDL key code.
  bool KeyHeld(int key) const { return m_KeysHeld.count(key) > 0; }
  bool KeyPressed(int key) const { return m_KeysPressed.count(key) > 0; }
  bool KeyReleased(int key) const { return m_KeysReleased.count(key) > 0; }

  // Event sources. Queued events take effect at the next frame's start (or Apply()).
  void Queue(const PointerEvent& event) { m_Queue.push_back(event); }
  void QueueKey(int key, bool down) { m_KeyQueue.push_back({key, down}); }
  // Subscribes to the platform's pointer, key, pause and focus events (cut when this module goes).
  void Connect(Platform& platform);
  // A scripted source: its events are queued when the frame's unscaled time reaches them.
  void SetScript(std::unique_ptr<InputScript> script);
  const InputScript* Script() const { return m_Script.get(); }

  // Pause or focus loss: every pointer and key is let go (released this frame when it was held).
  void OnAppPause(bool paused);
  void OnAppFocus(bool focused);

  // Applies the queued events as a new frame: what the Events stage does.
  void Apply();

  // Each pointer event as it is applied, whatever its source (platform, script or a driver that
  // queues events), so a session can be written down and replayed.
  Signal<const PointerEvent&> onPointerApplied;

 private:
  struct KeyEvent {
    int key;
    bool down;
  };
  struct Down {
    long long id;
    glm::vec2 position;
  };
  void Handle(const PointerEvent& e);
  void ReleaseAll();
  Down* FindDown(long long id);

  std::vector<PointerEvent> m_Queue;
  std::vector<KeyEvent> m_KeyQueue;
  std::vector<Down> m_Down;  // in the order they went down; the first is the primary pointer
  long long m_PrimaryId = -1;
  glm::vec2 m_Position{0};
  bool m_Pressed = false, m_Held = false, m_Released = false;
  bool m_MultiTouch = false;
  bool m_ReleasePending = false;  // a pause or focus loss came between frames
  std::set<int> m_KeysHeld, m_KeysPressed, m_KeysReleased;
  std::unique_ptr<InputScript> m_Script;
  std::vector<ScopedConnection> m_Connections;
  World& m_World;
};

}  // namespace eng
