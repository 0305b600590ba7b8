/*
 * Drives a worker through his rescue and then through an endless round: walk to the resource,
 * collect for a set time, carry one unit home, deliver it. ChangeState does what a state needs on
 * entry, while TickState runs it each frame and picks the next one. Walking states raise
 * m_NeedToComputePath so that GoToTarget plans a new path on its first call. NEED_HELP and COLLECT
 * share m_Time as their start time, so both set it on entry. States and walking only set
 * m_TargetDir; OnTick does the turning.
 */
#include "game/world/workers/Revivable_Worker.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/Renderer.h"
#include "game/bonus/BonusManager.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/economy/grinding/IGrindingTool.h"
#include "game/economy/grinding/IToolProvider.h"
#include "game/player/camera/MainCamera.h"
#include "game/world/bubbles/Circle.h"
#include "game/world/workers/Revivable_WorkerHouse.h"
#include "game/world/workers/WorkerLook.h"

namespace game {

ENG_COMPONENT(Revivable_Worker);

void Revivable_Worker::BindFields(eng::Fields<Revivable_Worker>& f) {
  Revivable::BindFields(f);
  f("m_SuitRenderers", &Revivable_Worker::m_SuitRenderers);
  f("m_TopRenderers", &Revivable_Worker::m_TopRenderers);
  f("m_Animator", &Revivable_Worker::m_Animator);
  f("m_House", &Revivable_Worker::m_House);
  f("m_Grindable", &Revivable_Worker::m_Grindable);
  f("m_DeadProps", &Revivable_Worker::m_DeadProps);
  f("m_ReviveProps", &Revivable_Worker::m_ReviveProps);
  f("m_CurrencySpot", &Revivable_Worker::m_CurrencySpot);
  f("m_RightHandTr", &Revivable_Worker::m_RightHandTr);
  f("m_Speed", &Revivable_Worker::m_Speed).Range(0, 100);
  f("m_CollectDuration", &Revivable_Worker::m_CollectDuration).Range(0, 3600);
  f("m_BubbleRadius", &Revivable_Worker::m_BubbleRadius).Range(0, 100);
  f("m_HelpFrequencyRange", &Revivable_Worker::m_HelpFrequencyRange);
  f("m_HelpEmoji", &Revivable_Worker::m_HelpEmoji);
  f("m_SavedEmoji", &Revivable_Worker::m_SavedEmoji);
  f("m_SavedFX", &Revivable_Worker::m_SavedFX);
}

// Looks the name up by the state's number, so the table has to keep the order of the State enum. A
// number outside it gives "?".
const char* Revivable_Worker::StateName(State _State) {
  static const char* const names[] = {"NEED_HELP", "GO_TO_HOUSE", "WAITING_REPAIRED", "WAITING_FULL",
                                      "GO_TO_EXPLOITABLE", "COLLECT", "RETURN_TO_WORKER_HOUSE", "GO_TO_SPACESHIP"};
  const auto index = static_cast<std::size_t>(_State);
  return index < std::size(names) ? names[index] : "?";
}

// ---------------------------------------------------------------------------------------------
// Creation and revival

void Revivable_Worker::OnCreate() {
  Revivable::OnCreate();
  m_HelpRandom.seed(static_cast<std::uint32_t>(std::hash<std::string>{}(GetObject().Name())));
  m_Path.Clear();
  // The duration in use is kept apart from the configured one, so that a bonus can scale it and
  // later restore it.
  m_RCollectDuration = m_CollectDuration;
  m_TargetDir = GetTransform().Forward();
  ShowProps(false);
  CheckLinks();
  // Without a resource the kind stays null, and WAITING_REPAIRED then never lets him set off.
  if (const GrindCurrency* resource = m_Grindable.Get()) m_CurrencyData = resource->GetCurrencyData();
  if (m_CurrencyData) WorkerLook::Colour(m_SuitRenderers, m_TopRenderers, *m_CurrencyData);
  // His own little bubble: the player breathes in it, but it revives nothing.
  eng::Object& bubble = GetWorld().CreateObject("PassiveBubble", GetObject().Parent());
  // The bubble hangs under his parent, not under him, so it stays at the place of rescue when he
  // walks away.
  bubble.GetTransform().SetPosition(GetTransform().Position());
  Circle& circle = bubble.AddComponent<Circle>();
  circle.Init(false, true);
  circle.Refresh(m_BubbleRadius);
  m_PassiveBubble.Reset(&circle);
  // Comes after the generator is seeded, because entering NEED_HELP draws the first pause from it.
  ChangeState(State::NEED_HELP);
}

// A worker without his links can still be rescued (the planet counts him) but never works.
void Revivable_Worker::CheckLinks() {
  const auto missing = [this](const char* _Field, const char* _What) {
    eng::Log::Error("Revivable_Worker " + GetObject().Path() + ": " + _Field + " names no " + _What + "; the worker will not work");
  };
  if (!m_House) missing("m_House", "Revivable_WorkerHouse");
  if (!m_Grindable) missing("m_Grindable", "GrindCurrency");
  else if (!m_Grindable->GetCurrencyData()) missing("m_Grindable", "resource with a currency kind");
}

void Revivable_Worker::OnBegin() {
  BonusManager::ListenProductionTimed(*this, [this](const std::string& _Key, float _Factor, bool _Enabled) {
    OnBonusActivated(_Key, _Factor, _Enabled);
  });
}

void Revivable_Worker::ShowProps(bool _Revived) {
  for (const eng::Ref<eng::Object>& prop : m_DeadProps)
    if (eng::Object* o = prop.Get()) o->SetActive(!_Revived);
  for (const eng::Ref<eng::Object>& prop : m_ReviveProps)
    if (eng::Object* o = prop.Get()) o->SetActive(_Revived);
}

void Revivable_Worker::Revive(bool _Immediate) {
  // A second call would start the rescue scene again and send a working worker back to his house.
  if (IsRevived()) return;
  Revivable::Revive(_Immediate);
  ShowProps(true);
  if (_Immediate) {
    // Rescued on an earlier run: he is home already.
    ReplaceEmoji(nullptr);
    // Without a house HouseTarget is his own position, so he stays where he is.
    GetTransform().SetPosition(HouseTarget());
    ChangeState(State::WAITING_REPAIRED);
    return;
  }
  m_RescueRoutine = StartRoutine(RescueRoutine());
}

eng::Routine Revivable_Worker::RescueRoutine() {
  Trigger("Happy");
  ReplaceEmoji(m_SavedEmoji);
  if (m_SavedFX) GetWorld().Instantiate(*m_SavedFX, GetTransform().Position(), glm::quat(1, 0, 0, 0));
  // He is still in NEED_HELP during this wait, so TickNeedHelp keeps him facing the camera until
  // he sets off.
  co_await eng::WaitSeconds{c_RescueDelay};
  ChangeState(State::GO_TO_HOUSE);
  // The thanks stay a moment over his head; no call for help will replace them any more.
  co_await eng::WaitSeconds{c_SavedEmojiTime};
  ReplaceEmoji(nullptr);
}

// ---------------------------------------------------------------------------------------------
// States

bool Revivable_Worker::HouseCanTake() const {
  // A missing house counts as one without room, so neither waiting state sends him to the
  // resource.
  const Revivable_WorkerHouse* house = m_House.Get();
  return house && house->CanAddCurrency();
}

glm::vec3 Revivable_Worker::HouseTarget() const {
  const Revivable_WorkerHouse* house = m_House.Get();
  return house ? house->GetWorkerTarget() : GetTransform().Position();
}

// The house's own position, where units are delivered. HouseTarget is the spot the house names for
// him to stand on, used after the rescue.
glm::vec3 Revivable_Worker::HousePosition() const {
  const Revivable_WorkerHouse* house = m_House.Get();
  return house ? house->GetTransform().Position() : GetTransform().Position();
}

void Revivable_Worker::ChangeState(State _State) {
  // Done before the new state is entered, so leaving COLLECT by whatever route removes the tool,
  // and EnterCollect never adds a second one.
  if (m_State == State::COLLECT) DestroyTool();
  m_State = _State;
  switch (_State) {
    case State::NEED_HELP:
      Trigger("Idle");
      m_HelpFrequency = NextHelpPause();
      // The pause is counted from here, so the first call for help comes after a full pause, not
      // at once.
      m_Time = GetTime().Now();
      break;
    case State::GO_TO_HOUSE:
    case State::GO_TO_EXPLOITABLE:
      Trigger("Walk");
      // Only marks the old path as outdated; the new one is planned on the next tick, when the
      // target is known.
      m_NeedToComputePath = true;
      break;
    case State::WAITING_REPAIRED: Trigger("Idle"); break;
    case State::WAITING_FULL: Trigger("Carry&Idle"); break;
    case State::COLLECT: EnterCollect(); break;
    case State::RETURN_TO_WORKER_HOUSE:
      Trigger("Carry&Walk");
      m_NeedToComputePath = true;
      break;
    case State::GO_TO_SPACESHIP: break;
  }
}

// He gets a tool only if the resource can be cut now and a provider has a template for his kind.
// It goes into his hand, or onto his root when no hand is set. The collecting time runs the same
// with or without a tool.
void Revivable_Worker::EnterCollect() {
  GrindCurrency* resource = m_Grindable.Get();
  const IToolProvider* tools = GetWorld().FindFirst<IToolProvider>(false);
  const eng::Template* toolTemplate = tools && m_CurrencyData ? tools->GetToolTemplate(*m_CurrencyData) : nullptr;
  eng::Object* tool = nullptr;
  if (resource && resource->CanBeGrinded() && toolTemplate) {
    eng::Object* hand = m_RightHandTr.Get();
    tool = GetWorld().Instantiate(*toolTemplate, hand ? hand : &GetObject());
  }
  if (tool) {
    tool->GetTransform().SetLocalPosition(glm::vec3(0));
    tool->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    m_CurrentTool.Reset(tool);
    // The tool is handed the worker as its grinder, the role that GrindHit and the animation
    // methods further down fill.
    if (IGrindingTool* grinding = tool->GetComponent<IGrindingTool>()) grinding->Play(*this);
  } else {
    // No tool for his kind, or nothing to cut right now: he works with his hands.
    Trigger("Working");
  }
  if (resource) m_TargetDir = resource->GetGrindPosition() - GetTransform().Position();
  m_Time = GetTime().Now();
}

void Revivable_Worker::DestroyTool() {
  if (eng::Object* tool = m_CurrentTool.Get()) GetWorld().Destroy(*tool);
  m_CurrentTool.Reset();
}

void Revivable_Worker::TickNeedHelp() {
  if (GetTime().Now() - m_Time > m_HelpFrequency) {
    m_Time = GetTime().Now();
    m_HelpFrequency = NextHelpPause();
    Trigger(std::uniform_int_distribution<int>(0, 1)(m_HelpRandom) == 0 ? "Help1" : "Help2");
    ReplaceEmoji(m_HelpEmoji);
  }
  m_TargetDir = CameraDirection();
}

void Revivable_Worker::TickCollect() {
  const GrindCurrency* resource = m_Grindable.Get();
  // If the resource runs out halfway, he drops the tool and goes on by hand. The timer isn't
  // restarted, so he still finishes on time.
  if (m_CurrentTool && (!resource || !resource->CanBeGrinded())) {
    Trigger("Working");
    DestroyTool();
  }
  // Measured from the frame he started: a duration of zero ends on the next frame.
  const double elapsed = GetTime().Now() - m_Time;
  // With a duration of 5 he goes on at 5.0 seconds and stops at the first frame past it. The limit
  // is read each frame, so a bonus counts at once: 3 seconds into a 5 second job, a factor of 0.5
  // makes the limit 2.5 and the job ends.
  if (!(elapsed > 0) || (m_RCollectDuration > 0 && elapsed <= m_RCollectDuration)) return;
  eng::Object* spot = m_CurrencySpot.Get();
  Currency* unit = m_CurrencyData ? Currency::CreatePassiveUnit(GetWorld(), *m_CurrencyData,
                                                                spot ? spot->GetTransform().Position() : GetTransform().Position(),
                                                                "[Revivable_Worker " + GetObject().Name() + "]")
                                  : nullptr;
  // If no unit could be made he walks home empty-handed, and Deliver skips the handover.
  if (unit) {
    unit->GetObject().SetParent(spot ? spot : &GetObject(), false);
    unit->GetTransform().SetLocalPosition(glm::vec3(0));
    unit->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    // Both stay off while he carries the unit, and Deliver doesn't turn them on again, so the
    // house receives it in this condition.
    unit->EnableBase(false);
    unit->SetInteractable(false);
    m_Currency.Reset(unit);
  }
  ChangeState(State::RETURN_TO_WORKER_HOUSE);
}

// At the house: the unit goes into the zone when it has room; a zone that filled up while he
// walked is waited for, the unit still in his hands.
void Revivable_Worker::Deliver() {
  Revivable_WorkerHouse* house = m_House.Get();
  if (Currency* unit = m_Currency.Get(); unit && house) {
    // Leaves before m_Currency is touched: the unit he still holds is what makes WAITING_FULL call
    // this method again once there is room.
    if (!house->CanAddCurrency()) {
      ChangeState(State::WAITING_FULL);
      return;
    }
    // He lets go of the unit, as parent and as reference, before the house gets it, so that he
    // holds no claim on something the house now handles.
    unit->GetObject().SetParent(nullptr, true);
    m_Currency.Reset();
    house->AddCurrency(*unit);
  }
  // Room is asked for again because his own unit may have taken the last place. He then waits with
  // empty hands, and WAITING_FULL sends him straight to the resource.
  ChangeState(HouseCanTake() ? State::GO_TO_EXPLOITABLE : State::WAITING_FULL);
}

void Revivable_Worker::TickState() {
  switch (m_State) {
    case State::NEED_HELP: TickNeedHelp(); break;
    case State::GO_TO_HOUSE:
      if (GoToTarget(HouseTarget())) ChangeState(State::WAITING_REPAIRED);
      break;
    case State::WAITING_REPAIRED:
      // The links are tested here rather than once at creation, so a worker lacking one simply
      // stays in this state.
      if (IsRevived() && m_Grindable && m_CurrencyData && HouseCanTake()) ChangeState(State::GO_TO_EXPLOITABLE);
      break;
    case State::WAITING_FULL:
      if (HouseCanTake()) {
        if (m_Currency) Deliver();
        else ChangeState(State::GO_TO_EXPLOITABLE);
      }
      break;
    case State::GO_TO_EXPLOITABLE:
      if (const GrindCurrency* resource = m_Grindable.Get(); resource && GoToTarget(resource->GetTriggerPosition()))
        ChangeState(State::COLLECT);
      break;
    case State::COLLECT: TickCollect(); break;
    case State::RETURN_TO_WORKER_HOUSE:
      if (GoToTarget(HousePosition())) Deliver();
      break;
    case State::GO_TO_SPACESHIP: break;
  }
}

void Revivable_Worker::OnTick() {
  // Runs before the turn, so that he turns towards the direction chosen in this same frame.
  TickState();
  WorkerLook::TurnTowards(GetTransform(), m_TargetDir, GetTime().Delta());
}

// ---------------------------------------------------------------------------------------------
// Walking

bool Revivable_Worker::GoToTarget(const glm::vec3& _Target) {
  // Plans when asked to, then moves one frame's step along the corners and returns true on the
  // frame he reaches the last one. A path that isn't Invalid is followed as it is, so its last
  // corner counts as arrival even if it ends short of _Target.
  if (m_NeedToComputePath) {
    const eng::NavSystem& nav = eng::NavSystem::Of(GetWorld());
    const glm::vec3 here = GetTransform().Position();
    // The start may fall back to his raw position when no mesh is near; the target may not, as
    // there would be nowhere to walk to.
    const glm::vec3 from = nav.FindNearestPoint(here, c_SnapDistance).value_or(here);
    const std::optional<glm::vec3> to = nav.FindNearestPoint(_Target, c_SnapDistance);
    // No target on the mesh or no path: he stays where he is and tries again next frame.
    if (!to || !nav.CalculatePath(from, *to, m_Path)) return false;
    if (m_Path.status == eng::NavPathStatus::Invalid || m_Path.corners.empty()) {
      eng::Log::Message(c_InvalidPathMessage);
      return false;
    }
    // Lowered only once a usable path is in hand, so each failure above leaves it raised and
    // planning is tried again next frame.
    m_NeedToComputePath = false;
    m_PathIndex = 0;
  }
  // At speed 4 and a frame of 0.1 s the step is 0.4. A corner 1.0 away brings him 0.4 closer; one
  // 0.3 away is reached exactly and the remaining 0.1 is dropped.
  const float step = m_Speed * GetTime().Delta();
  while (m_PathIndex < m_Path.corners.size()) {
    const glm::vec3 corner = m_Path.corners[m_PathIndex];
    const glm::vec3 position = GetTransform().Position();
    // Distance is measured on the ground plane. His height stays as it is between corners and
    // takes the corner's value when he reaches it.
    const glm::vec3 v(corner.x - position.x, 0, corner.z - position.z);
    const float distance = glm::length(v);
    if (distance - step > 0) {
      // The division is sound because distance is greater than step here and so can't be zero.
      GetTransform().SetPosition(position + v / distance * step);
      m_TargetDir = v;
      return false;
    }
    GetTransform().SetPosition(corner);
    ++m_PathIndex;
    if (distance > 1e-5f) break;  // one corner reached this frame; a corner he stands on is passed at once
  }
  if (m_PathIndex < m_Path.corners.size()) return false;
  // On arrival he faces the target itself, which may lie a little off the path's end.
  m_TargetDir = _Target - GetTransform().Position();
  return true;
}

void Revivable_Worker::OnBonusActivated(const std::string& _BonusKey, float _ProductionSpeedFactor, bool _Enabled) {
  if (_BonusKey != "ProductionTimed") return;
  // The factor multiplies the time: 0.5 turns 10 seconds into 5, and 0 ends the job on the next
  // frame. A negative factor, or the bonus ending, restores the configured time. The base is
  // always m_CollectDuration, so repeated bonuses don't pile up.
  m_RCollectDuration = _Enabled && _ProductionSpeedFactor >= 0 ? m_CollectDuration * _ProductionSpeedFactor : m_CollectDuration;
}

// ---------------------------------------------------------------------------------------------
// IGrinder

void Revivable_Worker::GrindHit() {
  // Hits only act on the resource. The unit he carries home comes from the timer in TickCollect,
  // however many hits there were.
  if (GrindCurrency* resource = m_Grindable.Get()) resource->GrindHitPassive(GetTransform().Position());
}

eng::Transform& Revivable_Worker::GetGrinderTransform() { return GetTransform(); }

glm::vec3 Revivable_Worker::GetGrindablePos() const {
  const GrindCurrency* resource = m_Grindable.Get();
  return resource ? resource->GetGrindPosition() : GetTransform().Position();
}

void Revivable_Worker::PlayAnimState(const std::string& _StateName, float _Percent) {
  if (eng::Animator* anim = m_Animator.Get()) anim->Play(_StateName, 0, _Percent);
}

void Revivable_Worker::CrossFadeAnimState(const std::string& _StateName, float _Duration, float _Percent) {
  if (eng::Animator* anim = m_Animator.Get()) anim->CrossFade(_StateName, _Duration, 0, _Percent);
}

const CurrencyData* Revivable_Worker::GetGrindableCurrency() const { return m_CurrencyData; }

// ---------------------------------------------------------------------------------------------
// Helpers

void Revivable_Worker::Trigger(const std::string& _Name) {
  if (eng::Animator* anim = m_Animator.Get()) anim->SetTrigger(_Name);
}

// The emoji hangs over his head (a child, at its template's height); at most one is shown.
void Revivable_Worker::ReplaceEmoji(const eng::Template* _Template) {
  if (eng::Object* previous = m_EmojiInstance.Get()) GetWorld().Destroy(*previous);
  m_EmojiInstance.Reset();
  if (!_Template) return;
  if (eng::Object* emoji = GetWorld().Instantiate(*_Template, &GetObject())) m_EmojiInstance.Reset(emoji);
}

glm::vec3 Revivable_Worker::CameraDirection() const {
  const MainCamera* camera = MainCamera::Instance();
  // Without a camera he keeps the direction he has.
  if (!camera) return m_TargetDir;
  glm::vec3 dir = camera->GetCameraObject().GetTransform().Position() - GetTransform().Position();
  // Flattened so that he turns on the spot instead of leaning up towards the camera.
  dir.y = 0;
  return dir;
}

// Calls for help are only a look: they draw from his own generator (seeded by his name), so they
// never shift the world's draws that gameplay depends on.
float Revivable_Worker::NextHelpPause() {
  const float low = m_HelpFrequencyRange.x;
  // The distribution needs its bounds in order, so a range of (5, 3) is treated as 5 to 5. As it
  // leaves out its upper bound, nextafter moves that up by the smallest step, which lets a range
  // of (5, 10) return 10 as well and keeps equal bounds from making an empty interval.
  const float high = std::max(low, m_HelpFrequencyRange.y);
  return std::uniform_real_distribution<float>(low, std::nextafter(high, high + 1))(m_HelpRandom);
}

}  // namespace game
