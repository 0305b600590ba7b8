#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/missions/GoalCondition.h"
#include "game/missions/GoalReward.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class GoalView;

// One mission of a planet. It starts once its begin conditions hold, guides the player with the
// mission panel, arrows and camera moves, ends when its own condition is met, may pay a reward and
// is then saved as reached ("Goal_" + the object's name, so step names are unique per planet and
// never renamed). The concrete kinds decide what is watched; this base carries the life cycle:
//
//   idle -> waiting for begin conditions -> started -> validating (panel animation)
//        -> waiting for the reward claim (optional) -> ended
//
// A kind ends either through the validation route (EndLogic: the panel animation, then the reward)
// or through the direct route (End of this base: the reward without the animation). In both the
// reward is paid exactly once and onStepEnded is raised exactly once per run.
class GoalStep : public eng::Component {
 public:
  std::vector<eng::Ref<GoalCondition>> m_BeginConditions;
  bool m_IsTuto = false;
  eng::Ref<GoalReward> m_Reward;

  eng::Signal<GoalStep&> onStepStarted;
  eng::Signal<GoalStep&> onStepEnded;
  eng::Signal<GoalStep&, bool> onStepTransition;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_BeginConditions", &GoalStep::m_BeginConditions);
    f("m_IsTuto", &GoalStep::m_IsTuto);
    f("m_Reward", &GoalStep::m_Reward);
  }

  GoalStep();
  ~GoalStep() override;

  // Starts the step at once, or once every begin condition has validated.
  virtual void CheckBegin();
  // Kinds call this first from their own Begin.
  virtual void Begin();
  // The direct route: the reward (or its claim), then onStepEnded. The panel stays as it is.
  virtual void End();

  // The validation route: the panel's animation, then OnValidationDone.
  void ValidateStep();
  void OnValidationDone();
  // Pays the reward once, hides the panel, leaves the claim state, and ends the step if the
  // direct route has not ended it already.
  void GiveReward();

  bool IsStarted() const { return m_IsStarted; }
  // Saved as reached on this planet, or ended during this run.
  bool IsReached() const;
  void MarkReached() { m_IsReachedThisRun = true; }
  bool IsWaitingForClaim() const { return m_IsWaitingForClaim; }

  // What the step points the player at, and its text as shown; for tools and the autoplay.
  virtual eng::Object* GetTarget() const { return nullptr; }
  const std::string& GetShownWording() const { return m_ShownWording; }

  // For the data checker: the mission text as authored, how many "%v" values and "%i" icons the
  // kind fills in, and the name of a reference field the kind cannot do without that is empty.
  virtual const std::string& GetWordingFormat() const;
  virtual int GetWordingValueCount() const { return 0; }
  virtual int GetWordingIconCount() const { return 0; }
  virtual std::string GetMissingReference() const { return {}; }
  // Any other contradiction in the step's own data, or empty.
  virtual std::string GetDataProblem() const { return {}; }
  // The structure, bubble or figure this step pays or revives, if any: a later step may wait for it.
  virtual const eng::Object* GetRevivedObject() const { return nullptr; }

  // Camera moves. While the upgrade desk is open the move waits (the last request wins) and plays
  // when the desk closes.
  void PlayPanCamera(eng::Object* _Origin, eng::Object* _Target, float _StartDelay, float _EndDelay, float _Duration,
                     std::function<void()> _OnEnded);
  void OnEndTransition();
  bool HasPendingPanCam() const { return m_IsPendingPanCam; }
  // The upgrade desk view opened or closed.
  void OnDeskViewShown();
  void OnDeskViewHidden();

  // The player's direction arrow, for tutorial steps when the remote switch allows it.
  void EnablePlayerTutoArrow(bool _Enabled, eng::Object* _Target);
  void CreateFogClearZone(const eng::Template* _Template, const glm::vec3& _Centre, float _Radius, float _Thickness);
  void DestroyFogClearZone();

 protected:
  void OnCreate() override;
  // The validation route from a kind: the animation with pulsing on, else the result at once.
  void EndLogic();
  GoalView* Panel() const;
  // The text shown on the panel, with its values and icon; kinds draw through it.
  void DrawWording(const std::string& _Format, const std::vector<int>& _Values, const std::string& _Icon);
  // A reference the kind cannot do without is missing: says so and ends the step at once.
  void FailMissingReference(const char* _Field);

  bool m_IsDeskOpened = false;

 private:
  void OnConditionValidated(GoalCondition& _Condition);
  void ShowRewardPreview();
  void FinishStep();
  void StartPan(eng::Object* _Origin, eng::Object* _Target, float _StartDelay, float _EndDelay, float _Duration,
                std::function<void()> _OnEnded);

  bool m_IsStarted = false;
  bool m_IsReachedThisRun = false;
  bool m_IsWaitingForClaim = false;
  bool m_RewardGiven = false;
  bool m_EndRaised = false;
  int m_ValidatedConditionCount = 0;
  std::vector<eng::ScopedConnection> m_ConditionConnections;
  eng::ScopedConnection m_DeskShownConnection;
  eng::ScopedConnection m_DeskHiddenConnection;
  eng::Ref<eng::Object> m_FogClearZone;
  std::string m_ShownWording;

  bool m_IsPendingPanCam = false;
  eng::Ref<eng::Object> m_PendingPanCamOrigin;
  eng::Ref<eng::Object> m_PendingPanCamTarget;
  float m_PendingPanStartDelay = 0;
  float m_PendingPanEndDelay = 0;
  float m_PendingPanDuration = 0;
  std::function<void()> m_PendingPanCamOnEndedAction;
};

}  // namespace game
