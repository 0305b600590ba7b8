#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "game/framework/GamePhase.h"
#include "game/framework/SingletonMB.h"
#include "game/world/spaceship/ISpaceshipChoices.h"

namespace eng {
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Bonus;
class BonusData;
class BubbleSpot;
class CurrencyData;
class IAPBonusData;
class IGrindable;
class PermaBonusData;
class RVBonusData;

// The bonuses of a planet. While the astronaut harvests with a full enough bag it rolls the
// harvest offers (rewarded bag levels, the golden bag or tool, the purchase offers) under chances,
// bag thresholds and cooldowns of the remote values, and flies them in next to him. It runs the
// timed bonuses and their lines in the top bar, spawns the asteroid packs every few minutes, and
// announces every bonus taken or ended on onBonusActivated; the owners of the effects (player,
// stack, desk, machines, workers) react to the key. After each repaired step of the spaceship it
// runs the permanent-bonus choice: a few kinds offered, the first pick free, each further one paid
// with a ticket or a video, each taken kind announced on onPermaBonusActivated.
class BonusManager : public SingletonMB<BonusManager>, public IPermaBonusChoice {
 public:
  // A timed bonus and the seconds it has run.
  struct TimedBonus {
    const RVBonusData* m_BonusData = nullptr;
    float m_Time = 0;
    // Adds the frame time; the fraction of the duration elapsed (1 at once for a duration <= 0).
    float UpdateTime(float _DeltaTime);
  };

  // (pickup or nullptr, bonus, where the player stands (zero when ended), taken or ended)
  eng::Signal<Bonus*, const BonusData&, const glm::vec3&, bool> onBonusActivated;

  // For the producers (machines, workers): calls `_Handler(key, speed factor, enabled)` each time
  // a timed production bonus is taken or ends, for as long as `_Owner` lives. Nothing happens when
  // the scene has no bonus manager.
  static void ListenProductionTimed(const eng::Tracked& _Owner,
                                    std::function<void(const std::string&, float, bool)> _Handler);
  // A permanent bonus was applied; listeners re-read the saved value its key names.
  eng::Signal<const PermaBonusData&> onPermaBonusActivated;
  // For the owners of what permanent bonuses change (resources, guards, spots, machines): calls
  // `_Handler(key)` after each permanent bonus taken, for as long as `_Owner` lives. Nothing happens
  // when the scene has no bonus manager.
  static void ListenPermaBonus(const eng::Tracked& _Owner, std::function<void(const std::string&)> _Handler);

  // The permanent-bonus choice.
  static constexpr const char* c_PermaChoicePlacementPrefix = "PermaChoice_";
  static constexpr const char* c_PermaBonusFolder = "PermaBonuses";
  static constexpr const char* c_SpaceshipLevelTitle = "Spaceship LVL ";
  static constexpr float c_LoseItButtonDelay = 2;
  std::string m_PermaChoiceText = "Choose a bonus for free";
  std::string m_PermaChoiceMoreText = "Want more? Watch a video";
  int m_PermaChoiceCount = 3;

  float m_GlobalDelay = 20;
  const RVBonusData* m_BagUpgradeRVBonus = nullptr;
  float m_BagUpgradeRVBonusProba = 0.4f;
  float m_BagUpgradeRVBonusDelay = 90;
  float m_BagUpgradeRVBonusBagThreshold = 0.5f;
  const RVBonusData* m_GoldenPickaxeRVBonus = nullptr;
  const RVBonusData* m_GoldenBagRVBonus = nullptr;
  float m_GoldenRVBonusProba = 0.2f;
  float m_GoldenRVBonusDelay = 90;
  float m_GoldenRVBonusBagThreshold = 0.8f;
  const IAPBonusData* m_BagUpgradeIAPBonus = nullptr;
  float m_BagUpgradeIAPBonusProba = 0.1f;
  float m_BagUpgradeIAPBonusDelay = 90;
  float m_BagUpgradeIAPBagThreshold = 0.5f;
  const IAPBonusData* m_ToolUpgradeIAPBonus = nullptr;
  float m_ToolUpgradeIAPBonusProba = 0.1f;
  float m_ToolUpgradeIAPBonusDelay = 90;
  float m_ToolUpgradeIAPBonusBagThreshold = 0.5f;
  float m_AnimHeight = 2;
  eng::Curve m_AnimCurve = *eng::Curve::Preset("arc");
  const eng::Template* m_BonusCurrencyPack = nullptr;
  bool m_BonusCurrencyPackEnabled = true;
  float m_BonusCurrencyPackStartDelay = 250;
  float m_BonusCurrencyPackDelay = 180;

  static constexpr float c_FlightDuration = 1;
  static constexpr float c_AngleStep = 70;

  static void BindFields(eng::Fields<BonusManager>& f);

  void ActivateBonus(Bonus& _Bonus);
  void ActivateBonus(const BonusData& _BonusData);
  void RegisterTimedBonus(const RVBonusData& _Data);
  void RemoveActivatedBonus();
  Bonus* CreateBonus(const glm::vec3& _Position, const eng::Template& _Template, float _Angle);
  void OnGrindCurrency(IGrindable& _Grindable);
  float TryToProcRVBagUpgrade(IGrindable& _Grindable, float _Angle);
  float TryToProcRVGolden(IGrindable& _Grindable, float _Angle);
  float TryToProcIAPBagUpgrade(IGrindable& _Grindable, float _Angle);
  float TryToProcIAPToolUpgrade(IGrindable& _Grindable, float _Angle);
  float GetRVBagUpgradeProba() const;
  void RegisterBubbleSpot(BubbleSpot& _Spot);
  // Announces a permanent bonus just applied.
  void ActivatePermaBonus(const PermaBonusData& _Data);

  // Opens the choice after the spaceship step `_SpaceshipLevel` (its title "Spaceship LVL " + the
  // step), leaving out the records named in `_ExcludedPermaBonuses`; `_Callback` runs once when it
  // closes. With fewer than two kinds to offer no choice opens and `_Callback` runs at once.
  void StartPermaBonusChoice(int _SpaceshipLevel, const std::vector<std::string>& _ExcludedPermaBonuses,
                             std::function<void()> _Callback) override;
  void OnPermaChoiceButton(const PermaBonusData& _Data);
  void ApplyPermaBonus(const PermaBonusData& _Data);
  void EndPermaBonusChoice();
  void RefreshPermaChoiceButtons();
  void OnPermaChoiceRVDisplayed();
  // The kinds that may be offered now, in load order, without the excluded ones.
  std::vector<const PermaBonusData*> GetPermaBonusCandidates(const std::vector<std::string>& _Excluded) const;

  bool IsPermaChoiceOpen() const { return m_IsPermaChoiceOpen; }
  bool IsPermaChoiceDone() const { return m_IsPermaChoiceDone; }
  const std::vector<const PermaBonusData*>& GetPermaBonuses() const { return m_PermaBonuses; }
  const std::vector<const PermaBonusData*>& GetPermaChoices() const { return m_PermaChoices; }
  const std::vector<const PermaBonusData*>& GetChosenPermaBonuses() const { return m_ChosenPermaBonuses; }
  const PermaBonusData* GetPendingPermaBonusData() const { return m_PendingPermaBonusData; }

  // Spawns one asteroid pack now, by the rule of the packs; false when nothing is needed.
  bool SpawnCurrencyPack();
  // The kinds an asteroid may carry now: needed by a revived bubble's next level, with a chest.
  std::vector<const CurrencyData*> GetNeededChestKinds() const;
  // The amount an asteroid of that chest reward carries at that progression (0..1).
  static int GetCurrencyPackAmount(int _ChestReward, double _Progression);

  // Values in [0, 1) that replace the world's generator for the offers' rolls and angles (tests
  // force a roll with it); empty: the world's generator.
  void SetRandomSource(std::function<float()> _Source) { m_RandomSource = std::move(_Source); }

  bool IsPlaying() const { return m_IsPlaying; }
  bool IsGlobalWaiting() const { return m_IsGlobalWaiting; }
  float GetCurrencyPackDelay() const { return m_CurrencyPackDelay; }
  const std::vector<TimedBonus>& GetTimedBonuses() const { return m_TimedBonuses; }
  // The offers spawned that may still lie on the ground.
  std::vector<Bonus*> GetBonuses() const;

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTick() override;
  void OnDestroySpecific() override;

 private:
  void ConnectPlayer();
  void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
  void LoadPermaBonuses();
  void ConnectAds();
  void OnRVAvailable(bool _Available);
  void OpenPermaBonusChoice();
  bool IsPermaChoiceRVShowing() const;
  bool IsChosen(const PermaBonusData& _Data) const;
  void RequestPermaChoiceRV(const PermaBonusData& _Data);
  static eng::Routine ShowLoseItButton(BonusManager* _Self, int _Choice);
  void ReadRemoteValues();
  void ResetRecords();
  void ActivateBonus(Bonus* _Bonus, const BonusData& _Data);
  // Sets the kind waiting, spawns its pickup from the resource and returns the next angle.
  float Spawn(const BonusData& _Data, float _Delay, IGrindable& _Grindable, float _Angle);
  bool Roll(float _Chance);
  float RandomValue();
  void UpdateTimedBonuses(float _DeltaTime);
  static eng::Routine Flight(BonusManager* _Self, eng::Ref<Bonus> _Bonus, glm::vec3 _From, glm::vec3 _To);

  bool m_IsPlaying = false;
  float m_AsteroidBaseDelay = 180;  // the remote delay sampled at loading, before the multiplier
  float m_CurrencyPackDelay = 250;
  std::vector<TimedBonus> m_TimedBonuses;
  std::vector<eng::Ref<Bonus>> m_Bonuses;
  std::vector<eng::Ref<BubbleSpot>> m_BubbleSpots;
  bool m_IsGlobalWaiting = false;
  float m_GlobalRemTime = 0;
  std::function<float()> m_RandomSource;
  eng::ScopedConnection m_PhaseConnection;
  eng::ScopedConnection m_GrindConnection;
  eng::ScopedConnection m_AdsConnection;

  // The permanent-bonus choice.
  bool m_IsPermaChoiceOpen = false;
  bool m_IsPermaChoiceDone = false;
  bool m_IsRVAvailable = false;
  int m_PermaChoiceSerial = 0;  // tells a delayed stop button which choice it belongs to
  int m_PermaChoiceLevel = 0;
  bool m_IsPermaChoiceWaitingForPlay = false;  // asked for before play began (a choice left open)
  std::vector<const PermaBonusData*> m_PermaBonuses;
  std::vector<const PermaBonusData*> m_PermaChoices;
  std::vector<const PermaBonusData*> m_ChosenPermaBonuses;
  const PermaBonusData* m_PendingPermaBonusData = nullptr;
  std::function<void()> m_PermaChoiceCallback;
};

}  // namespace game
