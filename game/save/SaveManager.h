#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/Signal.h"
#include "engine/device/DateTime.h"
#include "engine/storage/SaveSerializer.h"
#include "game/framework/SingletonMB.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class AppVersion;

// Holds all of the player's progress in two key-value files: the player file, kept for the whole
// game, and the level file, which holds the planet being played and is started afresh for the next
// planet. Reads and writes touch the in-memory copies; storage is written at most every 120 seconds
// while values change, when the application is paused, loses focus or quits, when play starts,
// when a planet is finished, and at the end of any frame in which paid-for goods were granted.
// A store snapshots the values on the main thread and the save writer's thread writes them, in
// order; the periodic store returns at once, every other moment waits until its files are on
// storage, since the process may end right after it (or the player has paid for what it holds).
// Every serializer failure is caught and logged with a line that begins "[SaveManager] Error when ";
// reads then give their default and writes are skipped. An unreadable file is set aside by the
// serializer and never written over.
class SaveManager : public SingletonMB<SaveManager> {
 public:
  using DateTime = eng::device::DateTime;
  using SaveSettings = eng::storage::SaveSettings;
  using SaveValue = eng::storage::SaveValue;

  static constexpr const char* c_PlayerFile = "Save/Player.es3";
  static constexpr const char* c_LevelFile = "Save/Level.es3";
  static constexpr float c_StoreCacheFrequency = 120.0f;
  // The ranges save values are held to when read: a damaged or edited file gives a clamped value
  // or the default, with a warning, never a frozen clock, an endless loop or an overflow.
  static constexpr int c_MaxLevel = 10000;  // planets: years of play; the map shows every one before
  static constexpr float c_MaxGameplayDuration = 1.0e9f;  // seconds, about 31 years
  static constexpr float c_MinMultiplier = 0.001f;  // permanent bonus multipliers
  static constexpr float c_MaxMultiplier = 1000.0f;

  static constexpr const char* c_VersionSaveKey = "Version";
  static constexpr const char* c_GameplayStartedSaveKey = "GameplayStarted";
  static constexpr const char* c_GameplayDurationSaveKey = "GameplayDuration";
  static constexpr const char* c_TutoDoneSaveKey = "TutoDone";
  static constexpr const char* c_FSAlreadyDisplayedSaveKey = "FSAlreadyDisplayed";
  static constexpr const char* c_FSDisplayedCountSaveKey = "FSDisplayedCount";
  static constexpr const char* c_RatingPopupKey = "RatingPopUp";
  static constexpr const char* c_FoodDepotKey = "FoodDepot";
  static constexpr const char* c_VibrationKey = "Vibration";
  static constexpr const char* c_SoundSaveKey = "Sound";
  static constexpr const char* c_LastDateTimeKey = "LastDateTime";
  static constexpr const char* c_LastPopUpDateTimeKey = "LastPopUpDateTime";
  static constexpr const char* c_IAPSaveKey = "IAP";
  static constexpr const char* c_DailyRewardSaveKey = "DailyReward";
  static constexpr const char* c_NbPopUpDisplayedSaveKey = "NbPopUpDisplayed";
  static constexpr const char* c_RVBagUpgradeTakenSaveKey = "RVBagUpgradeTaken";
  static constexpr const char* c_UsedPanCamKey = "UsedPanCam";
  static constexpr const char* c_LevelSaveKey = "Level";
  static constexpr const char* c_LevelNameSaveKey = "LevelName";
  static constexpr const char* c_BonusLevelSaveKey = "BonusLevel";
  static constexpr const char* c_GoalSaveKey = "Goal";
  static constexpr const char* c_ChestMultiplierSaveKey = "ChestMultiplier";
  static constexpr const char* c_AsteroidFrequencyMultiplierSaveKey = "AsteroidFrequencyMultiplier";
  static constexpr const char* c_ResourceRespawnTimeMultiplierSaveKey = "ResourceRespawnTimeMultiplier";
  static constexpr const char* c_EnemyRespawnTimeMultiplierSaveKey = "EnemyRespawnTimeMultiplier";
  static constexpr const char* c_EnemyLifeMultiplierSaveKey = "EnemyLifeMultiplier";
  static constexpr const char* c_EnemyRewardOffsetSaveKey = "EnemyRewardOffset";
  static constexpr const char* c_UpgradeCostMultiplierSaveKey = "UpgradeCostMultiplier";
  static constexpr const char* c_ExtractorFrequencyMultiplierSaveKey = "ExtractorFrequencyMultiplier";
  static constexpr const char* c_ExtractorCapacityOffsetSaveKey = "ExtractorCapacityOffset";
  // The exact version text next to the number under "Version" (a number cannot tell 1.1 from 1.10).
  static constexpr const char* c_VersionTextSaveKey = "VersionText";
  // In the level file: the planet number the file belongs to. A level file of another planet (left
  // by a process killed while the planet was being finished) is not the current planet's.
  static constexpr const char* c_LevelFileLevelSaveKey = "LevelFileLevel";

  // Raised after the sound setting is stored.
  eng::Signal<bool> onSoundToggled;

  int m_DefaultSCValue = 0;  // soft currency of a new player
  int m_DefaultHCValue = 0;  // hard currency of a new player

  SaveManager();
  ~SaveManager() override;

  static void BindFields(eng::Fields<SaveManager>& f);

  // Generic access. LoadFromCache gives the stored value when the key exists and holds a T,
  // otherwise the default; T is bool, int32, float, string or DateTime.
  template <class T>
  T LoadFromCache(std::string_view _Key, T _DefaultValue, const SaveSettings& _Settings);
  void SaveToPlayerCache(std::string_view _Key, SaveValue _Value);
  // Dropped while the level is ending: the level file then already belongs to the next planet.
  void SaveToLevelCache(std::string_view _Key, SaveValue _Value);
  void StoreCachedFiles();
  // Writes both files at the end of this frame (at once outside a frame): for callers that have
  // just granted something the player paid for, with money or by watching an advert.
  void StoreCachedFilesSoon();
  // Writes both files and returns once they are on storage: for a grant the store is then told
  // it may forget.
  void StoreCachedFilesNow() { StoreAndWait(); }

  void ManageVersions();

  int GetLevel();
  void GoToNextLevel();
  bool IsLevelEnding() const { return m_IsLevelEnding; }
  void SetLevelName(const std::string& _LevelName);
  std::string GetLevelName();

  bool IsGameplayStarted();
  void SetGameplayStarted();
  float GetGameplayDuration();
  void SetGameplayDuration(float _LevelDuration);
  bool IsTutoDone();
  void SetTutoDone();
  bool IsFSAlreadyDisplayed();
  void SetFSAlreadyDisplayed();
  int GetFSDisplayedCount();
  void SetFSDisplayedCount(int _FSCount);
  bool HasRatingPopupAlreadyBeenSeen();
  void SetRatingPopupAlreadySeen();
  bool IsVibrationEnabled();
  void SetVibrationEnabled(bool _Enabled);
  bool IsSoundEnabled();
  void SetSoundEnabled(bool _Enabled);

  int GetFoodQuantity();
  void SetFoodDepotQuantity(int _Quantity);
  int GetCurrency(std::string_view _SaveKey, bool _SoftCurrency, bool _HardCurrency);
  void SetCurrency(std::string_view _SaveKey, int _Currency, bool _SoftCurrency, bool _HardCurrency);
  int GetUpgradeLevel(std::string_view _SaveKey);
  void SetUpgradeLevel(std::string_view _SaveKey, int _Level);
  int GetUpgradeBonusLevel(std::string_view _SaveKey);
  void SetUpgradeBonusLevel(std::string_view _SaveKey, int _BonusLevelCount);

  // Object keys: prefix, "_" + the parent's name when asked, "_" + the object's name.
  int GetObjectState(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent);
  void SetObjectState(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent, int _State);
  // A saved index of an object (a choice in a list): -1 for none, also when the key is absent; a
  // value below -1 is reported once and read as -1. Callers still check it against their list.
  int GetObjectIndex(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent);
  int GetObjectCurrencyQuantity(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent);
  void SaveObjectCurrencyQuantity(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent, int _Quantity);
  DateTime GetObjectTime(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent);
  void SetObjectTime(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent, DateTime _Time);
  static std::string ObjectStateKey(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent);
  static std::string ObjectCurrencyQuantityKey(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent);
  static std::string ObjectTimeKey(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent);

  bool IsGoalReached(std::string_view _GoalName);
  void ReachGoal(std::string_view _GoalName);

  DateTime GetLastDateTime();
  void SetLastDateTime(DateTime _DateTime);
  // "LastDateTime" as the file held it when it was loaded: the start of this run's absence, which
  // the periodic writes of this run no longer change.
  DateTime GetLastDateTimeAtLoad();
  // Purchases are written to storage at the end of the frame.
  void BoughtAPack(std::string_view _Name);
  bool PackHasBeenBought(std::string_view _Name);
  void SetPackDateTime(std::string_view _Name, DateTime _DateTime);
  std::string GetPackDateTime(std::string_view _Name);
  void SetSubscriptionBoughtState(std::string_view _Name, bool _State);
  bool SubscriptionHasBeenBought(std::string_view _Name);
  DateTime GetLastTimeSubRewardGranted();
  void SetLastTimeSubRewardGranted(DateTime _DateTime);
  int GetDailyRewardIndex();
  void SetDailyRewardIndex(int _Index);
  DateTime GetDailyRewardDateTime();
  void SetDailyRewardDateTime(DateTime _DateTime);
  DateTime GetLastPopUpDateTime(std::string_view _Name);
  void SetLastPopUpDateTime(DateTime _DateTime, std::string_view _Name);
  int GetNbPopUpDisplayedNb(std::string_view _Name);
  void IncreaseNbPopUpDisplayedNb(std::string_view _Name);
  void ResetNbPopUpDisplayedNb(std::string_view _Name);
  int GetRVBagUpgradeTaken();
  void AddRVBagUpgradeTaken();

  float GetChestMultiplier();
  void SetChestMultiplier(float _Multiplier);
  float GetAsteroidFrequencyMultiplier();
  void SetAsteroidFrequencyMultiplier(float _Multiplier);
  float GetResourceRespawnTimeMultiplier();
  void SetResourceRespawnTimeMultiplier(float _Multiplier);
  float GetEnemyRespawnTimeMultiplier();
  void SetEnemyRespawnTimeMultiplier(float _Multiplier);
  float GetEnemyLifeMultiplier();
  void SetEnemyLifeMultiplier(float _Multiplier);
  float GetUpgradeCostMultiplier();
  void SetUpgradeCostMultiplier(float _Multiplier);
  float GetExtractorFrequencyMultiplier();
  void SetExtractorFrequencyMultiplier(float _Multiplier);
  int GetEnemyRewardOffset();
  void SetEnemyRewardOffset(int _Offset);
  int GetExtractorCapacityOffset();
  void SetExtractorCapacityOffset(int _Offset);
  bool GetHasTouchedPanCam();
  void SetHasTouchedPanCam(bool _Touched);

  const std::optional<SaveSettings>& PlayerFileSettings() const { return m_PlayerFileSettings; }
  const std::optional<SaveSettings>& LevelFileSettings() const { return m_LevelFileSettings; }
  // The serializer under the store (tools, tests).
  eng::storage::SaveSerializer& Serializer();

 protected:
  // Where old saves are converted: every migration, then the one from one version to the next.
  virtual void CommonMigrate();
  virtual void MigrateSave(const AppVersion& _From, const AppVersion& _To);

  int ExecutionOrder() const override { return -1000; }  // created before the components that read it
  void OnCreate() override;
  void OnLateTick() override;
  void OnAppPause(bool _Paused) override;
  void OnAppFocus(bool _Focused) override;
  void OnAppQuit() override;
  void OnDestroySpecific() override;

 private:
  // Loads both files the first time anything needs them (creation, or an earlier reader).
  void EnsureLoaded();
  const SaveSettings& PlayerSettings();
  const SaveSettings& LevelSettings();
  template <class T>
  T FromPlayer(std::string_view key, T defaultValue);
  template <class T>
  T FromLevel(std::string_view key, T defaultValue);
  // Values read with their range: out of range is clamped, not a number gives the default; both
  // are logged once per key.
  template <class T>
  T InRange(std::string_view key, const SaveSettings& settings, T defaultValue, T lo, T hi);
  void ReportBadValue(std::string_view key, const SaveSettings& settings, const std::string& value, const std::string& lo,
                      const std::string& hi, const std::string& used);
  std::int32_t PlayerInt(std::string_view key, std::int32_t defaultValue, std::int32_t lo, std::int32_t hi);
  std::int32_t PlayerCount(std::string_view key);  // 0 and up, default 0
  std::int32_t LevelInt(std::string_view key, std::int32_t defaultValue);  // 0 and up
  float PlayerFloat(std::string_view key, float defaultValue, float lo, float hi);
  float Multiplier(std::string_view key);
  static std::int32_t AddOne(std::int32_t count);  // stops at the largest int
  void ReportStoreErrors();
  void FlushStores();
  void StoreAndWait();  // both files, on storage when it returns
  void LoadFile(std::optional<SaveSettings>& settings, const char* path);
  void CheckLevelFileOwner();
  void SaveTo(const char* what, const SaveSettings& settings, std::string_view key, SaveValue value);
  void StoreIfDue();
  void StoreFile(const SaveSettings& settings);
  double EngineNow() const;
  DateTime Now() const;
  DateTime LoadDateTimeText(std::string_view key, DateTime fallback);
  void SaveDateTimeText(std::string_view key, DateTime value);

  std::unique_ptr<eng::storage::SaveSerializer> m_Serializer;
  bool m_IsLevelEnding = false;
  std::optional<SaveSettings> m_PlayerFileSettings;
  std::optional<SaveSettings> m_LevelFileSettings;
  double m_LastStoreTime = 0;
  bool m_Loaded = false;
  bool m_StoreRequested = false;
  DateTime m_LastDateTimeAtLoad;
  std::unordered_set<std::string> m_ReportedKeys;
};

extern template bool SaveManager::LoadFromCache<bool>(std::string_view, bool, const SaveSettings&);
extern template std::int32_t SaveManager::LoadFromCache<std::int32_t>(std::string_view, std::int32_t, const SaveSettings&);
extern template float SaveManager::LoadFromCache<float>(std::string_view, float, const SaveSettings&);
extern template std::string SaveManager::LoadFromCache<std::string>(std::string_view, std::string, const SaveSettings&);
extern template eng::device::DateTime SaveManager::LoadFromCache<eng::device::DateTime>(std::string_view, eng::device::DateTime,
                                                                                         const SaveSettings&);

}  // namespace game
