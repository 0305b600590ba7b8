#pragma once
#include <string>
#include <vector>

#include "engine/data/Record.h"
#include "engine/device/TimeSpan.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

class ShopReward;

// The daily reward's cycle (data/records/Shop/DailyReward.json): the hours between two claims and
// the rewards, day 1 first. The position in the cycle and the last claim are in the player save.
// Clock changes never stretch a wait: the time left is at most one period, so a claim saved in
// the future (the clock was set back) means one full period from now at most.
class DailyRewardData : public eng::Record {
 public:
  float m_Duration = 24;
  std::vector<const ShopReward*> m_Rewards;

  static void BindFields(eng::Fields<DailyRewardData>& f);

  // The saved index of the next reward, within the cycle (0 without rewards).
  int GetRewardIndex() const;
  // Time left until the next claim, from 0 to one period.
  eng::device::TimeSpan GetRemainingTime() const;
  bool IsClaimable() const;
  // 0 just after a claim, 1 at the end of the period.
  float GetProgression() const;
  // Advances the cycle, saves now as the claim time and returns the reward claimed; nullptr (and
  // nothing saved) without rewards.
  const ShopReward* ClaimReward() const;
  // "HH:MM:SS" of a remaining time, the hours counting whole hours.
  static std::string FormatRemaining(eng::device::TimeSpan _Remaining);

 private:
  eng::device::TimeSpan Period() const;
};

}  // namespace game
