/*
 * Carries a mission step from its conditions to its end. CheckBegin waits for the conditions and
 * calls Begin, which resets the flags and announces the start. The usual end runs from EndLogic
 * through an optional panel animation to OnValidationDone, then through GiveReward if there is a
 * reward, and closes in FinishStep. End is the direct route, which finishes without waiting for
 * the animation or a claim. Both routes share m_RewardGiven and m_EndRaised. The rest serves the
 * derived steps: panel text, camera pans held back while the desk is open, the tutorial arrow and
 * the fog zone.
 */
#include "game/missions/GoalStep.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Template.h"
#include "game/economy/desk/DeskView.h"
#include "game/framework/DVR.h"
#include "game/framework/GameManager.h"
#include "game/missions/GoalCondition.h"
#include "game/missions/GoalReward.h"
#include "game/missions/ui/GoalView.h"
#include "game/player/Player.h"
#include "game/player/camera/MainCamera.h"
#include "game/save/SaveManager.h"
#include "game/world/bubbles/IFogClearZone.h"

namespace game {

GoalStep::GoalStep() = default;
GoalStep::~GoalStep() = default;

void GoalStep::OnCreate() {
  m_DeskShownConnection = DeskView::OnShow.Connect(*this, [this] { OnDeskViewShown(); });
  m_DeskHiddenConnection = DeskView::OnHide.Connect(*this, [this] { OnDeskViewHidden(); });
}

const std::string& GoalStep::GetWordingFormat() const {
  // The result is a reference, so the empty string has to outlive the call.
  static const std::string none;
  return none;
}

GoalView* GoalStep::Panel() const { return GoalView::Instance(); }

bool GoalStep::IsReached() const {
  if (m_IsReachedThisRun) return true;
  SaveManager* save = SaveManager::Instance();
  // The save knows a goal by its object's name; renaming the object makes a reached goal read as
  // unreached.
  return save && save->IsGoalReached(GetObject().Name());
}

// ---------------------------------------------------------------------------------------------
// Start

void GoalStep::CheckBegin() {
  // Drops the subscriptions of an earlier call, so they cannot add to the new count.
  m_ConditionConnections.clear();
  std::vector<GoalCondition*> conditions;
  for (const eng::Ref<GoalCondition>& ref : m_BeginConditions)
    if (GoalCondition* condition = ref.Get()) conditions.push_back(condition);
  if (conditions.empty()) {
    Begin();
    return;
  }
  m_ValidatedConditionCount = 0;
  // Sized once before connecting: the callbacks keep the index i, so the vector must not shrink
  // while they are live.
  m_ConditionConnections.resize(conditions.size());
  // Every condition is subscribed before any is asked, so one that holds at once is counted.
  for (std::size_t i = 0; i < conditions.size(); ++i)
    m_ConditionConnections[i] = conditions[i]->onConditionValidated.Connect(
        *this, [this, i](GoalCondition& c) {
          // Disconnecting first means a condition that validates again is not counted twice.
          m_ConditionConnections[i].Disconnect();
          OnConditionValidated(c);
        });
  for (GoalCondition* condition : conditions) condition->CheckBegin();
}

void GoalStep::OnConditionValidated(GoalCondition&) {
  ++m_ValidatedConditionCount;
  int expected = 0;
  // Empty slots do not count: three slots with one empty need two validations.
  for (const eng::Ref<GoalCondition>& ref : m_BeginConditions)
    if (ref) ++expected;
  if (m_ValidatedConditionCount == expected) Begin();
}

void GoalStep::Begin() {
  // All four flags are reset, so a step that is begun again can pay and end again.
  m_IsStarted = true;
  m_IsWaitingForClaim = false;
  m_RewardGiven = false;
  m_EndRaised = false;
  if (Player* player = Player::Instance()) player->ResetTouchGoalTimer();
  // The first step outside the tutorial marks the tutorial as done. The GameManager is told when
  // there is one; otherwise the save is written to directly.
  if (!m_IsTuto) {
    SaveManager* save = SaveManager::Instance();
    if (save && !save->IsTutoDone()) {
      if (GameManager* game = GameManager::Instance()) game->SetTutoDone();
      else save->SetTutoDone();
    }
  }
  ShowRewardPreview();
  // Raised last, so listeners find the flags and the reward preview already set.
  onStepStarted.Emit(*this);
}

void GoalStep::ShowRewardPreview() {
  if (!DVR::REWARD_MISSION_COMPLETED) return;
  GoalView* panel = Panel();
  if (!panel) return;
  GoalReward* reward = m_Reward.Get();
  // Called for a step without a reward too, so the preview of the mission before does not linger.
  panel->EnableRewardContainer(reward != nullptr);
  if (!reward) return;
  panel->SetRewardIcon(reward->GetRewardIcon());
  // An amount of 0 is still shown; only a negative one, such as the default -1, leaves the icon
  // alone.
  if (reward->GetRewardAmount() >= 0) panel->SetRewardCount(reward->GetRewardAmount());
  else panel->DisableRewardCount();
}

// ---------------------------------------------------------------------------------------------
// End

void GoalStep::EndLogic() {
  if (DVR::PULSING_VFX_MISSIONS_UI) ValidateStep();
  else OnValidationDone();
}

void GoalStep::ValidateStep() {
  // Ignores a step that has not begun or is already validating, so a second EndLogic during the
  // animation does not start another.
  if (!m_IsStarted) return;
  m_IsStarted = false;
  if (Player* player = Player::Instance()) player->ResetTouchGoalTimer();
  GoalView* panel = Panel();
  if (!panel) {
    OnValidationDone();
    return;
  }
  // The animation may outlive the step, so the callback holds a Ref and does nothing once the step
  // is gone.
  eng::Ref<GoalStep> self(this);
  panel->PlayValidation([self] {
    if (GoalStep* step = self.Get()) step->OnValidationDone();
  });
}

void GoalStep::OnValidationDone() {
  m_IsStarted = false;
  if (Player* player = Player::Instance()) player->ResetTouchGoalTimer();
  if (DVR::REWARD_MISSION_COMPLETED && m_Reward) {
    if (DVR::CLAIM_REWARD_ON_OFF) {
      // In claim mode the step stays unfinished here: onStepEnded waits until GiveReward is
      // called.
      m_IsWaitingForClaim = true;
      if (GoalView* panel = Panel()) panel->ActivateRewardPanel(true, this);
    } else {
      GiveReward();
    }
    return;
  }
  if (GoalView* panel = Panel()) panel->Hide();
  FinishStep();
}

void GoalStep::GiveReward() {
  // A repeated claim pays nothing more until Begin clears the flag.
  if (m_RewardGiven) return;
  m_RewardGiven = true;
  m_IsWaitingForClaim = false;
  if (GoalReward* reward = m_Reward.Get()) reward->GiveReward();
  GoalView* panel = Panel();
  if (m_EndRaised) {
    // Ended by the direct route: the panel already belongs to the next mission, which it shows
    // again once the claim is off.
    if (panel) {
      panel->ActivateRewardPanel(false, nullptr);
      if (panel->IsVisible()) panel->Show();
    }
    return;
  }
  if (panel) {
    panel->Hide();
    panel->ActivateRewardPanel(false, nullptr);
  }
  // Comes after the panel is hidden: a listener that starts the next mission may show the same
  // panel, and hiding it afterwards would take that mission's text away.
  FinishStep();
}

void GoalStep::End() {
  m_IsStarted = false;
  if (DVR::REWARD_MISSION_COMPLETED && m_Reward) {
    if (DVR::CLAIM_REWARD_ON_OFF) {
      // The claim tap pays this step's reward later, whatever step is current by then.
      m_IsWaitingForClaim = true;
      if (GoalView* panel = Panel()) panel->ActivateRewardPanel(true, this);
    } else {
      // End pays here without GiveReward, so it sets the flag itself; a later GiveReward call then
      // returns at once.
      m_RewardGiven = true;
      if (GoalReward* reward = m_Reward.Get()) reward->GiveReward();
    }
  }
  // Finishes even with a claim still open. m_EndRaised is then set, which sends the later claim
  // into the early return of GiveReward.
  FinishStep();
}

void GoalStep::FinishStep() {
  // Both end routes meet here, and the flag keeps onStepEnded to one emission per Begin.
  if (m_EndRaised) return;
  m_EndRaised = true;
  onStepEnded.Emit(*this);
}

void GoalStep::FailMissingReference(const char* _Field) {
  eng::Log::Error("GoalStep " + GetObject().Path() + ": " + _Field + " is empty; the mission ends at once");
  // Takes the normal end, so the reward is still paid and the track moves on. With the validation
  // animation enabled, EndLogic ignores a step that has not begun, so call this only after
  // GoalStep::Begin.
  EndLogic();
}

// ---------------------------------------------------------------------------------------------
// Text

void GoalStep::DrawWording(const std::string& _Format, const std::vector<int>& _Values, const std::string& _Icon) {
  GoalView* panel = Panel();
  if (!panel) return;
  // The format goes in first, then the values in list order, then the icon.
  panel->SetWording(_Format);
  for (int value : _Values) panel->SetWordingValue(value);
  if (!_Icon.empty()) panel->SetWordingIcon(_Icon);
  // Read back from the panel, so it holds the text after the values and the icon have been passed
  // in.
  m_ShownWording = panel->GetWording();
}

// ---------------------------------------------------------------------------------------------
// Camera moves

void GoalStep::PlayPanCamera(eng::Object* _Origin, eng::Object* _Target, float _StartDelay, float _EndDelay,
                             float _Duration, std::function<void()> _OnEnded) {
  // While the desk is open the pan is stored, not played. There is one slot, so a newer request
  // replaces the older one together with its callback.
  if (m_IsDeskOpened) {
    m_IsPendingPanCam = true;
    m_PendingPanCamOrigin.Reset(_Origin);
    m_PendingPanCamTarget.Reset(_Target);
    m_PendingPanStartDelay = _StartDelay;
    m_PendingPanEndDelay = _EndDelay;
    m_PendingPanDuration = _Duration;
    m_PendingPanCamOnEndedAction = std::move(_OnEnded);
    return;
  }
  StartPan(_Origin, _Target, _StartDelay, _EndDelay, _Duration, std::move(_OnEnded));
}

void GoalStep::StartPan(eng::Object* _Origin, eng::Object* _Target, float _StartDelay, float _EndDelay,
                        float _Duration, std::function<void()> _OnEnded) {
  if (GoalView* panel = Panel()) panel->CanReplayPanCam(false);
  MainCamera* camera = MainCamera::Instance();
  onStepTransition.Emit(*this, true);
  // With no camera the callback runs at once, inside this call, so a step waiting for the pan's
  // end still goes on.
  if (!camera) {
    if (_OnEnded) _OnEnded();
    return;
  }
  eng::Ref<GoalStep> self(this);
  camera->PlayPan(_Origin, _Target, _StartDelay, _EndDelay, _Duration, [self, onEnded = std::move(_OnEnded)] {
    // If the step is gone when the pan ends, the callback is dropped, since it may refer to the
    // step.
    if (self && onEnded) onEnded();
  });
}

void GoalStep::OnEndTransition() { onStepTransition.Emit(*this, false); }

void GoalStep::OnDeskViewShown() { m_IsDeskOpened = true; }

void GoalStep::OnDeskViewHidden() {
  m_IsDeskOpened = false;
  // A step that is not running when the desk closes leaves the camera alone.
  if (!m_IsStarted || !m_IsPendingPanCam) return;
  // Cleared before the pan starts, because StartPan can run the callback immediately and the same
  // request must not play twice.
  m_IsPendingPanCam = false;
  StartPan(m_PendingPanCamOrigin.Get(), m_PendingPanCamTarget.Get(), m_PendingPanStartDelay, m_PendingPanEndDelay,
           m_PendingPanDuration, std::move(m_PendingPanCamOnEndedAction));
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  m_PendingPanCamOnEndedAction = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Arrows and fog

void GoalStep::EnablePlayerTutoArrow(bool _Enabled, eng::Object* _Target) {
  // Does nothing outside tutorial steps, and that includes switching the arrow off.
  if (!m_IsTuto || !DVR::ARROW_CHARACTER_TUTOMISSIONS) return;
  if (Player* player = Player::Instance()) player->EnableTutoArrow(_Enabled, _Target);
}

void GoalStep::CreateFogClearZone(const eng::Template* _Template, const glm::vec3& _Centre, float _Radius,
                                  float _Thickness) {
  // Returns before the old zone is destroyed, so a call without a template leaves the present zone
  // standing.
  if (!_Template) return;
  DestroyFogClearZone();
  eng::Object* zone = GetWorld().Instantiate(*_Template, _Centre, glm::quat(1, 0, 0, 0));
  if (!zone) return;
  // Stored before the component check, so an object without a fog zone is still removed by
  // DestroyFogClearZone.
  m_FogClearZone.Reset(zone);
  if (IFogClearZone* clear = zone->GetComponentInChildren<IFogClearZone>(true)) clear->Init(_Centre, _Radius, _Thickness);
  else eng::Log::Error("GoalStep " + GetObject().Path() + ": the fog zone template " + _Template->Id() + " has no fog zone");
}

void GoalStep::DestroyFogClearZone() {
  if (eng::Object* zone = m_FogClearZone.Get()) GetWorld().Destroy(*zone);
  m_FogClearZone.Reset();
}

}  // namespace game
