#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

// What a mission pays when it ends. m_GoalUIPos is where the reward flies from: the mission
// panel's body, taken when the reward is created.
class GoalReward : public eng::Component {
 public:
  glm::vec3 m_GoalUIPos{0};

  template <class C>
  static void BindFields(eng::Fields<C>&) {}

  virtual void GiveReward() = 0;
  // The panel's preview: the icon's sprite name and the amount (a negative amount shows none).
  virtual std::string GetRewardIcon() const = 0;
  virtual int GetRewardAmount() const { return -1; }

 protected:
  void OnCreate() override;
};

}  // namespace game
