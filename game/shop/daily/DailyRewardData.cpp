/*
 * Works out where the player stands in the daily reward cycle from two saved values, the reward
 * index and the time of the last claim. The remaining time is the base: claimability and
 * progression both derive from it, so they cannot disagree. ClaimReward moves both saved values
 * on, which starts the next wait.
 */
#include "game/shop/daily/DailyRewardData.h"

#include <algorithm>
#include <cstdio>

#include "engine/data/Fields.h"
#include "engine/device/Device.h"
#include "game/save/SaveManager.h"
#include "game/shop/rewards/ShopReward.h"

namespace game {

using eng::device::Device;
using eng::device::TimeSpan;

ENG_RECORD(DailyRewardData);

void DailyRewardData::BindFields(eng::Fields<DailyRewardData>& f) {
  f("m_Duration", &DailyRewardData::m_Duration).Range(0, 24 * 365);
  f("m_Rewards", &DailyRewardData::m_Rewards);
}

TimeSpan DailyRewardData::Period() const { return TimeSpan::FromHours(std::max(0.f, m_Duration)); }

int DailyRewardData::GetRewardIndex() const {
  SaveManager* save = SaveManager::Instance();
  const int count = static_cast<int>(m_Rewards.size());
  if (!save || count == 0) return 0;
  // The saved index is folded into the current list, which may have become shorter: with 7 rewards
  // a saved 9 gives 2, and a negative index gives 0.
  return std::max(0, save->GetDailyRewardIndex()) % count;
}

TimeSpan DailyRewardData::GetRemainingTime() const {
  SaveManager* save = SaveManager::Instance();
  if (!save) return TimeSpan{};
  const TimeSpan period = Period();
  const TimeSpan elapsed = Device::Current().Now() - save->GetDailyRewardDateTime();
  // A last claim in the future gives a negative elapsed time, counted as 0, so the full period
  // remains. With a 24 h period, 30 h elapsed leaves -6 h, which the next line raises to 0.
  const TimeSpan remaining = TimeSpan::FromTicks(period.Ticks() - std::max<std::int64_t>(0, elapsed.Ticks()));
  return TimeSpan::FromTicks(std::clamp<std::int64_t>(remaining.Ticks(), 0, period.Ticks()));
}

bool DailyRewardData::IsClaimable() const { return GetRemainingTime().Ticks() <= 0; }

float DailyRewardData::GetProgression() const {
  const std::int64_t period = Period().Ticks();
  // A zero period has no wait, so it counts as complete; this also avoids dividing by zero.
  if (period <= 0) return 1;
  const double left = static_cast<double>(GetRemainingTime().Ticks()) / static_cast<double>(period);
  return std::clamp(static_cast<float>(1 - left), 0.f, 1.f);
}

const ShopReward* DailyRewardData::ClaimReward() const {
  SaveManager* save = SaveManager::Instance();
  if (!save || m_Rewards.empty()) return nullptr;
  // Neither checks IsClaimable nor grants the reward; both are up to the caller. The index is read
  // before the save moves on, since afterwards it would name the next reward. After the last
  // reward the index wraps to 0.
  const int index = GetRewardIndex();
  save->SetDailyRewardIndex((index + 1) % static_cast<int>(m_Rewards.size()));
  save->SetDailyRewardDateTime(Device::Current().Now());
  return m_Rewards[static_cast<std::size_t>(index)];
}

std::string DailyRewardData::FormatRemaining(TimeSpan _Remaining) {
  // Part seconds are dropped, so the text can read 00:00:00 just before the claim opens. Hours do
  // not roll into days: 90061 s gives "25:01:01".
  const std::int64_t seconds = std::max<std::int64_t>(0, _Remaining.Ticks() / TimeSpan::kTicksPerSecond);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace game
