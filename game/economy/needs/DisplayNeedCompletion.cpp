/*
 * Drives a progress ring from two inputs: the followed need's change signal sets a target fill,
 * and the player's position in and around the trigger zone picks one of three visibility states.
 * OnTick eases the shown fill towards the target and switches between near and far, while
 * ChangeState is the one place that starts the fade and scale routines. Completion freezes both
 * the fill and the state until ResetProgression clears it, which Init does at once or after a
 * delay.
 */
#include "game/economy/needs/DisplayNeedCompletion.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiImage.h"
#include "game/framework/DVR.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/player/Player.h"

namespace game {

ENG_COMPONENT(DisplayNeedCompletion);

namespace {
// Indexes into m_FadeRoutines, one slot per image, so the array's size has to match the number of
// entries.
enum FadeSlot { kProgress = 0, kBackground = 1, kFillBackground = 2 };
}  // namespace

DisplayNeedCompletion::DisplayNeedCompletion()
    : m_TransitionCurve(eng::Curve::Linear()), m_FadeCurve(eng::Curve::Linear()) {}
DisplayNeedCompletion::~DisplayNeedCompletion() = default;

void DisplayNeedCompletion::BindFields(eng::Fields<DisplayNeedCompletion>& f) {
  f("m_NeedCurrencyCompletionImage", &DisplayNeedCompletion::m_NeedCurrencyCompletionImage);
  f("m_NeedCurrencyCompletionBackGround", &DisplayNeedCompletion::m_NeedCurrencyCompletionBackGround);
  f("m_NeedCurrencyFillBackground", &DisplayNeedCompletion::m_NeedCurrencyFillBackground);
  f("m_LerpSpeed", &DisplayNeedCompletion::m_LerpSpeed).Range(0, 1000);
  f("m_SmallScale", &DisplayNeedCompletion::m_SmallScale);
  f("m_BigScale", &DisplayNeedCompletion::m_BigScale);
  // ScaleRoutine and FadeRoutine divide by their durations, hence a lower bound above zero.
  f("m_TransitionDuration", &DisplayNeedCompletion::m_TransitionDuration).Range(0.001, 60);
  f("m_TransitionCurve", &DisplayNeedCompletion::m_TransitionCurve);
  f("m_FadeDuration", &DisplayNeedCompletion::m_FadeDuration).Range(0.001, 60);
  f("m_FadeCurve", &DisplayNeedCompletion::m_FadeCurve);
  f("m_SecondTriggerRadius", &DisplayNeedCompletion::m_SecondTriggerRadius).Range(0, 1000);
}

// While this is on, ChangeState returns without effect, so the ring neither fades nor scales; the
// fill still follows the need.
bool DisplayNeedCompletion::LinearProgression() { return DVR::LINEAR_PROGRESSION_ON_OFF; }

void DisplayNeedCompletion::OnCreate() {
  if (Player* player = Player::Instance()) m_PlayerTr.Reset(&player->GetObject());
  // The ring starts invisible; the backgrounds fade back to the alphas they were designed with.
  if (eng::ui::UiImage* image = m_NeedCurrencyCompletionBackGround.Get()) m_BackgroundTransparency = image->m_Color.w;
  if (eng::ui::UiImage* image = m_NeedCurrencyFillBackground.Get()) m_FillBackgroundTransparency = image->m_Color.w;
  // Has to come after the two reads above: zeroing the alphas first would store 0 as the designed
  // value, and the backgrounds would never fade back in.
  for (const eng::Ref<eng::ui::UiImage>* ref :
       {&m_NeedCurrencyCompletionImage, &m_NeedCurrencyCompletionBackGround, &m_NeedCurrencyFillBackground}) {
    if (eng::ui::UiImage* image = ref->Get()) {
      image->SetAlpha(0);
      image->GetObject().SetActive(true);
    }
  }
}

void DisplayNeedCompletion::OnBegin() {
  // A ring placed with its structure in the level follows the structure's need on its own; an owner
  // that creates the ring calls Init itself.
  if (m_NeedCurrency) return;
  if (const eng::Object* parent = GetObject().Parent())
    if (NeedCurrency* need = parent->GetComponentInParent<NeedCurrency>()) Init(*need, true);
}

void DisplayNeedCompletion::SetPlayer(eng::Object* _Player) { m_PlayerTr.Reset(_Player); }

// The old connection and any pending reset are dropped first, so neither the previous need nor an
// earlier delay can alter the fill of the new one. An inactive object skips the delay and takes
// the new progress at once.
void DisplayNeedCompletion::Init(NeedCurrency& _Need, bool _Immediate) {
  m_NeedConnection.Disconnect();
  m_NeedCurrency.Reset(&_Need);
  m_NeedConnection = _Need.onChanged.Connect(*this, [this] { OnNeedChanged(); });
  if (m_ResetRoutine.IsRunning()) StopRoutine(m_ResetRoutine);
  if (_Immediate || !GetObject().ActiveInHierarchy()) {
    ResetProgression();
    return;
  }
  // Only the target moves; OnTick does the filling during the delay, and only with the player in
  // the zone and the ring not completed.
  m_ToValue = 1;
  m_ResetRoutine = StartRoutine(DelayedReset());
}

eng::Routine DisplayNeedCompletion::DelayedReset() {
  co_await eng::WaitSeconds{c_NextLevelDelay};
  // Progress is read after the wait, so units that landed during the delay are already in it.
  ResetProgression();
}

// Sets shown and target values together, so the fill jumps instead of easing. Clearing
// m_IsCompleted lets OnTick and ChangeState work again. Without a need the ring is empty.
void DisplayNeedCompletion::ResetProgression() {
  m_IsCompleted = false;
  const NeedCurrency* need = m_NeedCurrency.Get();
  m_BaseValue = m_ToValue = need ? need->GetProgression() : 0.0f;
  if (eng::ui::UiImage* image = m_NeedCurrencyCompletionImage.Get()) image->SetFillAmount(m_BaseValue);
}

void DisplayNeedCompletion::OnNeedChanged() {
  if (const NeedCurrency* need = m_NeedCurrency.Get()) m_ToValue = need->GetProgression();
}

void DisplayNeedCompletion::SetIsCurrentGoal(bool _IsCurrentGoal) { m_IsCurrentGoal = _IsCurrentGoal; }

void DisplayNeedCompletion::NeedCompleted() {
  // Must run before m_IsCompleted is set, since ChangeState ignores requests on a completed ring
  // and the fade-out would never start.
  ChangeState(State::NOT_VISIBLE);
  m_IsCompleted = true;
  m_BaseValue = m_ToValue = 1;
  if (eng::ui::UiImage* image = m_NeedCurrencyCompletionImage.Get()) image->SetFillAmount(1);
}

bool DisplayNeedCompletion::IsActive() const { return GetObject().ActiveInHierarchy() && !IsDestroyPending(); }

void DisplayNeedCompletion::OnEnter() {
  m_IsPlayerInTrigger = true;
  // Entry asks for the far state even if the player is already close; OnTick then moves it on to
  // near.
  if (!LinearProgression()) ChangeState(State::VISIBLE_FAR);
}

void DisplayNeedCompletion::OnStopInside() {}

void DisplayNeedCompletion::OnExit() {
  m_IsPlayerInTrigger = false;
  if (!LinearProgression() && !m_IsCurrentGoal) ChangeState(State::NOT_VISIBLE);
}

void DisplayNeedCompletion::OnTick() {
  // Stands before the early return so that a goal's ring shows with the player outside the zone.
  // On a completed ring the call does nothing and is repeated each tick, so the ring appears once
  // ResetProgression has run.
  if (m_IsCurrentGoal && m_CurrentState == State::NOT_VISIBLE) ChangeState(State::VISIBLE_FAR);
  // Outside the zone the fill stays where it was; it catches up when the player comes back.
  if (!m_IsPlayerInTrigger || m_IsCompleted) return;
  // Closes a share of the remaining gap each tick, so the fill slows as it nears the target: at
  // speed 4 and a 0.02 s frame the share is 0.08, taking 0 towards 1 through 0.08 and then 0.1536.
  m_BaseValue = eng::Lerp(m_BaseValue, m_ToValue, GetTime().Delta() * m_LerpSpeed);
  if (eng::ui::UiImage* image = m_NeedCurrencyCompletionImage.Get()) image->SetFillAmount(m_BaseValue);
  const eng::Object* player = m_PlayerTr.Get();
  if (!player) return;
  const float d = glm::distance(GetTransform().Position(), player->GetTransform().Position());
  // A distance equal to the radius counts as near. The else allows one switch per tick.
  if (m_CurrentState == State::VISIBLE_FAR && d <= m_SecondTriggerRadius) ChangeState(State::VISIBLE_NEAR);
  else if (m_CurrentState == State::VISIBLE_NEAR && d > m_SecondTriggerRadius) ChangeState(State::VISIBLE_FAR);
}

void DisplayNeedCompletion::ChangeState(State _New) {
  // Asking for the current state again is ignored, so repeated calls do not restart a running
  // animation.
  if (LinearProgression() || m_IsCompleted || _New == m_CurrentState) return;
  const State old = m_CurrentState;
  m_CurrentState = _New;
  switch (_New) {
    case State::VISIBLE_NEAR:
      StartScale(m_SmallScale, m_BigScale);
      break;
    case State::VISIBLE_FAR:
      // The previous state decides the animation: coming from near the ring is already visible and
      // only shrinks, while coming from hidden it has to fade in.
      if (old == State::VISIBLE_NEAR) StartScale(m_BigScale, m_SmallScale);
      else FadeIn();
      break;
    case State::NOT_VISIBLE:
      FadeOut();
      break;
  }
}

void DisplayNeedCompletion::FadeIn() {
  // Running fades are stopped first, otherwise an old fade-out and the new fade-in would both
  // write the same image's alpha every frame.
  for (eng::RoutineHandle& h : m_FadeRoutines) StopRoutine(h);
  if (!GetObject().ActiveInHierarchy()) return;
  m_FadeRoutines[kProgress] = StartRoutine(FadeRoutine(m_NeedCurrencyCompletionImage, 0, 1));
  m_FadeRoutines[kBackground] = StartRoutine(FadeRoutine(m_NeedCurrencyCompletionBackGround, 0, m_BackgroundTransparency));
  m_FadeRoutines[kFillBackground] =
      StartRoutine(FadeRoutine(m_NeedCurrencyFillBackground, 0, m_FillBackgroundTransparency));
}

void DisplayNeedCompletion::FadeOut() {
  for (eng::RoutineHandle& h : m_FadeRoutines) StopRoutine(h);
  if (!GetObject().ActiveInHierarchy()) return;
  m_FadeRoutines[kProgress] = StartRoutine(FadeRoutine(m_NeedCurrencyCompletionImage, 1, 0));
  m_FadeRoutines[kBackground] = StartRoutine(FadeRoutine(m_NeedCurrencyCompletionBackGround, m_BackgroundTransparency, 0));
  m_FadeRoutines[kFillBackground] =
      StartRoutine(FadeRoutine(m_NeedCurrencyFillBackground, m_FillBackgroundTransparency, 0));
}

// The image reference is taken by value because the routine outlives the call that starts it, and
// it is looked up again each frame so that an image that has gone is skipped.
eng::Routine DisplayNeedCompletion::FadeRoutine(eng::Ref<eng::ui::UiImage> _Image, float _From, float _To) {
  float t = 0;
  while (t < 1) {
    // Time advances before the write, so the last pass evaluates the curve at 1 or beyond: with a
    // duration of 0.25 and 0.1 s frames, t is 0.4, 0.8 and 1.2.
    t += GetTime().Delta() / m_FadeDuration;
    if (eng::ui::UiImage* image = _Image.Get()) image->SetAlpha(eng::Lerp(_From, _To, m_FadeCurve.Evaluate(t)));
    co_await eng::NextFrame{};
  }
}

void DisplayNeedCompletion::StartScale(const glm::vec3& _From, const glm::vec3& _To) {
  // Only one scale routine may run, as two would set competing sizes on the same images.
  StopRoutine(m_ScaleRoutine);
  if (!GetObject().ActiveInHierarchy()) return;
  m_ScaleRoutine = StartRoutine(ScaleRoutine(_From, _To));
}

eng::Routine DisplayNeedCompletion::ScaleRoutine(glm::vec3 _From, glm::vec3 _To) {
  float t = 0;
  while (t < 1) {
    t += GetTime().Delta() / m_TransitionDuration;
    // The clamp keeps the size between both ends even if the curve overshoots. From 1 to 1.3, a k
    // of 0.5 gives 1.15.
    const float k = std::clamp(m_TransitionCurve.Evaluate(t), 0.0f, 1.0f);
    const glm::vec3 scale = _From + (_To - _From) * k;
    // The progress image and the fill background scale together;
    // m_NeedCurrencyCompletionBackGround keeps its size.
    if (eng::ui::UiImage* image = m_NeedCurrencyCompletionImage.Get()) image->GetTransform().SetLocalScale(scale);
    if (eng::ui::UiImage* image = m_NeedCurrencyFillBackground.Get()) image->GetTransform().SetLocalScale(scale);
    co_await eng::NextFrame{};
  }
}

}  // namespace game
