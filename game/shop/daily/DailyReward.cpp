/*
 * Draws one cell of the daily strip from the state and reward it is handed. SetState works out the
 * fill and dot colour first, then applies them together with the checkmark, pulse and effect, so a
 * cell can move from any state to any other without leftovers. SetReward changes the icon and text
 * independently of the state. Widgets that are not linked are skipped.
 */
#include "game/shop/daily/DailyReward.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/framework/feedback/effects/Pulse.h"

namespace game {

ENG_COMPONENT(DailyReward);

void DailyReward::BindFields(eng::Fields<DailyReward>& f) {
  f("m_DotColorImage", &DailyReward::m_DotColorImage);
  f("m_DotValidatedColor", &DailyReward::m_DotValidatedColor);
  f("m_DotClaimableColor", &DailyReward::m_DotClaimableColor);
  f("m_DotNextColor", &DailyReward::m_DotNextColor);
  f("m_Fill", &DailyReward::m_Fill);
  f("m_Checkmark", &DailyReward::m_Checkmark);
  f("m_RewardIcon", &DailyReward::m_RewardIcon);
  f("m_RewardDesc", &DailyReward::m_RewardDesc);
  f("m_DotPulse", &DailyReward::m_DotPulse);
  f("m_RewardEffect", &DailyReward::m_RewardEffect);
}

void DailyReward::SetState(DailyRewardState _State, float _Progression) {
  m_State = _State;
  // These defaults are the look of NEXT: an empty fill and the neutral dot. The cases below change
  // only what differs.
  float fill = 0;
  glm::vec4 color = m_DotNextColor;
  switch (_State) {
    // WAITING keeps the neutral dot, and it is the one state that reads _Progression: 0.25 fills a
    // quarter, 1.3 is held at 1.
    case DailyRewardState::WAITING: fill = std::clamp(_Progression, 0.f, 1.f); break;
    case DailyRewardState::CLAIMABLE: fill = 1; color = m_DotClaimableColor; break;
    case DailyRewardState::TAKEN: fill = 1; color = m_DotValidatedColor; break;
    case DailyRewardState::NEXT: break;
  }
  if (eng::ui::UiImage* image = m_Fill.Get()) image->SetFillAmount(fill);
  if (eng::ui::UiImage* dot = m_DotColorImage.Get()) dot->SetColor(color);
  if (eng::Object* check = m_Checkmark.Get()) check->SetActive(_State == DailyRewardState::TAKEN);
  if (Pulse* pulse = m_DotPulse.Get()) {
    if (_State == DailyRewardState::CLAIMABLE) {
      // Starting only when idle keeps a repeated SetState(CLAIMABLE) from calling PlayPulse again
      // on a running pulse; any other state stops it.
      if (!pulse->IsPulsing()) pulse->PlayPulse();
    } else if (pulse->IsPulsing()) {
      pulse->StopPulse();
    }
  }
  if (eng::Object* effect = m_RewardEffect.Get()) effect->SetActive(_State == DailyRewardState::CLAIMABLE);
}

void DailyReward::SetReward(const std::string& _RewardIcon, const std::string& _RewardDesc) {
  if (eng::ui::UiImage* icon = m_RewardIcon.Get()) icon->SetSprite(_RewardIcon);
  if (eng::ui::Label* desc = m_RewardDesc.Get()) desc->SetText(_RewardDesc);
}

}  // namespace game
