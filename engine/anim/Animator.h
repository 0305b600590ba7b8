#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimatorState.h"
#include "engine/anim/Pose.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class Object;

// An animation controller: named states with procedural poses, transitions on triggers, float
// parameters and cross-fades, evaluated once per frame after the routines (the animation step).
// Triggers stay set until a transition consumes them or they are reset. Play and CrossFade take
// effect at the next evaluation. The playback speed scales everything: 0 freezes the current pose.
// Only layer 0 exists; another layer logs a warning and uses layer 0.
// The pose moves children found by name (see PosePart) relative to where they stood at creation.
class Animator : public Component {
 public:
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  // 0 for a parameter never set.
  float GetFloat(std::string_view name) const;

  // Starts `state` at `normalizedTime` (0 its start, 1 its end) at the next evaluation.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  // Fades to `state` over `normalizedDuration` of the current state's length, starting the new
  // state at `normalizedOffset`.
  void CrossFade(std::string_view state, float normalizedDuration, int layer = 0, float normalizedOffset = 0);

  float Speed() const { return m_Speed; }
  void SetSpeed(float speed) { m_Speed = speed; }

  bool HasState(std::string_view name) const;
  const std::string& CurrentStateName() const;
  // Of the current state: 0 at its start, 1 at the end of one cycle, growing beyond for loops.
  float NormalizedTime() const { return m_Time; }
  bool IsInTransition() const { return m_FadeDuration > 0; }
  // 0..1 through a cross-fade; 1 when none runs.
  float TransitionProgress() const;
  const std::string& PreviousStateName() const;

  // Advances by dt seconds and applies the pose (the animation step calls it).
  void Evaluate(float dt);
  // The pose that the last evaluation applied.
  const Pose& CurrentPose() const { return m_Pose; }

  static void BindFields(Fields<Animator>& f);

  std::vector<AnimatorState> m_States;
  std::vector<AnimatorTransition> m_Transitions;
  std::string m_DefaultState;  // empty: the first state
  float m_Speed = 1;

 protected:
  void OnCreate() override;

 private:
  struct Request {
    bool pending = false;
    int state = -1;
    float time = 0;
    bool fade = false;
    float duration = 0;
  };
  int FindState(std::string_view name) const;
  int FindStateOrWarn(std::string_view name);
  bool CheckLayer(int layer) const;
  float StateSpeed(int state) const;
  float Phase(int state, float normalizedTime) const;
  void StartFade(int to, float durationSeconds, float offset);
  void ApplyRequests();
  void RunTransitions();
  void CaptureRig();
  void ApplyPose();
  // Shows the objects of the current state and hides those of the others.
  void ShowStateObjects();

  int m_Current = -1;
  int m_Previous = -1;
  float m_Time = 0;
  float m_PreviousTime = 0;
  float m_FadeElapsed = 0;
  float m_FadeDuration = 0;
  Request m_Request;
  std::map<std::string, bool, std::less<>> m_Triggers;
  std::map<std::string, float, std::less<>> m_Floats;
  std::map<std::string, bool, std::less<>> m_Warned;
  Pose m_Pose;
  struct Rest {
    Ref<Object> object;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
  };
  std::array<Rest, kPosePartCount> m_Rig{};
  bool m_RigCaptured = false;
  // Per state, the objects it shows (resolved with the rig); the state they were last set for.
  std::vector<std::vector<Ref<Object>>> m_StateObjects;
  int m_ShownFor = -2;
};

}  // namespace eng
