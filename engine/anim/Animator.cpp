/*
 * Plays named states by advancing a normalised time, and lays the resulting pose over the rest
 * placement of the children. Evaluate fixes the order: pending request, clocks, transitions, pose,
 * shown objects. Play and CrossFade only fill m_Request, so the last accepted call before an
 * evaluation wins. m_Current and m_Previous are indices into m_States, -1 for none, and m_Previous
 * is set whenever a fade runs.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace eng {

void Animator::BindFields(Fields<Animator>& f) {
  f("m_States", &Animator::m_States);
  f("m_Transitions", &Animator::m_Transitions);
  f("m_DefaultState", &Animator::m_DefaultState);
  f("m_Speed", &Animator::m_Speed);
}
ENG_COMPONENT(Animator);

namespace {
// Depth first, but not into objects that have an animator of their own: their parts are theirs.
Object* FindDescendant(Object& root, std::string_view name) {
  // An object with its own animator is neither returned nor searched, even when its name matches.
  // With duplicate names the first in depth-first order wins.
  for (const auto& child : root.Children()) {
    if (child->GetComponent<Animator>()) continue;
    if (child->Name() == name) return child.get();
    if (Object* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

void Animator::OnCreate() {
  AnimationSystem::Of(GetWorld());
  for (const auto& s : m_States)
    if (!Poses::Exists(s.m_Pose))
      Log::Warning("Animator on '" + GetObject().Path() + "': state '" + s.m_Name + "' has unknown pose '" + s.m_Pose + "'");
  if (m_Current < 0) {
    // An empty default means index 0. A default that names no state falls back to 0 below, and
    // with no states at all -1 stays, which makes Evaluate return early.
    m_Current = m_DefaultState.empty() ? (m_States.empty() ? -1 : 0) : FindState(m_DefaultState);
    if (m_Current < 0 && !m_DefaultState.empty()) {
      Log::Warning("Animator on '" + GetObject().Path() + "': no default state '" + m_DefaultState + "'");
      m_Current = m_States.empty() ? -1 : 0;
    }
  }
  CaptureRig();
}

void Animator::CaptureRig() {
  for (std::size_t i = 0; i < kPosePartCount; ++i) {
    Object* part = FindDescendant(GetObject(), PosePartName(static_cast<PosePart>(i)));
    Rest& r = m_Rig[i];
    r.object = part;
    if (!part) continue;
    // ApplyPose builds on these values at every evaluation, so they must be read before a pose has
    // moved the part; otherwise that pose would count twice.
    r.position = part->GetTransform().LocalPosition();
    r.rotation = part->GetTransform().LocalRotation();
    r.scale = part->GetTransform().LocalScale();
  }
  m_StateObjects.assign(m_States.size(), {});
  for (std::size_t s = 0; s < m_States.size(); ++s)
    for (const std::string& name : m_States[s].m_ShownObjects) {
      if (Object* o = FindDescendant(GetObject(), name)) m_StateObjects[s].emplace_back(o);
      else Log::Warning("Animator on '" + GetObject().Path() + "': state '" + m_States[s].m_Name + "' shows '" + name +
                        "', which is not under it");
    }
  m_RigCaptured = true;
  // -2 equals no value of m_Current, whose lowest is -1, so the call below cannot return early.
  m_ShownFor = -2;
  ShowStateObjects();
}

void Animator::ShowStateObjects() {
  if (m_ShownFor == m_Current) return;
  m_ShownFor = m_Current;
  // Hiding comes before showing, so an object listed by both the old and the current state ends up
  // visible.
  for (std::size_t s = 0; s < m_StateObjects.size(); ++s)
    if (static_cast<int>(s) != m_Current)
      for (const Ref<Object>& ref : m_StateObjects[s])
        if (Object* o = ref.Get()) o->SetActive(false);
  if (m_Current >= 0 && static_cast<std::size_t>(m_Current) < m_StateObjects.size())
    for (const Ref<Object>& ref : m_StateObjects[static_cast<std::size_t>(m_Current)])
      if (Object* o = ref.Get()) o->SetActive(true);
}

int Animator::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < m_States.size(); ++i)
    if (m_States[i].m_Name == name) return static_cast<int>(i);
  return -1;
}

bool Animator::HasState(std::string_view name) const { return FindState(name) >= 0; }

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  return m_Current >= 0 ? m_States[m_Current].m_Name : none;
}

const std::string& Animator::PreviousStateName() const {
  static const std::string none;
  return m_Previous >= 0 && IsInTransition() ? m_States[m_Previous].m_Name : none;
}

float Animator::TransitionProgress() const {
  return m_FadeDuration > 0 ? std::clamp(m_FadeElapsed / m_FadeDuration, 0.f, 1.f) : 1.f;
}

bool Animator::CheckLayer(int layer) const {
  if (layer == 0) return true;
  Log::Warning("Animator on '" + GetObject().Path() + "': only layer 0 exists, not " + std::to_string(layer));
  return true;
}

void Animator::SetTrigger(std::string_view name) { m_Triggers[std::string(name)] = true; }
void Animator::ResetTrigger(std::string_view name) { m_Triggers[std::string(name)] = false; }
bool Animator::IsTriggerSet(std::string_view name) const {
  auto it = m_Triggers.find(name);
  return it != m_Triggers.end() && it->second;
}

void Animator::SetFloat(std::string_view name, float value) { m_Floats[std::string(name)] = value; }
float Animator::GetFloat(std::string_view name) const {
  auto it = m_Floats.find(name);
  return it == m_Floats.end() ? 0.f : it->second;
}

int Animator::FindStateOrWarn(std::string_view state) {
  int s = FindState(state);
  if (s < 0 && !m_Warned[std::string(state)]) {
    m_Warned[std::string(state)] = true;  // once per name: callers ask every frame
    Log::Warning("Animator on '" + GetObject().Path() + "': no state named '" + std::string(state) + "'");
  }
  return s;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  CheckLayer(layer);
  int s = FindStateOrWarn(state);
  if (s < 0) return;
  // Infinity would become NaN in Phase (t - floor(t)), so a start time that is not finite counts
  // as 0.
  m_Request = {true, s, std::isfinite(normalizedTime) ? normalizedTime : 0.f, false, 0};
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedOffset) {
  CheckLayer(layer);
  int s = FindStateOrWarn(state);
  if (s < 0) return;
  m_Request = {true, s, std::isfinite(normalizedOffset) ? normalizedOffset : 0.f, true,
               std::isfinite(normalizedDuration) ? std::max(0.f, normalizedDuration) : 0.f};
}

float Animator::StateSpeed(int state) const {
  const AnimatorState& s = m_States[state];
  float speed = s.m_Speed;
  if (!s.m_SpeedParameter.empty()) speed *= GetFloat(s.m_SpeedParameter);
  // Cycles per second: a 2 s state at speed 1 gives 0.5, so a 0.1 s frame adds 0.05. A named
  // parameter that was never set reads 0 and holds the state still.
  return speed / std::max(1e-3f, s.m_Length);
}

float Animator::Phase(int state, float t) const {
  // At t = 2.25 a looping state is at 0.25, while one that does not loop holds its end, 1.
  if (!m_States[state].m_Loop) return std::clamp(t, 0.f, 1.f);
  float p = t - std::floor(t);
  return p;
}

void Animator::StartFade(int to, float seconds, float offset) {
  if (seconds <= 0 || m_Current < 0) {
    m_Current = to;
    m_Time = offset;
    m_Previous = -1;
    m_FadeDuration = 0;
    return;
  }
  // A fade begun during another drops the older outgoing state: the blend restarts from the state
  // that was fading in, at full weight.
  m_Previous = m_Current;
  m_PreviousTime = m_Time;
  m_Current = to;
  m_Time = offset;
  m_FadeElapsed = 0;
  m_FadeDuration = seconds;
}

void Animator::ApplyRequests() {
  if (!m_Request.pending) return;
  Request r = m_Request;
  m_Request = {};
  if (!r.fade) {
    m_Current = r.state;
    m_Time = r.time;
    m_Previous = -1;
    m_FadeDuration = 0;
    return;
  }
  // Turns the fraction into seconds: 0.25 of a 2 s state is 0.5 s. Without a current state the
  // length is 0, so StartFade switches at once.
  float length = m_Current >= 0 ? m_States[m_Current].m_Length : 0.f;
  StartFade(r.state, r.duration * length, r.time);
}

void Animator::RunTransitions() {
  if (m_Current < 0) return;
  // List order is priority: the first transition with its conditions met and a known target ends
  // the loop, so at most one starts per evaluation.
  for (const auto& t : m_Transitions) {
    if (!t.FromAny() && t.m_From != m_States[m_Current].m_Name) continue;
    const bool hasTrigger = !t.m_Trigger.empty();
    if (hasTrigger && !IsTriggerSet(t.m_Trigger)) continue;
    // m_Time is not wrapped, so an exit time of 2.5 waits two and a half cycles.
    if (t.m_HasExitTime && m_Time < t.m_ExitTime) continue;
    if (!hasTrigger && !t.m_HasExitTime) continue;  // a transition needs a condition
    int to = FindState(t.m_To);
    // Skipped before the trigger is reset, so a later transition can still use it.
    if (to < 0) {
      if (!m_Warned["transition:" + t.m_To]) {
        m_Warned["transition:" + t.m_To] = true;
        Log::Warning("Animator on '" + GetObject().Path() + "': transition to unknown state '" + t.m_To + "'");
      }
      continue;
    }
    if (hasTrigger) ResetTrigger(t.m_Trigger);
    // From any state into the state already playing: the trigger is used up, the state goes on.
    if (t.FromAny() && to == m_Current) return;
    StartFade(to, t.m_Duration * m_States[m_Current].m_Length, t.m_Offset);
    return;
  }
}

void Animator::Evaluate(float dt) {
  if (!m_RigCaptured) CaptureRig();
  ApplyRequests();
  if (m_Current < 0) return;
  const float d = dt * m_Speed;
  m_Time = std::max(0.f, m_Time + d * StateSpeed(m_Current));
  if (IsInTransition()) {
    m_PreviousTime = std::max(0.f, m_PreviousTime + d * StateSpeed(m_Previous));
    // The absolute value lets a fade finish at negative speed too; at speed 0 it stands still with
    // the clocks.
    m_FadeElapsed += std::abs(d);
    if (m_FadeElapsed >= m_FadeDuration) {
      m_FadeDuration = 0;
      m_Previous = -1;
    }
  }
  // Runs after the clocks so that exit times see this frame's time. A fade started here has
  // progress 0, so this frame still shows the outgoing pose.
  RunTransitions();

  const AnimatorState& cur = m_States[m_Current];
  Pose pose = Poses::Evaluate(cur.m_Pose, Phase(m_Current, m_Time), cur.m_Amount);
  if (IsInTransition()) {
    const AnimatorState& prev = m_States[m_Previous];
    pose = Pose::Blend(Poses::Evaluate(prev.m_Pose, Phase(m_Previous, m_PreviousTime), prev.m_Amount), pose, TransitionProgress());
  }
  m_Pose = pose;
  ApplyPose();
  ShowStateObjects();
}

void Animator::ApplyPose() {
  for (std::size_t i = 0; i < kPosePartCount; ++i) {
    Rest& r = m_Rig[i];
    Object* o = r.object.Get();
    if (!o) continue;
    const PartPose& p = m_Pose.parts[i];
    Transform& t = o->GetTransform();
    // Starts from the rest placement, not the current one, so nothing accumulates: rest height 1
    // with offset 0.06 gives 1.06 however often it runs.
    t.SetLocalPosition(r.position + p.offset);
    t.SetLocalRotation(r.rotation * QuatFromEuler(p.euler));
    t.SetLocalScale(r.scale * p.scale);
  }
}

}  // namespace eng
