#pragma once
#include <string>
#include <vector>

namespace eng {

template <class C>
class Fields;

// One state of an animation controller: a procedural pose played over m_Length seconds, looping or
// holding its last pose, at m_Speed times the float parameter m_SpeedParameter (when named).
struct AnimatorState {
  std::string m_Name;
  std::string m_Pose = "idle";
  float m_Length = 1;
  float m_Speed = 1;
  bool m_Loop = true;
  std::string m_SpeedParameter;
  float m_Amount = 1;
  // Objects under the animator, by name, shown while this state plays and hidden in every other
  // state (an engine's flame, a glow): what a clip switching objects on and off does.
  std::vector<std::string> m_ShownObjects;

  static void BindFields(Fields<AnimatorState>& f);
};

// A transition: from a state (or from any state when m_From is empty or "Any") to m_To when the
// trigger m_Trigger is set (it is then consumed), or when the source reaches m_ExitTime with
// m_HasExitTime (and the trigger, if one is named). m_Duration is the cross-fade length as a
// fraction of the source state's length; m_Offset the normalised time the target starts at.
struct AnimatorTransition {
  std::string m_From;
  std::string m_To;
  std::string m_Trigger;
  float m_Duration = 0.15f;
  float m_Offset = 0;
  bool m_HasExitTime = false;
  float m_ExitTime = 1;

  bool FromAny() const { return m_From.empty() || m_From == "Any"; }
  static void BindFields(Fields<AnimatorTransition>& f);
};

}  // namespace eng
