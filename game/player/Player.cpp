/*
 * Drives the astronaut as a state machine fed by game phases, joystick input and trigger volumes.
 * Volume callbacks only fill lists of things in reach; OnTick then works through them to pay,
 * collect, shoot and grind, while OnPhysicsTick moves him and switches between RUN and IDLE.
 * ChangeState is the one place that starts and ends what belongs to a state, and longer sequences
 * such as dying or walking to the desk run as routines that finish by changing state or phase.
 * Currency calls go to PlayerStack, and sales turn what the stack gave up into money.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/device/Device.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/TriggerContact.h"
#include "engine/ui/Label.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/RVBonusData_Chest.h"
#include "game/bonus/RVBonusData_HoverboardTimed.h"
#include "game/world/bubbles/Circle.h"
#include "game/world/bubbles/IOxygenArea.h"
#include "game/player/camera/MainCamera.h"
#include "game/combat/IBullet.h"
#include "game/combat/OxygenView.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/FSMManager.h"
#include "game/framework/ShopPrompt.h"
#include "game/framework/feedback/effects/BonusFeedbacksView.h"
#include "game/bonus/perma/PermaBonusData.h"
#include "game/framework/feedback/effects/TextEffect.h"
#include "game/framework/feedback/haptics/HapticManager.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/framework/feedback/tracking/TrackerManager.h"
#include "game/economy/grinding/IGrindable.h"
#include "game/economy/grinding/IGrindingTool.h"
#include "game/economy/grinding/IToolProvider.h"
#include "game/player/input/InputManager.h"
#include "game/world/level/Level.h"
#include "game/economy/needs/INeedCurrency.h"
#include "game/player/BagManager.h"
#include "game/economy/desk/Desk.h"
#include "game/economy/desk/DeskManager.h"
#include "game/economy/desk/DeskView.h"
#include "game/economy/upgrades/UpgradeData.h"
#include "game/missions/ui/GoalView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/PlayerStack.h"
#include "game/player/PlayerUI.h"
#include "game/save/SaveManager.h"
#include "game/economy/zones/ICollectCurrency.h"
#include "game/economy/zones/ITrigger.h"

namespace game {

ENG_COMPONENT(Player);

namespace {

// amount × multiplier × price in 64 bits, kept within [0, INT32_MAX]: a sale never pays negative
// money and never wraps around.
int SaleValue(std::int64_t _Amount, std::int64_t _Multiplier, std::int64_t _Price) {
  // The product is formed in floating point, so it can be compared with the limits before it
  // becomes an int. For example 50 units at multiplier 3 and price 20 give 3000, while a zero or
  // negative factor pair that makes the product non-positive gives 0.
  const long double value = static_cast<long double>(_Amount) * _Multiplier * _Price;
  if (value <= 0) return 0;
  if (value >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<int>(value);
}

// Rounds to the nearest integer, halves to the even neighbour, within the int range.
int RoundHalfEvenToInt(double _Value) {
  // NaN and both infinities give 0, because they have no meaningful integer. Otherwise 2.5 becomes
  // 2 and 3.5 becomes 4, and values past the int range stop at its ends before the cast.
  if (!std::isfinite(_Value)) return 0;
  const double rounded = std::nearbyint(_Value);  // the default rounding mode is to nearest, ties to even
  if (rounded >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (rounded <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<int>(rounded);
}

// Compares by address, so the same object entered through two colliders is found as one entry. The
// trigger lists rely on this to hold an item once.
template <class T>
bool Contains(const std::vector<eng::Ref<T>>& _List, const T* _Item) {
  return std::any_of(_List.begin(), _List.end(), [&](const eng::Ref<T>& r) { return r.Get() == _Item; });
}

template <class T>
void Remove(std::vector<eng::Ref<T>>& _List, const T* _Item) {
  // Entries whose object has gone are swept out in the same pass, so a list can become empty here
  // even when _Item was not in it.
  std::erase_if(_List, [&](const eng::Ref<T>& r) { return r.Get() == _Item || !r; });
}

// The component of the volume's object, or of one of its parents: a structure's trigger often sits
// on a child of the object that carries the behaviour.
template <class T>
T* FindOnVolume(const eng::TriggerContact& _Contact) {
  return _Contact.other ? _Contact.other->GetComponentInParent<T>() : nullptr;
}

}  // namespace

void Player::BindFields(eng::Fields<Player>& f) {
  f("m_Animator", &Player::m_Animator);
  f("m_ModelGo", &Player::m_ModelGo);
  f("m_Rigidbody", &Player::m_Rigidbody);
  f("m_Stack", &Player::m_Stack);
  f("m_GunGo", &Player::m_GunGo);
  f("m_GunFX", &Player::m_GunFX);
  f("m_ChestTr", &Player::m_ChestTr);
  f("m_UpgradeFX", &Player::m_UpgradeFX);
  f("m_RightHandTr", &Player::m_RightHandTr);
  f("m_SmokeFX", &Player::m_SmokeFX);
  f("m_MoneyData", &Player::m_MoneyData);
  f("m_PlayerUI", &Player::m_PlayerUI);
  f("m_TouchGoalAlertCoolDown", &Player::m_TouchGoalAlertCoolDown).Range(0, 3600);
  f("m_MinGrindLevelEffectTemplate", &Player::m_MinGrindLevelEffectTemplate);
  f("m_GoalNotReachEffect", &Player::m_GoalNotReachEffect);
  f("m_TouchGoalEffect", &Player::m_TouchGoalEffect);
  f("m_SaveWorkerEffect", &Player::m_SaveWorkerEffect);
  f("m_PermaUpgradeFX", &Player::m_PermaUpgradeFX);
  f("m_PermaUpgradeEffect", &Player::m_PermaUpgradeEffect);
  f("m_DelayBetweenPermaUpgradeText", &Player::m_DelayBetweenPermaUpgradeText).Range(0, 60);
  f("m_MinSpeedFactor", &Player::m_MinSpeedFactor).Range(0, 1);
  f("m_BubbleRadiusRange", &Player::m_BubbleRadiusRange);
  f("m_TutoArrowTr", &Player::m_TutoArrowTr);
  f("m_SpawnTrigger", &Player::m_SpawnTrigger);
  f("m_IdleTrigger", &Player::m_IdleTrigger);
  f("m_RunTrigger", &Player::m_RunTrigger);
  f("m_IdleAttackTrigger", &Player::m_IdleAttackTrigger);
  f("m_RunAttackTrigger", &Player::m_RunAttackTrigger);
  f("m_HoverboardTrigger", &Player::m_HoverboardTrigger);
  f("m_DieTrigger", &Player::m_DieTrigger);
  f("m_AttackFirerate", &Player::m_AttackFirerate).Range(0, 60);
  f("m_AttackRangeBase", &Player::m_AttackRangeBase).Range(0, 1000);
  // The bullet template is required to carry an IBullet on its root, which is where Shoot looks
  // for it.
  f("m_BulletTemplate", &Player::m_BulletTemplate).RootNeeds<IBullet>("bullet component");
  f("m_BulletSpeed", &Player::m_BulletSpeed).Range(0, 1000);
  f("m_DecreaseLifeSpeed", &Player::m_DecreaseLifeSpeed).Range(0, 1000);
  f("m_RegenLifeSpeed", &Player::m_RegenLifeSpeed).Range(0, 1000);
  f("m_HitRadius", &Player::m_HitRadius).Range(0, 100);
  f("m_GoldenSuitZoomFactor", &Player::m_GoldenSuitZoomFactor).Range(0.01, 100);
  f("m_GoldenSuitZoomDuration", &Player::m_GoldenSuitZoomDuration).Range(0, 60);
  f("m_GoldenSuitDuration", &Player::m_GoldenSuitDuration).Range(0, 60);
  f("m_GoldenSuitFX", &Player::m_GoldenSuitFX);
  f("m_GoldenToolGrindCount", &Player::m_GoldenToolGrindCount).Range(0, 1000);
  f("m_GoldenToolMinReward", &Player::m_GoldenToolMinReward).Range(0, 1000);
  f("m_HoverboardGo", &Player::m_HoverboardGo);
  f("m_HoverboardYOffset", &Player::m_HoverboardYOffset);
  f("m_HoverboardRotation", &Player::m_HoverboardRotation);
  f("m_HoverboardTransitionDuration", &Player::m_HoverboardTransitionDuration).Range(0, 60);
  f("m_LifeBase", &Player::m_LifeBase).Range(0, 1e6);
  f("m_Speed", &Player::m_Speed).Range(0, 1000);
  f("m_FirePower", &Player::m_FirePower).Range(0, 1e6);
  f("m_GrindLevel", &Player::m_GrindLevel).Range(0, 1000);
  f("m_GrindHitCount", &Player::m_GrindHitCount).Range(0, 1000);
}

Player::Player() = default;
Player::~Player() = default;

// ---------------------------------------------------------------------------------------------
// Creation and phases

void Player::OnCreate() {
  // The layer numbers are resolved once, and the trigger callbacks compare a contact's layer with
  // them. The volumes therefore have to be on the layers with these names to be noticed.
  m_CurrencyLayer = eng::Layers::ByName("Currency");
  m_NeedCurrencyLayer = eng::Layers::ByName("NeedCurrency");
  m_CollectCurrencyLayer = eng::Layers::ByName("CollectCurrency");
  m_TriggerLayer = eng::Layers::ByName("Trigger");
  m_UpgradeLayer = eng::Layers::ByName("Upgrade");
  m_GrindableLayer = eng::Layers::ByName("Grindable");

  if (eng::Object* gun = m_GunGo.Get()) gun->SetActive(false);
  if (eng::Object* board = m_HoverboardGo.Get()) board->SetActive(false);
  // OnLateTick multiplies the aim onto this rest rotation, so it has to be read before any aim has
  // turned the bone.
  if (eng::Object* chest = m_ChestTr.Get()) m_ChestRestRot = chest->GetTransform().LocalRotation();
  m_SpeedBonusOffset = 0;
  // The y component of the range is the radius at full life and x the radius at empty life, as
  // UpdateOxygen blends them.
  m_BubbleRadius = m_BubbleRadiusRange.y;
  m_TimeBeforeTouchGoalAlert = m_TouchGoalAlertCoolDown;
  m_Life = m_LifeBase;
  // The bubble is created as a child of the player, so it follows him without being moved;
  // RefreshBubble only updates its shape.
  eng::Object& bubble = GetWorld().CreateObject("Bubble", &GetObject());
  Circle& circle = bubble.AddComponent<Circle>();
  m_Bubble.Reset(&circle);
  circle.Init(true, false);
  circle.Refresh(m_BubbleRadius);

  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(
      *this, [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
  if (DeskManager* desk = DeskManager::Instance())
    m_UpgradeConnection = desk->onUpgrade.Connect(*this, [this](const UpgradeData& _Data, int _Level, float _Value, bool _IsInit) {
      // Only the key is passed on from the upgrade data, so OnUpgrade can be driven by a plain
      // string and value.
      OnUpgrade(_Data.m_SaveKey, _Level, _Value, _IsInit);
    });
  ConnectBonuses();
}

void Player::ConnectBonuses() {
  // Called at creation and again when the GAME phase begins, since the bonus manager may not exist
  // the first time. The check keeps a second call from connecting twice.
  if (m_BonusConnection.Connected()) return;
  if (BonusManager* bonuses = BonusManager::Instance())
    m_BonusConnection = bonuses->onBonusActivated.Connect(
        *this, [this](Bonus*, const BonusData& _Data, const glm::vec3& _Position, bool _Enabled) {
          OnBonusActivated(_Data, _Position, _Enabled);
        });
}

void Player::OnBonusActivated(const BonusData& _Data, const glm::vec3& _Position, bool _Enabled) {
  // A chest is a one-off gift handled entirely here. Its disabling notice is ignored, so the
  // reward is paid on activation and not again at the end.
  if (_Data.m_BonusKey == c_ChestBonusKey) {
    const auto* chest = dynamic_cast<const RVBonusData_Chest*>(&_Data);
    if (!_Enabled || !chest || !chest->m_CurrencyData) return;
    // The reward is read once, so the amount given and the amount reported to tracking are the
    // same number.
    const int amount = chest->m_CurrencyData->GetChestReward();
    GiveCurrency(*chest->m_CurrencyData, amount, true, true, _Position);
    if (TrackerManager* tracker = TrackerManager::Instance())
      tracker->SendResourceEvent(services::ResourceFlowType::Source, "Resource", amount, "RV", chest->m_CurrencyData->m_SaveKey);
    return;
  }
  // Timed bonuses are told apart by key in the overload below; the cast only fetches the speed
  // offset, which is 0 for anything that is not a hoverboard.
  const auto* hoverboard = dynamic_cast<const RVBonusData_HoverboardTimed*>(&_Data);
  OnBonusActivated(_Data.m_BonusKey, _Enabled, hoverboard ? hoverboard->m_SpeedOffset : 0.f);
}

void Player::OnDestroySpecific() {
  m_PhaseConnection.Disconnect();
  m_UpgradeConnection.Disconnect();
  m_BonusConnection.Disconnect();
  // Combat mode belongs to the camera, which can outlive the player, so it is switched off if he
  // goes while attackers are still registered.
  if (MainCamera* camera = MainCamera::Instance(); camera && !m_AttackTargets.empty()) camera->EnableCombatMode(false);
}

void Player::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
  if (_NewPhase == GamePhase::LOADING) m_IsPlaying = false;
  // Spawning happens on the way out of LOADING and before the switch below. Spawn leaves the state
  // at NOTHING, so when the new phase is GAME the change to IDLE has to come after it.
  if (_OldPhase == GamePhase::LOADING &&
      (_NewPhase == GamePhase::START_TRANSITION || _NewPhase == GamePhase::GAME))
    Spawn();
  switch (_NewPhase) {
    case GamePhase::GAME:
      ConnectBonuses();
      m_IsPlaying = true;
      ChangeState(State::IDLE);
      break;
    case GamePhase::WAITING_TO_LAUNCH:
      // With m_IsPlaying off, the tick and the joystick stop acting on the player, and the walk to
      // the spaceship is moved by its routine alone.
      m_IsPlaying = false;
      ChangeState(State::GO_TO_SPACESHIP);
      break;
    case GamePhase::LAUNCH:
      ChangeState(State::NOTHING);
      break;
    case GamePhase::META_VIEW:
      GetObject().SetActive(false);
      break;
    default:
      break;
  }
}

void Player::Spawn() {
  eng::Transform& tr = GetTransform();
  // Without a level or a spot in it, the player simply starts where he already stands.
  if (Level* level = Level::Instance(); level && level->m_PlayerSpot)
    tr.SetPosition(level->m_PlayerSpot->GetTransform().Position());
  // Forced, because the position may just have jumped and the usual test for being deep inside the
  // oxygen area would skip the refresh.
  RefreshBubble(true);
  const IOxygenArea* area = FindOxygenArea();
  // Sets the starting value that UpdateOxygen compares with, so the life bar is shown on a real
  // step out of the area and not because of a flag left from earlier.
  m_IsInBubble = area && area->IsPositionInside(tr.Position(), 0);
  ChangeState(State::NOTHING);
  FireTrigger(m_SpawnTrigger);
}

// ---------------------------------------------------------------------------------------------
// States

void Player::ChangeState(State _NewState) {
  // Runs the exit work of the old state, then the entry work of the new one. Asking for the
  // current state again is allowed and repeats the entry work: SetBlocked can re-enter IDLE this
  // way, which fires the idle trigger and OnStopInside again.
  const State old = m_State;
  // The tool in hand exists only while grinding, so each way out of GRIND destroys it here and no
  // other code has to remember to.
  if (old == State::GRIND && _NewState != State::GRIND) {
    if (eng::Object* tool = m_GrindingTool.Get()) GetWorld().Destroy(*tool);
    m_GrindingTool.Reset();
  }
  // Set before the entry work because Hoverboard reads m_State. On entry to IDLE it must no longer
  // see RUN, or it would start the walking sound for a player who has just stopped.
  m_State = _NewState;
  if (old == State::RUN && _NewState != State::RUN) StopWalkSound();
  // Clears triggers requested for earlier states so they do not compete with the one fired below.
  // NOTHING and GIVE_CURRENCY fire none here, so they leave the pending ones alone.
  if (_NewState != State::NOTHING && _NewState != State::GIVE_CURRENCY) ResetAnimTriggers();

  switch (_NewState) {
    case State::SPAWN:
      // Coming back after death starts with full life and the widest bubble, and turns the circle
      // on again after DIE hid it.
      m_Life = m_LifeBase;
      SetLifeFill(1);
      m_BubbleRadius = m_BubbleRadiusRange.y;
      if (Circle* circle = m_Bubble.Get()) circle->SetActive(true);
      PlayAnimState(m_SpawnTrigger, 0);
      break;
    case State::IDLE: {
      // While attacking, the armed idle pose wins and the board is left alone, because AttackLoop
      // has already put it away.
      if (m_IsAttacking) {
        FireTrigger(m_IdleAttackTrigger);
      } else {
        if (m_IsHoverboard) Hoverboard(false);
        FireTrigger(m_IdleTrigger);
      }
      // A trigger may teleport the player, which forgets every trigger: walk a copy and skip the
      // ones no longer remembered.
      const std::vector<eng::Ref<ITrigger>> triggers = m_Triggers;
      for (const eng::Ref<ITrigger>& ref : triggers) {
        ITrigger* trigger = ref.Get();
        if (trigger && Contains(m_Triggers, static_cast<const ITrigger*>(trigger))) trigger->OnStopInside();
      }
      break;
    }
    case State::RUN:
      // The order gives the attack pose priority over the board, and the board priority over plain
      // running.
      if (m_IsAttacking) FireTrigger(m_RunAttackTrigger);
      else if (m_IsHoverboard) Hoverboard(true);
      else FireTrigger(m_RunTrigger);
      // The loop starts only on a real change into RUN, so entering RUN again does not restart it.
      // On the board Hoverboard keeps it silent.
      if (!m_IsHoverboard && old != State::RUN) PlayWalkSound();
      break;
    case State::GO_TO_DESK:
      FireTrigger(m_RunTrigger);
      SetSpeedFactor(1);
      ZeroVelocity();
      // An earlier walk has to end first, or two routines would both move the player.
      StopRoutine(m_WalkRoutine);
      // With no desk spot there is nowhere to walk, so arrival is handled at once and the state
      // goes straight on to IDLE instead of staying in GO_TO_DESK.
      if (m_DeskSpot) m_WalkRoutine = StartRoutine(WalkTo(this, m_DeskSpot, false));
      else OnDeskReached();
      break;
    case State::GO_TO_SPACESHIP: {
      FireTrigger(m_RunTrigger);
      SetSpeedFactor(1);
      // The routine places the transform directly, so the body is made kinematic to keep physics
      // from pushing against it.
      if (eng::PhysicsBody* body = m_Rigidbody.Get()) body->SetKinematic(true);
      StopRoutine(m_WalkRoutine);
      Level* level = Level::Instance();
      if (level && level->m_SpaceshipTr) {
        m_WalkRoutine = StartRoutine(WalkTo(this, level->m_SpaceshipTr, true));
      } else {
        // Without a spaceship to walk to, the launch still has to happen.
        eng::Log::Warning("[Player] The level has no spaceship to walk to; waiting for the launch here");
        m_WalkRoutine = StartRoutine(WaitForLaunch(this));
      }
      break;
    }
    case State::DIE:
      FireTrigger(m_DieTrigger);
      if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("Die");
      if (HapticManager* haptics = HapticManager::Instance()) haptics->PlayHardHaptic();
      // Cleared by hand because OnTick skips AttackLoop in DIE, and AttackLoop is what would
      // normally end the attack and hide the gun.
      m_IsAttacking = false;
      if (eng::Object* gun = m_GunGo.Get()) gun->SetActive(false);
      ZeroVelocity();
      if (Circle* circle = m_Bubble.Get()) circle->SetActive(false);
      // The routine waits out the death, moves the player and then enters SPAWN, so DIE needs no
      // other exit.
      StartRoutine(Die(this));
      break;
    case State::GRIND:
    case State::NOTHING:
    case State::GIVE_CURRENCY:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// The frame

void Player::OnTick() {
  if (!m_IsPlaying) return;
  const float dt = GetTime().Delta();
  // The alert, the trigger clean-up and the arrow also run in NOTHING and DIE; what follows the
  // state check does not.
  UpdateTouchGoalAlert(dt);
  DropInactiveTriggers();
  UpdateTutoArrow();
  if (m_State == State::NOTHING || m_State == State::DIE) return;
  // The order matters: AttackLoop settles m_IsAttacking before GrindLoop reads it, and
  // UpdateOxygen comes last because it may switch to DIE, after which none of the other loops
  // should act in this frame.
  PayLoop();
  CollectLoop();
  AttackLoop();
  GrindLoop();
  RefreshBubble(false);
  UpdateOxygen(dt);
}

void Player::RefreshBubble(bool _Force) {
  Circle* circle = m_Bubble.Get();
  if (!circle) return;
  if (!_Force) {
    const IOxygenArea* area = FindOxygenArea();
    // The margin is the bubble radius plus the fog offset, negated: radius 2 and offset 1 give -3.
    // If the area still reports the position as inside at that margin, the circle is left as it is
    // and the refresh is saved.
    const float margin = -(m_BubbleRadius + (area ? area->GetFogOffset() : 0.f));
    if (area && area->IsPositionInside(GetTransform().Position(), margin)) return;
  }
  circle->Refresh(m_BubbleRadius);
}

void Player::UpdateTouchGoalAlert(float _Dt) {
  m_TimeBeforeTouchGoalAlert -= _Dt;
  if (m_TimeBeforeTouchGoalAlert > 0) return;
  // The timer restarts before the panel is examined, so a hidden panel or one with nothing to
  // announce waits a full cooldown until the next look.
  m_TimeBeforeTouchGoalAlert = m_TouchGoalAlertCoolDown;
  const GoalView* panel = GoalView::Instance();
  if (!panel || !panel->IsVisible()) return;
  // A reward waiting to be claimed takes precedence over the hint to tap the mission.
  if (panel->IsInGetRewardState()) {
    const std::string text = c_ClaimRewardText;
    SpawnText(m_TouchGoalEffect, &text);
  } else if (panel->CanPlayPanCam()) {
    const std::string text = c_TapMissionText;
    SpawnText(m_TouchGoalEffect, &text);
  }
}

void Player::DropInactiveTriggers() {
  // A trigger that was switched off while the player stood in it may send no exit, so the list is
  // checked each frame. IsInSafeZone and the IDLE entry depend on it being current.
  std::erase_if(m_Triggers, [](const eng::Ref<ITrigger>& r) { return !r || !r->IsActive(); });
}

void Player::UpdateTutoArrow() {
  eng::Object* arrow = m_TutoArrowTr.Get();
  eng::Object* target = m_TutoArrowTarget.Get();
  if (!m_IsTutoArrowEnabled || !arrow || !target) return;
  glm::vec3 dir = target->GetTransform().Position() - arrow->GetTransform().Position();
  // Flattened so the arrow turns about the vertical only. The length check skips a target directly
  // above or below, whose flattened direction cannot be normalized.
  dir.y = 0;
  if (glm::dot(dir, dir) > 1e-8f) arrow->GetTransform().SetForward(glm::normalize(dir));
}

void Player::UpdateOxygen(float _Dt) {
  // The golden suit suspends breathing altogether: life, fill and bubble size stay as they were
  // until it ends.
  if (m_IsGoldenSuit) return;
  const glm::vec3 position = GetTransform().Position();
  const IOxygenArea* area = FindOxygenArea();
  const bool inside = area && area->IsPositionInside(position, m_BubbleRadius);
  // The life bar is raised at the moment of leaving the area; while outside, the draining branch
  // keeps it up.
  if (m_IsInBubble && !inside) ShowLife();
  m_IsInBubble = inside;
  // In a safe zone life neither drains nor refills. The inside flag above is still updated, so
  // leaving the zone starts from the true position.
  if (IsInSafeZone()) return;

  // An unset maximum counts as empty rather than dividing by zero.
  const float r = m_LifeBase > 0 ? std::clamp(m_Life / m_LifeBase, 0.f, 1.f) : 0.f;
  if (m_IsInBubble) {
    // Refilling is not held back by m_IsBlocked, unlike draining. The upper bound is kept at -1 or
    // more so that std::clamp gets an ordered range even for a negative maximum.
    m_Life = std::clamp(m_Life + m_RegenLifeSpeed * _Dt, -1.f, std::max(m_LifeBase, -1.f));
  } else if (!m_IsBlocked) {
    // With a maximum of 100 and a drain of 5 a second, a frame of 0.02 s costs 0.1, so a full
    // supply lasts 20 s. The floor of -1 lets life pass zero and trigger the death below without
    // running on downwards.
    m_Life = std::clamp(m_Life - m_DecreaseLifeSpeed * _Dt, -1.f, std::max(m_LifeBase, -1.f));
    ShowLife();
  }
  // The ratio was taken before this frame's change, so the bar and the bubble trail the actual
  // life by one frame.
  SetLifeFill(r);
  // Blends from y at full life to x at empty. With a range of x = 1 and y = 3, half life gives 3 +
  // (1 - 3) * 0.5 = 2.
  m_BubbleRadius = m_BubbleRadiusRange.y + (m_BubbleRadiusRange.x - m_BubbleRadiusRange.y) * (1 - r);
  if (m_Life <= 0) ChangeState(State::DIE);
}

bool Player::IsInSafeZone() const {
  // One active safe trigger among those the player stands in is enough. The activity check is
  // repeated here because TakeDamage may ask between two clean-ups of the list.
  return std::any_of(m_Triggers.begin(), m_Triggers.end(), [](const eng::Ref<ITrigger>& r) {
    const ITrigger* t = r.Get();
    return t && t->IsActive() && t->IsSafeZone();
  });
}

// ---------------------------------------------------------------------------------------------
// Paying, collecting

void Player::PayLoop() {
  // Needs that are gone or can take nothing more are dropped first, so they do not start a new
  // round of paying.
  std::erase_if(m_NeedCurrencies, [](const eng::Ref<INeedCurrency>& r) { return !r || !r->CanGiveCurrency(); });
  PlayerStack* stack = m_Stack.Get();
  if (m_IsGivingCurrency) {
    // m_IsGivingCurrency marks a round in progress. GiveCurrency is sent once when the player
    // comes to rest among needs, and StopGiveCurrency once when he leaves IDLE; in between the
    // stack does the work and this returns.
    if (m_State == State::IDLE) return;
    m_IsGivingCurrency = false;
    // Walks a copy because paying can complete a need and raise callbacks that alter
    // m_NeedCurrencies, which would invalidate the loop.
    if (stack)
      for (const eng::Ref<INeedCurrency>& r : std::vector(m_NeedCurrencies))
        if (INeedCurrency* need = r.Get()) stack->StopGiveCurrency(*need);
  } else if (!m_NeedCurrencies.empty() && m_State == State::IDLE) {
    m_IsGivingCurrency = true;
    if (stack)
      for (const eng::Ref<INeedCurrency>& r : std::vector(m_NeedCurrencies))
        if (INeedCurrency* need = r.Get()) stack->GiveCurrency(*need);
  }
}

void Player::CollectLoop() {
  // Works as PayLoop does, with the flow reversed: one start when the player stands still beside a
  // provider that holds currency, one stop when he moves on.
  std::erase_if(m_CollectCurrencies, [](const eng::Ref<ICollectCurrency>& r) { return !r || !r->HasCurrency(); });
  PlayerStack* stack = m_Stack.Get();
  if (m_IsCollectingCurrency) {
    if (m_State == State::IDLE) return;
    m_IsCollectingCurrency = false;
    // The copy keeps the loop valid if the stack's calls change the list of providers.
    if (stack)
      for (const eng::Ref<ICollectCurrency>& r : std::vector(m_CollectCurrencies))
        if (ICollectCurrency* provider = r.Get()) stack->StopCollectCurrency(*provider);
  } else if (!m_CollectCurrencies.empty() && m_State == State::IDLE) {
    m_IsCollectingCurrency = true;
    if (stack)
      for (const eng::Ref<ICollectCurrency>& r : std::vector(m_CollectCurrencies))
        if (ICollectCurrency* provider = r.Get()) stack->CollectCurrency(*provider);
  }
}

// ---------------------------------------------------------------------------------------------
// Attacking

IAttack* Player::FindNearestAttacker() {
  // After this sweep the remaining entries are live, which is why the loop below can dereference
  // them without a test.
  std::erase_if(m_AttackTargets, [](const eng::Ref<IAttack>& r) { return !r || r->IsDead(); });
  if (m_AttackTargets.empty()) {
    // Attackers that died without unregistering are only noticed here, so this is where the camera
    // leaves combat mode for them.
    if (MainCamera* camera = MainCamera::Instance()) camera->EnableCombatMode(false);
    return nullptr;
  }
  const glm::vec3 own = GetAttackPosition();
  IAttack* best = nullptr;
  // Starting from infinity lets the first attacker win whatever its distance; on a tie the one
  // registered earlier stays.
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const eng::Ref<IAttack>& r : m_AttackTargets) {
    const float d = glm::distance(r->GetAttackPosition(), own);
    if (d < bestDistance) {
      bestDistance = d;
      best = r.Get();
    }
  }
  return best;
}

void Player::AttackLoop() {
  IAttack* target = FindNearestAttacker();
  // Stored for OnLateTick, which turns the chest toward this target. It is refreshed each pass so
  // the aim follows a change of nearest attacker.
  m_CurrentAttackTarget.Reset(target);
  if (!m_IsAttacking) {
    if (!target) return;
    // The start of an attack: the gun appears and the pose changes to match the current movement.
    // The board is put away first, since the armed run replaces riding.
    m_IsAttacking = true;
    if (eng::Object* gun = m_GunGo.Get()) gun->SetActive(true);
    if (m_State == State::RUN) {
      if (m_IsHoverboard) Hoverboard(false);
      FireTrigger(m_RunAttackTrigger);
    } else if (m_State == State::IDLE) {
      FireTrigger(m_IdleAttackTrigger);
    }
  }
  ShowLife();
  // Range is measured between the two attack positions and includes the limit itself. While the
  // target stays in range the function ends here and the attack goes on, even in frames where the
  // firing interval has not yet passed.
  if (target && !target->IsDead() &&
      glm::distance(target->GetAttackPosition(), GetAttackPosition()) <= m_AttackRangeBase) {
    // Blocked (a camera move, a menu), he holds his fire as he is held from harm: the mission panel
    // replays a pan at will, and shooting on out of reach of the guards would win any fight.
    if (!m_IsBlocked && GetTime().Now() - m_AttackTime > m_AttackFirerate) Shoot(*target);
    return;
  }
  // Reached when there is no target or it is out of range. The attack ends and, if the player is
  // still running with the bonus active, the board comes back.
  m_IsAttacking = false;
  if (eng::Object* gun = m_GunGo.Get()) gun->SetActive(false);
  if (m_State == State::RUN && m_IsHoverboard) Hoverboard(true);
}

void Player::Shoot(IAttack& _Target) {
  // The stamp is taken before anything can fail, so a missing template still waits for the firing
  // interval instead of retrying each frame.
  m_AttackTime = GetTime().Now();
  if (m_BulletTemplate) {
    const eng::Object* gun = m_GunGo.Get();
    // Bullets leave from the gun when there is one, otherwise from the point half a unit above the
    // player's origin that enemies also aim at.
    const glm::vec3 from = gun ? gun->GetTransform().Position() : GetAttackTarget();
    if (eng::Object* bullet = GetWorld().Instantiate(*m_BulletTemplate, from, glm::quat(1, 0, 0, 0))) {
      if (IBullet* b = bullet->GetComponent<IBullet>()) {
        b->Launch(*this, _Target, m_BulletSpeed, m_FirePower);
      } else {
        eng::Log::Error("[Player] The bullet template '" + m_BulletTemplate->Id() + "' has no bullet component");
        // Without the component nothing would move or remove the new object, so it is destroyed at
        // once and does not pile up in the world.
        GetWorld().Destroy(*bullet);
      }
    }
  }
  if (eng::ParticleSystem* fx = m_GunFX.Get()) fx->Play();
  LightVibration();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("LaserShot");
}

void Player::RegisterAttacker(IAttack& _Attacker) {
  // An attacker may register repeatedly; only the first time shows the life bar and asks the
  // camera for combat mode.
  if (Contains(m_AttackTargets, static_cast<const IAttack*>(&_Attacker))) return;
  m_AttackTargets.emplace_back(&_Attacker);
  ShowLife();
  if (MainCamera* camera = MainCamera::Instance()) camera->EnableCombatMode(true);
}

void Player::UnregisterAttacker(IAttack& _Attacker) {
  Remove(m_AttackTargets, static_cast<const IAttack*>(&_Attacker));
  // The camera leaves combat mode with the last attacker, not with each one, so a fight against
  // several is not interrupted.
  if (m_AttackTargets.empty())
    if (MainCamera* camera = MainCamera::Instance()) camera->EnableCombatMode(false);
}

glm::vec3 Player::GetAttackPosition() const { return GetTransform().Position(); }
// Raised by half a unit so that shots are aimed at the body and not at the ground point used for
// distances.
glm::vec3 Player::GetAttackTarget() const { return GetTransform().Position() + glm::vec3(0, 0.5f, 0); }

void Player::TakeDamage(IAttack* /*_Attacker*/, float _Damage) {
  // While blocked he cannot move or fire, so a hit is ignored completely, without even the
  // vibration.
  if (m_IsBlocked) return;
  // In a safe zone or the golden suit the hit costs no life, but the vibration below still tells
  // the player he was struck.
  if (!IsInSafeZone() && !m_IsGoldenSuit) {
    m_Life -= _Damage;
    ShowLife();
  }
  LightVibration();
  // The state check keeps further hits on a dying player from starting a second death routine.
  if (m_Life <= 0 && m_State != State::DIE) ChangeState(State::DIE);
  // A maximum of zero or less shows an empty bar rather than dividing by it.
  SetLifeFill(m_LifeBase > 0 ? std::clamp(m_Life / m_LifeBase, 0.f, 1.f) : 0.f);
}

// ---------------------------------------------------------------------------------------------
// Grinding

void Player::GrindLoop() {
  // Fighting takes precedence: no resource is started and the facing is left alone until the
  // attack ends.
  if (m_IsAttacking) return;
  std::erase_if(m_Grindables, [](const eng::Ref<IGrindable>& r) { return !r; });
  // With no resource left in reach (walked or teleported away) grinding ends here too: an early
  // return on an empty list left the player grinding nothing, unable to pay or collect.
  int count = 0;
  glm::vec3 sum(0);
  IGrindable* first = nullptr;
  for (const eng::Ref<IGrindable>& r : m_Grindables) {
    if (!r->CanBeGrinded()) continue;
    // The first usable resource decides the tool and the level check, while the sum over the
    // usable ones decides where the player faces.
    if (!first) first = r.Get();
    sum += r->GetGrindPosition();
    ++count;
  }
  if (count == 0) {
    if (m_State == State::GRIND) ChangeState(State::IDLE);
    return;
  }
  // StartGrinding enters GRIND before it returns if it succeeds, so the next check already turns
  // the player in the same frame. If it fails he stays in IDLE and it is tried again next frame.
  if (m_State == State::IDLE) StartGrinding(*first);
  if (m_State == State::GRIND) {
    // Faces the middle of the usable resources: two at x = 2 and x = 4 give x = 3. The player's
    // position is subtracted to get a direction, and height is ignored.
    glm::vec3 dir = sum / static_cast<float>(count) - GetTransform().Position();
    dir.y = 0;
    FaceHorizontally(dir);
  }
}

void Player::StartGrinding(IGrindable& _Grindable) {
  const CurrencyData* kind = _Grindable.GetCurrencyData();
  if (!kind) return;
  // A kind that needs tool level 3 refuses a level of 2 and shows the required level instead; a
  // level of 3 is enough.
  if (m_GrindLevel < kind->m_MinToolLevel) {
    ShowMinGrindLevel(_Grindable, kind->m_MinToolLevel);
    return;
  }
  const IToolProvider* tools = GetWorld().FindFirst<IToolProvider>(false);
  const eng::Template* toolTemplate = tools ? tools->GetToolTemplate(*kind) : nullptr;
  if (!toolTemplate) return;
  eng::Object* hand = m_RightHandTr.Get();
  // Without a hand bone the tool is attached to the player himself, so grinding still works.
  eng::Object* tool = GetWorld().Instantiate(*toolTemplate, hand ? hand : &GetObject());
  if (!tool) return;
  tool->GetTransform().SetLocalPosition(glm::vec3(0));
  tool->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  // Stored before the change of state so that the exit from GRIND, whenever it comes, finds the
  // tool to destroy.
  m_GrindingTool.Reset(tool);
  ChangeState(State::GRIND);
  if (IGrindingTool* t = tool->GetComponent<IGrindingTool>()) {
    // The golden look is set before Play so the tool starts with it; SetGoldenTool covers a bonus
    // that begins or ends while grinding.
    t->SetGolden(m_IsGoldenTool);
    t->Play(*this);
  } else {
    eng::Log::Error("[Player] The tool template '" + toolTemplate->Id() + "' has no tool component");
  }
}

void Player::ShowMinGrindLevel(IGrindable& _Grindable, int _MinLevel) {
  // GrindLoop tries again each frame while the player stands there, so a message still alive
  // suppresses new ones. Once its object has gone the reference is empty and the text may appear
  // again.
  if (m_MinGrindLevelEffect || !m_MinGrindLevelEffectTemplate) return;
  eng::Object* effect =
      GetWorld().Instantiate(*m_MinGrindLevelEffectTemplate, _Grindable.GetGrindPosition(), glm::quat(1, 0, 0, 0));
  if (!effect) return;
  m_MinGrindLevelEffect.Reset(effect);
  const std::string text = "NEED LVL " + std::to_string(_MinLevel);
  // A rising text effect is preferred; otherwise the text goes into a label found among the
  // children, inactive ones included.
  if (TextEffect* rising = effect->GetComponent<TextEffect>()) {
    rising->Play(text, glm::vec4(1));
  } else if (eng::ui::Label* label = effect->GetComponentInChildren<eng::ui::Label>(true)) {
    label->SetText(text);
    label->SetColor(glm::vec4(1));
  }
}

void Player::GrindHit() {
  // Read once so that a bonus ending during the loop cannot give some resources golden values and
  // others ordinary ones.
  const bool golden = m_IsGoldenTool;
  const int count = golden ? m_GoldenToolGrindCount : m_GrindHitCount;
  const int minReward = golden ? m_GoldenToolMinReward : 0;
  const glm::vec3 from = GetTransform().Position();
  // A hit may destroy or deplete resources and raise notifications that change the list.
  for (const eng::Ref<IGrindable>& r : std::vector(m_Grindables)) {
    IGrindable* g = r.Get();
    if (!g || !g->CanBeGrinded()) continue;
    // Listeners hear only of hits the resource reports as successful, one signal per resource, so
    // one swing among three resources can raise up to three.
    if (g->GrindHit(from, count, minReward, true)) onGrindCurrency.Emit(*g);
  }
  LightVibration();
}

eng::Transform& Player::GetGrinderTransform() { return GetTransform(); }

glm::vec3 Player::GetGrindablePos() const {
  glm::vec3 sum(0);
  int count = 0;
  // Averages the live resources in the list, whether or not they can be ground just now, and falls
  // back to the player's own position when there are none.
  for (const eng::Ref<IGrindable>& r : m_Grindables)
    if (const IGrindable* g = r.Get()) {
      sum += g->GetGrindPosition();
      ++count;
    }
  return count > 0 ? sum / static_cast<float>(count) : GetTransform().Position();
}

const CurrencyData* Player::GetGrindableCurrency() const {
  // Takes the first usable resource in list order, the same choice GrindLoop makes when it picks a
  // tool.
  for (const eng::Ref<IGrindable>& r : m_Grindables)
    if (const IGrindable* g = r.Get(); g && g->CanBeGrinded()) return g->GetCurrencyData();
  return nullptr;
}

void Player::PlayAnimState(const std::string& _StateName, float _Percent) {
  if (eng::Animator* anim = m_Animator.Get()) anim->Play(_StateName, 0, _Percent);
}

void Player::CrossFadeAnimState(const std::string& _StateName, float _Duration, float _Percent) {
  if (eng::Animator* anim = m_Animator.Get()) anim->CrossFade(_StateName, _Duration, 0, _Percent);
}

// ---------------------------------------------------------------------------------------------
// Movement

void Player::OnPhysicsTick() {
  // Each of these conditions has another owner for the player's position, such as a routine or an
  // open desk, so the joystick must not move him as well.
  if (!m_IsPlaying || m_IsBlocked || m_IsOnDesk || m_State == State::NOTHING || m_State == State::DIE) return;
  glm::vec2 stick(0);
  if (InputManager* input = InputManager::Instance()) stick = input->GetJoystickPosition();
  glm::vec3 v(stick.x, 0, stick.y);
  const float m = glm::length(v);
  // Only a tilt beyond the threshold counts as moving, and it leads to RUN from whatever state got
  // this far, which is also how grinding or a fresh spawn gives way to walking.
  if (m > c_MoveThreshold) {
    if (m_State != State::RUN) ChangeState(State::RUN);
    // The animation speed follows the tilt from the minimum factor up to 1. With a minimum of 0.5,
    // a tilt of 0.6 gives 0.5 + 0.6 * 0.5 = 0.8.
    SetSpeedFactor(m_MinSpeedFactor + m * (1 - m_MinSpeedFactor));
    FaceHorizontally(v);
  } else {
    // A tilt this small is standing still: the player neither creeps nor leaves the volumes he
    // pays, collects or grinds in.
    v = glm::vec3(0);
    if (m_State == State::RUN) {
      ChangeState(State::IDLE);
      // The desk opens when the player stops inside its zone, not when he enters it, so running
      // across the zone does nothing. It comes after IDLE because EnableDesk changes the state
      // again to GO_TO_DESK.
      if (m_IsOnDeskZone) EnableDesk(true, false);
    }
  }
  // Walking into a tree or a rock slides along it and round it, as a player pushing the stick past
  // an obstacle expects, instead of stopping dead against it.
  const glm::vec3 step = v * (m_Speed + m_SpeedBonusOffset) * GetTime().Delta();
  // At speed 5 with a bonus of 2, a full tilt over 0.02 s asks for a step of 0.14. When the
  // navigation finds no point the player stays where he is.
  if (auto point = eng::NavSystem::Of(GetWorld()).WalkStep(GetTransform().Position(), step, c_StepSnapDistance))
    GetTransform().SetPosition(*point);
}

void Player::MoveOnMesh(const glm::vec3& _Candidate, float _SnapDistance) {
  // If no walkable point lies within _SnapDistance the move is dropped, and the position stays
  // unchanged.
  if (auto point = eng::NavSystem::Of(GetWorld()).FindNearestPoint(_Candidate, _SnapDistance))
    GetTransform().SetPosition(*point);
}

void Player::OnLateTick() {
  eng::Object* chest = m_ChestTr.Get();
  if (!chest) return;
  const IAttack* target = m_CurrentAttackTarget.Get();
  if (m_IsAttacking && target) {
    // The direction is brought into the player's own space because the bone's rotation is set
    // locally; the body may face the way he runs while the chest faces the target.
    glm::vec3 local = GetTransform().InverseTransformDirection(target->GetAttackPosition() - GetTransform().Position());
    if (glm::dot(local, local) > 1e-8f) m_ChestRot = glm::quatLookAtLH(glm::normalize(local), glm::vec3(0, 1, 0));
  } else {
    // Without a target the aim eases back to neutral. A frame of 0.02 s closes 15 * 0.02 = 30
    // percent of the remaining turn, and the clamp keeps a long frame from overshooting.
    m_ChestRot = glm::slerp(m_ChestRot, glm::quat(1, 0, 0, 0), std::clamp(15 * GetTime().Delta(), 0.f, 1.f));
  }
  // Only an aim turns the bone, so the body animation keeps it the rest of the time.
  const bool aiming = std::abs(m_ChestRot.w) < 0.99999f;
  // The w of a rotation is the cosine of half its angle, so the threshold treats turns under about
  // half a degree as no aim. The aim is applied after the rest rotation, and only in the two
  // states that have an armed pose.
  if (aiming && (m_State == State::RUN || m_State == State::IDLE))
    chest->GetTransform().SetLocalRotation(m_ChestRestRot * m_ChestRot);
}

void Player::FaceHorizontally(const glm::vec3& _Direction) {
  // Dropping the height keeps the player upright, and a direction with no horizontal part leaves
  // his facing unchanged.
  glm::vec3 dir(_Direction.x, 0, _Direction.z);
  if (glm::dot(dir, dir) > 1e-8f) GetTransform().SetForward(glm::normalize(dir));
}

// ---------------------------------------------------------------------------------------------
// Trigger volumes

void Player::OnTriggerBegin(const eng::TriggerContact& _Contact) {
  // Contacts only record what is in reach; the loops in OnTick decide when to act on it. Loose
  // currency is the exception and is collected right here.
  if (!m_IsPlaying) return;
  const int layer = _Contact.layer;
  if (layer == m_GrindableLayer) {
    if (m_IsAttacking) return;
    if (IGrindable* g = FindOnVolume<IGrindable>(_Contact); g && !Contains(m_Grindables, static_cast<const IGrindable*>(g)))
      m_Grindables.emplace_back(g);
  } else if (layer == m_CurrencyLayer) {
    Currency* unit = FindOnVolume<Currency>(_Contact);
    PlayerStack* stack = m_Stack.Get();
    // A unit already taken can still touch the player while it flies to him, so it must not be
    // counted a second time.
    if (!unit || !stack || !unit->m_CurrencyData || unit->IsCollected() || unit->IsPassive()) return;
    // The capacity limit concerns only kinds kept in the bag; others are picked up even when it is
    // full.
    if (unit->m_CurrencyData->m_IsInBag && stack->IsMaxCapacity()) {
      stack->PlayBagFullEffect();
      return;
    }
    // The unit flies into the astronaut, so the pick-up reads on screen; it is counted and saved
    // at once all the same.
    stack->CollectCurrency(*unit, false);
  } else if (layer == m_NeedCurrencyLayer) {
    if (INeedCurrency* n = FindOnVolume<INeedCurrency>(_Contact);
        n && !Contains(m_NeedCurrencies, static_cast<const INeedCurrency*>(n)))
      m_NeedCurrencies.emplace_back(n);
  } else if (layer == m_CollectCurrencyLayer) {
    if (ICollectCurrency* c = FindOnVolume<ICollectCurrency>(_Contact);
        c && !Contains(m_CollectCurrencies, static_cast<const ICollectCurrency*>(c)))
      m_CollectCurrencies.emplace_back(c);
  } else if (layer == m_TriggerLayer) {
    if (ITrigger* t = FindOnVolume<ITrigger>(_Contact)) {
      t->OnEnter();
      if (!Contains(m_Triggers, static_cast<const ITrigger*>(t))) m_Triggers.emplace_back(t);
    }
  } else if (layer == m_UpgradeLayer) {
    // Only notes that the player is in the zone. OnPhysicsTick reads the flag when he comes to a
    // stop.
    m_IsOnDeskZone = true;
  }
}

void Player::OnTriggerEnd(const eng::TriggerContact& _Contact) {
  if (!m_IsPlaying) return;
  const int layer = _Contact.layer;
  if (layer == m_GrindableLayer) {
    if (IGrindable* g = FindOnVolume<IGrindable>(_Contact)) Remove(m_Grindables, static_cast<const IGrindable*>(g));
  } else if (layer == m_NeedCurrencyLayer) {
    if (INeedCurrency* n = FindOnVolume<INeedCurrency>(_Contact)) {
      // The stop is sent before the need is removed, because PayLoop sends its stops only to needs
      // still in the list and would miss this one.
      if (PlayerStack* stack = m_Stack.Get()) stack->StopGiveCurrency(*n);
      Remove(m_NeedCurrencies, static_cast<const INeedCurrency*>(n));
    }
  } else if (layer == m_CollectCurrencyLayer) {
    if (ICollectCurrency* c = FindOnVolume<ICollectCurrency>(_Contact))
      Remove(m_CollectCurrencies, static_cast<const ICollectCurrency*>(c));
  } else if (layer == m_TriggerLayer) {
    if (ITrigger* t = FindOnVolume<ITrigger>(_Contact)) {
      t->OnExit();
      Remove(m_Triggers, static_cast<const ITrigger*>(t));
    }
  } else if (layer == m_UpgradeLayer) {
    m_IsOnDeskZone = false;
  }
}

// Clears the list without calling OnExit, for moves that take the player out of the volumes at
// once. The IDLE entry in ChangeState allows for this happening in the middle of its loop.
void Player::ForgetAllTriggers() { m_Triggers.clear(); }

// ---------------------------------------------------------------------------------------------
// Control

void Player::SetBlocked(bool _Blocked, bool _FromMainCamera) {
  m_IsBlocked = _Blocked;
  // The progression buttons follow the block only when the camera asked for it; other callers
  // leave them as they are.
  if (_FromMainCamera)
    if (ProgressionView* bar = ProgressionView::Instance()) bar->EnableButtons(!_Blocked);
  if (_Blocked) {
    ZeroVelocity();
    // A blocked player gets no joystick input, so nothing else would take him out of RUN. Going to
    // IDLE ends the running animation and its sound.
    ChangeState(State::IDLE);
  }
  // Sent after the state has settled, so listeners see the player already at rest.
  onPlayerBlocked.Emit(_Blocked);
}

void Player::Teleport(const glm::vec3& _Target) {
  // The smoke stops before the jump and starts again after it, and the triggers are forgotten
  // first because they belong to the place being left.
  StopSmoke();
  ForgetAllTriggers();
  MoveOnMesh(_Target, c_TeleportSnapDistance);
  PlaySmoke();
}

void Player::EnableDesk(bool _Enable, bool _FromUI) {
  // Opening an open desk or closing a closed one does nothing, so the view, camera and prompt
  // calls below happen once per real change.
  if (m_IsOnDesk == _Enable) return;
  m_IsOnDesk = _Enable;
  DeskView* view = DeskView::Instance();
  if (_Enable) {
    if (Desk_Character* desk = Desk_Character::Instance()) desk->Reach();
    // Puts the sliders back to one unit and recomputes the lines before either kind of view is
    // shown.
    if (BagManager* bag = BagManager::Instance()) bag->OnDeskViewOpened();
    // Opened from the interface, the player stops where he is and the camera stays. Opened by
    // standing in the zone, he walks to the desk spot and the camera moves to the desk.
    if (_FromUI) {
      if (view) view->Show(true);
      ZeroVelocity();
      ChangeState(State::IDLE);
    } else {
      if (DeskManager* manager = DeskManager::Instance()) manager->OnUpgradeViewOpened();
      if (view) view->Show(false);
      // Without a desk in the scene the spot given by SetDeskSpot (if any) is kept.
      if (Desk_Character* desk = Desk_Character::Instance(); desk && desk->GetDeskSpot()) m_DeskSpot.Reset(desk->GetDeskSpot());
      // Comes after the spot has been chosen, because entering GO_TO_DESK reads m_DeskSpot at once
      // to start the walk.
      ChangeState(State::GO_TO_DESK);
    }
  } else {
    if (view) view->Hide();
    ShopPrompt::SetPendingStarterPackPopUp(_FromUI ? "CloseBag" : "CloseUpgradeMenu");
  }
  if (ProgressionView* bar = ProgressionView::Instance()) bar->EnableButtons(!_Enable);
  // Closing must pass the same _FromUI as opening did, since the desk camera is switched on and
  // off only when it is false.
  if (!_FromUI)
    if (MainCamera* camera = MainCamera::Instance()) camera->SetDeskCam(_Enable);
}

void Player::OnDeskReached() {
  // Takes over the rotation of the spot as well, because the walk only turned the player along his
  // path.
  if (eng::Object* spot = m_DeskSpot.Get())
    GetTransform().SetPositionAndRotation(spot->GetTransform().Position(), spot->GetTransform().Rotation());
  ChangeState(State::IDLE);
}

void Player::EnableTutoArrow(bool _Enable, eng::Object* _ArrowTarget) {
  m_IsTutoArrowEnabled = _Enable;
  // A null target is accepted: the arrow may then be visible, but UpdateTutoArrow leaves its
  // direction alone.
  m_TutoArrowTarget.Reset(_ArrowTarget);
  if (eng::Object* arrow = m_TutoArrowTr.Get()) arrow->SetActive(_Enable);
}

void Player::ResetTouchGoalTimer() { m_TimeBeforeTouchGoalAlert = m_TouchGoalAlertCoolDown; }

void Player::PlaySaveWorkerFX() { SpawnText(m_SaveWorkerEffect, nullptr); }

void Player::PlayGoalNotReachedFX(const std::string& _Text) { SpawnText(m_GoalNotReachEffect, &_Text); }

void Player::PlayPermaUpgradeFX(const std::vector<const PermaBonusData*>& _Bonuses) {
  // An inactive player cannot show the texts, so neither the effect nor the routine is started.
  if (!GetObject().ActiveInHierarchy()) return;
  std::vector<std::string> texts;
  // The texts are copied out now, since the routine shows them over several seconds and should not
  // depend on the bonus objects staying alive.
  for (const PermaBonusData* bonus : _Bonuses)
    if (bonus) texts.push_back(bonus->m_PlayerChoosenText);
  StartRoutine(PermaUpgradeRoutine(this, std::move(texts)));
}

eng::Routine Player::PermaUpgradeRoutine(Player* _Self, std::vector<std::string> _Texts) {
  if (_Self->m_PermaUpgradeFX)
    if (eng::Object* fx = _Self->GetWorld().Instantiate(*_Self->m_PermaUpgradeFX, &_Self->GetObject())) {
      fx->GetTransform().SetLocalPosition(glm::vec3(0));
      fx->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
  for (const std::string& text : _Texts) {
    // One text at a time with a pause after each: three texts 0.5 s apart appear at 0, 0.5 and 1
    // s.
    _Self->SpawnText(_Self->m_PermaUpgradeEffect, &text);
    co_await eng::WaitSeconds{_Self->m_DelayBetweenPermaUpgradeText};
  }
}

eng::Object* Player::SpawnText(const eng::Template* _Template, const std::string* _Text) {
  if (!_Template) return nullptr;
  eng::Object* effect = GetWorld().Instantiate(*_Template, &GetObject());
  if (!effect) return nullptr;
  effect->GetTransform().SetLocalPosition(glm::vec3(0));
  effect->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  // A null _Text plays the effect with whatever it already holds. Without a TextEffect, only a
  // given text is written, into the first label found among the children.
  if (TextEffect* rising = effect->GetComponent<TextEffect>()) {
    if (_Text) rising->Play(*_Text);
    else rising->Play();
  } else if (_Text) {
    if (eng::ui::Label* label = effect->GetComponentInChildren<eng::ui::Label>(true)) label->SetText(*_Text);
  }
  return effect;
}

void Player::OnUpgrade(const std::string& _UpgradeKey, int _Level, float _Value, bool _IsInit) {
  // The key selects which figure changes. An unknown key changes nothing, though the upgrade
  // effect below still plays for it when this is not the initial load.
  if (_UpgradeKey == "Speed") {
    m_Speed = _Value;
  } else if (_UpgradeKey == "Life") {
    // Raising the maximum also refills life to it, so an upgrade of 100 to 120 leaves the player
    // at 120.
    m_Life = m_LifeBase = _Value;
  } else if (_UpgradeKey == "Stacking") {
    if (PlayerStack* stack = m_Stack.Get()) stack->SetMaxCapacity(RoundHalfEvenToInt(_Value));
  } else if (_UpgradeKey == "Grinding") {
    // Grinding uses both figures: the level is compared with what a resource demands, and the
    // value becomes the number of hits per swing.
    m_GrindLevel = _Level;
    m_GrindHitCount = RoundHalfEvenToInt(_Value);
  } else if (_UpgradeKey == "FireRate") {
    // This key sets the power handed to each bullet in Shoot; the interval between shots,
    // m_AttackFirerate, is not changed here.
    m_FirePower = RoundHalfEvenToInt(_Value);
  }
  // Values restored at start-up come with _IsInit set and are applied silently.
  if (!_IsInit && m_UpgradeFX) GetWorld().Instantiate(*m_UpgradeFX, GetTransform().Position(), glm::quat(1, 0, 0, 0));
}

void Player::OnBonusActivated(const std::string& _BonusKey, bool _Enabled, float _SpeedOffset) {
  if (_BonusKey == "SuitTimed") SetGoldenSuit(_Enabled);
  else if (_BonusKey == "HoverboardTimed") SetHoverboard(_Enabled, _SpeedOffset, false);
  else if (_BonusKey == "GrindTimed") SetGoldenTool(_Enabled);
}

void Player::SetGoldenSuit(bool _Enabled, bool _Celebrate) {
  m_IsGoldenSuit = _Enabled;
  // The protection takes effect at once; the celebration is only a show and needs an active player
  // to run.
  if (_Enabled && _Celebrate && GetObject().ActiveInHierarchy()) StartRoutine(GoldenSuitCelebration(this));
}

eng::Routine Player::GoldenSuitCelebration(Player* _Self) {
  // Halts the tick and the joystick for the length of the show, so no loop changes the animation
  // or drains life meanwhile.
  _Self->m_IsPlaying = false;
  if (_Self->m_GoldenSuitFX)
    _Self->GetWorld().Instantiate(*_Self->m_GoldenSuitFX, _Self->GetTransform().Position() + glm::vec3(0, 0.5f, 0),
                                  glm::quat(1, 0, 0, 0));
  _Self->FaceHorizontally(glm::vec3(0, 0, -1));
  _Self->SetSpeedFactor(0);
  _Self->FireTrigger("Happy");
  if (MainCamera* camera = MainCamera::Instance())
    camera->PlayZoom(_Self->m_GoldenSuitZoomDuration, _Self->m_GoldenSuitZoomFactor);
  co_await eng::WaitSeconds{_Self->m_GoldenSuitDuration};
  // Zooms back to factor 1 over the same duration. The camera is looked up again because it may
  // have changed during the wait.
  if (MainCamera* camera = MainCamera::Instance()) camera->PlayZoom(_Self->m_GoldenSuitZoomDuration, 1);
  // Play resumes unless the planet moved on meanwhile (the launch, the map).
  const FSMManager* fsm = FSMManager::Instance();
  if (!fsm || fsm->CurrentPhase == GamePhase::GAME) _Self->m_IsPlaying = true;
}

void Player::SetGoldenTool(bool _Enabled) {
  m_IsGoldenTool = _Enabled;
  // A tool already in hand changes its look immediately; one made later is told by StartGrinding.
  if (eng::Object* tool = m_GrindingTool.Get())
    if (IGrindingTool* t = tool->GetComponent<IGrindingTool>()) t->SetGolden(_Enabled);
}

// ---------------------------------------------------------------------------------------------
// Hoverboard

void Player::SetHoverboard(bool _Enabled, float _SpeedOffset, bool _Permanent) {
  // Once a permanent board has been granted, the end of a timed one must not take it away.
  if (m_IsHoverboardPermanent && !_Enabled) return;
  if (_Enabled && _Permanent) m_IsHoverboardPermanent = true;
  m_IsHoverboard = _Enabled;
  if (_Enabled) {
    StopSmoke();
  } else {
    PlaySmoke();
    // A running player has to change from the riding to the running animation now, since RUN will
    // not be entered again until he stops. If he is attacking, the board is already hidden.
    if (m_State == State::RUN && !m_IsAttacking) {
      Hoverboard(false);
      FireTrigger(m_RunTrigger);
    }
  }
  // The offset is replaced, not added, so a second board does not stack its speed on the first and
  // switching off returns exactly to m_Speed.
  m_SpeedBonusOffset = _Enabled ? _SpeedOffset : 0;
}

void Player::Hoverboard(bool _Play) {
  if (_Play) FireTrigger(m_HoverboardTrigger);
  // Running feet are heard only off the board.
  if (m_State == State::RUN) {
    if (_Play) StopWalkSound();
    else PlayWalkSound();
  }
  // Only one blend may run, or one growing and one shrinking the board would write the same
  // transforms each frame.
  StopRoutine(m_HoverboardRoutine);
  m_HoverboardRoutine = StartRoutine(HoverboardBlend(this, _Play));
}

eng::Routine Player::HoverboardBlend(Player* _Self, bool _Play) {
  eng::Object* board = _Self->m_HoverboardGo.Get();
  if (board && _Play) {
    // Scaled to nothing before it is shown, so the board does not flash at full size for a frame.
    board->GetTransform().SetLocalScale(glm::vec3(0));
    board->SetActive(true);
  }
  const float duration = _Self->m_HoverboardTransitionDuration;
  float t = 0;
  while (true) {
    // A duration of zero finishes in the first pass. With 0.5 s, after 0.1 s p is 0.2, so k is 0.2
    // when mounting and 0.8 when getting off.
    const float p = duration > 0 ? std::clamp(t / duration, 0.f, 1.f) : 1.f;
    const float k = _Play ? p : 1 - p;
    // The references are fetched anew on each pass because the objects may disappear between
    // frames.
    if (eng::Object* model = _Self->m_ModelGo.Get()) {
      model->GetTransform().SetLocalPosition(glm::vec3(0, _Self->m_HoverboardYOffset * k, 0));
      model->GetTransform().SetLocalEulerAngles(glm::vec3(0, _Self->m_HoverboardRotation * k, 0));
    }
    if (eng::Object* b = _Self->m_HoverboardGo.Get()) b->GetTransform().SetLocalScale(glm::vec3(k));
    // Checked after the transforms are written, so the final values are reached exactly before the
    // loop ends.
    if (p >= 1) break;
    co_await eng::NextFrame{};
    t += _Self->GetTime().Delta();
  }
  // Hidden only once it has shrunk away; hiding it sooner would cut the transition short.
  if (!_Play)
    if (eng::Object* b = _Self->m_HoverboardGo.Get()) b->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Routines

eng::Routine Player::WalkTo(Player* _Self, eng::Ref<eng::Object> _Destination, bool _ToSpaceship) {
  eng::Transform& tr = _Self->GetTransform();
  const glm::vec3 start = tr.Position();
  // The goal is read once at the start, so a destination that moves later is not followed. If it
  // is missing, the distance is 0 and the walk counts as finished.
  const glm::vec3 destination = _Destination ? _Destination->GetTransform().Position() : start;
  const float startDistance = glm::distance(start, destination);
  float covered = 0;
  bool first = true;
  // Ends by distance covered rather than by closeness, so overshooting cannot make the player turn
  // back and forth. A path of 10 units at speed 5 takes 2 s.
  while (covered < startDistance) {
    glm::vec3 dir = destination - tr.Position();
    if (!first) dir.y = 0;
    first = false;
    if (glm::dot(dir, dir) > 1e-10f) {
      dir = glm::normalize(dir);
      const float step = _Self->m_Speed * _Self->GetTime().Delta();
      tr.SetPosition(tr.Position() + dir * step);
      covered += step;
      _Self->FaceHorizontally(dir);
    } else {
      break;
    }
    if (covered >= startDistance) break;
    co_await eng::NextFrame{};
  }
  // The last step may fall short or go past, so the player is put exactly on the goal, height
  // included.
  tr.SetPosition(destination);
  if (_ToSpaceship) {
    // The launch routine takes the place of the finished walk in m_WalkRoutine, so a later
    // StopRoutine on that member reaches the one now running.
    _Self->m_WalkRoutine = _Self->StartRoutine(WaitForLaunch(_Self));
  } else {
    _Self->OnDeskReached();
  }
}

eng::Routine Player::WaitForLaunch(Player* _Self) {
  // The model disappears as he boards, while the player object stays active so that this routine
  // can go on running.
  if (eng::Object* model = _Self->m_ModelGo.Get()) model->SetActive(false);
  if (PlayerStack* stack = _Self->m_Stack.Get()) {
    // A copy, because the loop pauses between kinds and the stack's own list could change in the
    // meantime.
    const std::vector<const CurrencyData*> kinds = stack->GetCurrencyTypes();
    for (const CurrencyData* kind : kinds) {
      // Looked up again after each pause, since the stack may have gone while waiting.
      PlayerStack* s = _Self->m_Stack.Get();
      // Only goods from the bag are sold; both currency kinds and anything not kept in the bag are
      // carried along.
      if (!s || !kind || kind->m_IsHardCurrency || kind->m_IsSoftCurrency || !kind->m_IsInBag) continue;
      if (s->GetCurrencyCount(*kind) <= 0) continue;
      _Self->SellCurrency(*kind, 1, true, true, _Self->GetTransform().Position());
      // A pause after each kind sold lets its reward row be seen by itself. Three kinds take 0.75
      // s, so with the second below the launch follows after 1.75 s.
      co_await eng::WaitSeconds{0.25f};
    }
  }
  co_await eng::WaitSeconds{1};
  if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(GamePhase::LAUNCH);
}

eng::Routine Player::Die(Player* _Self) {
  _Self->StopSmoke();
  co_await eng::WaitSeconds{c_DeathDuration};
  // He is about to be moved elsewhere, and an old safe zone left in the list would go on
  // protecting him there.
  _Self->ForgetAllTriggers();
  glm::vec3 target = _Self->GetTransform().Position();
  // Aims one unit along negative z from the revival point; without a level he comes back where he
  // died.
  if (Level* level = Level::Instance()) target = level->GetNeareastRevivedBubblePosition(target) + glm::vec3(0, 0, -1);
  // Back on the walkable ground near the bubble, so the next step can move; exactly there when no
  // ground is near.
  if (auto point = eng::NavSystem::Of(_Self->GetWorld()).FindNearestPoint(target, c_TeleportSnapDistance))
    target = *point;
  _Self->GetTransform().SetPosition(target);
  _Self->PlaySmoke();
  // Comes last, because SPAWN fills his life and shows the bubble, which should happen at the new
  // place.
  _Self->ChangeState(State::SPAWN);
}

// ---------------------------------------------------------------------------------------------
// Currency operations

bool Player::HasCurrency(const CurrencyData& _Data, int _Amount) const {
  const PlayerStack* stack = m_Stack.Get();
  // This and the forwards below answer for a missing stack themselves: no currency, a count of 0,
  // not full, an empty bag. Callers need no check of their own.
  return stack && stack->HasCurrency(_Data, _Amount);
}

int Player::GetCurrencyCount(const CurrencyData& _Data) const {
  const PlayerStack* stack = m_Stack.Get();
  return stack ? stack->GetCurrencyCount(_Data) : 0;
}

void Player::SpendCurrency(const CurrencyData& _Data, int _Amount) {
  if (PlayerStack* stack = m_Stack.Get()) stack->SpendCurrency(_Data, _Amount);
}

void Player::ClearCurrency(const CurrencyData& _Data) {
  if (PlayerStack* stack = m_Stack.Get()) stack->ClearCurrency(_Data);
}

bool Player::IsMaxCapacity() const {
  const PlayerStack* stack = m_Stack.Get();
  return stack && stack->IsMaxCapacity();
}

float Player::GetBagPercent() const {
  const PlayerStack* stack = m_Stack.Get();
  return stack ? stack->GetBagPercent() : 0.f;
}

void Player::CollectCurrency(Currency& _Currency, bool _Immediate) {
  if (PlayerStack* stack = m_Stack.Get()) stack->CollectCurrency(_Currency, _Immediate);
}

void Player::GiveCurrency(const CurrencyData& _Data, int _Amount, bool _WithAnimation, bool _WorldPos,
                          const glm::vec3& _FromPos) {
  // The stack is credited at once and the reward row is only display, so the amount does not
  // depend on the animation finishing.
  if (PlayerStack* stack = m_Stack.Get()) stack->GiveCurrency(_Data, _Amount);
  if (_WithAnimation) PlayRewardRow(_Data, _Amount, _WorldPos, _FromPos);
}

void Player::PlayRewardRow(const CurrencyData& _Data, int _Amount, bool _WorldPos, const glm::vec3& _FromPos) {
  if (BonusFeedbacksView* view = BonusFeedbacksView::Instance())
    view->PlayBonusAnim(_Data.m_Icon, "+" + std::to_string(_Amount), _WorldPos, _FromPos);
}

void Player::SendSellingEvent(int _Value) {
  // The sale is booked under the money's key, so without money data there is nothing to report.
  if (!m_MoneyData) return;
  if (TrackerManager* tracker = TrackerManager::Instance())
    tracker->SendResourceEvent(services::ResourceFlowType::Source, "Soft", _Value, "Selling", m_MoneyData->m_SaveKey);
}

void Player::SellCurrency(const CurrencyData& _Data, int _Multiplier, bool _WithAnimation, bool _WorldPos,
                          const glm::vec3& _FromPos) {
  // This overload sells all that is carried. Its only integer is the multiplier, whereas the next
  // one takes the amount first and then the multiplier.
  SellCurrency(_Data, GetCurrencyCount(_Data), _Multiplier, _WithAnimation, _WorldPos, _FromPos);
}

void Player::SellCurrency(const CurrencyData& _Data, int _Amount, int _Multiplier, bool _WithAnimation, bool _WorldPos,
                          const glm::vec3& _FromPos) {
  PlayerStack* stack = m_Stack.Get();
  if (!stack || _Amount <= 0) return;
  // Only what was really carried is paid for.
  const int sold = stack->SpendCurrency(_Data, _Amount);
  // Asked to sell 10 with 7 carried, at price 5 and multiplier 3, the stack gives up 7 and the
  // sale pays 7 * 3 * 5 = 105.
  const int value = SaleValue(sold, _Multiplier, _Data.m_SellingPrice);
  // Goods worth nothing still leave the bag, but no money, reward row or tracking event follows.
  if (m_MoneyData && value > 0) {
    GiveCurrency(*m_MoneyData, value, _WithAnimation, _WorldPos, _FromPos);
    SendSellingEvent(value);
  }
}

int Player::SellCurrenciesAmount(const std::vector<const CurrencyData*>& _Kinds, int _Multiplier, bool _Sell) {
  PlayerStack* stack = m_Stack.Get();
  // With _Sell false this only adds up what the kinds are worth and leaves the stack untouched;
  // with _Sell true it also removes them and pays.
  if (!stack) return 0;
  std::int64_t total = 0;
  for (const CurrencyData* kind : _Kinds) {
    if (!kind) continue;
    const int count = stack->GetCurrencyCount(*kind);
    if (count <= 0) continue;
    int sold = count;
    if (_Sell) {
      // A kind that cannot be cleared is spent instead, so it is never paid for twice.
      sold = kind->m_IsLosable ? stack->ClearCurrency(*kind) : stack->SpendCurrency(*kind, count);
    }
    const int value = SaleValue(sold, _Multiplier, kind->m_SellingPrice);
    // Each kind is paid and reported separately but without animation, so that SellCurrencies can
    // show one row for the whole sale.
    if (_Sell && m_MoneyData && value > 0) {
      GiveCurrency(*m_MoneyData, value, false);
      SendSellingEvent(value);
    }
    // The running total stays within the int range at each step, so the cast at the end cannot
    // overflow.
    total = std::min<std::int64_t>(total + value, std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<int>(total);
}

void Player::SellCurrencies(const std::vector<const CurrencyData*>& _Kinds, int _Multiplier, bool _WithAnimation,
                            bool _WorldPos, const glm::vec3& _FromPos) {
  // The row shows the sum returned here: kinds paying 30 and 45 give a single "+75".
  const int total = SellCurrenciesAmount(_Kinds, _Multiplier, true);
  if (_WithAnimation && m_MoneyData && total > 0) PlayRewardRow(*m_MoneyData, total, _WorldPos, _FromPos);
}

void Player::GiveCurrencyCheat() {
  PlayerStack* stack = m_Stack.Get();
  if (!stack) return;
  // Copied because giving currency changes the stack while its kinds are being walked.
  const std::vector<const CurrencyData*> kinds = stack->GetCurrencyTypes();
  for (const CurrencyData* kind : kinds)
    if (kind && kind->IsPlanetResource()) GiveCurrency(*kind, 100, false);
}

// ---------------------------------------------------------------------------------------------
// Small helpers

IOxygenArea* Player::FindOxygenArea() const {
  // Asked several times a step: search again only once the area found has gone or is hidden.
  if (eng::Component* found = m_OxygenArea.Get(); found && found->GetObject().ActiveInHierarchy())
    return eng::TypeCast::To<IOxygenArea>(found);
  IOxygenArea* area = GetWorld().FindFirst<IOxygenArea>(false);
  // Remembered as a component because the check above needs its object to tell whether it is still
  // active. A null result is stored too, so the next call searches again.
  m_OxygenArea.Reset(area ? eng::TypeCast::To<eng::Component>(area) : nullptr);
  return area;
}

void Player::SetLifeFill(float _Fill) {
  if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetLifeFillAmount(_Fill);
  // The screen gauge shows the same oxygen.
  if (OxygenView* gauge = OxygenView::Instance()) gauge->SetFillAmount(_Fill);
}

void Player::ShowLife() {
  if (PlayerUI* ui = m_PlayerUI.Get()) ui->SetLifeVisible();
}

void Player::LightVibration() {
  if (HapticManager* haptics = HapticManager::Instance()) haptics->PlayLightHaptic();
}

void Player::PlayWalkSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFXLoop("Walk");
}

void Player::StopWalkSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->StopSFXLoop();
}

void Player::ZeroVelocity() {
  if (eng::PhysicsBody* body = m_Rigidbody.Get()) body->SetVelocity(glm::vec3(0));
}

void Player::ResetAnimTriggers() {
  eng::Animator* anim = m_Animator.Get();
  if (!anim) return;
  // Lists the pose triggers that compete with each other. The spawn and hoverboard triggers are
  // not among them and stay pending if set.
  for (const std::string* t : {&m_IdleTrigger, &m_DieTrigger, &m_RunTrigger, &m_IdleAttackTrigger, &m_RunAttackTrigger})
    anim->ResetTrigger(*t);
}

void Player::FireTrigger(const std::string& _Trigger) {
  if (eng::Animator* anim = m_Animator.Get()) anim->SetTrigger(_Trigger);
}

void Player::SetSpeedFactor(float _Factor) {
  // Scales the playback of the movement animation only; the distance walked comes from m_Speed in
  // OnPhysicsTick and WalkTo.
  if (eng::Animator* anim = m_Animator.Get()) anim->SetFloat("SpeedFactor", _Factor);
}

void Player::StopSmoke() {
  if (eng::ParticleSystem* fx = m_SmokeFX.Get()) fx->Stop();
}

void Player::PlaySmoke() {
  if (eng::ParticleSystem* fx = m_SmokeFX.Get()) fx->Play();
}

}  // namespace game
