/*
 * Takes a bubble through its levels: each is paid through its need, may wait out a countdown, then
 * grows the circle. OnCreate restores saved progress, and OnBegin and Revive pick up a level
 * already paid. A validated need leads to LaunchTimer, or straight to Inflate for the first level
 * and LevelUp for later ones. On an inflated spot m_InflateLevel is the last level reached and
 * m_Step is always one more, the level to pay next. Progress is saved at once, while GrowRoutine
 * shows the growth over later frames.
 */
#include "game/world/bubbles/BubbleSpot.h"

#include <algorithm>
#include <cstdio>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/device/DateTime.h"
#include "engine/device/Device.h"
#include "engine/fx/ParticleSystem.h"
#include "game/bonus/BonusManager.h"
#include "game/world/bubbles/BubbleSpotTimer.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/world/bubbles/BubbleSpotUnlockCondition.h"
#include "game/world/bubbles/Circle.h"
#include "game/player/camera/MainCamera.h"
#include "game/framework/DVR.h"
#include "game/framework/ShopPrompt.h"
#include "game/world/level/Level.h"
#include "game/economy/needs/DisplayNeedCompletion.h"
#include "game/save/SaveManager.h"
#include "game/framework/feedback/notifications/RateManager.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/framework/feedback/tracking/TrackerManager.h"

namespace game {

using SpotLevel = BubbleSpot::SpotLevel;
ENG_STRUCT(SpotLevel);
ENG_COMPONENT(BubbleSpot);

namespace {

using eng::device::TimeSpan;

const glm::quat c_Identity(1, 0, 0, 0);
// The radius a first inflation grows from.
constexpr float c_StartRadius = 0.1f;
// Seconds between asking the camera to zoom out and starting to grow; the wait happens even when
// the camera was not zoomed in.
constexpr float c_ZoomOutWait = 1.0f;
// A bubble that has grown counts for the rating request a little later.
constexpr float c_RateEventDelay = 2.0f;

// One step of a timed routine; a duration of zero or less ends it on the next evaluation.
float Advance(float _T, float _Duration, float _Dt) { return _Duration > 0 ? _T + _Dt / _Duration : 1.f; }

}  // namespace

void SpotLevel::BindFields(eng::Fields<SpotLevel>& f) {
  f("m_NeedCurrency", &SpotLevel::m_NeedCurrency);
  f("m_InflateRadius", &SpotLevel::m_InflateRadius).Range(0, 10000);
  f("m_CenterTr", &SpotLevel::m_CenterTr);
  // The upper limit is one year in minutes, 525600.
  f("m_ExpendTimerInMinutes", &SpotLevel::m_ExpendTimerInMinutes).Range(0, 60 * 24 * 365);
}

void BubbleSpot::BindFields(eng::Fields<BubbleSpot>& f) {
  Revivable::BindFields(f);
  f("m_NormalModel", &BubbleSpot::m_NormalModel);
  f("m_TouchedModel", &BubbleSpot::m_TouchedModel);
  // The component has to be on the template's root, because CreateCircle looks for it only there.
  f("m_CircleTemplate", &BubbleSpot::m_CircleTemplate).RootNeeds<Circle>("Circle component");
  f("m_InflatedAtStart", &BubbleSpot::m_InflatedAtStart);
  f("m_Levels", &BubbleSpot::m_Levels);
  f("m_CircleGrowDuration", &BubbleSpot::m_CircleGrowDuration).Range(0, 600);
  f("m_CircleGrowCurve", &BubbleSpot::m_CircleGrowCurve);
  f("m_ExtendFX", &BubbleSpot::m_ExtendFX);
  f("m_DisplayNeedCompletionZoneTemplate", &BubbleSpot::m_DisplayNeedCompletionZoneTemplate);
  f("m_TimerUITemplate", &BubbleSpot::m_TimerUITemplate);
  f("m_TimerUILocalPos", &BubbleSpot::m_TimerUILocalPos);
  f("m_TimerUIOffsets", &BubbleSpot::m_TimerUIOffsets);
}

// ---------------------------------------------------------------------------------------------
// Creation and first activation

void BubbleSpot::OnCreate() {
  Revivable::OnCreate();
  m_Level.Reset(Level::Instance());
  m_MainCamera.Reset(MainCamera::Instance());
  for (BubbleSpotUnlockCondition* condition : GetObject().GetComponents<BubbleSpotUnlockCondition>())
    m_GoalUnlockConditions.emplace_back(condition);
  // Read once, so payment, resuming and ticking all follow the same choice for this spot's
  // lifetime.
  m_UseBubbleTimer = ReadUseBubbleTimer();

  const int count = GetLevelCount();
  if (count == 0) {
    eng::Log::Error("BubbleSpot " + GetObject().Path() + ": m_Levels is empty; the spot can never inflate");
    return;
  }
  if (m_UseBubbleTimer && !m_TimerUITemplate) {
    eng::Log::Warning(
        "BubbleSpot " + GetObject().Path() +
        ": countdowns are on but m_TimerUITemplate is empty; paid levels inflate when their countdown ends");
  }
  // Every need starts disabled; OpenLevelIfAllowed then enables the one that may be paid.
  for (int i = 0; i < count; ++i) EnableNeed(i, false);

  int state = 0;
  if (SaveManager* save = SaveManager::Instance()) state = save->GetObjectState(c_SaveKeyPrefix, GetObject(), false);
  // The saved state is the number of inflated levels. With three levels, a saved 5 becomes 3 and a
  // negative value becomes 0, which keeps the indexes derived from it in range.
  state = std::clamp(state, 0, count);

  int registeredSteps = 0;
  if (state > 0) {
    m_IsInflated = true;
    // Example: a saved 2 means levels 0 and 1 are done, so m_InflateLevel is 1 and m_Step is 2.
    // Both must be set before the calls below, which read them.
    m_InflateLevel = state - 1;
    m_Step = state;
    RestoreNeedObjects();
    SetUpInflatedCircle(m_InflateLevel < count - 1, m_InflateLevel + 1);
    ShowModels(true);
    registeredSteps = m_InflateLevel + 1;
  } else {
    m_Step = 0;
    // Level 0 is given without payment here. Saving 1 makes the next start take the restore branch
    // above.
    if (m_InflatedAtStart) {
      m_IsInflated = true;
      m_InflateLevel = 0;
      m_Step = 1;
      RestoreNeedObjects();
      SetUpInflatedCircle(count > 1, 1);
      SaveState(1);
      registeredSteps = 1;
    }
    ShowModels(m_InflatedAtStart);
  }
  if (Level* level = m_Level.Get()) {
    level->RegisterSteps(registeredSteps, count);
    level->RegisterBubbleSpot(*this);
  }
  // Asteroids carry what the bubbles still need.
  if (BonusManager* bonuses = BonusManager::Instance()) bonuses->RegisterBubbleSpot(*this);
}

// Countdowns exist only on game levels 1 and 2, each with its own switch; on others, or without a
// save manager, a paid level inflates at once.
bool BubbleSpot::ReadUseBubbleTimer() const {
  SaveManager* save = SaveManager::Instance();
  if (!save) return false;
  switch (save->GetLevel()) {
    case 1:
      return DVR::OFFLINE_TIMER_BUBBLES_P1;
    case 2:
      return DVR::OFFLINE_TIMER_BUBBLES_P2;
    default:
      return false;
  }
}

// Restores the look without the growing animation: the circle is placed at the reached level's
// centre with its full radius.
void BubbleSpot::SetUpInflatedCircle(bool _HasNext, int _NextIndex) {
  if (_HasNext) OpenLevelIfAllowed(_NextIndex);
  if (Circle* circle = CreateCircle(GetLevelCenter(m_InflateLevel))) {
    circle->Init(false, false);
    circle->Refresh(m_Levels[m_InflateLevel].m_InflateRadius);
  }
}

void BubbleSpot::OnBegin() {
  Revivable::OnBegin();
  if (GetLevelCount() == 0) return;
  m_HasBegun = true;
  // The widget must exist before ResumePaidLevel, which may start a countdown that shows it.
  // Without a widget, OnTick would claim the level by itself when the time ends.
  if (m_UseBubbleTimer) CreateTimerUI();
  ResumePaidLevel();
  // After the last level this index is out of range, and CreateZone returns without making
  // anything.
  if (IsRevived() && m_IsInflated) CreateZone(m_InflateLevel + 1);
}

// Picks up a level whose need is validated but which was never inflated. OnBegin and Revive both
// call it, so it returns early when a countdown is already running.
void BubbleSpot::ResumePaidLevel() {
  if (m_IsInflatePending) return;
  NeedCurrency* next = LevelNeed(m_Step);
  if (!next || !next->IsValidated()) return;
  if (m_UseBubbleTimer) {
    // Paid in an earlier session: the countdown resumes from the saved time.
    LaunchTimer();
  } else if (m_IsInflated) {
    // Paid while countdowns were on, and they are off now: nothing else would ever claim it.
    LevelUp();
  } else {
    Inflate();
  }
}

void BubbleSpot::CreateTimerUI() {
  // Keeps the spot to one widget, even if this is called again.
  if (!m_TimerUITemplate || m_TimerUI) return;
  eng::Object* object = GetWorld().Instantiate(*m_TimerUITemplate, &GetObject());
  if (!object) return;
  object->GetTransform().SetLocalPosition(glm::vec3(0));
  object->GetTransform().SetLocalRotation(c_Identity);
  BubbleSpotTimer* timer = object->GetComponent<BubbleSpotTimer>();
  if (!timer) {
    eng::Log::Error("BubbleSpot " + GetObject().Path() + ": the timer template " + m_TimerUITemplate->Id() +
                    " has no BubbleSpotTimer on its root");
    GetWorld().Destroy(*object);
    return;
  }
  m_TimerUI.Reset(timer);
  timer->Init(m_TimerUILocalPos, m_TimerUIOffsets);
  // Stays disabled until LaunchTimer needs it.
  timer->SetEnabled(false);
  m_InflateButtonConnection = timer->onInflateButton.Connect(*this, [this] { OnInflateButton(); });
}

void BubbleSpot::Revive(bool _Immediate) {
  Revivable::Revive(_Immediate);
  // A covered spot shows nothing to pay until now: its first need appears, gets its zone and opens
  // if its condition allows.
  if (!m_IsInflated) {
    ShowNeedObject(0, true);
    CreateZone(0);
    OpenLevelIfAllowed(0);
  } else {
    // An inflated spot covered after its first frame still shows the ring of its next level.
    CreateZone(m_InflateLevel + 1);
  }
  // A paid level whose need only came alive with the revival.
  if (m_HasBegun) ResumePaidLevel();
}

// ---------------------------------------------------------------------------------------------
// Needs, zone and mission conditions

NeedCurrency* BubbleSpot::LevelNeed(int _Index) const {
  // Returns null for an index out of range or an empty reference, so callers can pass the index
  // after the last level and just check the result.
  return HasLevel(_Index) ? m_Levels[static_cast<std::size_t>(_Index)].m_NeedCurrency.Get() : nullptr;
}

// The need to be paid next: level 0 before the first inflation, then the one after m_InflateLevel,
// and null once the last level is reached.
NeedCurrency* BubbleSpot::GetNeedCurrency() const { return LevelNeed(m_IsInflated ? m_InflateLevel + 1 : 0); }

const std::vector<NeedCurrency::Need>& BubbleSpot::GetNextNeeds() const {
  // Static because a reference is returned; a local list would be gone by the time the caller read
  // it.
  static const std::vector<NeedCurrency::Need> none;
  const NeedCurrency* need = GetNeedCurrency();
  return need ? need->m_Needs : none;
}

void BubbleSpot::RestoreNeedObjects() {
  // As play leaves them: the needs of inflated levels hidden, the next level's shown.
  for (int i = 0; i <= m_InflateLevel; ++i) ShowNeedObject(i, false);
  // m_Step is the next level; after the last one, this does nothing.
  ShowNeedObject(m_Step, true);
}

void BubbleSpot::ShowNeedObject(int _Index, bool _Show) {
  if (NeedCurrency* need = LevelNeed(_Index)) need->GetObject().SetActive(_Show);
}

void BubbleSpot::EnableNeed(int _Index, bool _Enable) {
  if (NeedCurrency* need = LevelNeed(_Index)) need->SetEnabled(_Enable);
}

void BubbleSpot::ListenToNeed(int _Index) {
  NeedCurrency* need = LevelNeed(_Index);
  if (!need) return;
  m_ListenedNeedIndex = _Index;
  m_ValidatedConnection = need->onValidated.Connect(*this, [this] { OnCurrencyValidated(); });
}

void BubbleSpot::StopListeningToNeed() {
  m_ValidatedConnection.Disconnect();
  m_ListenedNeedIndex = -1;
}

// Lets the player pay for a level, unless it has no need, is already paid, or its mission
// condition still holds it back. In the last case OnUnlockCondition opens it later.
void BubbleSpot::OpenLevelIfAllowed(int _Index) {
  NeedCurrency* need = LevelNeed(_Index);
  // A level paid in an earlier session waits for its countdown, not for another payment.
  if (!need || need->IsValidated()) return;
  if (!CheckGoalConditions(_Index)) return;
  need->SetEnabled(true);
  ListenToNeed(_Index);
}

void BubbleSpot::CreateZone(int _LevelIndex) {
  // One zone serves the whole spot: once made, it is kept, and OpenNextLevel points it at the next
  // need.
  if (m_DisplayNeedCompletion || !m_DisplayNeedCompletionZoneTemplate) return;
  if (!HasLevel(_LevelIndex)) return;
  NeedCurrency* need = LevelNeed(_LevelIndex);
  if (!need) return;
  eng::Object* object = GetWorld().Instantiate(*m_DisplayNeedCompletionZoneTemplate, &GetObject());
  if (!object) return;
  DisplayNeedCompletion* zone = object->GetComponentInChildren<DisplayNeedCompletion>(true);
  if (!zone) {
    eng::Log::Error("BubbleSpot " + GetObject().Path() + ": the zone template " +
                    m_DisplayNeedCompletionZoneTemplate->Id() + " has no DisplayNeedCompletion");
    GetWorld().Destroy(*object);
    return;
  }
  m_DisplayNeedCompletion.Reset(zone);
  // The goal flag may have been set before the zone existed, so the stored value is passed on
  // here.
  zone->SetIsCurrentGoal(m_IsGoal);
  zone->Init(*need, true);
}

void BubbleSpot::SetIsCurrentGoal(bool _IsGoal) {
  m_IsGoal = _IsGoal;
  if (DisplayNeedCompletion* zone = m_DisplayNeedCompletion.Get()) zone->SetIsCurrentGoal(_IsGoal);
}

// The first live condition for this step decides, and those for other steps are skipped. With
// conditions for steps 1 and 2 only, asking about step 0 returns true.
bool BubbleSpot::CheckGoalConditions(int _StepIndex) {
  if (!DVR::LINEAR_PROGRESSION_ON_OFF || m_GoalUnlockConditions.empty()) return true;
  for (const eng::Ref<BubbleSpotUnlockCondition>& ref : m_GoalUnlockConditions) {
    BubbleSpotUnlockCondition* condition = ref.Get();
    if (!condition || condition->GetStepIndex() != _StepIndex) continue;
    if (condition->CanUnlock()) return true;
    // Remembered for OnUnlockCondition, which is called without an index.
    m_GoalUnlockPendingIndex = _StepIndex;
    // The callback can fire much later, so it holds a reference and checks that the spot still
    // exists.
    condition->SetUnlockCallback([self = eng::Ref<BubbleSpot>(this)] {
      if (BubbleSpot* spot = self.Get()) spot->OnUnlockCondition();
    });
    return false;
  }
  return true;
}

void BubbleSpot::OnUnlockCondition() {
  EnableNeed(m_GoalUnlockPendingIndex, true);
  ListenToNeed(m_GoalUnlockPendingIndex);
}

void BubbleSpot::OnCurrencyValidated() {
  StopListeningToNeed();
  if (m_UseBubbleTimer) {
    // The payment time must be saved before LaunchTimer, which at once works out and shows the
    // time left from it.
    SaveTime();
    LaunchTimer();
  } else if (m_IsInflated) {
    LevelUp();
  } else {
    Inflate();
  }
}

// ---------------------------------------------------------------------------------------------
// Countdowns

void BubbleSpot::LaunchTimer() {
  // From here OnTick watches the countdown. The claim button stays unavailable until the time is
  // up.
  m_IsInflatePending = true;
  if (BubbleSpotTimer* timer = m_TimerUI.Get()) {
    timer->SetEnabled(true);
    timer->SetInflateButtonAvailable(false);
  }
  // m_Step is still the paid level, because it only moves on in Inflate or LevelUp; disabling its
  // need stops further payment during the wait.
  EnableNeed(m_Step, false);
  SetTimer();
}

// Time left for level m_Step, from zero up to its full period. With 30 minutes and payment at
// 10:00, 10:10 gives 20 minutes and 10:45 gives -15, clamped to zero. A clock set back to 09:00
// gives 90, clamped to 30. Without a level or a save manager the result is zero.
eng::device::TimeSpan BubbleSpot::GetRemainingTime() const {
  if (!HasLevel(m_Step)) return TimeSpan();
  const TimeSpan period = TimeSpan::FromMinutes(m_Levels[static_cast<std::size_t>(m_Step)].m_ExpendTimerInMinutes);
  SaveManager* save = SaveManager::Instance();
  if (!save) return TimeSpan();
  const eng::device::DateTime paidAt = save->GetObjectTime(c_SaveKeyPrefix, GetObject(), false);
  const TimeSpan remaining = (paidAt + period) - eng::device::Device::Current().Now();
  // A clock moved back (or a time saved on a device set ahead) never makes the wait longer than
  // the level's period; a clock moved far ahead ends it.
  return std::clamp(remaining, TimeSpan(), period);
}

std::string BubbleSpot::FormatRemainingTime(eng::device::TimeSpan _Remaining) {
  // A span below zero is shown as 00:00:00 instead of with minus signs.
  if (_Remaining.IsNegative()) _Remaining = TimeSpan();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", _Remaining.Hours(), _Remaining.Minutes(), _Remaining.Seconds());
  return text;
}

void BubbleSpot::SetTimer() {
  if (BubbleSpotTimer* timer = m_TimerUI.Get()) timer->SetInflateBubbleTimer(FormatRemainingTime(GetRemainingTime()));
}

bool BubbleSpot::CanBeInflated() const {
  // Needed because GetRemainingTime returns zero past the last level, which would otherwise count
  // as ready.
  if (m_Step >= GetLevelCount()) return false;
  return GetRemainingTime() <= TimeSpan();
}

// Example: paid at 12:00 and the clock now says 11:00, so the saved time becomes 11:00 and a full
// period runs from there. A saved time that is not in the future is left alone.
void BubbleSpot::RebaseFutureTime() {
  SaveManager* save = SaveManager::Instance();
  if (!save) return;
  const eng::device::DateTime now = eng::device::Device::Current().Now();
  // The countdown starts again from now rather than standing still until the clock catches up.
  if (save->GetObjectTime(c_SaveKeyPrefix, GetObject(), false) > now)
    save->SetObjectTime(c_SaveKeyPrefix, GetObject(), false, now);
}

void BubbleSpot::OnTick() {
  if (!m_UseBubbleTimer || !m_IsInflatePending) return;
  // Comes before the readiness check, so that check already works from the corrected time.
  RebaseFutureTime();
  if (CanBeInflated()) {
    // Cleared once the time is up, so the button is offered, or the level claimed, a single time
    // and later ticks return early.
    m_IsInflatePending = false;
    if (BubbleSpotTimer* timer = m_TimerUI.Get()) {
      timer->SetInflateButtonAvailable(true);
    } else {
      // No widget to claim with: the level is claimed as its countdown ends.
      OnInflateButton();
    }
  }
  // The flag may have been cleared just above, so the text is refreshed only while the wait goes
  // on.
  if (m_IsInflatePending) SetTimer();
}

// Claims a level whose countdown has ended. It is reached from the widget's button, or from OnTick
// when there is no widget.
void BubbleSpot::OnInflateButton() {
  if (BubbleSpotTimer* timer = m_TimerUI.Get()) timer->SetEnabled(false);
  if (m_IsInflated)
    LevelUp();
  else
    Inflate();
}

// ---------------------------------------------------------------------------------------------
// Inflation and extension

void BubbleSpot::Inflate() {
  // A second call on an inflated spot does nothing; later levels go through LevelUp.
  if (GetLevelCount() == 0 || m_IsInflated) return;
  m_InflateLevel = 0;
  m_Step = 1;
  m_IsInflated = true;
  ShowNeedObject(0, false);
  EnableNeed(0, false);
  // Reads m_InflateLevel to find the next level, so the index has to be set first.
  OpenNextLevel();
  SaveState(1);
  ShowModels(true);

  // The first circle appears at the spot itself and slides to the centre of level 0 while it
  // grows.
  const glm::vec3 position = GetTransform().Position();
  if (Circle* circle = CreateCircle(position)) circle->Init(false, false);
  StartRoutine(GrowRoutine(this, position, GetLevelCenter(0), c_StartRadius, m_Levels[0].m_InflateRadius));
  SendCheckpoint();
  onInflate.Emit(m_InflateLevel);
  ShopPrompt::SetPendingStarterPackPopUp("UnlockBubble");
}

void BubbleSpot::LevelUp() {
  if (!m_IsInflated || !HasLevel(m_InflateLevel + 1)) return;
  // The old level gives the start centre and radius of the growth. Going from level 0 to 1 sets
  // m_InflateLevel to 1 and m_Step to 2, and the saved state becomes 2.
  const int previous = m_InflateLevel;
  ++m_InflateLevel;
  ++m_Step;
  // Normally the circle from the earlier level is reused; one is made at the old centre only if it
  // is missing.
  if (!m_CircleInstance) {
    if (Circle* circle = CreateCircle(GetLevelCenter(previous))) circle->Init(false, false);
  }
  StartRoutine(GrowRoutine(this, GetLevelCenter(previous), GetLevelCenter(m_InflateLevel),
                           m_Levels[static_cast<std::size_t>(previous)].m_InflateRadius,
                           m_Levels[static_cast<std::size_t>(m_InflateLevel)].m_InflateRadius));
  ShowNeedObject(m_InflateLevel, false);
  EnableNeed(m_InflateLevel, false);
  OpenNextLevel();
  SaveState(m_InflateLevel + 1);
  SendCheckpoint();
  onInflate.Emit(m_InflateLevel);
  ShopPrompt::SetPendingStarterPackPopUp("ExpendBubble");
}

void BubbleSpot::OpenNextLevel() {
  const int next = m_InflateLevel + 1;
  DisplayNeedCompletion* zone = m_DisplayNeedCompletion.Get();
  // After the last level there is nothing left to pay, so the zone is told that it is complete.
  if (!HasLevel(next)) {
    if (zone) zone->NeedCompleted();
    return;
  }
  ShowNeedObject(next, true);
  OpenLevelIfAllowed(next);
  // The zone shows the next need even when OpenLevelIfAllowed kept it closed for its mission
  // condition.
  if (NeedCurrency* need = LevelNeed(next); zone && need) zone->Init(*need, false);
}

// Shows the growth in order: lock the buttons, zoom out, wait, play sound and effect, move and
// widen the circle, then zoom back. Widgets are looked up again after each wait, since they may
// have gone in the meantime.
eng::Routine BubbleSpot::GrowRoutine(BubbleSpot* self, glm::vec3 _FromCenter, glm::vec3 _ToCenter, float _FromRadius,
                                     float _ToRadius) {
  MainCamera* camera = self->m_MainCamera.Get();
  // Read before ZoomOut changes it, so the camera only returns to a close view that it had at the
  // start.
  const bool wasZoomedIn = camera && camera->GetZoomStatus();
  // The buttons stay off until OnZoomDone turns them on again.
  if (ProgressionView* bar = ProgressionView::Instance()) bar->EnableButtons(false);
  if (wasZoomedIn) camera->ZoomOut();
  co_await eng::WaitSeconds{c_ZoomOutWait};

  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("BubbleInflate");
  if (self->m_ExtendFX) {
    if (eng::Object* fx =
            self->GetWorld().Instantiate(*self->m_ExtendFX, self->GetTransform().Position(), c_Identity)) {
      if (auto* particles = fx->GetComponentInChildren<eng::ParticleSystem>(true)) {
        particles->SetStartLifetime(self->m_CircleGrowDuration);
        // The final width of the circle plus 2: a radius of 5 gives 12.
        particles->SetSizeOverLifetime(self->m_CircleGrowCurve, 2 * _ToRadius + 2);
      }
    }
  }
  // Counts the level as the growth begins. After a restart, OnCreate reports it through
  // RegisterSteps instead.
  if (Level* level = self->m_Level.Get()) level->UnlockStep();

  float t = 0;
  do {
    // With a duration of 2 seconds and frames of 0.1, t rises by 0.05 a frame. A duration of zero
    // gives 1 at once, so the loop body runs a single time.
    t = Advance(t, self->m_CircleGrowDuration, self->GetTime().Delta());
    // Both the curve's input and its result are clamped, so a curve that overshoots cannot carry
    // the circle past its target.
    const float c = glm::clamp(self->m_CircleGrowCurve.Evaluate(glm::clamp(t, 0.f, 1.f)), 0.f, 1.f);
    if (Circle* circle = self->m_CircleInstance.Get()) {
      circle->GetTransform().SetPosition(glm::mix(_FromCenter, _ToCenter, c));
      // The bubble never shrinks: the animated radius only shows once it passes the old one.
      const float radius = glm::mix(0.f, _ToRadius, c);
      // Growing from 3 to 6, the animated radius starts at 0 and passes 3 when c goes above 0.5;
      // until then the circle keeps its old size but already moves.
      if (radius > _FromRadius) circle->Refresh(radius);
    }
    co_await eng::NextFrame{};
  } while (t < 1);

  if (Circle* circle = self->m_CircleInstance.Get()) {
    // Sets the exact target, since the curve need not end at 1.
    circle->GetTransform().SetPosition(_ToCenter);
    circle->Refresh(_ToRadius);
  }
  if (wasZoomedIn && self->m_MainCamera) {
    // The zoom ends later, so its callback checks that the spot still exists before using it.
    eng::Ref<BubbleSpot> spot(self);
    self->m_MainCamera->ZoomIn([spot] {
      if (BubbleSpot* s = spot.Get()) s->OnZoomDone();
    });
  } else {
    self->OnZoomDone();
  }
  co_await eng::WaitSeconds{c_RateEventDelay};
  if (RateManager* rate = RateManager::Instance()) rate->IncreaseCustomEvents();
}

void BubbleSpot::OnZoomDone() {
  if (ProgressionView* bar = ProgressionView::Instance()) bar->EnableButtons(true);
}

// ---------------------------------------------------------------------------------------------
// Looks, circle, saves

Circle* BubbleSpot::CreateCircle(const glm::vec3& _Position) {
  // A spot has one circle: an existing one is returned where it is, and _Position counts only for
  // a new one.
  if (Circle* existing = m_CircleInstance.Get()) return existing;
  if (!m_CircleTemplate) {
    eng::Log::Error("BubbleSpot " + GetObject().Path() + ": m_CircleTemplate is empty; the bubble has no circle");
    return nullptr;
  }
  eng::Object* object = GetWorld().Instantiate(*m_CircleTemplate, _Position, c_Identity, &GetObject());
  if (!object) return nullptr;
  object->SetName("Circle_" + GetObject().Name());
  Circle* circle = object->GetComponent<Circle>();
  if (!circle) {
    eng::Log::Error("BubbleSpot " + GetObject().Path() + ": the circle template " + m_CircleTemplate->Id() +
                    " has no Circle on its root");
    GetWorld().Destroy(*object);
    return nullptr;
  }
  m_CircleInstance.Reset(circle);
  return circle;
}

// Falls back to the spot's own position when the level has no centre object or the index is out of
// range.
glm::vec3 BubbleSpot::GetLevelCenter(int _LevelIndex) const {
  if (HasLevel(_LevelIndex)) {
    if (const eng::Object* center = m_Levels[static_cast<std::size_t>(_LevelIndex)].m_CenterTr.Get())
      return center->GetTransform().Position();
  }
  return GetTransform().Position();
}

glm::vec3 BubbleSpot::GetBubblePosition() const { return GetTransform().Position(); }

// Exactly one look is on at a time: the touched model once the spot is inflated, the normal one
// before.
void BubbleSpot::ShowModels(bool _Touched) {
  if (eng::Object* normal = m_NormalModel.Get()) normal->SetActive(!_Touched);
  if (eng::Object* touched = m_TouchedModel.Get()) touched->SetActive(_Touched);
}

// _State is the number of inflated levels, one more than the last index. The prefix and flag must
// match those OnCreate reads with, or the progress is not found again.
void BubbleSpot::SaveState(int _State) {
  if (SaveManager* save = SaveManager::Instance()) save->SetObjectState(c_SaveKeyPrefix, GetObject(), false, _State);
}

// Uses the same device clock that GetRemainingTime reads, since the two times are subtracted from
// each other.
void BubbleSpot::SaveTime() {
  if (SaveManager* save = SaveManager::Instance())
    save->SetObjectTime(c_SaveKeyPrefix, GetObject(), false, eng::device::Device::Current().Now());
}

// The event name ends in the level just reached, so call this after m_InflateLevel has moved on;
// the first inflation of an object named Spot sends Spot_0.
void BubbleSpot::SendCheckpoint() {
  if (TrackerManager* tracker = TrackerManager::Instance())
    tracker->SendCheckpointEvent(GetObject().Name() + "_" + std::to_string(m_InflateLevel));
}

}  // namespace game
