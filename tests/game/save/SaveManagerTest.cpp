/*
 * Drives SaveManager against real files in the test folder and checks what each key holds, which
 * file it goes to, when cached values reach storage, and how bad or outdated content is handled.
 * Getters answer from the manager's cache, while Stored and StoredAs look at the files, so
 * comparing the two shows whether a write has happened. Tests that need earlier content close the
 * manager, delete the Save folder, write files with their own SaveSerializer and only then call
 * Open, because loading happens there. The test clock and the engine's frame time are advanced
 * separately.
 */
#include "game/save/SaveManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using eng::device::DateTime;
using eng::device::TimeSpan;

// The Text overloads turn each getter's result into a string, so that one table can hold expected
// values of different types.
std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(int v) { return std::to_string(v); }
// %g prints six significant digits and drops trailing zeros: 2.0f gives "2", and 0.9f gives "0.9"
// although its exact value is slightly off.
std::string Text(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
  return buffer;
}
std::string Text(DateTime v) { return v.ToText(); }

// Supplies two scene objects for the keys that are built from object names. The bridge is a child
// of the zone, so a key that includes the parent ends in "Zone_Bridge" and one without it ends in
// "Bridge".
class SaveManagerTest : public testing_support::SaveTest {
 protected:
  // Members are initialised in the order they are declared, so zone has to stay declared before
  // bridge, which takes it as its parent.
  SaveManagerTest() : zone(world.CreateObject("Zone")), bridge(world.CreateObject("Bridge", &zone)) {}
  // Differs from both default dates in use, the current time and DateTime::Min(), so a stored date
  // can't be mistaken for a default.
  DateTime Later() const { return clock->Now() + TimeSpan::FromHours(3); }

  eng::Object& zone;
  eng::Object& bridge;
};

// Every key of both files: where it lives, what a new player reads, and that a written value comes
// back from storage in the next scene.
TEST_F(SaveManagerTest, EveryKeyHasItsNewPlayerDefaultItsFileAndSurvivesAReload) {
  // One key with its accessors. `fresh` is what `get` returns before any write, and `stored` is
  // what it returns after `set` and a reload; the two differ in each row, so a lost write shows
  // up.
  struct Row {
    std::string key;
    char file;  // 'P' player file, 'L' level file
    std::function<std::string(SaveManager&)> get;
    std::string fresh;
    std::function<void(SaveManager&)> set;
    std::string stored;
  };
  // Two rows default to the current time, so the clock must stand still between this line and the
  // reading of the defaults.
  const std::string now = clock->Now().ToText();
  const std::string later = Later().ToText();
  const std::string min = DateTime::Min().ToText();
  const DateTime at = Later();
  // A local name that the row lambdas can capture by reference without capturing `this`.
  eng::Object& b = bridge;
  const std::vector<Row> rows = {
      {"LevelName", 'P', [](SaveManager& s) { return s.GetLevelName(); }, "", [](SaveManager& s) { s.SetLevelName("Ice"); }, "Ice"},
      {"GameplayStarted", 'P', [](SaveManager& s) { return Text(s.IsGameplayStarted()); }, "false",
       [](SaveManager& s) { s.SetGameplayStarted(); }, "true"},
      {"GameplayDuration", 'P', [](SaveManager& s) { return Text(s.GetGameplayDuration()); }, "0",
       [](SaveManager& s) { s.SetGameplayDuration(42.5f); }, "42.5"},
      {"TutoDone", 'P', [](SaveManager& s) { return Text(s.IsTutoDone()); }, "false", [](SaveManager& s) { s.SetTutoDone(); }, "true"},
      {"FSAlreadyDisplayed", 'P', [](SaveManager& s) { return Text(s.IsFSAlreadyDisplayed()); }, "false",
       [](SaveManager& s) { s.SetFSAlreadyDisplayed(); }, "true"},
      {"FSDisplayedCount", 'P', [](SaveManager& s) { return Text(s.GetFSDisplayedCount()); }, "0",
       [](SaveManager& s) { s.SetFSDisplayedCount(3); }, "3"},
      {"RatingPopUp", 'P', [](SaveManager& s) { return Text(s.HasRatingPopupAlreadyBeenSeen()); }, "false",
       [](SaveManager& s) { s.SetRatingPopupAlreadySeen(); }, "true"},
      {"Vibration", 'P', [](SaveManager& s) { return Text(s.IsVibrationEnabled()); }, "true",
       [](SaveManager& s) { s.SetVibrationEnabled(false); }, "false"},
      {"Sound", 'P', [](SaveManager& s) { return Text(s.IsSoundEnabled()); }, "true", [](SaveManager& s) { s.SetSoundEnabled(false); },
       "false"},
      {"LastDateTime", 'P', [](SaveManager& s) { return Text(s.GetLastDateTime()); }, now,
       [at](SaveManager& s) { s.SetLastDateTime(at); }, later},
      {"Gold", 'P', [](SaveManager& s) { return Text(s.GetCurrency("Gold", true, false)); }, "50",
       [](SaveManager& s) { s.SetCurrency("Gold", 120, true, false); }, "120"},
      {"Diamond", 'P', [](SaveManager& s) { return Text(s.GetCurrency("Diamond", false, true)); }, "7",
       [](SaveManager& s) { s.SetCurrency("Diamond", 9, false, true); }, "9"},
      {"Wood", 'L', [](SaveManager& s) { return Text(s.GetCurrency("Wood", false, false)); }, "0",
       [](SaveManager& s) { s.SetCurrency("Wood", 15, false, false); }, "15"},
      {"BagCapacity", 'P', [](SaveManager& s) { return Text(s.GetUpgradeLevel("BagCapacity")); }, "0",
       [](SaveManager& s) { s.SetUpgradeLevel("BagCapacity", 2); }, "2"},
      {"BagCapacityBonusLevel", 'P', [](SaveManager& s) { return Text(s.GetUpgradeBonusLevel("BagCapacity")); }, "0",
       [](SaveManager& s) { s.SetUpgradeBonusLevel("BagCapacity", 1); }, "1"},
      {"IAP_NoAd_Bought", 'P', [](SaveManager& s) { return Text(s.PackHasBeenBought("NoAd")); }, "false",
       [](SaveManager& s) { s.BoughtAPack("NoAd"); }, "true"},
      {"LastDateTimeStarterPack", 'P', [](SaveManager& s) { return s.GetPackDateTime("StarterPack"); }, "-1",
       [at](SaveManager& s) { s.SetPackDateTime("StarterPack", at); }, later},
      {"IAP_Sub_Monthly", 'P', [](SaveManager& s) { return Text(s.SubscriptionHasBeenBought("Monthly")); }, "false",
       [](SaveManager& s) { s.SetSubscriptionBoughtState("Monthly", true); }, "true"},
      {"IAP_Sub_LastDateTime", 'P', [](SaveManager& s) { return Text(s.GetLastTimeSubRewardGranted()); }, min,
       [at](SaveManager& s) { s.SetLastTimeSubRewardGranted(at); }, later},
      {"DailyReward", 'P', [](SaveManager& s) { return Text(s.GetDailyRewardIndex()); }, "0",
       [](SaveManager& s) { s.SetDailyRewardIndex(3); }, "3"},
      {"DailyReward_LastDateTime", 'P', [](SaveManager& s) { return Text(s.GetDailyRewardDateTime()); }, min,
       [at](SaveManager& s) { s.SetDailyRewardDateTime(at); }, later},
      {"LastPopUpDateTime_StarterPack", 'P', [](SaveManager& s) { return Text(s.GetLastPopUpDateTime("StarterPack")); }, now,
       [at](SaveManager& s) { s.SetLastPopUpDateTime(at, "StarterPack"); }, later},
      {"NbPopUpDisplayed_StarterPack", 'P', [](SaveManager& s) { return Text(s.GetNbPopUpDisplayedNb("StarterPack")); }, "0",
       [](SaveManager& s) {
         // Called twice, so that the expected "2" proves counting; a setter that merely wrote 1
         // would fail.
         s.IncreaseNbPopUpDisplayedNb("StarterPack");
         s.IncreaseNbPopUpDisplayedNb("StarterPack");
       },
       "2"},
      {"RVBagUpgradeTaken", 'P', [](SaveManager& s) { return Text(s.GetRVBagUpgradeTaken()); }, "0",
       [](SaveManager& s) { s.AddRVBagUpgradeTaken(); }, "1"},
      {"ChestMultiplier", 'P', [](SaveManager& s) { return Text(s.GetChestMultiplier()); }, "1",
       [](SaveManager& s) { s.SetChestMultiplier(1.5f); }, "1.5"},
      {"AsteroidFrequencyMultiplier", 'P', [](SaveManager& s) { return Text(s.GetAsteroidFrequencyMultiplier()); }, "1",
       [](SaveManager& s) { s.SetAsteroidFrequencyMultiplier(0.5f); }, "0.5"},
      {"ResourceRespawnTimeMultiplier", 'P', [](SaveManager& s) { return Text(s.GetResourceRespawnTimeMultiplier()); }, "1",
       [](SaveManager& s) { s.SetResourceRespawnTimeMultiplier(0.75f); }, "0.75"},
      {"EnemyRespawnTimeMultiplier", 'P', [](SaveManager& s) { return Text(s.GetEnemyRespawnTimeMultiplier()); }, "1",
       [](SaveManager& s) { s.SetEnemyRespawnTimeMultiplier(2.0f); }, "2"},
      {"EnemyLifeMultiplier", 'P', [](SaveManager& s) { return Text(s.GetEnemyLifeMultiplier()); }, "1",
       [](SaveManager& s) { s.SetEnemyLifeMultiplier(0.9f); }, "0.9"},
      {"UpgradeCostMultiplier", 'P', [](SaveManager& s) { return Text(s.GetUpgradeCostMultiplier()); }, "1",
       [](SaveManager& s) { s.SetUpgradeCostMultiplier(0.8f); }, "0.8"},
      {"ExtractorFrequencyMultiplier", 'P', [](SaveManager& s) { return Text(s.GetExtractorFrequencyMultiplier()); }, "1",
       [](SaveManager& s) { s.SetExtractorFrequencyMultiplier(1.25f); }, "1.25"},
      {"EnemyRewardOffset", 'P', [](SaveManager& s) { return Text(s.GetEnemyRewardOffset()); }, "0",
       [](SaveManager& s) { s.SetEnemyRewardOffset(3); }, "3"},
      {"ExtractorCapacityOffset", 'P', [](SaveManager& s) { return Text(s.GetExtractorCapacityOffset()); }, "0",
       [](SaveManager& s) { s.SetExtractorCapacityOffset(4); }, "4"},
      {"UsedPanCam", 'P', [](SaveManager& s) { return Text(s.GetHasTouchedPanCam()); }, "false",
       [](SaveManager& s) { s.SetHasTouchedPanCam(true); }, "true"},
      {"FoodDepot", 'L', [](SaveManager& s) { return Text(s.GetFoodQuantity()); }, "0",
       [](SaveManager& s) { s.SetFoodDepotQuantity(6); }, "6"},
      {"Goal_FirstStep", 'L', [](SaveManager& s) { return Text(s.IsGoalReached("FirstStep")); }, "false",
       [](SaveManager& s) { s.ReachGoal("FirstStep"); }, "true"},
      {"Repairable_Bridge", 'L', [&b](SaveManager& s) { return Text(s.GetObjectState("Repairable", b, false)); }, "0",
       [&b](SaveManager& s) { s.SetObjectState("Repairable", b, false, 1); }, "1"},
      {"NeedCurrency_0_Zone_Bridge", 'L', [&b](SaveManager& s) { return Text(s.GetObjectState("NeedCurrency_0", b, true)); }, "0",
       [&b](SaveManager& s) { s.SetObjectState("NeedCurrency_0", b, true, 40); }, "40"},
      {"WoodZone_CurrencyQuantity_Zone_Bridge", 'L',
       [&b](SaveManager& s) { return Text(s.GetObjectCurrencyQuantity("WoodZone", b, true)); }, "0",
       [&b](SaveManager& s) { s.SaveObjectCurrencyQuantity("WoodZone", b, true, 12); }, "12"},
      {"BubbleSpot_Time_Bridge", 'L', [&b](SaveManager& s) { return Text(s.GetObjectTime("BubbleSpot", b, false)); }, min,
       [&b, at](SaveManager& s) { s.SetObjectTime("BubbleSpot", b, false, at); }, later},
  };

  SaveManager* save = &Open();
  // All defaults are read before the first write, so a setter that touched another row's key could
  // not disturb them.
  for (const Row& row : rows) EXPECT_EQ(row.get(*save), row.fresh) << row.key << " for a new player";
  for (const Row& row : rows) {
    row.set(*save);
    // The key has to be in its own file and absent from the other one. This catches a setter that
    // writes to both files, which reading the value back would not reveal.
    const auto& mine = row.file == 'P' ? *save->PlayerFileSettings() : *save->LevelFileSettings();
    const auto& other = row.file == 'P' ? *save->LevelFileSettings() : *save->PlayerFileSettings();
    EXPECT_TRUE(save->Serializer().KeyExists(row.key, mine)) << row.key;
    EXPECT_FALSE(save->Serializer().KeyExists(row.key, other)) << row.key;
  }
  // Continue with the manager that Reload returns. The values are read after all setters have run,
  // so a setter that overwrote another row's key fails here.
  save = &Reload();
  for (const Row& row : rows) EXPECT_EQ(row.get(*save), row.stored) << row.key << " after a reload";
}

TEST_F(SaveManagerTest, ObjectsWithTheSameNameShareOneKey) {
  eng::Object& otherZone = world.CreateObject("OtherZone");
  eng::Object& twin = world.CreateObject("Bridge", &otherZone);
  SaveManager& save = Open();
  save.SetObjectState("Repairable", bridge, false, 1);
  EXPECT_EQ(save.GetObjectState("Repairable", twin, false), 1);  // without the parent, names collide
  // Stored as "Enemy_Zone_Bridge" but looked up as "Enemy_OtherZone_Bridge", so the twin still
  // gets the default 0.
  save.SetObjectState("Enemy", bridge, true, 1);
  EXPECT_EQ(save.GetObjectState("Enemy", twin, true), 0);  // with it, they do not
  // Fixes the order of the key's parts: prefix, "_Time", parent name, own name. Changing it would
  // orphan the times in existing saves.
  EXPECT_EQ(SaveManager::ObjectTimeKey("BubbleSpot", twin, true), "BubbleSpot_Time_OtherZone_Bridge");
}

TEST_F(SaveManagerTest, StorageIsWrittenOnlyWhenMoreThan120SecondsHavePassed) {
  SaveManager& save = Open();
  // Looks at the file and not at the cache; nullopt means that the key has not been stored yet.
  auto storedCount = [&] { return StoredAs<std::int32_t>(SaveManager::c_PlayerFile, "FSDisplayedCount"); };
  struct Step {
    int secondsLater;  // of engine time, since the store was created
    int value;
    std::optional<std::int32_t> onStorage;
  };
  world.GetTime().SetScale(0);  // a paused game still writes: the rule runs on real seconds
  // The limit is strict and counts from the last write. 120 is not more than 120, so nothing is
  // written; 121 writes 3 and restarts the count. 241 is exactly 120 seconds after that and writes
  // nothing, while 242 is 121 seconds after it and writes 6.
  const Step steps[] = {{60, 1, std::nullopt}, {120, 2, std::nullopt}, {121, 3, 3}, {200, 4, 3}, {241, 5, 3}, {242, 6, 6}};
  int elapsed = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.secondsLater);
    // Steps hold absolute times, so only the difference is run, in frames of one second: 60
    // frames, then 60, then 1.
    Frames(step.secondsLater - elapsed, 1.0f);
    elapsed = step.secondsLater;
    // The wall clock moves a minute per step, independently of the frames. The date recorded by
    // the write at 121 is therefore older than the one expected after the write at 242.
    clock->Advance(TimeSpan::FromMinutes(1));
    // At step 121 the frames have already run with 2 in the cache, yet the file ends up with 3.
    // The elapsed time is thus checked as part of saving, and the write includes the value just
    // set.
    save.SetFSDisplayedCount(step.value);
    EXPECT_EQ(storedCount(), step.onStorage);
  }
  // The periodic write also records when it happened, for offline progress after a kill.
  EXPECT_EQ(StoredAs<std::string>(SaveManager::c_PlayerFile, "LastDateTime"), clock->Now().ToText());
}

TEST_F(SaveManagerTest, FixedMomentsWriteStorageAtOnce) {
  // One action and its effect on storage. `recordsTime` is only checked where it is true; rows
  // with false say nothing about LastDateTime.
  struct Case {
    const char* name;
    std::function<void(SaveManager&)> act;
    bool written;
    bool recordsTime;  // LastDateTime is set to now before the write
  };
  // Leaving the app writes and coming back does not. Some actions go through the world, as the
  // platform's events would, and others call the manager directly.
  const Case cases[] = {
      {"play starts", [](SaveManager& s) { s.SetGameplayStarted(); }, true, false},
      {"pause", [this](SaveManager&) { world.SendAppPause(true); }, true, true},
      {"resume", [this](SaveManager&) { world.SendAppPause(false); }, false, false},
      {"focus lost", [this](SaveManager&) { world.SendAppFocus(false); }, true, true},
      {"focus back", [this](SaveManager&) { world.SendAppFocus(true); }, false, false},
      {"quit", [this](SaveManager&) { world.SendAppQuit(); }, true, true},
      {"planet finished", [](SaveManager& s) { s.GoToNextLevel(); }, true, false},
      {"scene reloaded", [this](SaveManager&) { Close(); }, true, false},
      {"pack bought", [](SaveManager& s) { s.BoughtAPack("NoAd"); }, true, false},
      {"ordinary save", [](SaveManager& s) { s.SetUpgradeLevel("Bag", 1); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts with no files and a new manager, so a write made by an earlier case can't
    // pass for this one's.
    Close();
    fs::remove_all(dir / "Save");
    SaveManager& save = Open();
    // Moves the clock away from the time of Open, so a date recorded at start would not match the
    // one expected after the action.
    clock->Advance(TimeSpan::FromHours(1));
    // An ordinary save that stays in the cache. It is the marker: it reaches the file only if the
    // action writes the whole player file.
    save.SetTutoDone();
    c.act(save);
    // A missing file or key counts as not written, hence the fallback to false.
    EXPECT_EQ(StoredAs<bool>(SaveManager::c_PlayerFile, "TutoDone").value_or(false), c.written);
    if (c.recordsTime) {
      EXPECT_EQ(StoredAs<std::string>(SaveManager::c_PlayerFile, "LastDateTime"), clock->Now().ToText());
    }
  }
}

// A grant the player paid for (a purchase, a rewarded video) reaches storage by the end of the frame
// in which it was made, together with everything else granted in that frame.
TEST_F(SaveManagerTest, PaidForGrantsAreStoredByTheEndOfTheirFrame) {
  // Makes its grants from inside a tick, as game code would, so the test covers a write requested
  // in the middle of a frame.
  struct Shop : eng::Component {
    bool done = false;
    void OnTick() override {
      // Grants once only; later frames, such as the one run for the reward below, must not buy the
      // pack again.
      if (done) return;
      done = true;
      SaveManager* save = SaveManager::Instance();
      save->BoughtAPack("StarterPack");
      save->SetCurrency("Gold", 900, true, false);  // granted after the flag: stored all the same
    }
  };
  // The manager must exist before the first tick, because the components reach it through
  // SaveManager::Instance().
  Open();
  world.CreateObject("Shop").AddComponent<Shop>();
  Frame();
  EXPECT_EQ(StoredAs<bool>(SaveManager::c_PlayerFile, "IAP_StarterPack_Bought"), true);
  EXPECT_EQ(StoredAs<std::int32_t>(SaveManager::c_PlayerFile, "Gold"), 900);

  // A rewarded video's payout asks for the same write.
  struct Reward : eng::Component {
    // Has no guard like the shop's. Running it again would do no harm to the result, as it sets
    // the amount to 3 and does not add to it.
    void OnTick() override {
      SaveManager::Instance()->SetCurrency("Diamond", 3, false, true);
      // SetCurrency by itself leaves the value in the cache until a later write. This call is what
      // gets it into the file by the end of the frame.
      SaveManager::Instance()->StoreCachedFilesSoon();
    }
  };
  world.CreateObject("Reward").AddComponent<Reward>();
  Frame();
  EXPECT_EQ(StoredAs<std::int32_t>(SaveManager::c_PlayerFile, "Diamond"), 3);
}

TEST_F(SaveManagerTest, SoundToggleIsAnnouncedAfterItIsStored) {
  SaveManager& save = Open();
  std::vector<std::string> heard;
  // Each entry joins the announced value with the one read back during the callback. Sound starts
  // enabled, so announcing before storing would give "false/true" for the first toggle.
  auto connection = save.onSoundToggled.Connect([&](bool enabled) {
    heard.push_back(Text(enabled) + "/" + Text(SaveManager::Instance()->IsSoundEnabled()));
  });
  save.SetSoundEnabled(false);
  save.SetSoundEnabled(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"false/false", "true/true"}));
  // The handler holds a reference to the local `heard`, so it must be gone before this function
  // returns.
  connection.Disconnect();
}

TEST_F(SaveManagerTest, GoToNextLevelStoresTheNextPlanetAndStartsItsLevelFileEmpty) {
  SaveManager* save = &Open();
  EXPECT_EQ(save->GetLevel(), 1);  // a new player is on planet 1
  save->SetObjectState("Repairable", bridge, false, 1);
  save->ReachGoal("RepairShip");
  save->SetCurrency("Gold", 100, true, false);
  // Puts the goal into the level file first. Without this, its absence from the file below would
  // prove nothing about the move.
  save->StoreCachedFiles();

  save->GoToNextLevel();
  // No store is requested after the move, so finding 2 in the file shows that GoToNextLevel writes
  // the player file by itself.
  EXPECT_EQ(StoredAs<std::int32_t>(SaveManager::c_PlayerFile, "Level"), 2);
  EXPECT_FALSE(Stored(SaveManager::c_LevelFile, "Goal_RepairShip"));
  EXPECT_EQ(save->GetLevel(), 2);
  EXPECT_EQ(save->GetObjectState("Repairable", bridge, false), 0);
  EXPECT_FALSE(save->IsGoalReached("RepairShip"));

  save->GoToNextLevel();  // the phase announced again: no planet is skipped
  EXPECT_EQ(save->GetLevel(), 2);
  EXPECT_EQ(StoredAs<std::int32_t>(SaveManager::c_PlayerFile, "Level"), 2);
}

TEST_F(SaveManagerTest, WhileThePlanetEndsPlayerWritesGoThroughAndLevelWritesAreDropped) {
  // A pointer and not a reference, since Reload below returns the manager to use from then on.
  SaveManager* save = &Open();
  save->GoToNextLevel();
  // This state decides the fate of the writes below. It begins with GoToNextLevel and lasts until
  // the scene is loaded again.
  ASSERT_TRUE(save->IsLevelEnding());

  // The end-of-planet sale and other player-file writes.
  save->SetCurrency("Gold", 300, true, false);
  save->SetCurrency("Diamond", 9, false, true);
  save->SetTutoDone();
  // Writes of the ending planet that would land in the next planet's file.
  save->SetCurrency("Wood", 5, false, false);
  // The drop happens without an error or a return value; the caller can only notice it by reading
  // the value back.
  save->ReachGoal("RepairShip");
  save->SetFoodDepotQuantity(4);
  save->SetObjectState("Spaceship", bridge, false, 3);
  save->SaveObjectCurrencyQuantity("WoodZone", bridge, true, 8);
  save->SetObjectTime("BubbleSpot", bridge, false, Later());

  // Run once against the cache and once after a reload. A level write that was hidden from the
  // getters but still stored would pass the first run and fail the second.
  auto check = [&](SaveManager& s) {
    EXPECT_EQ(s.GetCurrency("Gold", true, false), 300);
    EXPECT_EQ(s.GetCurrency("Diamond", false, true), 9);
    EXPECT_TRUE(s.IsTutoDone());
    EXPECT_EQ(s.GetCurrency("Wood", false, false), 0);
    EXPECT_FALSE(s.IsGoalReached("RepairShip"));
    EXPECT_EQ(s.GetFoodQuantity(), 0);
    EXPECT_EQ(s.GetObjectState("Spaceship", bridge, false), 0);
    EXPECT_EQ(s.GetObjectCurrencyQuantity("WoodZone", bridge, true), 0);
    // Min is the default for an object with no stored time. Had the write gone through, this would
    // return the time three hours ahead.
    EXPECT_EQ(s.GetObjectTime("BubbleSpot", bridge, false), DateTime::Min());
  };
  {
    SCOPED_TRACE("same scene");
    check(*save);
  }
  save = &Reload();  // the map's end loads the game scene again
  {
    SCOPED_TRACE("next planet");
    check(*save);
    EXPECT_EQ(save->GetLevel(), 2);
  }
  // The reload ends the dropping, so the new planet's own progress is accepted again.
  EXPECT_FALSE(save->IsLevelEnding());
  save->ReachGoal("FirstStep");
  EXPECT_TRUE(save->IsGoalReached("FirstStep"));
}

// A file cut short or overwritten with garbage is kept aside byte for byte, the backup is tried,
// the error is logged, and the store goes on; the other file loads on its own.
TEST_F(SaveManagerTest, UnreadablePlayerFileIsSetAsideNeverOverwritten) {
  // `damage` receives the bytes of the good player file and returns the ones to put in its place.
  // With `withBackup` the file is written twice beforehand.
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> damage;
    bool withBackup;
  };
  const Case cases[] = {
      {"cut in half", [](const std::string& good) { return good.substr(0, good.size() / 2); }, false},
      {"garbage", [](const std::string&) { return std::string("\x7f\x45garbage\x01\x02{{{", 14); }, false},
      {"empty", [](const std::string&) { return std::string(); }, false},
      {"cut in half, with a backup", [](const std::string& good) { return good.substr(0, good.size() / 2); }, true},
      {"garbage, with a backup", [](const std::string&) { return std::string("not a save at all"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    fs::remove_all(dir / "Save");
    {
      // A previous run's files: the player on planet 3 with 500 gold, then (with a backup) 600.
      eng::storage::SaveSerializer writer(dir);
      eng::storage::SaveSettings player{SaveManager::c_PlayerFile}, level{SaveManager::c_LevelFile};
      writer.Save("Level", std::int32_t{3}, player);
      writer.Save("Gold", std::int32_t{500}, player);
      writer.WriteToDisk(player);
      // The second write turns the version with 500 gold into the backup and leaves 600 in the
      // main file. Damaging the main file then loses the 600, which is why 500 is expected below.
      if (c.withBackup) {
        writer.Save("Gold", std::int32_t{600}, player);
        writer.WriteToDisk(player);
      }
      writer.Save("Goal_FirstStep", true, level);
      // Has to name the planet the player ends up on: 3 when the backup restores the player file,
      // 1 when it falls back to defaults. With any other number the level file would be treated as
      // another planet's, and the goal check below would fail.
      writer.Save(SaveManager::c_LevelFileLevelSaveKey, std::int32_t{c.withBackup ? 3 : 1}, level);
      writer.WriteToDisk(level);
    }
    // Kept for comparison with the file set aside, first right after loading and again after a
    // later store.
    const std::string damaged = c.damage(ReadBytes(PlayerPath()));
    WriteBytes(PlayerPath(), damaged);

    // Must start before Open, because the errors are logged while the files are loaded.
    eng::LogCapture log;
    SaveManager& save = Open();
    EXPECT_TRUE(log.Contains("[SaveManager] Error when cache at start : ", eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Player.es3", eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains(" | Stack : ", eng::LogLevel::Error));
    std::vector<fs::path> aside;
    // The end of the name set aside varies, so the folder is searched for names that begin with
    // the fixed part.
    for (auto& e : fs::directory_iterator(dir / "Save"))
      if (e.path().filename().string().find("Player.es3.unreadable-") == 0) aside.push_back(e.path());
    // Has to be ASSERT: the lines below read aside[0], which would be out of bounds for an empty
    // list.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damaged);

    // Without a backup the player file counts as empty, so the player is back on planet 1 with the
    // 50 gold of a new player.
    EXPECT_EQ(save.GetLevel(), c.withBackup ? 3 : 1);
    EXPECT_EQ(save.GetCurrency("Gold", true, false), c.withBackup ? 500 : 50);
    EXPECT_TRUE(save.IsGoalReached("FirstStep"));  // the level file was not affected

    // A later store creates a readable player file under the usual name and must leave the one set
    // aside unchanged.
    save.SetCurrency("Gold", 700, true, false);
    save.StoreCachedFiles();
    EXPECT_EQ(ReadBytes(aside[0]), damaged);
    EXPECT_EQ(StoredAs<std::int32_t>(SaveManager::c_PlayerFile, "Gold"), 700);
  }
}

TEST_F(SaveManagerTest, MissingFilesAreEmptyFilesAndEachLoadsOnItsOwn) {
  struct Case {
    const char* name;
    // Which of the two files exist before Open.
    bool player, level;
  };
  for (const Case& c : {Case{"new player", false, false}, Case{"no level file", true, false}, Case{"no player file", false, true}}) {
    SCOPED_TRACE(c.name);
    Close();
    fs::remove_all(dir / "Save");
    {
      eng::storage::SaveSerializer writer(dir);
      eng::storage::SaveSettings player{SaveManager::c_PlayerFile}, level{SaveManager::c_LevelFile};
      if (c.player) {
        writer.Save("TutoDone", true, player);
        writer.WriteToDisk(player);
      }
      if (c.level) {
        // No planet number is written next to it. The value 5 is still read and no warning is
        // logged, so a level file lacking that number is accepted as the current planet's.
        writer.Save("FoodDepot", std::int32_t{5}, level);
        writer.WriteToDisk(level);
      }
    }
    eng::LogCapture log;
    SaveManager& save = Open();
    // A missing file is the normal state of a new player, so it must not be reported the way an
    // unreadable one is.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
    EXPECT_EQ(save.IsTutoDone(), c.player);
    EXPECT_EQ(save.GetFoodQuantity(), c.level ? 5 : 0);
  }
}

// The level file names its planet. One of another planet is not the current planet's, and the
// planet number itself comes from the player file alone.
TEST_F(SaveManagerTest, ALevelFileOfAnotherPlanetIsNeverPlayedAsTheCurrentOne) {
  struct Case {
    int playerLevel, levelFileLevel;
    int level;      // the planet afterwards
    bool progress;  // the level file's progress is kept
  };
  // Read as player file / level file. For 3/2 and 2/3 the player's number stands and the goal is
  // gone; for 3/3 the goal is kept. The last row shows that even the largest int in the level file
  // can't move the player.
  for (const Case& c : {Case{3, 2, 3, false}, Case{2, 3, 2, false}, Case{3, 3, 3, true}, Case{1, 2147483647, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.playerLevel) + "/" + std::to_string(c.levelFileLevel));
    Close();
    fs::remove_all(dir / "Save");
    {
      eng::storage::SaveSerializer writer(dir);
      eng::storage::SaveSettings player{SaveManager::c_PlayerFile}, level{SaveManager::c_LevelFile};
      writer.Save("Level", std::int32_t{c.playerLevel}, player);
      writer.WriteToDisk(player);
      writer.Save(SaveManager::c_LevelFileLevelSaveKey, std::int32_t{c.levelFileLevel}, level);
      // Stands for the level file's progress: it must be visible only when the two planet numbers
      // agree.
      writer.Save("Goal_FirstStep", true, level);
      writer.WriteToDisk(level);
    }
    SaveManager& save = Open();
    EXPECT_EQ(save.GetLevel(), c.level);
    EXPECT_EQ(save.IsGoalReached("FirstStep"), c.progress);
  }
}

// Values in the files are outside input: each is read within its range, clamped (or its default
// when it is not a number), with one warning that names the key, the file and the value.
TEST_F(SaveManagerTest, StoredNumbersOutOfRangeAreClampedOrDefaultedAndLogged) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // `expected` is a double so that one field can hold both the int and the float results.
  struct Case {
    const char* key;
    SaveValue stored;
    std::function<double(SaveManager&)> read;
    double expected;
    const char* logged;  // part of the warning
  };
  auto duration = [](SaveManager& s) { return s.GetGameplayDuration(); };
  auto level = [](SaveManager& s) { return s.GetLevel(); };
  auto chest = [](SaveManager& s) { return s.GetChestMultiplier(); };
  auto asteroid = [](SaveManager& s) { return s.GetAsteroidFrequencyMultiplier(); };
  auto gold = [](SaveManager& s) { return s.GetCurrency("Gold", true, false); };
  auto daily = [](SaveManager& s) { return s.GetDailyRewardIndex(); };
  // A float that is nan or infinite gives the default: 0 for the duration, 1 for multipliers. A
  // finite value goes to the nearest limit, so a multiplier of 0 becomes c_MinMultiplier and 1e30
  // becomes c_MaxMultiplier.
  const Case cases[] = {
      {"GameplayDuration", nan, duration, 0.0, "holds nan"},
      {"GameplayDuration", inf, duration, 0.0, "holds inf"},
      {"GameplayDuration", -5.0f, duration, 0.0, "holds -5"},
      {"GameplayDuration", 3e37f, duration, SaveManager::c_MaxGameplayDuration, "holds 3e+37"},
      {"Level", std::int32_t{2147483647}, level, SaveManager::c_MaxLevel, "holds 2147483647"},
      {"Level", std::int32_t{0}, level, 1, "holds 0"},
      {"Level", std::int32_t{-40}, level, 1, "holds -40"},
      {"ChestMultiplier", nan, chest, 1.0, "holds nan"},
      {"ChestMultiplier", 0.0f, chest, SaveManager::c_MinMultiplier, "holds 0"},
      {"ChestMultiplier", 1e30f, chest, SaveManager::c_MaxMultiplier, "holds 1e+30"},
      {"Gold", std::int32_t{-14}, gold, 0, "holds -14"},
      {"AsteroidFrequencyMultiplier", -2.0f, asteroid, SaveManager::c_MinMultiplier, "holds -2"},
      {"AsteroidFrequencyMultiplier", nan, asteroid, 1.0, "holds nan"},
      {"FSDisplayedCount", std::int32_t{-3}, [](SaveManager& s) { return s.GetFSDisplayedCount(); }, 0, "holds -3"},
      {"RVBagUpgradeTaken", std::int32_t{-1}, [](SaveManager& s) { return s.GetRVBagUpgradeTaken(); }, 0, "holds -1"},
      {"DailyReward", std::int32_t{-2147483647 - 1}, daily, 0, "holds -2147483648"},
      {"Version", nan, [](SaveManager& s) {
         // The version is read by ManageVersions and not by a getter. Running it replaces the nan,
         // and the number it leaves in the cache is compared.
         s.ManageVersions();
         return s.LoadFromCache<float>("Version", 0, *s.PlayerFileSettings());
       }, 1.5, "holds nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + eng::storage::SaveValueText(c.stored));
    Close();
    fs::remove_all(dir / "Save");
    {
      eng::storage::SaveSerializer writer(dir);
      eng::storage::SaveSettings player{SaveManager::c_PlayerFile};
      writer.Save(c.key, c.stored, player);
      writer.WriteToDisk(player);
    }
    eng::LogCapture log;
    SaveManager& save = Open();
    // Both sides are narrowed to float, because a limit held as a double need not equal the same
    // limit returned as a float.
    EXPECT_FLOAT_EQ(static_cast<float>(c.read(save)), static_cast<float>(c.expected));
    // Read again on purpose: the result must be the same, and the count below then shows that the
    // second read added no warning.
    EXPECT_FLOAT_EQ(static_cast<float>(c.read(save)), static_cast<float>(c.expected));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);  // once, not on every read
    EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\" in Save/Player.es3 " + c.logged, eng::LogLevel::Warning));
  }
}

TEST_F(SaveManagerTest, CountersStopAtTheirLargestValueInsteadOfOverflowing) {
  SaveManager& save = Open();
  // Written directly under its key, since counting up to the limit call by call is not practical.
  // One more increment without a check would overflow a signed int.
  save.SaveToPlayerCache("RVBagUpgradeTaken", std::numeric_limits<std::int32_t>::max());
  save.AddRVBagUpgradeTaken();
  EXPECT_EQ(save.GetRVBagUpgradeTaken(), std::numeric_limits<std::int32_t>::max());
  // The planet number has its own limit, the same one that reading applies, so moving on from
  // c_MaxLevel stays there.
  save.SaveToPlayerCache("Level", std::int32_t{SaveManager::c_MaxLevel});
  save.GoToNextLevel();
  EXPECT_EQ(save.GetLevel(), SaveManager::c_MaxLevel);
}

TEST_F(SaveManagerTest, AFailedBackgroundStoreIsLoggedAsAStoreError) {
  SaveManager& save = Open();
  // Done after Open, so loading is unaffected. A plain file now has the folder's name, and nothing
  // can be created beneath it.
  fs::remove_all(dir / "Save");
  WriteBytes(dir / "Save", "a file where the folder should be");
  save.SetTutoDone();
  eng::LogCapture log;
  // The writing itself happens in the background, so a failure can't be returned here and surfaces
  // later as a log line.
  save.StoreCachedFiles();
  world.Frame(1.0f / 60);  // the store reports its writer's failures after the frame
  Close();
  EXPECT_TRUE(log.Contains("[SaveManager] Error when storing save : ", eng::LogLevel::Error));
  // Frees the path again, so that a folder can be created there.
  fs::remove(dir / "Save");
}

TEST_F(SaveManagerTest, DateTimesAreWrittenInvariantAndOldCultureTextStillReads) {
  SaveManager& save = Open();
  save.SetLastDateTime(*DateTime::FromUtc(2026, 12, 23, 15, 55, 10));
  // Reads the raw text under the key, where GetLastDateTime would parse it and hide the form it
  // was written in.
  EXPECT_EQ(save.LoadFromCache<std::string>("LastDateTime", "", *save.PlayerFileSettings()), "2026-12-23T15:55:10Z");

  // Text an older save wrote in the device culture and local time (here UTC).
  const char* oldZone = std::getenv("TZ");
  // Copied before setenv, which may invalidate the pointer held in oldZone.
  const std::optional<std::string> savedZone = oldZone ? std::optional<std::string>(oldZone) : std::nullopt;
  // The older texts are read as local time, so the zone is fixed to UTC to make the expected
  // values hold on any machine. tzset makes the C library take up the change.
  setenv("TZ", "UTC0", 1);
  tzset();
  save.SaveToPlayerCache("LastDateTime", std::string("12/23/2026 3:55:10 PM"));
  EXPECT_EQ(save.GetLastDateTime(), *DateTime::FromUtc(2026, 12, 23, 15, 55, 10));
  save.SaveToPlayerCache("DailyReward_LastDateTime", std::string("23.12.2026 15:55:10"));
  EXPECT_EQ(save.GetDailyRewardDateTime(), *DateTime::FromUtc(2026, 12, 23, 15, 55, 10));
  // The checks above are EXPECT, which carry on after a failure, so the zone is put back in that
  // case too. Nothing below depends on it.
  if (savedZone) setenv("TZ", savedZone->c_str(), 1);
  else unsetenv("TZ");
  tzset();

  // Text that reads as no date at all falls back per key: the last visit to now (no offline time
  // is granted), the daily reward and the subscription reward to the earliest date (due at once).
  save.SaveToPlayerCache("LastDateTime", std::string("yesterday"));
  EXPECT_EQ(save.GetLastDateTime(), clock->Now());
  save.SaveToPlayerCache("DailyReward_LastDateTime", std::string("31/31/2026 10:00:00"));
  EXPECT_EQ(save.GetDailyRewardDateTime(), DateTime::Min());
  save.SaveToPlayerCache("IAP_Sub_LastDateTime", std::string(""));
  EXPECT_EQ(save.GetLastTimeSubRewardGranted(), DateTime::Min());
}

TEST_F(SaveManagerTest, VersionsCompareAsNumbersAndMigrationsRunOnlyForANewerApp) {
  // A save may hold the version as a number, as text, as both or as neither. `logged` must appear
  // in this order, though other lines may come between.
  struct Case {
    const char* name;
    std::optional<float> savedNumber;
    std::optional<std::string> savedText;
    std::string app;
    std::vector<std::string> logged;  // in order
    std::optional<std::string> written;  // the version text stored afterwards; nullopt: nothing written
  };
  // As floats, 1.10 would be 1.1 and look older than 1.9, skipping the migration. In the 1.55 row
  // the message says "from 1.50", which shows that the saved text is preferred to the number 1.5.
  // An older app rewrites the version without migrating, and an app version that can't be parsed
  // changes nothing.
  const Case cases[] = {
      {"fresh install", std::nullopt, std::nullopt, "1.5.0",
       {"[ManageVersions] Fresh install detected, no migration needed here", "[MigrateSave] Common migrate",
        "[ManageVersions] Write new app version in the save 1.5.0"},
       "1.5.0"},
      {"same version", 1.5f, std::nullopt, "1.5", {"[ManageVersions] Same version installed : 1.5"}, std::nullopt},
      {"same version, more parts", 1.5f, std::string("1.5"), "1.5.0", {"[ManageVersions] Same version installed : 1.5.0"},
       std::nullopt},
      {"1.10 after 1.9", 1.9f, std::nullopt, "1.10",
       {"[ManageVersions] App version is behind the saved one, need migration here", "[MigrateSave] Common migrate",
        "[MigrateSave] Migrate save from 1.9 to 1.10", "[ManageVersions] Write new app version in the save 1.10"},
       "1.10"},
      {"1.55 after 1.50", 1.5f, std::string("1.50"), "1.55",
       {"[ManageVersions] App version is behind the saved one, need migration here", "[MigrateSave] Migrate save from 1.50 to 1.55"},
       "1.55"},
      {"older app", 2.0f, std::string("2.0.1"), "2.0.0", {"[ManageVersions] Write new app version in the save 2.0.0"}, "2.0.0"},
      {"unparsable", 1.5f, std::nullopt, "1.5-beta",
       {"[ManageVersions] Can't parse version number 1.5-beta as a float, can't migrate the save here."}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    fs::remove_all(dir / "Save");
    {
      eng::storage::SaveSerializer writer(dir);
      eng::storage::SaveSettings player{SaveManager::c_PlayerFile};
      if (c.savedNumber) writer.Save("Version", *c.savedNumber, player);
      if (c.savedText) writer.Save("VersionText", *c.savedText, player);
      // Present in the fresh install row as well: what makes an install fresh is the lack of a
      // saved version, not the lack of a player file.
      writer.Save("Level", std::int32_t{1}, player);
      writer.WriteToDisk(player);
    }
    device.SetAppVersion(c.app);
    SaveManager& save = Open();
    // Starts after Open, so the search covers what ManageVersions logs and not the loading.
    eng::LogCapture log;
    save.ManageVersions();
    std::size_t from = 0;
    for (const std::string& line : c.logged) {
      bool found = false;
      // `from` only moves forward, which enforces the order: after a match at index 2 the next
      // search starts at 3. A missing line uses up the rest of the log, so the lines expected
      // after it are reported as missing too.
      for (; from < log.Lines().size() && !found; ++from) found = log.Lines()[from].text == line;
      EXPECT_TRUE(found) << "missing or out of order: " << line;
    }
    // Derived from the row: either it lists the common migration itself, or its first line says
    // the app version is "behind". The second test is needed for the 1.55 row, which leaves the
    // common line out of its list.
    const bool migrates = std::find(c.logged.begin(), c.logged.end(), "[MigrateSave] Common migrate") != c.logged.end() ||
                          (c.logged.size() > 1 && c.logged[0].find("behind") != std::string::npos);
    EXPECT_EQ(log.Contains("[MigrateSave] Common migrate", eng::LogLevel::Message), migrates);
    const auto& settings = *save.PlayerFileSettings();
    if (c.written) {
      EXPECT_EQ(save.LoadFromCache<std::string>("VersionText", "", settings), *c.written);
      // The fallback -1 stands for a missing key, so this proves that a number was written along
      // with the text, without fixing which one.
      EXPECT_GE(save.LoadFromCache<float>("Version", -1, settings), 0.0f);
    } else {
      // When nothing is to be written, both keys must be as the case left them. "none" and -1
      // stand for an absent key on both sides, so a key that appeared from nowhere fails as well.
      EXPECT_EQ(save.LoadFromCache<std::string>("VersionText", "none", settings), c.savedText.value_or("none"));
      EXPECT_EQ(save.LoadFromCache<float>("Version", -1, settings), c.savedNumber.value_or(-1));
    }
  }
  // The last row leaves the device with a version that can't be parsed, so a valid one is put
  // back.
  device.SetAppVersion("1.5.0");
}

}  // namespace
}  // namespace game
