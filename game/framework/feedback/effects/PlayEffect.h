#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// Brings a prop to life now and then: fires an animation trigger of its object's animator after a
// random delay drawn from a range, again and again, at a set playback speed.
class PlayEffect : public eng::Component {
 public:
  eng::Ref<eng::Animator> m_Animator;
  float m_Speed = 1;
  glm::vec2 m_LaunchDelayRange{2, 5};
  std::string m_Trigger;

  static void BindFields(eng::Fields<PlayEffect>& f);

  float GetLaunchDelay() const { return m_LaunchDelay; }

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  float DrawDelay();
  float m_LaunchDelay = 0;
};

}  // namespace game
