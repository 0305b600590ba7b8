/*
 * Guides the player to a target with arrows, an optional fog zone and a two-leg camera move.
 * StartGuiding stores the target that PlayCamera reads later, both for the first move and for each
 * replay, and StopGuiding clears it. Both ways out of the camera move allow the panel to be tapped
 * again.
 */
#include "game/missions/TargetedGoalStep.h"

#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Template.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/missions/ui/GoalView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"

namespace game {

void TargetedGoalStep::ShowPanel() {
  if (GoalView* panel = Panel()) {
    panel->ChangeRessourcesNeededContainerEnableState(false);
    panel->Show();
  }
}

void TargetedGoalStep::StartGuiding(eng::Object& _Target, bool _WithFogZone, bool _StartCamera) {
  m_Target.Reset(&_Target);
  const glm::vec3 at = _Target.GetTransform().Position();
  if (m_UsesTutoArrow) EnablePlayerTutoArrow(true, &_Target);
  // Guiding may start again on another target; without this the earlier arrow would stay in the
  // world, since the reference below is overwritten.
  if (eng::Object* old = m_GoalArrow.Get()) GetWorld().Destroy(*old);
  m_GoalArrow.Reset(CreateGoalArrow(at + m_GoalArrowOffset));
  if (_WithFogZone) CreateFogClearZone(m_FogClearZoneTemplate, at, m_FogClearZoneRadius, m_FogClearZoneThickness);
  ListenToReplay();
  if (_StartCamera) PlayCamera(false);
}

eng::Object* TargetedGoalStep::CreateGoalArrow(const glm::vec3& _At) {
  // Without a template the step simply has no goal arrow; callers must accept null.
  if (!m_GoalArrowTemplate) return nullptr;
  return GetWorld().Instantiate(*m_GoalArrowTemplate, _At, glm::quat(1, 0, 0, 0));
}

void TargetedGoalStep::ListenToReplay() {
  if (GoalView* panel = Panel())
    m_ReplayConnection = panel->onReplayPanCamera.Connect(*this, [this](bool _Replay) { PlayCamera(_Replay); });
}

void TargetedGoalStep::StopGuiding() {
  EnablePlayerTutoArrow(false, nullptr);
  if (eng::Object* arrow = m_GoalArrow.Get()) GetWorld().Destroy(*arrow);
  m_GoalArrow.Reset();
  m_ReplayConnection.Disconnect();
  DestroyFogClearZone();
  // A finished step points nowhere, also while its reward waits for the claim.
  m_Target.Reset();
}

void TargetedGoalStep::PlayCamera(bool _Replay) {
  Player* player = Player::Instance();
  eng::Object* target = m_Target.Get();
  if (SkipsPanCam() || !player || !target) {
    // Nothing to show: the panel may be tapped again.
    if (GoalView* panel = Panel()) panel->CanReplayPanCam(true);
    return;
  }
  // With the default values the outward leg gets a start delay of 0.5, or 0 on a replay, while the
  // return leg gets 0.5 in both cases.
  PlayPanCamera(&player->GetObject(), target, _Replay ? 0.f : m_PanStartDelay, m_PanEndDelay, m_PanDuration, [this] {
    Player* p = Player::Instance();
    eng::Object* back = m_Target.Get();
    // The player or target can go during the outward leg, for example when StopGuiding resets
    // m_Target. The return leg is then dropped, but EndCamera still has to run to restore the
    // replay permission.
    if (!p || !back) {
      EndCamera();
      return;
    }
    PlayPanCamera(back, &p->GetObject(), m_PanStartDelay, m_PanEndDelay, m_PanDuration, [this] { EndCamera(); });
  });
}

void TargetedGoalStep::EndCamera() {
  if (GoalView* panel = Panel()) panel->CanReplayPanCam(true);
  OnEndTransition();
}

int TargetedGoalStep::FreeSpaceFor(const PlayerStack& _Stack, const CurrencyData& _Kind) {
  // The largest int stands for no limit, so compare with it or take a minimum; adding to it would
  // overflow.
  if (!_Kind.m_IsInBag || _Stack.IsInfiniteStacking()) return std::numeric_limits<int>::max();
  return _Stack.GetSpaceLeft();
}

PlayerStack* TargetedGoalStep::Stack() {
  Player* player = Player::Instance();
  return player ? player->m_Stack.Get() : nullptr;
}

void TargetedGoalStep::EnableSellHints(bool _Enabled) {
  if (ProgressionView* bar = ProgressionView::Instance()) {
    bar->EnableSellArrow(_Enabled);
    bar->EnableSellText(_Enabled);
  }
}

}  // namespace game
