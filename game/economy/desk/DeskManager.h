#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "game/framework/GamePhase.h"
#include "game/framework/SingletonMB.h"

namespace eng {
template <class C>
class Fields;
namespace audio {
class AudioSource;
}  // namespace audio
}  // namespace eng

namespace game {

class UpgradeData;

// The character upgrades: it owns the list of upgrade records (sorted by m_Order), carries out
// purchases and free levels, and announces every level to the player through onUpgrade, the
// saved levels on entering GAME included, so the astronaut's speed, oxygen, bag, tool and fire
// power always come from here. The fire-power upgrade is left out on planets without enemies
// (remote switch NO_METAL_NO_ENNEMIS). It keeps the desk view's upgrade tab up to date.
class DeskManager : public SingletonMB<DeskManager> {
 public:
  static constexpr const char* c_FireRateKey = "FireRate";
  static constexpr const char* c_StackingKey = "Stacking";
  static constexpr const char* c_GrindingKey = "Grinding";
  static constexpr const char* c_UpgradeSound = "PlayerUpgrade";
  static constexpr const char* c_RVPlacementPrefix = "RVUpgrade_";

  // (upgrade, bought level, value at the level with bonus, only restoring a state)
  eng::Signal<const UpgradeData&, int, float, bool> onUpgrade;

  DeskManager();
  ~DeskManager() override;

  static void BindFields(eng::Fields<DeskManager>&) {}

  // The records the list is built from; loaded from the data folder when created, set by tests.
  void SetRecords(std::vector<const UpgradeData*> _Records) { m_Records = std::move(_Records); }

  void InitUpgrades();
  // The upgrade tab shows that one upgrade only (a tutorial); InitUpgrades restores it.
  void FilterUpgrade(const UpgradeData& _Data);
  bool IsUpgradeMaxed(const std::string& _Upgrade) const;
  // The first shown upgrade with that save key, or nullptr.
  const UpgradeData* GetUpgrade(const std::string& _SaveKey) const;
  const std::vector<const UpgradeData*>& GetUpgrades() const { return m_Upgrades; }
  // False when the upgrade is hidden by the remote switch.
  bool IsShown(const UpgradeData& _Data) const;

  // A purchase: only when the price can be paid at this moment. True when it happened.
  bool Upgrade(const UpgradeData& _Data, bool _IsInit);
  // Free levels; a grant past the last step fills up to it. True when a level was added.
  bool UpgradeBonus(const UpgradeData& _Data, int _BonusLevelCount, bool _IsInit);
  void OnUpgradeViewOpened();
  // An activated bonus, by its key: "BagUpgrade" grants `_BonusLevelCount` bag levels, "ToolMaxOut"
  // fills the tool upgrade to its last step. Other keys are not the desk's.
  void OnBonusActivated(const std::string& _BonusKey, int _BonusLevelCount);
  // The availability of a rewarded video changed.
  void OnRVAvailabilityChanged(bool _Available);
  bool IsRVAvailable() const { return m_IsRVAvailable; }

  // Refreshes the upgrade tab of the desk view (if any).
  void RefreshTab();

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnDestroySpecific() override;

 private:
  static const UpgradeData* GetUpgradeIn(const std::vector<const UpgradeData*>& _List, const std::string& _SaveKey);
  void LoadRecords();
  void ConnectStack();
  void ConnectBonuses();
  void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
  void Announce(const UpgradeData& _Data, bool _IsInit);
  void PlaySound(const char* _Sound);

  std::vector<const UpgradeData*> m_Records;
  std::vector<const UpgradeData*> m_Upgrades;
  bool m_IsRVAvailable = false;
  std::unique_ptr<eng::audio::AudioSource> m_Sound;
  eng::ScopedConnection m_PhaseConnection;
  eng::ScopedConnection m_StackConnection;
  eng::ScopedConnection m_AdsConnection;
  eng::ScopedConnection m_BonusConnection;
};

}  // namespace game
