#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
template <class C>
class Fields;
namespace ui {
class Label;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

class Pulse;

// Where a cell of the daily strip stands in the cycle.
enum class DailyRewardState { WAITING = 0, CLAIMABLE = 1, TAKEN = 2, NEXT = 3 };

// One cell of the shop's daily-reward strip: the reward's icon and amount, a dot coloured by the
// cell's state, a fill showing how far the current wait has run, a checkmark once taken.
class DailyReward : public eng::Component {
 public:
  eng::Ref<eng::ui::UiImage> m_DotColorImage;
  glm::vec4 m_DotValidatedColor{0.3f, 0.7f, 0.3f, 1};
  glm::vec4 m_DotClaimableColor{1, 0.8f, 0.2f, 1};
  glm::vec4 m_DotNextColor{0.6f, 0.65f, 0.7f, 1};
  eng::Ref<eng::ui::UiImage> m_Fill;
  eng::Ref<eng::Object> m_Checkmark;
  eng::Ref<eng::ui::UiImage> m_RewardIcon;
  eng::Ref<eng::ui::Label> m_RewardDesc;
  eng::Ref<Pulse> m_DotPulse;
  eng::Ref<eng::Object> m_RewardEffect;

  static void BindFields(eng::Fields<DailyReward>& f);

  void SetState(DailyRewardState _State, float _Progression = 0);
  void SetReward(const std::string& _RewardIcon, const std::string& _RewardDesc);
  DailyRewardState GetState() const { return m_State; }

 private:
  DailyRewardState m_State = DailyRewardState::NEXT;
};

}  // namespace game
