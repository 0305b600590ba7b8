/*
 * Runs a rescued worker as a state machine: each frame OnTick lets the current state act, then
 * turns him and handles the mood over his head. All state changes go through ChangeState, which
 * undoes what the old state held (a HUB spot, a tool) before setting up the new one. In the work
 * loop he eats, finds a resource, walks to it, collects until the stack is full, returns and
 * sends, and the stack's signal starts the next round. Walking states share one path and m_Speed,
 * which also tells whether he is fed. HUB, depot, house, stack and animator may each be missing,
 * and the code then falls back.
 */
#include "game/world/workers/HUB_Worker.h"

#include "game/bonus/BonusManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/economy/grinding/GrindableManager.h"
#include "game/economy/grinding/IGrindingTool.h"
#include "game/economy/grinding/IToolProvider.h"
#include "game/economy/hub/FoodDepot.h"
#include "game/economy/hub/HUB.h"
#include "game/player/camera/MainCamera.h"
#include "game/player/tools/Tool.h"
#include "game/world/bubbles/Circle.h"
#include "game/world/workers/HUBWorkerMoodIndicator.h"
#include "game/world/workers/HUB_WorkerStack.h"
#include "game/world/workers/Revivable_HUBWorkerHouse.h"
#include "game/world/workers/WorkerLook.h"

namespace game {

ENG_COMPONENT(HUB_Worker);

namespace {
// The lambda runs during static initialisation, so MoodInfo is known to the type registry before
// any worker is created. The bool exists only to give the call an initialiser to run in.
const bool kMoodInfoRegistered = [] {
  eng::TypeRegistry::Get().RegisterStruct<HUB_Worker::MoodInfo>("MoodInfo");
  return true;
}();

float HorizontalDistance(const glm::vec3& _A, const glm::vec3& _B) { return glm::length(glm::vec2(_A.x - _B.x, _A.z - _B.z)); }
}  // namespace

void HUB_Worker::MoodInfo::BindFields(eng::Fields<MoodInfo>& f) {
  f("m_MoodIcon", &MoodInfo::m_MoodIcon);
  f("m_MoodText", &MoodInfo::m_MoodText);
  f("m_HasAnimationState", &MoodInfo::m_HasAnimationState);
  f("m_AnimationTrigger", &MoodInfo::m_AnimationTrigger);
  f("m_LookAtTheCam", &MoodInfo::m_LookAtTheCam);
}

void HUB_Worker::BindFields(eng::Fields<HUB_Worker>& f) {
  Revivable::BindFields(f);
  f("m_Stack", &HUB_Worker::m_Stack);
  f("m_Mood", &HUB_Worker::m_Mood);
  f("m_SuitRenderers", &HUB_Worker::m_SuitRenderers);
  f("m_TopRenderers", &HUB_Worker::m_TopRenderers);
  f("m_Animator", &HUB_Worker::m_Animator);
  f("m_House", &HUB_Worker::m_House);
  f("m_BubbleRadius", &HUB_Worker::m_BubbleRadius).Range(0, 100);
  f("m_RightHandTr", &HUB_Worker::m_RightHandTr);
  f("m_FeedSpeed", &HUB_Worker::m_FeedSpeed).Range(0, 100);
  f("m_HungrySpeed", &HUB_Worker::m_HungrySpeed).Range(0, 100);
  f("m_HelpFrequencyRange", &HUB_Worker::m_HelpFrequencyRange);
  f("m_HelpEmoji", &HUB_Worker::m_HelpEmoji);
  f("m_SavedEmoji", &HUB_Worker::m_SavedEmoji);
  f("m_SavedFX", &HUB_Worker::m_SavedFX);
  f("m_StarveMood", &HUB_Worker::m_StarveMood);
  f("m_HUBFullMood", &HUB_Worker::m_HUBFullMood);
  f("m_WaitingAssignationMood", &HUB_Worker::m_WaitingAssignationMood);
  f("m_WaitingHouseRepairedMood", &HUB_Worker::m_WaitingHouseRepairedMood);
  f("m_MoodTimeOnScreen", &HUB_Worker::m_MoodTimeOnScreen).Range(0, 3600);
  f("m_MoodAppearanceFrequency", &HUB_Worker::m_MoodAppearanceFrequency).Range(0, 3600);
}

const char* HUB_Worker::StateName(State _State) {
  // Indexed by the enum's number, so the order must follow State exactly: 7 gives "GET_FOOD". A
  // value past the end gives "?", and so does a negative one, which becomes huge when cast to
  // size_t.
  static const char* const names[] = {"NEED_HELP",       "WAITING_HOUSE_REPAIR_AT_HUB", "WAITING_HOUSE_REPAIR_AT_HOUSE",
                                      "WAITING_ASSIGNATION", "WAITING_FULL",            "WAITING_SEND_CURRENCY",
                                      "WAITING_RESOURCE_RESPAWN", "GET_FOOD",           "GO_TO_EXPLOITABLE",
                                      "COLLECT",         "RETURN_TO_HUB",               "SENDING_CURRENCY",
                                      "GO_TO_SPACESHIP"};
  const auto index = static_cast<std::size_t>(_State);
  return index < std::size(names) ? names[index] : "?";
}

// ---------------------------------------------------------------------------------------------
// Creation and revival

void HUB_Worker::OnCreate() {
  Revivable::OnCreate();
  m_HelpRandom.seed(static_cast<std::uint32_t>(std::hash<std::string>{}(GetObject().Name())));
  m_Path.Clear();
  m_ManageRotaInUpdate = true;
  m_TargetDir = GetTransform().Forward();
  m_HUBTargetIndex = -1;
  m_Speed = m_FeedSpeed;
  if (HUB_WorkerStack* stack = m_Stack.Get())
    m_SendDoneConnection = stack->onCurrencySendDone.Connect(*this, [this] { CurrencyGivenToHub(); });
  // The bubble is created beside him, under the same parent, and placed once. It therefore stays
  // where he was stranded when he walks away.
  eng::Object& bubble = GetWorld().CreateObject("PassiveBubble", GetObject().Parent());
  bubble.GetTransform().SetPosition(GetTransform().Position());
  Circle& circle = bubble.AddComponent<Circle>();
  circle.Init(false, true);
  circle.Refresh(m_BubbleRadius);
  m_PassiveBubble.Reset(&circle);
  // m_State already holds NEED_HELP, but the call is needed for its entry work: it starts the idle
  // animation and the first help pause. That pause draws from m_HelpRandom, so the seeding above
  // has to come first.
  ChangeState(State::NEED_HELP);
  if (Revivable_HUBWorkerHouse* house = m_House.Get())
    m_HouseRepairedConnection = house->onRepaired.Connect(*this, [this] { OnHouseRepaired(); });
}

void HUB_Worker::OnBegin() {
  m_HUB.Reset(HUB::Instance());
  m_FoodDepot.Reset(FoodDepot::Instance());
  // A production bonus speeds every worker while it runs.
  BonusManager::ListenProductionTimed(*this, [this](const std::string& _Key, float _Factor, bool _Enabled) {
    OnBonusActivated(_Key, _Factor, _Enabled);
  });
}

void HUB_Worker::OnTeardown() {
  m_SendDoneConnection.Disconnect();
  m_HouseRepairedConnection.Disconnect();
}

void HUB_Worker::Revive(bool _Immediate) {
  // A second call does nothing, so the rescue scene cannot start twice nor a placement be asked
  // for again.
  if (IsRevived()) return;
  Revivable::Revive(_Immediate);
  m_IsSaved = true;
  if (_Immediate) {
    // The house and the HUB may not have read their saved state yet: he is placed on his first frame.
    m_PlacementPending = true;
    return;
  }
  m_RescueRoutine = StartRoutine(RescueRoutine());
}

// He stays in NEED_HELP for c_RescueDelay, and the house is read only after that wait, so a repair
// finished in the meantime still counts. With the constants of 1 and 2 seconds, he chooses where
// to go after 1 second and the thanks emoji goes after 3.
eng::Routine HUB_Worker::RescueRoutine() {
  Trigger("Happy");
  ReplaceEmoji(m_SavedEmoji);
  if (m_SavedFX) GetWorld().Instantiate(*m_SavedFX, GetTransform().Position(), glm::quat(1, 0, 0, 0));
  co_await eng::WaitSeconds{c_RescueDelay};
  const Revivable_HUBWorkerHouse* house = m_House.Get();
  if (house && house->IsRepaired()) ChangeState(State::WAITING_ASSIGNATION);
  else if (house && house->IsRevived()) ChangeState(State::WAITING_HOUSE_REPAIR_AT_HOUSE);
  else ChangeState(State::WAITING_HOUSE_REPAIR_AT_HUB);
  // The thanks stay a moment over his head, then his own counters and moods have the place.
  co_await eng::WaitSeconds{c_SavedEmojiTime};
  ReplaceEmoji(nullptr);
}

// Runs from the first OnTick after an immediate revival, before the state is ticked. He is moved
// first and changes state second, so that EnterWaitingSpot finds him on the spot already and he
// stands idle instead of walking there.
void HUB_Worker::PlaceRestored() {
  m_PlacementPending = false;
  ReplaceEmoji(nullptr);
  const Revivable_HUBWorkerHouse* house = m_House.Get();
  if (house && (house->IsRepaired() || house->IsRevived())) {
    GetTransform().SetPosition(HouseSpot());
    // A kind handed over while the placement was pending was stored without starting work, which
    // leaves him in NEED_HELP. WAITING_FULL is then the way in even when the HUB has room, because
    // its tick picks the next step from the HUB, his load and the food.
    if (!house->IsRepaired()) ChangeState(State::WAITING_HOUSE_REPAIR_AT_HOUSE);
    else if (!house->WorkerHasAffectation()) ChangeState(State::WAITING_ASSIGNATION);
    else if (m_State == State::NEED_HELP) ChangeState(State::WAITING_FULL);
    // Otherwise the house has already handed him his work.
    return;
  }
  // The spot is locked here so that its position is known for the move below. ChangeState sees an
  // index that is not negative and keeps this lock instead of taking a second one.
  if (HUB* hub = m_HUB.Get(); hub && m_HUBTargetIndex < 0) m_HUBTargetIndex = hub->LockWorkerTarget(m_HUBTarget);
  // Without a spot (no HUB, or every spot taken) he waits where he stands.
  if (m_HUBTargetIndex >= 0) GetTransform().SetPosition(m_HUBTarget);
  ChangeState(State::WAITING_HOUSE_REPAIR_AT_HUB);
}

// Other states can ignore the signal: a worker still to be rescued or placed has the house read by
// RescueRoutine or PlaceRestored when his turn comes.
void HUB_Worker::OnHouseRepaired() {
  if (m_State == State::WAITING_HOUSE_REPAIR_AT_HOUSE) ChangeState(State::WAITING_ASSIGNATION);
}

// ---------------------------------------------------------------------------------------------
// Assignment

float HUB_Worker::FedOrHungrySpeed() const {
  const HUB_WorkerStack* stack = m_Stack.Get();
  return stack && stack->IsSavedFed() ? m_FeedSpeed : m_HungrySpeed;
}

// A missing HUB counts as full, so callers need no separate check: he waits instead of harvesting
// a load he could not hand in.
bool HUB_Worker::HubIsFull() const {
  const HUB* hub = m_HUB.Get();
  return !hub || !hub->CanGiveCurrency();
}

bool HUB_Worker::CanFeed() const {
  const FoodDepot* depot = m_FoodDepot.Get();
  return depot && depot->CanFeedHimself();
}

void HUB_Worker::SetAffectation(const CurrencyData& _Kind) {
  m_CurrencyData = &_Kind;
  WorkerLook::Colour(m_SuitRenderers, m_TopRenderers, _Kind);
  HUB_WorkerStack* stack = m_Stack.Get();
  Revivable_HUBWorkerHouse* house = m_House.Get();
  // The stack must be tied to the house before FedOrHungrySpeed below, which asks it for the saved
  // fed flag.
  if (stack && house) stack->InitWorkerStack(house->GetObject(), _Kind);
  CancelMood();
  m_Speed = FedOrHungrySpeed();
  // A house restored before his own revival hands him the kind; he starts once placed.
  if (!m_IsSaved || m_PlacementPending) return;
  // Looked up again if still empty, because the choice below reads a missing HUB as full and a
  // missing depot as no food.
  if (!m_HUB) m_HUB.Reset(HUB::Instance());
  if (!m_FoodDepot) m_FoodDepot.Reset(FoodDepot::Instance());
  // The order is the priority. A full HUB stops him whatever he carries, a full stack is delivered
  // before he eats, and food comes before harvesting. If there is none he goes to harvest at the
  // speed set from the saved fed flag.
  if (HubIsFull()) {
    ChangeState(State::WAITING_FULL);
  } else if (stack && stack->IsMaxCapacity()) {
    ChangeState(State::RETURN_TO_HUB);
  } else if (CanFeed()) {
    m_Speed = m_FeedSpeed;
    ChangeState(State::GET_FOOD);
  } else {
    ChangeState(State::WAITING_RESOURCE_RESPAWN);
  }
}

void HUB_Worker::SetNewAffectation(const CurrencyData& _Kind) {
  // The old load is emptied in the save, where the stack reads it again.
  HUB_WorkerStack* stack = m_Stack.Get();
  if (Revivable_HUBWorkerHouse* house = m_House.Get(); stack && house) {
    stack->InitWorkerStack(house->GetObject(), _Kind);
    stack->ClearCurrency();
  }
  // Comes last because it tests the stack's capacity: with the old load still there, a full stack
  // would send him to the HUB first.
  SetAffectation(_Kind);
}

void HUB_Worker::SetWorkerCapacity(int _Capacity) {
  if (HUB_WorkerStack* stack = m_Stack.Get()) stack->SetMaxCapacity(_Capacity);
}

// Called when the stack reports that its sending is done. Units left over make him wait for room
// and send again; with an empty stack he goes to WAITING_FULL, whose tick starts the next round.
void HUB_Worker::CurrencyGivenToHub() {
  const HUB_WorkerStack* stack = m_Stack.Get();
  ChangeState(stack && stack->HasCurrency() ? State::WAITING_SEND_CURRENCY : State::WAITING_FULL);
}

// ---------------------------------------------------------------------------------------------
// States

glm::vec3 HUB_Worker::HouseSpot() const {
  const Revivable_HUBWorkerHouse* house = m_House.Get();
  return house ? house->GetWorkerTarget() : GetTransform().Position();
}

// The flag is passed by reference so that the HUB and the house share this code. Height is
// ignored: from (3, 2, 4) to a spot at (3.3, 0, 4.3) the distance is about 0.42, under
// c_OnSpotDistance, so he counts as standing there. Otherwise he starts walking and WalkToSpot
// sets the flag on arrival.
void HUB_Worker::EnterWaitingSpot(const glm::vec3& _Spot, bool& _OnSpot, float _Speed) {
  if (HorizontalDistance(GetTransform().Position(), _Spot) < c_OnSpotDistance) {
    _OnSpot = true;
    m_ArrivedAtHomeOnce = true;
    Trigger("Idle");
    m_NeedToComputePath = false;
  } else {
    _OnSpot = false;
    Trigger("Walk");
    m_NeedToComputePath = true;
    m_Speed = _Speed;
  }
}

void HUB_Worker::ChangeState(State _State) {
  // The cleanup switch reads the old state, so it must run before m_State is overwritten. Giving
  // the spot back here covers every way out of the HUB wait, and the index of -1 keeps it from
  // being freed twice.
  switch (m_State) {
    case State::WAITING_HOUSE_REPAIR_AT_HUB:
      m_IsOnHUB = false;
      if (m_HUBTargetIndex >= 0)
        if (HUB* hub = m_HUB.Get()) hub->FreeWorkerTarget(m_HUBTargetIndex);
      m_HUBTargetIndex = -1;
      break;
    case State::WAITING_ASSIGNATION: m_IsOnHouse = false; break;
    case State::COLLECT: StopCollect(); break;
    default: break;
  }
  // Set before the entry work, so that anything called back from there, such as the stack or the
  // tool, already sees the new state.
  m_State = _State;
  switch (_State) {
    case State::NEED_HELP:
      m_IsSaved = false;
      Trigger("Idle");
      m_Time = GetTime().Now();
      m_HelpFrequency = NextHelpPause();
      break;
    case State::WAITING_HOUSE_REPAIR_AT_HUB:
      if (!m_HUB) m_HUB.Reset(HUB::Instance());
      if (HUB* hub = m_HUB.Get(); hub && m_HUBTargetIndex < 0) m_HUBTargetIndex = hub->LockWorkerTarget(m_HUBTarget);
      if (!m_HUB) LogOnce("the planet has no HUB: he waits where he stands");
      EnterWaitingSpot(m_HUB ? m_HUBTarget : GetTransform().Position(), m_IsOnHUB, m_FeedSpeed);
      break;
    case State::WAITING_HOUSE_REPAIR_AT_HOUSE: EnterWaitingSpot(HouseSpot(), m_IsOnHouse, m_FeedSpeed); break;
    case State::WAITING_ASSIGNATION: EnterWaitingSpot(HouseSpot(), m_IsOnHouse, FedOrHungrySpeed()); break;
    case State::WAITING_FULL:
    case State::WAITING_SEND_CURRENCY:
    case State::WAITING_RESOURCE_RESPAWN:
      m_ManageRotaInUpdate = true;
      Trigger("Idle");
      break;
    case State::GET_FOOD:
    case State::GO_TO_EXPLOITABLE:
    case State::RETURN_TO_HUB:
      Trigger("Walk");
      // Only asks for a path; GoToTarget computes it on the next tick. Without this he would
      // follow the corners left from his previous walk.
      m_NeedToComputePath = true;
      break;
    case State::COLLECT: StartCollect(); break;
    case State::SENDING_CURRENCY:
      if (HUB_WorkerStack* stack = m_Stack.Get()) stack->SendCurrencyToHub();
      Trigger("Idle");
      break;
    case State::GO_TO_SPACESHIP: break;
  }
}

void HUB_Worker::StartCollect() {
  m_ManageRotaInUpdate = false;
  GrindCurrency* resource = m_CurrencyToGrind.Get();
  const CurrencyData* kind = resource ? resource->GetCurrencyData() : nullptr;
  const IToolProvider* tools = GetWorld().FindFirst<IToolProvider>(false);
  const eng::Template* toolTemplate = tools && kind ? tools->GetToolTemplate(*kind) : nullptr;
  if (!toolTemplate) return;  // no tool for the kind: he stands there and harvests nothing
  eng::Object* hand = m_RightHandTr.Get();
  eng::Object* tool = GetWorld().Instantiate(*toolTemplate, hand ? hand : &GetObject());
  if (!tool) return;
  tool->GetTransform().SetLocalPosition(glm::vec3(0));
  tool->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  // Kept before Play starts the tool, so that a state change caused by a hit finds the tool and
  // StopCollect can destroy it.
  m_CurrentTool.Reset(tool);
  // The factor multiplies a duration, so 0.5 halves the time between swings. It is applied once
  // per tool: a bonus that starts or ends in the middle of a harvest changes the swings from the
  // next tool on, while walking follows at once.
  if (Tool* timed = tool->GetComponent<Tool>()) timed->m_GrindFrequency *= m_ProductionFactor;
  if (IGrindingTool* grinding = tool->GetComponent<IGrindingTool>()) grinding->Play(*this);
}

void HUB_Worker::StopCollect() {
  if (eng::Object* tool = m_CurrentTool.Get()) GetWorld().Destroy(*tool);
  m_CurrentTool.Reset();
}

void HUB_Worker::WalkToSpot(const glm::vec3& _Spot, bool& _OnSpot) {
  if (_OnSpot) return;
  if (GoToTarget(_Spot)) {
    _OnSpot = true;
    m_ArrivedAtHomeOnce = true;
    Trigger("Idle");
  }
}

void HUB_Worker::EatAtDepot() {
  FoodDepot* depot = m_FoodDepot.Get();
  // Food is checked again on arrival, since it may have run out while he walked. He then goes on
  // to work at the hungry speed rather than waiting for more.
  if (depot && depot->CanFeedHimself()) {
    depot->TakeFood();
    m_Speed = m_FeedSpeed;
  } else {
    m_Speed = m_HungrySpeed;
  }
  // The exact comparison holds because m_Speed was copied from one of the two fields just above.
  // The saved flag gives him the same speed back through FedOrHungrySpeed.
  if (HUB_WorkerStack* stack = m_Stack.Get()) stack->SaveFed(m_Speed == m_FeedSpeed);
  ChangeState(State::WAITING_RESOURCE_RESPAWN);
}

void HUB_Worker::TickState() {
  const float dt = GetTime().Delta();
  (void)dt;
  HUB_WorkerStack* stack = m_Stack.Get();
  switch (m_State) {
    case State::NEED_HELP:
      if (GetTime().Now() - m_Time >= m_HelpFrequency) {
        m_Time = GetTime().Now();
        m_HelpFrequency = NextHelpPause();
        Trigger(std::uniform_int_distribution<int>(0, 1)(m_HelpRandom) == 0 ? "Help1" : "Help2");
        ReplaceEmoji(m_HelpEmoji);
      }
      m_TargetDir = CameraDirection();
      break;
    case State::WAITING_HOUSE_REPAIR_AT_HUB:
      if (m_HUB) WalkToSpot(m_HUBTarget, m_IsOnHUB);
      // The house is polled each frame, on his way to the spot as well as on it. The break skips
      // the mood, since he has just left this state.
      if (const Revivable_HUBWorkerHouse* house = m_House.Get(); house && house->IsRevived()) {
        ChangeState(State::WAITING_HOUSE_REPAIR_AT_HOUSE);
        break;
      }
      if (m_IsOnHUB) AskMood(m_WaitingHouseRepairedMood);
      break;
    case State::WAITING_HOUSE_REPAIR_AT_HOUSE:
      WalkToSpot(HouseSpot(), m_IsOnHouse);
      if (m_IsOnHouse) AskMood(m_WaitingHouseRepairedMood);
      break;
    case State::WAITING_ASSIGNATION:
      WalkToSpot(HouseSpot(), m_IsOnHouse);
      AskMood(m_WaitingAssignationMood);
      break;
    case State::WAITING_FULL:
      // The point where each round begins. A load left in the stack goes out before he eats, and a
      // worker who finds no food is saved as hungry and still goes to harvest.
      if (HubIsFull()) {
        if (!m_HUB) LogOnce("the planet has no HUB: he cannot work");
        AskMood(m_HUBFullMood);
      } else if (stack && stack->HasCurrency()) {
        ChangeState(State::WAITING_SEND_CURRENCY);
      } else if (CanFeed()) {
        CancelMood();
        m_Speed = m_FeedSpeed;
        ChangeState(State::GET_FOOD);
      } else {
        m_Speed = m_HungrySpeed;
        if (stack) stack->SaveFed(false);
        CancelMood();
        ChangeState(State::WAITING_RESOURCE_RESPAWN);
      }
      break;
    case State::WAITING_SEND_CURRENCY:
      if (!HubIsFull()) ChangeState(State::SENDING_CURRENCY);
      break;
    case State::WAITING_RESOURCE_RESPAWN: {
      GrindableManager* grindables = GrindableManager::Instance();
      // The search is repeated each frame until something is found. Having no manager or no kind
      // gives the same result as having no resource: he stands idle.
      GrindCurrency* resource =
          grindables && m_CurrencyData ? grindables->FindNearestCurrency(*m_CurrencyData, GetTransform().Position()) : nullptr;
      if (resource) {
        m_CurrencyToGrind.Reset(resource);
        ChangeState(State::GO_TO_EXPLOITABLE);
      }
      break;
    }
    case State::GET_FOOD:
      if (const FoodDepot* depot = m_FoodDepot.Get()) {
        if (GoToTarget(depot->GetTransform().Position())) EatAtDepot();
      } else {
        EatAtDepot();  // no depot on the planet: he goes hungry
      }
      break;
    case State::GO_TO_EXPLOITABLE: {
      GrindCurrency* resource = m_CurrencyToGrind.Get();
      // The resource may be used up or gone before he gets there, so it is tested on each step and
      // he looks for another.
      if (!resource || !resource->CanBeGrinded()) ChangeState(State::WAITING_RESOURCE_RESPAWN);
      else if (GoToTarget(resource->GetTransform().Position())) ChangeState(State::COLLECT);
      break;
    }
    case State::COLLECT: {
      GrindCurrency* resource = m_CurrencyToGrind.Get();
      // The tool is part of the test so that a worker without one stays here, instead of switching
      // between searching and collecting.
      if (m_CurrentTool && (!resource || !resource->CanBeGrinded())) {
        ChangeState(State::WAITING_RESOURCE_RESPAWN);
      } else if (resource) {
        glm::vec3 dir = resource->GetTransform().Position() - GetTransform().Position();
        dir.y = 0;
        // The limit is on the squared length, so it stands for 0.0001 units. Standing right on the
        // resource would otherwise normalise a zero vector and give him an invalid direction.
        if (glm::dot(dir, dir) > 1e-8f) GetTransform().SetForward(glm::normalize(dir));
      }
      break;
    }
    case State::RETURN_TO_HUB:
      if (const HUB* hub = m_HUB.Get()) {
        if (GoToTarget(hub->GetTransform().Position())) ChangeState(State::WAITING_SEND_CURRENCY);
      } else {
        LogOnce("the planet has no HUB: he keeps his load");
      }
      break;
    case State::SENDING_CURRENCY:
    case State::GO_TO_SPACESHIP: break;
  }
}

void HUB_Worker::OnTick() {
  if (m_PlacementPending) PlaceRestored();
  // The state is ticked first so that turning uses the direction set this frame. It also lets the
  // state's own mood go before hunger: when the pause runs out, the first to ask is shown and the
  // other has to wait.
  TickState();
  TickTurning();
  TickMood();
}

void HUB_Worker::TickTurning() {
  if (m_ManageRotaInUpdate) WorkerLook::TurnTowards(GetTransform(), m_TargetDir, GetTime().Delta());
}

// A worker waiting for his house is not shown as starving, as he has no work yet to be fed for.
void HUB_Worker::TickMood() {
  if (m_MoodIsOnScreen) {
    m_MoodApperanceTime += GetTime().Delta();
    if (m_MoodApperanceTime >= m_MoodTimeOnScreen) CancelMood();
  } else if (m_IsSaved && m_Speed == m_HungrySpeed && m_State != State::WAITING_HOUSE_REPAIR_AT_HUB &&
             m_State != State::WAITING_HOUSE_REPAIR_AT_HOUSE) {
    AskMood(m_StarveMood);
  }
}

// ---------------------------------------------------------------------------------------------
// Moods

void HUB_Worker::AskMood(const MoodInfo& _Mood) {
  // The pause does not run while a mood is shown, and it grows only in frames where one is asked
  // for. With the defaults, a steady request appears after 6 seconds, stays for 3 and returns 6
  // seconds later. Two requests in a frame of 0.02 seconds add 0.02, not 0.04.
  if (m_MoodIsOnScreen) return;
  // Several handlers may ask in one frame; the pause counts the frame once.
  if (GetTime().FrameCount() != m_MoodCountedFrame) {
    m_MoodCountedFrame = GetTime().FrameCount();
    m_MoodApperanceDelay += GetTime().Delta();
  }
  if (m_MoodApperanceDelay >= m_MoodAppearanceFrequency) PlayMood(_Mood);
}

void HUB_Worker::PlayMood(const MoodInfo& _Mood) {
  HUBWorkerMoodIndicator* indicator = m_Mood.Get();
  // No mood is shown before he has reached a waiting spot once. The pause is not reset here, so a
  // mood that is already due appears on the first request after he arrives.
  if (!m_ArrivedAtHomeOnce) {
    if (indicator) indicator->HideMood();
    return;
  }
  m_MoodApperanceDelay = 0;
  m_MoodIsOnScreen = true;
  // Keeps the address, not a copy, so callers must pass a mood that outlives its time on screen,
  // as the worker's own fields do.
  m_ShownMood = &_Mood;
  if (HUB_WorkerStack* stack = m_Stack.Get()) {
    stack->m_PlayingMood = true;
    stack->ChangeCurrencyLineVisibleState(false);
  }
  if (indicator) indicator->SetMood(_Mood.m_MoodText, _Mood.m_MoodIcon);
  if (_Mood.m_HasAnimationState) Trigger(_Mood.m_AnimationTrigger);
  if (_Mood.m_LookAtTheCam) {
    m_ManageRotaInUpdate = false;
    m_TargetDir = CameraDirection();
  }
}

void HUB_Worker::CancelMood() {
  // While he collects, turning stays off because the COLLECT tick already faces him to the
  // resource. Both would otherwise set his rotation in the same frame.
  m_ManageRotaInUpdate = m_State != State::COLLECT;
  m_MoodApperanceDelay = 0;
  m_MoodApperanceTime = 0;
  m_MoodIsOnScreen = false;
  m_ShownMood = nullptr;
  if (HUBWorkerMoodIndicator* indicator = m_Mood.Get()) indicator->HideMood();
  if (HUB_WorkerStack* stack = m_Stack.Get()) {
    stack->m_PlayingMood = false;
    stack->ChangeCurrencyLineVisibleState(true);
  }
}

// ---------------------------------------------------------------------------------------------
// Walking

bool HUB_Worker::GoToTarget(const glm::vec3& _Target) {
  // The path is computed once per walk and then followed, so the flag must be raised again for
  // each new target. His own position may fall back to where he stands if it is off the mesh; the
  // target may not.
  if (m_NeedToComputePath) {
    const eng::NavSystem& nav = eng::NavSystem::Of(GetWorld());
    const glm::vec3 here = GetTransform().Position();
    const glm::vec3 from = nav.FindNearestPoint(here, c_SnapDistance).value_or(here);
    const std::optional<glm::vec3> to = nav.FindNearestPoint(_Target, c_SnapDistance);
    // No target on the mesh, no path or an invalid one: tried again on the next frame.
    if (!to || !nav.CalculatePath(from, *to, m_Path) || m_Path.status == eng::NavPathStatus::Invalid || m_Path.corners.empty())
      return false;
    m_PathIndex = 0;
    m_NeedToComputePath = false;
  }
  // Dividing turns a duration factor into speed: 3 units per second with a factor of 0.5 and a
  // frame of 0.02 seconds gives a step of 0.12. OnBonusActivated keeps the factor above zero.
  const float step = m_Speed / m_ProductionFactor * GetTime().Delta();
  while (m_PathIndex < m_Path.corners.size()) {
    const glm::vec3 corner = m_Path.corners[m_PathIndex];
    const glm::vec3 position = GetTransform().Position();
    const glm::vec3 toCorner = corner - position;
    const float distance = glm::length(toCorner);
    // A corner within reach is taken exactly, and the rest of the step is dropped: with a step of
    // 0.12 and a corner 0.05 away, he moves 0.05 this frame. This keeps him from overshooting and
    // turning back.
    if (distance <= step) {
      GetTransform().SetPosition(corner);
      ++m_PathIndex;
      if (distance > 1e-5f) break;  // one corner reached this frame
      continue;                     // standing on it already (the path's start): on to the next
    }
    GetTransform().SetPosition(position + toCorner / distance * step);
    m_TargetDir = toCorner;
    return false;
  }
  if (m_PathIndex < m_Path.corners.size()) return false;
  // Arrival means the last corner of the path, which can lie up to c_SnapDistance away from the
  // target itself, so he is turned to face the real target.
  m_TargetDir = _Target - GetTransform().Position();
  return true;
}

void HUB_Worker::OnBonusActivated(const std::string& _BonusKey, float _ProductionSpeedFactor, bool _Enabled) {
  if (_BonusKey != "ProductionTimed") return;
  m_ProductionFactor = _Enabled && _ProductionSpeedFactor > 0 ? _ProductionSpeedFactor : 1;
}

// ---------------------------------------------------------------------------------------------
// IGrinder

void HUB_Worker::GrindHit() {
  GrindCurrency* resource = m_CurrencyToGrind.Get();
  HUB_WorkerStack* stack = m_Stack.Get();
  if (!stack) return;
  // The hit on the resource is last in the chain because it has an effect: it must not be spent
  // when the stack is full or no kind is set. One successful hit gives one unit.
  if (resource && resource->CanBeGrinded() && !stack->IsMaxCapacity() && m_CurrencyData &&
      resource->GrindHit(GetTransform().Position(), 1, 0, false)) {
    Currency* unit = Currency::CreatePassiveUnit(GetWorld(), *m_CurrencyData, resource->GetTransform().Position(), "[HUB_Worker]");
    stack->CollectCurrency(unit);
  }
  // A full stack is tested before an empty resource, so the last unit that fills it sends him home
  // instead of off to search.
  if (stack->IsMaxCapacity()) {
    // StartCollect turned this off and entering RETURN_TO_HUB does not turn it on, so without this
    // line he would walk back without turning to his path.
    m_ManageRotaInUpdate = true;
    ChangeState(State::RETURN_TO_HUB);
  } else if (!resource || !resource->CanBeGrinded()) {
    ChangeState(State::WAITING_RESOURCE_RESPAWN);
  }
}

eng::Transform& HUB_Worker::GetGrinderTransform() { return GetTransform(); }

glm::vec3 HUB_Worker::GetGrindablePos() const {
  const GrindCurrency* resource = m_CurrencyToGrind.Get();
  return resource ? resource->GetGrindPosition() : GetTransform().Position();
}

void HUB_Worker::PlayAnimState(const std::string& _StateName, float _Percent) {
  if (eng::Animator* anim = m_Animator.Get()) anim->Play(_StateName, 0, _Percent);
}

void HUB_Worker::CrossFadeAnimState(const std::string& _StateName, float _Duration, float _Percent) {
  if (eng::Animator* anim = m_Animator.Get()) anim->CrossFade(_StateName, _Duration, 0, _Percent);
}

const CurrencyData* HUB_Worker::GetGrindableCurrency() const {
  const GrindCurrency* resource = m_CurrencyToGrind.Get();
  return resource ? resource->GetCurrencyData() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Helpers

void HUB_Worker::Trigger(const std::string& _Name) {
  if (eng::Animator* anim = m_Animator.Get(); anim && !_Name.empty()) anim->SetTrigger(_Name);
}

void HUB_Worker::ReplaceEmoji(const eng::Template* _Template) {
  // He has at most one emoji: the old one is destroyed first, and passing null just removes it.
  if (eng::Object* previous = m_EmojiInstance.Get()) GetWorld().Destroy(*previous);
  m_EmojiInstance.Reset();
  if (!_Template) return;
  // The bubble keeps its template's height over his head.
  if (eng::Object* emoji = GetWorld().Instantiate(*_Template, &GetObject()))
    m_EmojiInstance.Reset(emoji);
}

glm::vec3 HUB_Worker::CameraDirection() const {
  const MainCamera* camera = MainCamera::Instance();
  // Without a camera he keeps the direction he already has.
  if (!camera) return m_TargetDir;
  glm::vec3 dir = camera->GetCameraObject().GetTransform().Position() - GetTransform().Position();
  dir.y = 0;
  return dir;
}

// Calls for help are only a look: they draw from the worker's own generator (seeded by his name), so
// they never shift the world's draws that gameplay depends on.
float HUB_Worker::NextHelpPause() {
  const float low = m_HelpFrequencyRange.x;
  // A range entered backwards collapses to its first value: (5, 2) always gives 5. The nextafter
  // below lifts the open upper end by one step, so with (3, 6) the value 6 can be drawn too.
  const float high = std::max(low, m_HelpFrequencyRange.y);
  return std::uniform_real_distribution<float>(low, std::nextafter(high, high + 1))(m_HelpRandom);
}

void HUB_Worker::LogOnce(const std::string& _Message) {
  // One flag serves all messages, so after the first warning this worker logs no other, even a
  // different one. The callers in TickState would otherwise repeat theirs each frame.
  if (m_HasLogged) return;
  m_HasLogged = true;
  eng::Log::Warning("[HUB_Worker] " + GetObject().Path() + ": " + _Message);
}

}  // namespace game
