#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/data/FieldCodec.h"
#include "engine/routine/Routine.h"
#include "game/player/camera/ICameraFollowed.h"
#include "game/combat/IAttack.h"
#include "game/framework/GamePhase.h"
#include "game/framework/SingletonMB.h"
#include "game/economy/grinding/IGrinder.h"

namespace eng {
class Animator;
class Object;
class ParticleSystem;
class PhysicsBody;
class Template;
class Transform;
struct TriggerContact;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class BonusData;
class PermaBonusData;
class Circle;
class Currency;
class CurrencyData;
class ICollectCurrency;
class IGrindable;
class IGrindingTool;
class INeedCurrency;
class IOxygenArea;
class ITrigger;
class PlayerStack;
class PlayerUI;

// The astronaut: the one character the user steers. It walks on the planet's navigation mesh along
// the joystick, and what it does depends on where it stands and whether it moves: standing still it
// grinds the resources in reach, pays the structures that want currency and collects from machines;
// walking over loose units it picks them up; it shoots the nearest attacker in range. Outside the
// oxygen bubbles its oxygen drains; at zero it dies and comes back at the nearest revived bubble.
// Every currency operation goes to its carried stack.
class Player : public SingletonMB<Player>, public IAttack, public IGrinder, public ICameraFollowed {
 public:
  enum class State : std::int32_t {
    NOTHING = 0,
    SPAWN = 1,
    IDLE = 2,
    GRIND = 3,
    GIVE_CURRENCY = 4,  // never entered: paying happens while IDLE
    RUN = 5,
    GO_TO_DESK = 6,
    GO_TO_SPACESHIP = 7,
    DIE = 8,
  };

  // A grind hit yielded currency (the bonus system rolls its offers on it).
  eng::Signal<IGrindable&> onGrindCurrency;
  // The player was blocked or released.
  eng::Signal<bool> onPlayerBlocked;

  // Designer fields, set in the scene.
  eng::Ref<eng::Animator> m_Animator;
  eng::Ref<eng::Object> m_ModelGo;
  eng::Ref<eng::PhysicsBody> m_Rigidbody;
  eng::Ref<PlayerStack> m_Stack;
  eng::Ref<eng::Object> m_GunGo;
  eng::Ref<eng::ParticleSystem> m_GunFX;
  eng::Ref<eng::Object> m_ChestTr;
  const eng::Template* m_UpgradeFX = nullptr;
  eng::Ref<eng::Object> m_RightHandTr;
  eng::Ref<eng::ParticleSystem> m_SmokeFX;
  const CurrencyData* m_MoneyData = nullptr;
  eng::Ref<PlayerUI> m_PlayerUI;
  float m_TouchGoalAlertCoolDown = 10;
  static constexpr const char* c_ClaimRewardText = "Claim your reward to unlock your next mission";
  static constexpr const char* c_TapMissionText = "Tap on the mission to check where to go";
  const eng::Template* m_MinGrindLevelEffectTemplate = nullptr;
  // Floating texts above the player (templates whose tree holds a Label).
  const eng::Template* m_GoalNotReachEffect = nullptr;
  const eng::Template* m_SaveWorkerEffect = nullptr;
  const eng::Template* m_TouchGoalEffect = nullptr;
  // Played when permanent bonuses are taken: an effect around him, then one rising text per bonus.
  const eng::Template* m_PermaUpgradeFX = nullptr;
  const eng::Template* m_PermaUpgradeEffect = nullptr;
  float m_DelayBetweenPermaUpgradeText = 0.6f;
  float m_MinSpeedFactor = 0.5f;
  glm::vec2 m_BubbleRadiusRange{1, 3};  // x at empty oxygen, y at full oxygen
  eng::Ref<eng::Object> m_TutoArrowTr;
  std::string m_SpawnTrigger = "Spawn";
  std::string m_IdleTrigger = "Idle";
  std::string m_RunTrigger = "Run";
  std::string m_IdleAttackTrigger = "IdleAttack";
  std::string m_RunAttackTrigger = "RunAttack";
  std::string m_HoverboardTrigger = "Hoverboard";
  std::string m_DieTrigger = "Die";
  float m_AttackFirerate = 0.4f;
  float m_AttackRangeBase = 6;
  const eng::Template* m_BulletTemplate = nullptr;
  float m_BulletSpeed = 12;
  float m_DecreaseLifeSpeed = 1;
  float m_RegenLifeSpeed = 5;
  float m_HitRadius = 0.6f;
  float m_GoldenSuitZoomFactor = 0.6f;
  float m_GoldenSuitZoomDuration = 0.4f;
  float m_GoldenSuitDuration = 1.5f;
  const eng::Template* m_GoldenSuitFX = nullptr;
  int m_GoldenToolGrindCount = 3;
  int m_GoldenToolMinReward = 2;
  eng::Ref<eng::Object> m_HoverboardGo;
  float m_HoverboardYOffset = 0.4f;
  float m_HoverboardRotation = 30;
  float m_HoverboardTransitionDuration = 0.25f;

  // Values the character upgrades set: the upgrade desk reports every level when play starts
  // (OnUpgrade), so these only hold until then.
  float m_LifeBase = 10;
  float m_Speed = 5;
  int m_FirePower = 1;
  int m_GrindLevel = 1;
  int m_GrindHitCount = 1;

  // How far a walking step may be snapped onto the navigation mesh, and a teleport.
  static constexpr float c_StepSnapDistance = 2;
  static constexpr float c_TeleportSnapDistance = 10;
  // The joystick tilt at or below which the player stands still.
  static constexpr float c_MoveThreshold = 0.01f;
  static constexpr float c_DeathDuration = 3;

  Player();
  ~Player() override;

  static void BindFields(eng::Fields<Player>& f);

  // Currency operations, all carried out by the stack.
  bool HasCurrency(const CurrencyData& _Data, int _Amount) const;
  int GetCurrencyCount(const CurrencyData& _Data) const;
  void SpendCurrency(const CurrencyData& _Data, int _Amount);
  void ClearCurrency(const CurrencyData& _Data);
  bool IsMaxCapacity() const;
  float GetBagPercent() const;
  void CollectCurrency(Currency& _Currency, bool _Immediate);
  void GiveCurrency(const CurrencyData& _Data, int _Amount, bool _WithAnimation = false, bool _WorldPos = false,
                    const glm::vec3& _FromPos = glm::vec3(0));
  // Sells every carried unit of the kind.
  void SellCurrency(const CurrencyData& _Data, int _Multiplier, bool _WithAnimation, bool _WorldPos,
                    const glm::vec3& _FromPos);
  // Sells `_Amount` units (at most what is carried) for amount × multiplier × price of soft currency.
  void SellCurrency(const CurrencyData& _Data, int _Amount, int _Multiplier, bool _WithAnimation, bool _WorldPos,
                    const glm::vec3& _FromPos);
  // The soft-currency value of the carried units of the kinds; with `_Sell` they are removed and paid.
  int SellCurrenciesAmount(const std::vector<const CurrencyData*>& _Kinds, int _Multiplier, bool _Sell);
  void SellCurrencies(const std::vector<const CurrencyData*>& _Kinds, int _Multiplier, bool _WithAnimation,
                      bool _WorldPos, const glm::vec3& _FromPos);
  void GiveCurrencyCheat();

  // Control.
  // Blocked: no movement and no oxygen drain (camera pans, map views, some missions).
  void SetBlocked(bool _Blocked, bool _FromMainCamera) override;
  void Teleport(const glm::vec3& _Target);
  void EnableDesk(bool _Enable, bool _FromUI);
  // Where the player stands at the character desk (the desk sets it).
  void SetDeskSpot(eng::Object* _DeskSpot) { m_DeskSpot.Reset(_DeskSpot); }
  void EnableTutoArrow(bool _Enable, eng::Object* _ArrowTarget);
  void ResetTouchGoalTimer();
  // Floating texts as children of the player: a rescued worker, a locked goal with its reason.
  void PlaySaveWorkerFX();
  void PlayGoalNotReachedFX(const std::string& _Text);
  // The permanent bonuses just taken: the effect, then each bonus's text over him in turn.
  void PlayPermaUpgradeFX(const std::vector<const PermaBonusData*>& _Bonuses);
  void RegisterAttacker(IAttack& _Attacker);
  void UnregisterAttacker(IAttack& _Attacker);
  void SetHoverboard(bool _Enabled, float _SpeedOffset, bool _Permanent);
  // A character upgrade reached `_Level` with `_Value` ("Speed", "Life", "Stacking", "Grinding",
  // "FireRate"); `_IsInit` when the desk reports the saved levels at start.
  void OnUpgrade(const std::string& _UpgradeKey, int _Level, float _Value, bool _IsInit);
  // A timed bonus switched on or off, by its key: "SuitTimed" (the golden suit keeps the oxygen),
  // "HoverboardTimed" (with its speed offset), "GrindTimed" (the golden tool).
  void OnBonusActivated(const std::string& _BonusKey, bool _Enabled, float _SpeedOffset = 0);
  // A bonus taken or ended, as the bonus manager announces it: a "Chest" gives its reward at the
  // spot with the reward row; the timed keys go to the key handler above.
  void OnBonusActivated(const BonusData& _Data, const glm::vec3& _Position, bool _Enabled);
  static constexpr const char* c_ChestBonusKey = "Chest";
  // Listens to the bonus manager (when the scene has one and it does not yet).
  void ConnectBonuses();
  // Turning the suit on plays its short celebration (unless `_Celebrate` is false).
  void SetGoldenSuit(bool _Enabled, bool _Celebrate = true);
  void SetGoldenTool(bool _Enabled);
  bool IsGoldenSuit() const { return m_IsGoldenSuit; }
  bool IsGoldenTool() const { return m_IsGoldenTool; }

  // State.
  State GetState() const { return m_State; }
  void ChangeState(State _NewState);
  bool IsPlaying() const { return m_IsPlaying; }
  bool IsBlocked() const { return m_IsBlocked; }
  bool IsInBubble() const { return m_IsInBubble; }
  bool IsAttacking() const { return m_IsAttacking; }
  bool IsGivingCurrency() const { return m_IsGivingCurrency; }
  bool IsCollectingCurrency() const { return m_IsCollectingCurrency; }
  bool IsOnDesk() const { return m_IsOnDesk; }
  bool IsHoverboard() const { return m_IsHoverboard; }
  bool IsInSafeZone() const;
  float GetLife() const { return m_Life; }
  float GetLifeBase() const { return m_LifeBase; }
  float GetBubbleRadius() const { return m_BubbleRadius; }
  IAttack* GetCurrentAttackTarget() const { return m_CurrentAttackTarget.Get(); }
  std::size_t GetTriggerCount() const { return m_Triggers.size(); }
  std::size_t GetGrindableCount() const { return m_Grindables.size(); }
  eng::Object* GetGrindingTool() const { return m_GrindingTool.Get(); }

  // IAttack.
  int GetAttackTeam() const override { return 0; }
  glm::vec3 GetAttackPosition() const override;
  glm::vec3 GetAttackTarget() const override;
  bool IsDead() const override { return m_State == State::DIE; }
  void TakeDamage(IAttack* _Attacker, float _Damage) override;
  float GetToleranceDistance() const override { return m_HitRadius; }

  // IGrinder.
  void GrindHit() override;
  eng::Transform& GetGrinderTransform() override;
  glm::vec3 GetGrindablePos() const override;
  void PlayAnimState(const std::string& _StateName, float _Percent) override;
  void CrossFadeAnimState(const std::string& _StateName, float _Duration, float _Percent) override;
  const CurrencyData* GetGrindableCurrency() const override;

 protected:
  void OnCreate() override;
  void OnTick() override;
  void OnPhysicsTick() override;
  void OnLateTick() override;
  void OnTriggerBegin(const eng::TriggerContact& _Contact) override;
  void OnTriggerEnd(const eng::TriggerContact& _Contact) override;
  void OnDestroySpecific() override;

 private:
  void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
  void Spawn();
  void UpdateTouchGoalAlert(float _Dt);
  void DropInactiveTriggers();
  void UpdateTutoArrow();
  void UpdateOxygen(float _Dt);
  void PayLoop();
  void CollectLoop();
  void AttackLoop();
  void GrindLoop();
  IAttack* FindNearestAttacker();
  void Shoot(IAttack& _Target);
  void StartGrinding(IGrindable& _Grindable);
  void ShowMinGrindLevel(IGrindable& _Grindable, int _MinLevel);
  eng::Object* SpawnText(const eng::Template* _Template, const std::string* _Text);
  void SetLifeFill(float _Fill);
  void ShowLife();
  void ZeroVelocity();
  void LightVibration();
  void PlayWalkSound();
  void StopWalkSound();
  // The "+N" reward row of the bonus feedback view.
  void PlayRewardRow(const CurrencyData& _Data, int _Amount, bool _WorldPos, const glm::vec3& _FromPos);
  // Analytics hears of every sale's money.
  void SendSellingEvent(int _Value);
  void ResetAnimTriggers();
  void FireTrigger(const std::string& _Trigger);
  void SetSpeedFactor(float _Factor);
  void FaceHorizontally(const glm::vec3& _Direction);
  void StopSmoke();
  void PlaySmoke();
  void ForgetAllTriggers();
  void Hoverboard(bool _Play);
  void OnDeskReached();
  void MoveOnMesh(const glm::vec3& _Candidate, float _SnapDistance);
  IOxygenArea* FindOxygenArea() const;
  mutable eng::Ref<eng::Component> m_OxygenArea;  // the last area found (looked up every step otherwise)
  // Refreshes the personal bubble circle unless the player stands deep inside the bubbles, where it
  // would change nothing but cost an outline refresh every frame.
  void RefreshBubble(bool _Force);

  static eng::Routine WalkTo(Player* _Self, eng::Ref<eng::Object> _Destination, bool _ToSpaceship);
  static eng::Routine WaitForLaunch(Player* _Self);
  static eng::Routine Die(Player* _Self);
  static eng::Routine HoverboardBlend(Player* _Self, bool _Play);
  static eng::Routine GoldenSuitCelebration(Player* _Self);
  static eng::Routine PermaUpgradeRoutine(Player* _Self, std::vector<std::string> _Texts);

  State m_State = State::NOTHING;
  bool m_IsInBubble = false;
  // The personal bubble: clears fog around the player and revives what it covers for a while.
  eng::Ref<Circle> m_Bubble;
  float m_Life = 0;
  float m_SpeedBonusOffset = 0;
  float m_BubbleRadius = 0;
  int m_CurrencyLayer = -1, m_NeedCurrencyLayer = -1, m_CollectCurrencyLayer = -1, m_TriggerLayer = -1,
      m_UpgradeLayer = -1, m_GrindableLayer = -1;
  bool m_IsPlaying = false;
  bool m_IsBlocked = false;
  bool m_IsGoldenSuit = false;
  bool m_IsGoldenTool = false;
  bool m_IsHoverboardPermanent = false;
  bool m_IsHoverboard = false;
  eng::RoutineHandle m_HoverboardRoutine;
  eng::RoutineHandle m_WalkRoutine;
  std::vector<eng::Ref<ITrigger>> m_Triggers;
  bool m_IsAttacking = false;
  bool m_IsOnDesk = false;
  bool m_IsOnDeskZone = false;
  eng::Ref<eng::Object> m_DeskSpot;
  double m_AttackTime = -1e9;
  glm::quat m_ChestRot{1, 0, 0, 0};
  glm::quat m_ChestRestRot{1, 0, 0, 0};
  bool m_IsGivingCurrency = false;
  std::vector<eng::Ref<INeedCurrency>> m_NeedCurrencies;
  bool m_IsCollectingCurrency = false;
  std::vector<eng::Ref<ICollectCurrency>> m_CollectCurrencies;
  std::vector<eng::Ref<IGrindable>> m_Grindables;
  eng::Ref<eng::Object> m_GrindingTool;
  eng::Ref<eng::Object> m_MinGrindLevelEffect;
  eng::Ref<eng::Object> m_BubbleGo;
  bool m_IsTutoArrowEnabled = false;
  eng::Ref<eng::Object> m_TutoArrowTarget;
  float m_TimeBeforeTouchGoalAlert = 0;
  std::vector<eng::Ref<IAttack>> m_AttackTargets;
  eng::Ref<IAttack> m_CurrentAttackTarget;
  eng::ScopedConnection m_PhaseConnection;
  eng::ScopedConnection m_UpgradeConnection;
  eng::ScopedConnection m_BonusConnection;
};

ENG_ENUM_NAMES(Player::State, "NOTHING", "SPAWN", "IDLE", "GRIND", "GIVE_CURRENCY", "RUN", "GO_TO_DESK",
               "GO_TO_SPACESHIP", "DIE");

}  // namespace game
