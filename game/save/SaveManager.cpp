#include "game/save/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/device/Device.h"
#include "engine/storage/SaveError.h"
#include "game/save/AppVersion.h"
#include "game/save/DateTimeText.h"

namespace game {

ENG_COMPONENT(SaveManager);

using eng::storage::SaveError;
using eng::storage::SaveSerializer;

namespace {

// "[SaveManager] Error when <what>" + the failure's message and stack. The terminal shows the line
// without the stack: the message already says which file, what happened to it and what was kept.
void LogFailure(const std::string& what, const std::exception& e) {
  auto* saveError = dynamic_cast<const SaveError*>(&e);
  std::string stack = saveError ? saveError->Stack() : eng::storage::StackText();
  const std::string line = "[SaveManager] Error when " + what + e.what();
  eng::Log::Write(eng::LogLevel::Error, line + " | Stack : " + stack, line);
}

template <class T>
std::string NumberText(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
  } else {
    return std::to_string(value);
  }
}

std::string Cat(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string out;
  out.reserve(a.size() + b.size() + c.size());
  out.append(a).append(b).append(c);
  return out;
}

std::string ObjectKey(std::string_view prefix, const eng::Object& object, bool includeParent) {
  std::string key(prefix);
  if (includeParent) {
    key += '_';
    if (object.Parent()) key += object.Parent()->Name();
  }
  key += '_';
  key += object.Name();
  return key;
}

}  // namespace

SaveManager::SaveManager() = default;
SaveManager::~SaveManager() = default;

void SaveManager::BindFields(eng::Fields<SaveManager>& f) {
  f("m_DefaultSCValue", &SaveManager::m_DefaultSCValue);
  f("m_DefaultHCValue", &SaveManager::m_DefaultHCValue);
}

// ---------------------------------------------------------------------------------------------
// Start, storage and the application's hooks

void SaveManager::OnCreate() { EnsureLoaded(); }

void SaveManager::EnsureLoaded() {
  if (m_Loaded) return;
  m_Loaded = true;
  m_IsLevelEnding = false;
  m_LastStoreTime = EngineNow();
  m_Serializer = std::make_unique<SaveSerializer>(eng::device::Device::Current().DataDir());
  // Each file loads on its own: a problem with one never keeps the other from loading, and a file
  // that does not exist yet is simply empty.
  LoadFile(m_PlayerFileSettings, c_PlayerFile);
  LoadFile(m_LevelFileSettings, c_LevelFile);
  CheckLevelFileOwner();
  m_LastDateTimeAtLoad = GetLastDateTime();
}

void SaveManager::LoadFile(std::optional<SaveSettings>& settings, const char* path) {
  settings = SaveSettings{path, true};
  try {
    m_Serializer->LoadIntoMemory(*settings);
  } catch (const std::exception& e) {
    // The serializer has set an unreadable file aside (or refuses to write over it) and holds the
    // backup or an empty file: the store goes on with that.
    LogFailure("cache at start : ", e);
  }
}

void SaveManager::CheckLevelFileOwner() {
  const int level = GetLevel();
  try {
    const SaveValue* owner = m_Serializer->Find(c_LevelFileLevelSaveKey, *m_LevelFileSettings);
    const std::int32_t* ownerLevel = owner ? std::get_if<std::int32_t>(owner) : nullptr;
    if (ownerLevel && *ownerLevel < level) {
      // Left by a process that stopped while the planet was being finished: that planet is done.
      eng::Log::Warning("[SaveManager] " + std::string(c_LevelFile) + " holds planet " + std::to_string(*ownerLevel) +
                        " but the player is on planet " + std::to_string(level) + "; the planet starts afresh");
      m_Serializer->ResetInMemory(*m_LevelFileSettings);
    } else if (ownerLevel && *ownerLevel > level) {
      // The planet number belongs to the player file alone: a level file claiming a later planet
      // (damaged, or left by another copy) must not move the player. It is not this planet's.
      eng::Log::Warning("[SaveManager] " + std::string(c_LevelFile) + " holds planet " + std::to_string(*ownerLevel) +
                        " but " + c_PlayerFile + " says planet " + std::to_string(level) +
                        "; the planet number is kept and the planet starts afresh");
      m_Serializer->ResetInMemory(*m_LevelFileSettings);
    }
    m_Serializer->Save(c_LevelFileLevelSaveKey, std::int32_t{level}, *m_LevelFileSettings);
  } catch (const std::exception& e) {
    LogFailure("cache at start : ", e);
  }
}

const SaveManager::SaveSettings& SaveManager::PlayerSettings() {
  EnsureLoaded();
  return *m_PlayerFileSettings;
}

const SaveManager::SaveSettings& SaveManager::LevelSettings() {
  EnsureLoaded();
  return *m_LevelFileSettings;
}

template <class T>
T SaveManager::FromPlayer(std::string_view key, T defaultValue) {
  return LoadFromCache<T>(key, std::move(defaultValue), PlayerSettings());
}

template <class T>
T SaveManager::FromLevel(std::string_view key, T defaultValue) {
  return LoadFromCache<T>(key, std::move(defaultValue), LevelSettings());
}

template <class T>
T SaveManager::InRange(std::string_view key, const SaveSettings& settings, T defaultValue, T lo, T hi) {
  const T value = LoadFromCache<T>(key, defaultValue, settings);
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) {
      ReportBadValue(key, settings, NumberText(value), NumberText(lo), NumberText(hi), NumberText(defaultValue));
      return defaultValue;
    }
  }
  if (value >= lo && value <= hi) return value;
  const T clamped = std::clamp(value, lo, hi);
  ReportBadValue(key, settings, NumberText(value), NumberText(lo), NumberText(hi), NumberText(clamped));
  return clamped;
}

void SaveManager::ReportBadValue(std::string_view key, const SaveSettings& settings, const std::string& value,
                                 const std::string& lo, const std::string& hi, const std::string& used) {
  // Once per key and store: accessors are read every frame by some callers.
  if (!m_ReportedKeys.insert(settings.path + "/" + std::string(key)).second) return;
  eng::Log::Warning("[SaveManager] \"" + std::string(key) + "\" in " + settings.path + " holds " + value +
                    ", outside " + lo + " .. " + hi + "; using " + used);
}

std::int32_t SaveManager::PlayerInt(std::string_view key, std::int32_t defaultValue, std::int32_t lo, std::int32_t hi) {
  return InRange<std::int32_t>(key, PlayerSettings(), defaultValue, lo, hi);
}

std::int32_t SaveManager::LevelInt(std::string_view key, std::int32_t defaultValue) {
  return InRange<std::int32_t>(key, LevelSettings(), defaultValue, 0, std::numeric_limits<std::int32_t>::max());
}

float SaveManager::PlayerFloat(std::string_view key, float defaultValue, float lo, float hi) {
  return InRange<float>(key, PlayerSettings(), defaultValue, lo, hi);
}

std::int32_t SaveManager::PlayerCount(std::string_view key) {
  return PlayerInt(key, 0, 0, std::numeric_limits<std::int32_t>::max());
}

float SaveManager::Multiplier(std::string_view key) { return PlayerFloat(key, 1.0f, c_MinMultiplier, c_MaxMultiplier); }

std::int32_t SaveManager::AddOne(std::int32_t count) {
  return count < std::numeric_limits<std::int32_t>::max() ? count + 1 : count;
}

eng::storage::SaveSerializer& SaveManager::Serializer() {
  EnsureLoaded();
  return *m_Serializer;
}

double SaveManager::EngineNow() const { return GetTime().UnscaledNow(); }

SaveManager::DateTime SaveManager::Now() const { return eng::device::Device::Current().Now(); }

void SaveManager::StoreFile(const SaveSettings& settings) {
  try {
    // The values are snapshot here; the worker writes them, so a store costs the frame a copy.
    if (m_Serializer->FileExistsInMemory(settings)) m_Serializer->WriteToDiskInBackground(settings);
  } catch (const std::exception& e) {
    LogFailure("storing save : ", e);
  }
}

void SaveManager::ReportStoreErrors() {
  if (!m_Serializer) return;
  for (const std::string& error : m_Serializer->TakeStoreErrors())
    eng::Log::Error("[SaveManager] Error when storing save : " + error + " | Stack : (the save writer's thread)");
}

void SaveManager::FlushStores() {
  if (!m_Serializer) return;
  m_Serializer->Flush();
  ReportStoreErrors();
}

void SaveManager::StoreCachedFiles() {
  EnsureLoaded();
  if (m_PlayerFileSettings) StoreFile(*m_PlayerFileSettings);
  if (m_LevelFileSettings) StoreFile(*m_LevelFileSettings);
}

void SaveManager::StoreCachedFilesSoon() {
  if (GetWorld().InFrame()) m_StoreRequested = true;
  else StoreAndWait();
}

void SaveManager::StoreAndWait() {
  StoreCachedFiles();
  FlushStores();
}

void SaveManager::OnLateTick() {
  ReportStoreErrors();
  if (!m_StoreRequested) return;
  m_StoreRequested = false;
  // What the player paid for is on storage before the frame ends: a kill right after a purchase
  // must not take it back. Rare, so the frame can afford the wait.
  StoreAndWait();
}

void SaveManager::StoreIfDue() {
  const double now = EngineNow();
  if (now - m_LastStoreTime <= c_StoreCacheFrequency) return;
  m_LastStoreTime = now;
  // The time of the last write, so that a process killed later is not credited offline progress
  // for time it already played.
  SetLastDateTime(Now());
  StoreCachedFiles();
}

// A paused or hidden application may be ended by the system without another call: the files are
// on storage before these hooks return.
void SaveManager::OnAppPause(bool _Paused) {
  if (!_Paused) return;
  SetLastDateTime(Now());
  StoreAndWait();
}

void SaveManager::OnAppFocus(bool _Focused) {
  if (_Focused) return;
  SetLastDateTime(Now());
  StoreAndWait();
}

void SaveManager::OnAppQuit() {
  SingletonMB<SaveManager>::OnAppQuit();
  SetLastDateTime(Now());
  StoreAndWait();  // the process may end right after this hook
}

void SaveManager::OnDestroySpecific() {
  // The game scene is reloaded after every planet: what was saved since the last write (the
  // end-of-planet sale among it) reaches storage before the next store loads it.
  if (!m_Loaded) return;
  StoreAndWait();
}

// ---------------------------------------------------------------------------------------------
// Generic access

template <class T>
T SaveManager::LoadFromCache(std::string_view _Key, T _DefaultValue, const SaveSettings& _Settings) {
  EnsureLoaded();
  try {
    return m_Serializer->Load<T>(_Key, _DefaultValue, _Settings);
  } catch (const std::exception& e) {
    LogFailure("LoadFromCache : ", e);
  }
  return _DefaultValue;
}

template bool SaveManager::LoadFromCache<bool>(std::string_view, bool, const SaveSettings&);
template std::int32_t SaveManager::LoadFromCache<std::int32_t>(std::string_view, std::int32_t, const SaveSettings&);
template float SaveManager::LoadFromCache<float>(std::string_view, float, const SaveSettings&);
template std::string SaveManager::LoadFromCache<std::string>(std::string_view, std::string, const SaveSettings&);
template eng::device::DateTime SaveManager::LoadFromCache<eng::device::DateTime>(std::string_view, eng::device::DateTime,
                                                                                  const SaveSettings&);

void SaveManager::SaveTo(const char* what, const SaveSettings& settings, std::string_view key, SaveValue value) {
  try {
    m_Serializer->Save(key, value, settings);
  } catch (const std::exception& e) {
    LogFailure(std::string(what) + " [ " + std::string(key) + ", " + eng::storage::SaveValueText(value) + "] | ", e);
  }
  StoreIfDue();
}

void SaveManager::SaveToPlayerCache(std::string_view _Key, SaveValue _Value) {
  EnsureLoaded();
  SaveTo("SaveToPlayerCache", *m_PlayerFileSettings, _Key, std::move(_Value));
}

void SaveManager::SaveToLevelCache(std::string_view _Key, SaveValue _Value) {
  EnsureLoaded();
  // Once the planet is finished the level file in memory belongs to the next planet: what the
  // ending planet still writes (goals, food, stocks, object states) must not land there.
  if (m_IsLevelEnding) return;
  SaveTo("SaveToLevelCache", *m_LevelFileSettings, _Key, std::move(_Value));
}

// ---------------------------------------------------------------------------------------------
// Versions

void SaveManager::CommonMigrate() { eng::Log::Message("[MigrateSave] Common migrate"); }

void SaveManager::MigrateSave(const AppVersion& _From, const AppVersion& _To) {
  eng::Log::Message("[MigrateSave] Migrate save from " + _From.ToText() + " to " + _To.ToText());
}

void SaveManager::ManageVersions() {
  EnsureLoaded();
  // Not a number, or beyond any version: read as no version, so the migration runs from the start.
  const float savedNumber = PlayerFloat(c_VersionSaveKey, -1.0f, -1.0f, 1.0e6f);
  const std::string versionText = eng::device::Device::Current().AppVersion();
  std::optional<AppVersion> app = AppVersion::Parse(versionText);
  if (!app) {
    eng::Log::Error("[ManageVersions] Can't parse version number " + versionText +
                    " as a float, can't migrate the save here.");
    return;
  }
  if (savedNumber < 0) {
    eng::Log::Message("[ManageVersions] Fresh install detected, no migration needed here");
    CommonMigrate();
  } else {
    std::optional<AppVersion> saved =
        AppVersion::Parse(FromPlayer<std::string>(c_VersionTextSaveKey, ""));
    if (!saved) saved = AppVersion::FromSavedNumber(savedNumber);
    if (!saved) saved = AppVersion::Parse("0");
    if (*app == *saved) {
      eng::Log::Message("[ManageVersions] Same version installed : " + app->ToText());
      return;
    }
    if (*app > *saved) {
      eng::Log::Message("[ManageVersions] App version is behind the saved one, need migration here");
      CommonMigrate();
      MigrateSave(*saved, *app);
    }
  }
  eng::Log::Message("[ManageVersions] Write new app version in the save " + app->ToText());
  SaveToPlayerCache(c_VersionSaveKey, app->ToSavedNumber());
  SaveToPlayerCache(c_VersionTextSaveKey, app->ToText());
}

// ---------------------------------------------------------------------------------------------
// Planets

int SaveManager::GetLevel() {
  // Planet numbers start at 1; a damaged value must not send the level lists out of range.
  return PlayerInt(c_LevelSaveKey, 1, 1, c_MaxLevel);
}

void SaveManager::GoToNextLevel() {
  EnsureLoaded();
  if (m_IsLevelEnding) return;  // a repeated WAITING_TO_LAUNCH must not skip a planet
  m_IsLevelEnding = true;
  const int level = GetLevel();
  const int next = std::min(level + 1, c_MaxLevel);

  // First the new planet number reaches storage, on its own, atomically. Until it has, the level
  // file on storage still holds the finished planet, so a process killed here replays the end of
  // that planet with its progress intact.
  bool numberStored = false;
  try {
    m_Serializer->Save(c_LevelSaveKey, std::int32_t{next}, *m_PlayerFileSettings);
    m_Serializer->WriteToDisk(*m_PlayerFileSettings);
    numberStored = true;
    eng::Log::Message("[SaveManager] Planet " + std::to_string(level) + " is finished; the save now points at planet " +
                      std::to_string(next));
  } catch (const std::exception& e) {
    LogFailure("gotonextlevel : ", e);
  }

  // Then the level file is replaced by the next planet's empty one, in one atomic write. A process
  // killed before that leaves the old file, which names its planet and is set aside at the next
  // start because the save already points further.
  try {
    m_LevelFileSettings = SaveSettings{c_LevelFile, true};
    m_Serializer->ResetInMemory(*m_LevelFileSettings);
    m_Serializer->Save(c_LevelFileLevelSaveKey, std::int32_t{next}, *m_LevelFileSettings);
    // Without the new number on storage the old level file must stay: it is still the current one.
    if (numberStored) m_Serializer->WriteToDisk(*m_LevelFileSettings);
  } catch (const std::exception& e) {
    LogFailure("gotonextlevel : ", e);
  }
}


void SaveManager::SetLevelName(const std::string& _LevelName) { SaveToPlayerCache(c_LevelNameSaveKey, _LevelName); }
std::string SaveManager::GetLevelName() { return FromPlayer<std::string>(c_LevelNameSaveKey, ""); }

// ---------------------------------------------------------------------------------------------
// Player flags and settings

bool SaveManager::IsGameplayStarted() { return FromPlayer<bool>(c_GameplayStartedSaveKey, false); }
void SaveManager::SetGameplayStarted() {
  SaveToPlayerCache(c_GameplayStartedSaveKey, true);
  StoreAndWait();
}
float SaveManager::GetGameplayDuration() {
  return PlayerFloat(c_GameplayDurationSaveKey, 0.0f, 0.0f, c_MaxGameplayDuration);
}
void SaveManager::SetGameplayDuration(float _LevelDuration) { SaveToPlayerCache(c_GameplayDurationSaveKey, _LevelDuration); }
bool SaveManager::IsTutoDone() { return FromPlayer<bool>(c_TutoDoneSaveKey, false); }
void SaveManager::SetTutoDone() { SaveToPlayerCache(c_TutoDoneSaveKey, true); }
bool SaveManager::IsFSAlreadyDisplayed() { return FromPlayer<bool>(c_FSAlreadyDisplayedSaveKey, false); }
void SaveManager::SetFSAlreadyDisplayed() { SaveToPlayerCache(c_FSAlreadyDisplayedSaveKey, true); }
int SaveManager::GetFSDisplayedCount() { return PlayerCount(c_FSDisplayedCountSaveKey); }
void SaveManager::SetFSDisplayedCount(int _FSCount) { SaveToPlayerCache(c_FSDisplayedCountSaveKey, std::int32_t{_FSCount}); }
bool SaveManager::HasRatingPopupAlreadyBeenSeen() { return FromPlayer<bool>(c_RatingPopupKey, false); }
void SaveManager::SetRatingPopupAlreadySeen() { SaveToPlayerCache(c_RatingPopupKey, true); }
bool SaveManager::IsVibrationEnabled() { return FromPlayer<bool>(c_VibrationKey, true); }
void SaveManager::SetVibrationEnabled(bool _Enabled) { SaveToPlayerCache(c_VibrationKey, _Enabled); }
bool SaveManager::IsSoundEnabled() { return FromPlayer<bool>(c_SoundSaveKey, true); }
void SaveManager::SetSoundEnabled(bool _Enabled) {
  SaveToPlayerCache(c_SoundSaveKey, _Enabled);
  onSoundToggled.Emit(_Enabled);
}

// ---------------------------------------------------------------------------------------------
// Currencies, upgrades, food

int SaveManager::GetFoodQuantity() { return LevelInt(c_FoodDepotKey, 0); }
void SaveManager::SetFoodDepotQuantity(int _Quantity) { SaveToLevelCache(c_FoodDepotKey, std::int32_t{_Quantity}); }

int SaveManager::GetCurrency(std::string_view _SaveKey, bool _SoftCurrency, bool _HardCurrency) {
  constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
  if (_SoftCurrency) return PlayerInt(_SaveKey, std::max(0, m_DefaultSCValue), 0, most);
  if (_HardCurrency) return PlayerInt(_SaveKey, std::max(0, m_DefaultHCValue), 0, most);
  return LevelInt(_SaveKey, 0);
}

void SaveManager::SetCurrency(std::string_view _SaveKey, int _Currency, bool _SoftCurrency, bool _HardCurrency) {
  // Soft and hard currency belong to the player and are kept also while a planet ends (the
  // end-of-planet sale pays then); planet resources go with the planet.
  if (_SoftCurrency || _HardCurrency) SaveToPlayerCache(_SaveKey, std::int32_t{_Currency});
  else SaveToLevelCache(_SaveKey, std::int32_t{_Currency});
}

int SaveManager::GetUpgradeLevel(std::string_view _SaveKey) { return PlayerCount(_SaveKey); }
void SaveManager::SetUpgradeLevel(std::string_view _SaveKey, int _Level) { SaveToPlayerCache(_SaveKey, std::int32_t{_Level}); }
int SaveManager::GetUpgradeBonusLevel(std::string_view _SaveKey) {
  return PlayerCount(Cat(_SaveKey, c_BonusLevelSaveKey));
}
void SaveManager::SetUpgradeBonusLevel(std::string_view _SaveKey, int _BonusLevelCount) {
  SaveToPlayerCache(Cat(_SaveKey, c_BonusLevelSaveKey), std::int32_t{_BonusLevelCount});
}

// ---------------------------------------------------------------------------------------------
// Scene objects and goals

std::string SaveManager::ObjectStateKey(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent) {
  return ObjectKey(_Prefix, _Object, _IncludeParent);
}
std::string SaveManager::ObjectCurrencyQuantityKey(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent) {
  return ObjectKey(Cat(_Prefix, "_CurrencyQuantity"), _Object, _IncludeParent);
}
std::string SaveManager::ObjectTimeKey(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent) {
  return ObjectKey(Cat(_Prefix, "_Time"), _Object, _IncludeParent);
}

int SaveManager::GetObjectState(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent) {
  return LevelInt(ObjectStateKey(_Prefix, _Object, _IncludeParent), 0);
}
int SaveManager::GetObjectIndex(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent) {
  return InRange<std::int32_t>(ObjectStateKey(_Prefix, _Object, _IncludeParent), LevelSettings(), -1, -1,
                               std::numeric_limits<std::int32_t>::max());
}
void SaveManager::SetObjectState(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent, int _State) {
  SaveToLevelCache(ObjectStateKey(_Prefix, _Object, _IncludeParent), std::int32_t{_State});
}
int SaveManager::GetObjectCurrencyQuantity(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent) {
  return LevelInt(ObjectCurrencyQuantityKey(_Prefix, _Object, _IncludeParent), 0);
}
void SaveManager::SaveObjectCurrencyQuantity(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent,
                                             int _Quantity) {
  SaveToLevelCache(ObjectCurrencyQuantityKey(_Prefix, _Object, _IncludeParent), std::int32_t{_Quantity});
}
SaveManager::DateTime SaveManager::GetObjectTime(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent) {
  return FromLevel<DateTime>(ObjectTimeKey(_Prefix, _Object, _IncludeParent), DateTime::Min());
}
void SaveManager::SetObjectTime(std::string_view _Prefix, const eng::Object& _Object, bool _IncludeParent, DateTime _Time) {
  SaveToLevelCache(ObjectTimeKey(_Prefix, _Object, _IncludeParent), _Time);
}

bool SaveManager::IsGoalReached(std::string_view _GoalName) { return FromLevel<bool>(Cat(c_GoalSaveKey, "_", _GoalName), false); }
void SaveManager::ReachGoal(std::string_view _GoalName) { SaveToLevelCache(Cat(c_GoalSaveKey, "_", _GoalName), true); }

// ---------------------------------------------------------------------------------------------
// Date-times kept as text

SaveManager::DateTime SaveManager::LoadDateTimeText(std::string_view key, DateTime fallback) {
  std::string text = FromPlayer<std::string>(key, "");
  if (text.empty()) return fallback;
  std::optional<DateTime> parsed = DateTimeText::Parse(text);
  if (!parsed) eng::Log::Warning("[SaveManager] \"" + std::string(key) + "\" holds no readable date and time (\"" + text + "\"); the default is used");
  return parsed.value_or(fallback);
}

void SaveManager::SaveDateTimeText(std::string_view key, DateTime value) { SaveToPlayerCache(key, DateTimeText::Format(value)); }

SaveManager::DateTime SaveManager::GetLastDateTime() { return LoadDateTimeText(c_LastDateTimeKey, Now()); }
void SaveManager::SetLastDateTime(DateTime _DateTime) { SaveDateTimeText(c_LastDateTimeKey, _DateTime); }
SaveManager::DateTime SaveManager::GetLastDateTimeAtLoad() {
  EnsureLoaded();
  return m_LastDateTimeAtLoad;
}

void SaveManager::BoughtAPack(std::string_view _Name) {
  SaveToPlayerCache(Cat("IAP_", _Name, "_Bought"), true);
  StoreCachedFilesSoon();
}
bool SaveManager::PackHasBeenBought(std::string_view _Name) { return FromPlayer<bool>(Cat("IAP_", _Name, "_Bought"), false); }
void SaveManager::SetPackDateTime(std::string_view _Name, DateTime _DateTime) {
  SaveDateTimeText(Cat(c_LastDateTimeKey, _Name), _DateTime);
}
std::string SaveManager::GetPackDateTime(std::string_view _Name) { return FromPlayer<std::string>(Cat(c_LastDateTimeKey, _Name), "-1"); }

void SaveManager::SetSubscriptionBoughtState(std::string_view _Name, bool _State) {
  SaveToPlayerCache(Cat("IAP_Sub_", _Name), _State);
  StoreCachedFilesSoon();
}
bool SaveManager::SubscriptionHasBeenBought(std::string_view _Name) { return FromPlayer<bool>(Cat("IAP_Sub_", _Name), false); }
SaveManager::DateTime SaveManager::GetLastTimeSubRewardGranted() { return LoadDateTimeText("IAP_Sub_LastDateTime", DateTime::Min()); }
void SaveManager::SetLastTimeSubRewardGranted(DateTime _DateTime) {
  SaveDateTimeText("IAP_Sub_LastDateTime", _DateTime);
  StoreCachedFilesSoon();
}

int SaveManager::GetDailyRewardIndex() { return PlayerCount(c_DailyRewardSaveKey); }
void SaveManager::SetDailyRewardIndex(int _Index) {
  SaveToPlayerCache(c_DailyRewardSaveKey, std::int32_t{_Index});
  StoreCachedFilesSoon();
}
SaveManager::DateTime SaveManager::GetDailyRewardDateTime() { return LoadDateTimeText("DailyReward_LastDateTime", DateTime::Min()); }
void SaveManager::SetDailyRewardDateTime(DateTime _DateTime) {
  SaveDateTimeText("DailyReward_LastDateTime", _DateTime);
  StoreCachedFilesSoon();
}

SaveManager::DateTime SaveManager::GetLastPopUpDateTime(std::string_view _Name) {
  return LoadDateTimeText(Cat(c_LastPopUpDateTimeKey, "_", _Name), Now());
}
void SaveManager::SetLastPopUpDateTime(DateTime _DateTime, std::string_view _Name) {
  SaveDateTimeText(Cat(c_LastPopUpDateTimeKey, "_", _Name), _DateTime);
}

int SaveManager::GetNbPopUpDisplayedNb(std::string_view _Name) {
  return PlayerCount(Cat(c_NbPopUpDisplayedSaveKey, "_", _Name));
}
void SaveManager::IncreaseNbPopUpDisplayedNb(std::string_view _Name) {
  SaveToPlayerCache(Cat(c_NbPopUpDisplayedSaveKey, "_", _Name), AddOne(GetNbPopUpDisplayedNb(_Name)));
}
void SaveManager::ResetNbPopUpDisplayedNb(std::string_view _Name) {
  SaveToPlayerCache(Cat(c_NbPopUpDisplayedSaveKey, "_", _Name), std::int32_t{0});
}

int SaveManager::GetRVBagUpgradeTaken() { return PlayerCount(c_RVBagUpgradeTakenSaveKey); }
void SaveManager::AddRVBagUpgradeTaken() {
  SaveToPlayerCache(c_RVBagUpgradeTakenSaveKey, AddOne(GetRVBagUpgradeTaken()));
}

// ---------------------------------------------------------------------------------------------
// Permanent bonuses

float SaveManager::GetChestMultiplier() { return Multiplier(c_ChestMultiplierSaveKey); }
void SaveManager::SetChestMultiplier(float _Multiplier) { SaveToPlayerCache(c_ChestMultiplierSaveKey, _Multiplier); }
float SaveManager::GetAsteroidFrequencyMultiplier() { return Multiplier(c_AsteroidFrequencyMultiplierSaveKey); }
void SaveManager::SetAsteroidFrequencyMultiplier(float _Multiplier) {
  SaveToPlayerCache(c_AsteroidFrequencyMultiplierSaveKey, _Multiplier);
}
float SaveManager::GetResourceRespawnTimeMultiplier() { return Multiplier(c_ResourceRespawnTimeMultiplierSaveKey); }
void SaveManager::SetResourceRespawnTimeMultiplier(float _Multiplier) {
  SaveToPlayerCache(c_ResourceRespawnTimeMultiplierSaveKey, _Multiplier);
}
float SaveManager::GetEnemyRespawnTimeMultiplier() { return Multiplier(c_EnemyRespawnTimeMultiplierSaveKey); }
void SaveManager::SetEnemyRespawnTimeMultiplier(float _Multiplier) {
  SaveToPlayerCache(c_EnemyRespawnTimeMultiplierSaveKey, _Multiplier);
}
float SaveManager::GetEnemyLifeMultiplier() { return Multiplier(c_EnemyLifeMultiplierSaveKey); }
void SaveManager::SetEnemyLifeMultiplier(float _Multiplier) { SaveToPlayerCache(c_EnemyLifeMultiplierSaveKey, _Multiplier); }
float SaveManager::GetUpgradeCostMultiplier() { return Multiplier(c_UpgradeCostMultiplierSaveKey); }
void SaveManager::SetUpgradeCostMultiplier(float _Multiplier) { SaveToPlayerCache(c_UpgradeCostMultiplierSaveKey, _Multiplier); }
float SaveManager::GetExtractorFrequencyMultiplier() { return Multiplier(c_ExtractorFrequencyMultiplierSaveKey); }
void SaveManager::SetExtractorFrequencyMultiplier(float _Multiplier) {
  SaveToPlayerCache(c_ExtractorFrequencyMultiplierSaveKey, _Multiplier);
}
int SaveManager::GetEnemyRewardOffset() { return PlayerCount(c_EnemyRewardOffsetSaveKey); }
void SaveManager::SetEnemyRewardOffset(int _Offset) { SaveToPlayerCache(c_EnemyRewardOffsetSaveKey, std::int32_t{_Offset}); }
int SaveManager::GetExtractorCapacityOffset() { return PlayerCount(c_ExtractorCapacityOffsetSaveKey); }
void SaveManager::SetExtractorCapacityOffset(int _Offset) {
  SaveToPlayerCache(c_ExtractorCapacityOffsetSaveKey, std::int32_t{_Offset});
}
bool SaveManager::GetHasTouchedPanCam() { return FromPlayer<bool>(c_UsedPanCamKey, false); }
void SaveManager::SetHasTouchedPanCam(bool _Touched) { SaveToPlayerCache(c_UsedPanCamKey, _Touched); }

}  // namespace game
