#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/zones/ITrigger.h"
#include "game/world/revive/Transformation.h"
#include "game/world/revive/Revivable.h"
#include "game/world/spaceship/SpaceshipLaunch.h"

namespace eng {
class Template;
}

namespace game {

class BubbleSpotUnlockCondition;
class DisplayNeedCompletion;
enum class GamePhase;

// The spaceship of a planet, repaired step by step. Each paid step shows its part, is saved and
// is followed by a permanent-bonus choice; once every step is paid and every worker rescued the
// ship carries the astronaut off the planet. The level save holds "Spaceship_<name>" (the step
// being paid), "SpaceshipRepaired_<name>" and, while a choice is open, "SpaceshipPendingChoice_
// <name>" (its step + 1), so quitting during a choice re-opens it at the next start.
class Revivable_NewSpaceship : public Revivable, public ITrigger, public SpaceshipLaunch {
 public:
  static constexpr const char* c_StepKey = "Spaceship";
  static constexpr const char* c_RepairedKey = "SpaceshipRepaired";
  static constexpr const char* c_PendingChoiceKey = "SpaceshipPendingChoice";

  // One repair step: its payment and the looks of its part.
  struct Step {
    eng::Ref<NeedCurrency> m_NeedCurrency;
    eng::Ref<eng::Object> m_AliveTransfosContainer;
    eng::Ref<eng::Object> m_DeadTransfosContainer;
    std::vector<std::string> m_ExcludedPermaBonuses;  // bonus kinds not offered after this step

    static void BindFields(eng::Fields<Step>& f);
    void Init();
    void SetAlive(bool _Alive, bool _Immediate);

    std::vector<eng::Ref<Transformation>> m_AliveTransfos;
    std::vector<eng::Ref<Transformation>> m_DeadTransfos;
  };

  // Raised with the current step once a step's choice is over.
  eng::Signal<int> onStepReached;

  float m_DelayBeforeShowingPopUp = 0;
  int m_StepForPopUp = -1;
  std::vector<Step> m_Steps;
  const eng::Template* m_DisplayNeedCompletionZoneTemplate = nullptr;

  static void BindFields(eng::Fields<Revivable_NewSpaceship>& f);

  void Revive(bool _Immediate) override;

  NeedCurrency* GetStepNeeds(int _Step) const;
  bool IsStepReached(int _Step) const;
  bool IsLastStepValidated() const;
  void SetIsCurrentGoal(bool _IsGoal);
  bool CheckValidation();
  bool CheckGoalConditions(int _StepIndex);
  void OnCurrencyValidated();
  void StepReached();
  void OnUnlockCondition();

  int GetStep() const { return m_Step; }
  bool IsRepaired() const { return m_IsRepaired; }
  bool IsChoicePending() const { return m_IsChoiceOpen; }
  bool IsCurrentGoal() const { return m_IsGoal; }
  // The ring of the step being paid (none before the ship is revived, or without a template).
  DisplayNeedCompletion* GetDisplayNeedCompletion() const { return m_DisplayNeedCompletion.Get(); }

  bool IsActive() const override;
  bool IsSafeZone() const override { return false; }
  void OnEnter() override;
  void OnStopInside() override {}
  void OnExit() override {}

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTeardown() override;

 private:
  bool HasSteps() const { return !m_Steps.empty(); }
  int LastIndex() const { return static_cast<int>(m_Steps.size()) - 1; }
  void EnableStepNeed(int _Step);
  void EnsureZone();
  void InitZone();
  void OpenChoice(int _StepIndex);
  void PlayStepFeedback(int _PaidStep);
  void OnGamePhaseChanged(GamePhase _NewPhase);
  void SaveState(const char* _Key, int _Value);
  int LoadState(const char* _Key);
  static eng::Routine ChoiceRoutine(Revivable_NewSpaceship* _Self, int _StepIndex);
  static eng::Routine VipRoutine(Revivable_NewSpaceship* _Self);

  std::vector<eng::Ref<BubbleSpotUnlockCondition>> m_GoalUnlockConditions;
  int m_GoalUnlockPendingIndex = -1;
  bool m_IsRepaired = false;
  int m_Step = 0;
  eng::Ref<DisplayNeedCompletion> m_DisplayNeedCompletion;
  bool m_IsGoal = false;
  bool m_MustDisplayVIPPopUp = false;
  bool m_IsChoiceOpen = false;
  int m_SavedPendingChoice = 0;  // read at creation, re-opened at the first frame
  std::vector<eng::ScopedConnection> m_NeedConnections;
  eng::ScopedConnection m_PhaseConnection;
};

}  // namespace game
