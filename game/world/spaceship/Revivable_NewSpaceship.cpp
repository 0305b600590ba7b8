/*
 * Drives a ship through an ordered list of paid steps, with m_Step as the step now being paid and
 * m_IsRepaired set after the last. A validated payment reaches OnCurrencyValidated, which shows
 * the part, advances and saves the progress, then opens a bonus choice. The end of that choice
 * comes back through StepReached, which tells listeners, moves the payment ring on and, for a
 * finished ship, tries the launch check. Creation must fill the step lists and restore the save
 * before the first frame re-opens an unfinished choice. The take-off itself starts from the LAUNCH
 * phase event.
 */
#include "game/world/spaceship/Revivable_NewSpaceship.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/needs/DisplayNeedCompletion.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/framework/FSMManager.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/framework/feedback/tracking/TrackerManager.h"
#include "game/save/SaveManager.h"
#include "game/world/bubbles/BubbleSpotUnlockCondition.h"
#include "game/world/level/Level.h"
#include "game/world/revive/Transformation.h"
#include "game/world/spaceship/ISpaceshipChoices.h"

namespace game {

ENG_COMPONENT(Revivable_NewSpaceship);

void Revivable_NewSpaceship::Step::BindFields(eng::Fields<Step>& f) {
  f("m_NeedCurrency", &Step::m_NeedCurrency);
  f("m_AliveTransfosContainer", &Step::m_AliveTransfosContainer);
  f("m_DeadTransfosContainer", &Step::m_DeadTransfosContainer);
  f("m_ExcludedPermaBonuses", &Step::m_ExcludedPermaBonuses);
}

// Must run before SetAlive, which plays the lists gathered here and would find them empty
// otherwise.
void Revivable_NewSpaceship::Step::Init() {
  m_AliveTransfos = Transformation::Collect(m_AliveTransfosContainer.Get());
  m_DeadTransfos = Transformation::Collect(m_DeadTransfosContainer.Get());
}

void Revivable_NewSpaceship::Step::SetAlive(bool _Alive, bool _Immediate) {
  Transformation::PlayAll(_Alive ? m_AliveTransfos : m_DeadTransfos, _Immediate);
}

void Revivable_NewSpaceship::BindFields(eng::Fields<Revivable_NewSpaceship>& f) {
  Revivable::BindFields(f);
  f("m_DelayBeforeShowingPopUp", &Revivable_NewSpaceship::m_DelayBeforeShowingPopUp).Range(0, 600);
  // The value -1 matches no step index, which turns the subscription offer off.
  f("m_StepForPopUp", &Revivable_NewSpaceship::m_StepForPopUp).Range(-1, 1000);
  f("m_Steps", &Revivable_NewSpaceship::m_Steps);
  f("m_DisplayNeedCompletionZoneTemplate", &Revivable_NewSpaceship::m_DisplayNeedCompletionZoneTemplate);
  SpaceshipLaunch::BindLaunchFields<Revivable_NewSpaceship>(f);
}

// Without a save manager this gives 0, which the callers read as step 0, not repaired and no
// choice pending.
int Revivable_NewSpaceship::LoadState(const char* _Key) {
  SaveManager* save = SaveManager::Instance();
  return save ? save->GetObjectState(_Key, GetObject(), false) : 0;
}

void Revivable_NewSpaceship::SaveState(const char* _Key, int _Value) {
  if (SaveManager* save = SaveManager::Instance()) save->SetObjectState(_Key, GetObject(), false, _Value);
}

void Revivable_NewSpaceship::OnCreate() {
  Revivable::OnCreate();
  for (BubbleSpotUnlockCondition* condition : GetObject().GetComponents<BubbleSpotUnlockCondition>())
    m_GoalUnlockConditions.emplace_back(condition);
  // Returning here leaves the payment and phase connections unmade, so a ship without steps
  // neither reacts to payments nor takes off.
  if (!HasSteps()) {
    eng::Log::Error("Revivable_NewSpaceship " + GetObject().Path() + ": m_Steps is empty; the ship cannot be repaired");
    return;
  }
  if (LoadState(c_RepairedKey) == 1) {
    m_IsRepaired = true;
    // The step stays on the last index once repaired, so it remains a valid index into m_Steps.
    m_Step = LastIndex();
    GetObject().SetLayer("Trigger");
  } else {
    // An old or corrupt save may name a step this ship does not have.
    m_Step = std::clamp(LoadState(c_StepKey), 0, LastIndex());
  }
  m_SavedPendingChoice = LoadState(c_PendingChoiceKey);
  for (std::size_t i = 0; i < m_Steps.size(); ++i) {
    Step& step = m_Steps[i];
    step.Init();
    // Immediate, because this restores a saved look. With m_Step at 2 of four steps, parts 0 and 1
    // are shown alive and parts 2 and 3 dead; a repaired ship shows all four alive.
    step.SetAlive(m_IsRepaired || static_cast<int>(i) < m_Step, true);
    if (NeedCurrency* need = step.m_NeedCurrency.Get()) {
      // A step takes payment only once the ship is revived and the step is the current one.
      need->SetEnabled(false);
      // The handler is not told which step was paid; OnCurrencyValidated looks at the current
      // step's need itself.
      m_NeedConnections.emplace_back(need->onValidated.Connect(*this, [this] { OnCurrencyValidated(); }));
    }
    else
      eng::Log::Error("Revivable_NewSpaceship " + GetObject().Path() + ": m_Steps/" + std::to_string(i) +
                      "/m_NeedCurrency is empty; that step can never be paid");
  }
  m_PhaseConnection =
      FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase, GamePhase _New) { OnGamePhaseChanged(_New); });
}

void Revivable_NewSpaceship::OnBegin() {
  Revivable::OnBegin();
  if (!HasSteps()) return;
  // A choice the player had not finished when the game closed comes back first.
  const int pending = m_SavedPendingChoice;
  m_SavedPendingChoice = 0;
  // The saved number is the step plus one, so 0 means no choice. With four steps, 3 re-opens the
  // choice of step 2, while 5 is ignored as out of range.
  if (pending >= 1 && pending <= static_cast<int>(m_Steps.size())) {
    // The offer flag is not saved, so it is worked out again by the rule OnCurrencyValidated uses:
    // the chosen step, unless it is the last one.
    m_MustDisplayVIPPopUp = pending - 1 == m_StepForPopUp && pending - 1 < LastIndex();
    OpenChoice(pending - 1);
  }
  EnsureZone();
}

// Drops the connections whose handlers capture this ship, so later payments or phase changes no
// longer call into it.
void Revivable_NewSpaceship::OnTeardown() {
  m_NeedConnections.clear();
  m_PhaseConnection.Disconnect();
}

void Revivable_NewSpaceship::Revive(bool _Immediate) {
  Revivable::Revive(_Immediate);
  // Creation switched off every step's need, so the current one is switched on here. If its goal
  // condition still blocks it, OnUnlockCondition does so later.
  if (HasSteps() && !m_IsRepaired && CheckGoalConditions(m_Step)) EnableStepNeed(m_Step);
  EnsureZone();
}

// Null stands for both an index outside the list and a step with no need assigned, so callers have
// to test the result.
NeedCurrency* Revivable_NewSpaceship::GetStepNeeds(int _Step) const {
  if (_Step < 0 || _Step >= static_cast<int>(m_Steps.size())) return nullptr;
  return m_Steps[static_cast<std::size_t>(_Step)].m_NeedCurrency.Get();
}

bool Revivable_NewSpaceship::IsStepReached(int _Step) const {
  // Paying the last step does not advance m_Step, so the comparison below could never report it.
  // With three steps, a repaired ship has m_Step 2 and 2 < 2 is false; the repaired flag answers
  // instead.
  if (_Step == LastIndex()) return m_IsRepaired;
  return _Step < m_Step;
}

bool Revivable_NewSpaceship::IsLastStepValidated() const {
  if (!HasSteps() || m_Step != LastIndex()) return false;
  const NeedCurrency* need = GetStepNeeds(m_Step);
  return m_IsRepaired || (need && need->IsValidated());
}

void Revivable_NewSpaceship::SetIsCurrentGoal(bool _IsGoal) {
  // Remembered even when there is no ring yet, because EnsureZone passes it to a ring created
  // later.
  m_IsGoal = _IsGoal;
  if (DisplayNeedCompletion* zone = m_DisplayNeedCompletion.Get()) {
    InitZone();
    zone->SetIsCurrentGoal(_IsGoal);
  }
}

void Revivable_NewSpaceship::EnableStepNeed(int _Step) {
  if (NeedCurrency* need = GetStepNeeds(_Step)) need->SetEnabled(true);
}

// Tells whether a step may be paid now. The first living condition with this step index decides;
// if it is still locked, the step is noted and a callback is left to enable it later. A step
// without a condition is free to be paid.
bool Revivable_NewSpaceship::CheckGoalConditions(int _StepIndex) {
  for (const eng::Ref<BubbleSpotUnlockCondition>& ref : m_GoalUnlockConditions) {
    BubbleSpotUnlockCondition* condition = ref.Get();
    if (!condition || condition->GetStepIndex() != _StepIndex) continue;
    if (condition->CanUnlock()) return true;
    m_GoalUnlockPendingIndex = _StepIndex;
    // The callback may run much later, so it holds a reference it can test instead of a bare
    // pointer to the ship.
    eng::Ref<Revivable_NewSpaceship> self(this);
    condition->SetUnlockCallback([self] {
      if (Revivable_NewSpaceship* ship = self.Get()) ship->OnUnlockCondition();
    });
    return false;
  }
  return true;
}

// The need has to be enabled first, since EnsureZone creates no ring for a disabled one. InitZone
// then covers a ring that already existed and still has to be pointed at this step.
void Revivable_NewSpaceship::OnUnlockCondition() {
  EnableStepNeed(m_GoalUnlockPendingIndex);
  EnsureZone();
  InitZone();
}

void Revivable_NewSpaceship::EnsureZone() {
  // Calling this repeatedly is harmless: an existing ring is kept. None is made before the ship is
  // revived or after it is repaired.
  if (m_DisplayNeedCompletion || !m_DisplayNeedCompletionZoneTemplate || !IsRevived() || m_IsRepaired) return;
  NeedCurrency* need = GetStepNeeds(m_Step);
  if (!need || !need->IsEnabled()) return;
  eng::Object* zone = GetWorld().Instantiate(*m_DisplayNeedCompletionZoneTemplate, &GetObject());
  DisplayNeedCompletion* display = zone ? zone->GetComponent<DisplayNeedCompletion>() : nullptr;
  if (!display) {
    eng::Log::Error("Revivable_NewSpaceship " + GetObject().Path() + ": template " + m_DisplayNeedCompletionZoneTemplate->Id() +
                    " has no DisplayNeedCompletion on its root");
    // The instance is removed and m_DisplayNeedCompletion stays empty, so a wrong template leaves
    // no stray object behind.
    if (zone) GetWorld().Destroy(*zone);
    return;
  }
  m_DisplayNeedCompletion.Reset(display);
  display->SetIsCurrentGoal(m_IsGoal);
  display->Init(*need, true);
}

void Revivable_NewSpaceship::InitZone() {
  DisplayNeedCompletion* zone = m_DisplayNeedCompletion.Get();
  NeedCurrency* need = GetStepNeeds(m_Step);
  if (zone && need) zone->Init(*need, true);
}

void Revivable_NewSpaceship::OnCurrencyValidated() {
  if (!HasSteps() || m_IsRepaired) return;
  const NeedCurrency* need = GetStepNeeds(m_Step);
  if (!need || !need->IsValidated()) return;  // a step paid out of turn is not this step
  m_Steps[static_cast<std::size_t>(m_Step)].SetAlive(true, false);
  // Kept because m_Step may advance below, while the feedback and the choice belong to the step
  // just paid.
  int paid = m_Step;
  if (m_Step < LastIndex()) {
    // Tested before the increment and just in this branch, so the last step never leads to the
    // offer.
    if (m_Step == m_StepForPopUp) m_MustDisplayVIPPopUp = true;
    ++m_Step;
    // The next step becomes payable here, without waiting for the choice of the paid one to end.
    if (CheckGoalConditions(m_Step)) EnableStepNeed(m_Step);
    SaveState(c_StepKey, m_Step);
  } else {
    m_IsRepaired = true;
    SaveState(c_RepairedKey, 1);
  }
  eng::Log::Message("[Spaceship] " + GetObject().Name() + ": step " + std::to_string(paid) + " repaired");
  PlayStepFeedback(paid);
  OpenChoice(paid);
}

// Each repaired part is heard as any finished structure is, and analytics hears of it as a
// checkpoint named after the ship and the number of parts now repaired (as a bubble's size is),
// then of the whole ship under its own name, as of any repaired structure.
void Revivable_NewSpaceship::PlayStepFeedback(int _PaidStep) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("LevelUpgrade");
  TrackerManager* tracker = TrackerManager::Instance();
  if (!tracker) return;
  // Counts parts from one: paying step 0 of a ship named "Ship" sends "Ship_1". After the last of
  // three steps, "Ship_3" is followed by "Ship".
  tracker->SendCheckpointEvent(GetObject().Name() + "_" + std::to_string(_PaidStep + 1));
  if (m_IsRepaired) tracker->SendCheckpointEvent(GetObject().Name());
}

void Revivable_NewSpaceship::OpenChoice(int _StepIndex) {
  m_IsChoiceOpen = true;
  // Saved before the routine starts its one-second wait, so quitting during that wait still brings
  // the choice back. Step 0 is stored as 1 to differ from "nothing pending".
  SaveState(c_PendingChoiceKey, _StepIndex + 1);
  StartRoutine(ChoiceRoutine(this, _StepIndex));
}

eng::Routine Revivable_NewSpaceship::ChoiceRoutine(Revivable_NewSpaceship* _Self, int _StepIndex) {
  co_await eng::WaitSeconds{1.f};
  IPermaBonusChoice* choice = _Self->GetWorld().FindFirst<IPermaBonusChoice>(false);
  if (!choice) {
    eng::Log::Message("[Spaceship] No permanent bonus choice in the scene; step " + std::to_string(_StepIndex) +
                      " goes on at once");
    // With no screen to call back, the routine finishes the step itself; otherwise the choice
    // would stay open and the ring would not move on.
    _Self->StepReached();
    co_return;
  }
  eng::Ref<Revivable_NewSpaceship> self(_Self);
  choice->StartPermaBonusChoice(_StepIndex, _Self->m_Steps[static_cast<std::size_t>(_StepIndex)].m_ExcludedPermaBonuses,
                                [self] {
                                  if (Revivable_NewSpaceship* ship = self.Get()) ship->StepReached();
                                });
}

void Revivable_NewSpaceship::StepReached() {
  if (!m_IsChoiceOpen) return;  // a choice calls back once
  m_IsChoiceOpen = false;
  SaveState(c_PendingChoiceKey, 0);
  // m_Step has already advanced, except after the last payment. With three steps, listeners
  // receive 1, 2 and 2 for payments 0, 1 and 2.
  onStepReached.Emit(m_Step);
  if (DisplayNeedCompletion* zone = m_DisplayNeedCompletion.Get()) {
    // The ring closes the paid need first and is then set up with the next step's need, which
    // m_Step already names. A repaired ship has no next need.
    zone->NeedCompleted();
    if (!m_IsRepaired) InitZone();
  }
  if (m_MustDisplayVIPPopUp) {
    // Cleared before the routine starts, so a later step does not show the offer again.
    m_MustDisplayVIPPopUp = false;
    StartRoutine(VipRoutine(this));
  }
  // If the launch check fails, the Trigger layer lets the player come back and try again through
  // OnEnter.
  if (m_IsRepaired && !CheckValidation()) GetObject().SetLayer("Trigger");
}

eng::Routine Revivable_NewSpaceship::VipRoutine(Revivable_NewSpaceship* _Self) {
  co_await eng::WaitSeconds{2.f};
  // A level transition holds the offer back, and the configured delay starts after it ends.
  // Without a level there is nothing to wait for.
  co_await eng::WaitUntil{[] {
    const Level* level = Level::Instance();
    return !level || !level->HasPendingTransition();
  }};
  co_await eng::WaitSeconds{_Self->m_DelayBeforeShowingPopUp};
  if (IVipOffer* offer = _Self->GetWorld().FindFirst<IVipOffer>(false)) {
    offer->DisplayVIPPopUp();
  } else {
    eng::Log::Message("[Spaceship] No VIP offer in the scene; nothing is shown");
  }
}

bool Revivable_NewSpaceship::CheckValidation() {
  // Stops an unfinished ship here, so CheckLaunch neither changes the phase nor plays the
  // stranded-worker reminder for it.
  if (!IsLastStepValidated()) return false;
  return SpaceshipLaunch::CheckLaunch();
}

bool Revivable_NewSpaceship::IsActive() const { return GetObject().ActiveInHierarchy(); }

void Revivable_NewSpaceship::OnEnter() {
  if (IsLastStepValidated()) CheckValidation();
}

void Revivable_NewSpaceship::OnGamePhaseChanged(GamePhase _NewPhase) {
  // The same object is passed twice, as the component that moves and as the holder of the launch
  // settings.
  if (_NewPhase == GamePhase::LAUNCH) StartRoutine(SpaceshipLaunch::Takeoff(this, this));
}

}  // namespace game
