#include "engine/input/Input.h"

#include <algorithm>

#include "engine/input/InputScript.h"

namespace eng {

Input::Input(World& world) : m_World(world) {}

Input::~Input() = default;

Input& Input::Of(World& world) {
  if (auto* input = world.GetSystem<Input>()) return *input;
  return world.AddSystem<Input>(world);
}

void Input::OnStage(FrameStage stage) {
  if (stage != FrameStage::Events) return;
  if (m_Script) m_Script->Feed(*this, m_World.GetTime().UnscaledNow());
  Apply();
}

void Input::Connect(Platform& platform) {
  m_Connections.emplace_back(platform.onPointer.Connect([this](const PointerEvent& e) { Queue(e); }));
  m_Connections.emplace_back(platform.onKey.Connect([this](int key, bool down) { QueueKey(key, down); }));
  m_Connections.emplace_back(platform.onAppPause.Connect([this](bool paused) { OnAppPause(paused); }));
  m_Connections.emplace_back(platform.onAppFocus.Connect([this](bool focused) { OnAppFocus(focused); }));
}

void Input::SetScript(std::unique_ptr<InputScript> script) { m_Script = std::move(script); }

void Input::OnAppPause(bool paused) {
  if (paused) ReleaseAll();
}

void Input::OnAppFocus(bool focused) {
  if (!focused) ReleaseAll();
}

void Input::ReleaseAll() {
  if (m_PrimaryId >= 0) m_ReleasePending = true;
  m_Down.clear();
  m_PrimaryId = -1;
  m_Held = false;
  // Whatever was queued before the pause belongs to touches that are now gone.
  m_Queue.clear();
  for (int key : m_KeysHeld) m_KeysReleased.insert(key);
  m_KeysHeld.clear();
  m_KeyQueue.clear();
}

void Input::Apply() {
  m_Pressed = false;
  m_Released = m_ReleasePending;
  m_ReleasePending = false;
  m_KeysPressed.clear();
  // Keys let go by a pause stay "released" for the frame that follows it.
  if (!m_Released) m_KeysReleased.clear();
  std::vector<PointerEvent> events;
  events.swap(m_Queue);
  for (const PointerEvent& e : events) {
    Handle(e);
    onPointerApplied.Emit(e);
  }
  std::vector<KeyEvent> keys;
  keys.swap(m_KeyQueue);
  for (const KeyEvent& k : keys) {
    if (k.down) {
      if (m_KeysHeld.insert(k.key).second) m_KeysPressed.insert(k.key);
    } else if (m_KeysHeld.erase(k.key)) {
      m_KeysReleased.insert(k.key);
    }
  }
}

Input::Down* Input::FindDown(long long id) {
  for (Down& d : m_Down)
    if (d.id == id) return &d;
  return nullptr;
}

void Input::Handle(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEvent::Kind::Down: {
      if (FindDown(e.id)) break;  // a repeated down of a pointer already down
      if (!m_MultiTouch && !m_Down.empty()) break;  // only the first finger counts
      m_Down.push_back({e.id, e.position});
      if (m_PrimaryId < 0) {
        m_PrimaryId = e.id;
        m_Position = e.position;
        m_Pressed = true;
        m_Held = true;
      }
      break;
    }
    case PointerEvent::Kind::Move: {
      if (Down* d = FindDown(e.id)) d->position = e.position;
      // The mouse moves without a button too; an untracked finger moves nothing.
      if (e.id == m_PrimaryId || (m_PrimaryId < 0 && !e.touch)) m_Position = e.position;
      break;
    }
    case PointerEvent::Kind::Up: {
      auto it = std::find_if(m_Down.begin(), m_Down.end(), [&](const Down& d) { return d.id == e.id; });
      if (it == m_Down.end()) break;  // an ignored finger, or an up without a down
      m_Down.erase(it);
      if (e.id == m_PrimaryId) {
        m_Position = e.position;
        m_PrimaryId = -1;
        m_Held = false;
        m_Released = true;
      }
      break;
    }
  }
}

}  // namespace eng
