/*
 * Tests how GameManager picks and numbers planets, creates the saved one, counts play time and
 * asks for a rating. The fixture builds three levels with known goal counts and wires them to a
 * GameManager beside a SaveManager and an FSMManager. Tests then either step frames and let the
 * phases advance by themselves, or set a phase directly to reach play at once. Time is passed in
 * by hand as frame lengths, so the expected durations can be worked out exactly.
 */
#include "game/framework/GameManager.h"

#include "engine/core/Log.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Template.h"
#include "game/framework/FSMManager.h"
#include "game/framework/LevelData.h"
#include "game/save/SaveManager.h"
#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

class GameManagerTest : public testing_support::GameTest {
 protected:
  GameManagerTest() {
    eng::DataErrors errors;
    for (const char* id : {"Level_A", "Level_B", "Level_C"})
      library.AddTemplate(id, std::string(R"({"name": ")") + id + R"("})", errors);
    const char* ids[] = {"Level_A", "Level_B", "Level_C"};
    // The levels refer to templates held by library, so library is declared before them and is
    // destroyed after them.
    for (int i = 0; i < 3; ++i) levels[i].m_LevelTemplate = library.FindTemplate(ids[i]);
  }

  // The game scene's managers; the level list holds the three planets.
  GameManager& AddManagers() {
    eng::Object& managers = world.CreateObject("Managers");
    // save and fsm are set again on each call, so after a scene is rebuilt they refer to the
    // newest managers.
    save = &managers.AddComponent<SaveManager>();
    fsm = &managers.AddComponent<FSMManager>();
    eng::Object& holder = world.CreateObject("GameManager");
    holder.SetActive(false);  // fields are set before the creation hook, as the loader does
    GameManager& game = holder.AddComponent<GameManager>();
    game.m_Levels = {&levels[0], &levels[1], &levels[2]};
    game.m_FakePlanetNames = {"Kepler", "Vega"};
    // The counts 3, 5 and 7 differ, so a start index shows which planets were added up. One full
    // loop is 15 steps.
    game.m_GoalStepCounter = [](const eng::Template& t) { return t.Id() == "Level_A" ? 3 : t.Id() == "Level_B" ? 5 : 7; };
    // The creation hook runs here and finds the lists filled.
    holder.SetActive(true);
    return game;
  }

  eng::DataLibrary library;
  LevelData levels[3];
  SaveManager* save = nullptr;
  FSMManager* fsm = nullptr;
};

// Level 5 is entry (5 - 1) % 3 = 1, and its missions start after one full loop and Level_A: 15 + 3
// = 18. Level 7 starts after two loops, at 30. Music alternates between odd and even levels.
TEST_F(GameManagerTest, PlanetsLoopOverTheLevelListAndNumberTheirMissionsAcrossPlanets) {
  GameManager& game = AddManagers();
  struct Case {
    int level;
    int entry;
    int startIndex;
    const char* music;
    const char* name;
  };
  const Case cases[] = {
      {1, 0, 0, "MainLoop_1", "Kepler"},  {2, 1, 3, "MainLoop_2", "Vega"},    {3, 2, 8, "MainLoop_1", "Kepler"},
      {4, 0, 15, "MainLoop_2", "Vega"},   {5, 1, 18, "MainLoop_1", "Kepler"}, {7, 0, 30, "MainLoop_1", "Kepler"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(game.GetLevelDataFor(c.level), &levels[c.entry]);
    EXPECT_EQ(game.GetGoalStepStartIndex(c.level), c.startIndex);
    EXPECT_EQ(GameManager::GetMusicLoopName(c.level), c.music);
    // Planet names are looked up from zero while levels count from one: level 3 asks for index 2,
    // which wraps round the two names to Kepler.
    EXPECT_EQ(game.GetPlanetName(c.level - 1), c.name);
  }
}

TEST_F(GameManagerTest, EmptyListsAreReportedAndNothingBreaks) {
  eng::LogCapture log;
  // The object is active, so the creation hook runs inside AddComponent with both lists empty; the
  // log capture has to exist before this line.
  GameManager& game = world.CreateObject("GameManager").AddComponent<GameManager>();
  EXPECT_TRUE(log.Contains("[GameManager] m_Levels is empty", eng::LogLevel::Error));
  EXPECT_TRUE(log.Contains("[GameManager] m_FakePlanetNames is empty", eng::LogLevel::Error));
  EXPECT_EQ(game.GetLevelDataFor(5), nullptr);
  EXPECT_EQ(game.GetGoalStepStartIndex(5), 0);
  EXPECT_EQ(game.GetPlanetName(4), "");
}

TEST_F(GameManagerTest, LoadingCreatesThePlanetOfTheSaveAndStartsIt) {
  InstallServices({"I_TARGET_FRAMERATE=30"});
  Frame();  // the remote configuration is ready
  {
    // Puts a save on disk before the managers are created, as if left by an earlier session. The
    // block ends the writer's life before the game uses the same file.
    eng::storage::SaveSerializer writer(dir);
    eng::storage::SaveSettings player{SaveManager::c_PlayerFile};
    writer.Save("Level", std::int32_t{5}, player);
    writer.Save("GameplayDuration", 40.0f, player);
    writer.WriteToDisk(player);
  }
  GameManager& game = AddManagers();
  eng::LogCapture log;
  // Enough frames to pass through LOADING, which creates the planet, and reach START_TRANSITION.
  Frames(3);
  EXPECT_EQ(fsm->CurrentPhase, GamePhase::START_TRANSITION);
  EXPECT_EQ(world.GetTime().TargetFrameRate(), 30);
  EXPECT_TRUE(log.Contains("[Morvel] Check initial metamap status : False", eng::LogLevel::Message));
  EXPECT_EQ(game.GetLevelData(), &levels[1]);
  ASSERT_NE(game.GetCurrentLevel(), nullptr);
  EXPECT_EQ(game.GetCurrentLevel()->Name(), "Level_B");
  EXPECT_EQ(game.GetCurrentGoalStepStartIndex(), 18);
  EXPECT_EQ(save->GetLevelName(), "Level_B");
  EXPECT_FLOAT_EQ(game.GetLevelDuration(), 40.0f);
  // Play started for good: the flag is on storage at once.
  eng::storage::SaveSerializer reader(dir);
  eng::storage::SaveSettings player{SaveManager::c_PlayerFile};
  reader.LoadIntoMemory(player);
  // A separate serializer reads the file itself, not the manager's memory, and the default is
  // false, so true can only come from disk.
  EXPECT_TRUE(reader.Load<bool>("GameplayStarted", false, player));
}

TEST_F(GameManagerTest, PlayTimeCountsShortFramesOnlyAndIsSavedEvery15Seconds) {
  GameManager& game = AddManagers();
  fsm->ChangePhase(GamePhase::GAME);
  ASSERT_TRUE(game.IsPlaying());
  struct Step {
    float frame;
    int count;
    float total;  // play time afterwards
  };
  // Frames of half a second or more add nothing: 0.5 and 0.9 leave the total at 1.0, while two
  // frames of 0.499 add 0.998.
  const Step steps[] = {{0.1f, 10, 1.0f}, {0.5f, 1, 1.0f}, {0.9f, 2, 1.0f}, {0.25f, 4, 2.0f}, {0.499f, 2, 2.998f}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.frame);
    Frames(s.count, s.frame);
    EXPECT_NEAR(game.GetLevelDuration(), s.total, 1e-4);
  }
  // Saved on the first frame that ends more than 15 s of engine time after the last save.
  EXPECT_FLOAT_EQ(save->GetGameplayDuration(), 0.0f);
  int frames = 0;
  // The limit of 1000 frames ends the loop if no save happens. The steps above used 5.298 s of
  // engine time, so 98 more frames give 15.098 s, the first value above 15.
  while (save->GetGameplayDuration() == 0.0f && frames < 1000) {
    Frame(0.1f);
    ++frames;
  }
  EXPECT_GT(world.GetTime().Now(), 15.0);
  EXPECT_LT(world.GetTime().Now(), 15.11);
  // Engine time includes the long frames, so the saved play time is shorter than 15 s: 2.998 + 9.8
  // = 12.798.
  EXPECT_FLOAT_EQ(save->GetGameplayDuration(), game.GetLevelDuration());
  const float first = save->GetGameplayDuration();
  // 14 s pass without a save; the next 20 frames cross the 15 s mark and store a later value.
  Frames(140, 0.1f);
  EXPECT_FLOAT_EQ(save->GetGameplayDuration(), first);
  Frames(20, 0.1f);
  EXPECT_GT(save->GetGameplayDuration(), first + 14.0f);

  // Quitting keeps the time played since the last save.
  Frames(30, 0.1f);
  world.SendAppQuit();
  EXPECT_FLOAT_EQ(save->GetGameplayDuration(), game.GetLevelDuration());

  fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
  const float stopped = game.GetLevelDuration();
  Frames(10, 0.1f);
  EXPECT_FLOAT_EQ(game.GetLevelDuration(), stopped);
  EXPECT_EQ(save->GetLevel(), 2);  // the save points at the next planet
  // The phase is announced again even though it is unchanged, and the save must not move on to
  // planet 3.
  fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
  EXPECT_EQ(save->GetLevel(), 2);
}

TEST_F(GameManagerTest, RatingRequestIsShownOncePerSaveOnWhicheverPlanet) {
  InstallServices();
  Frame();
  int requests = 0;
  for (int scene = 0; scene < 2; ++scene) {
    SCOPED_TRACE(scene);
    GameManager& game = AddManagers();
    // Set before the frames below, so the request is due after 2 s of play: 15 frames of 0.1 s
    // stay under it, 60 more pass it.
    game.m_RateDelay = 2;
    auto c = game.onRatePopUpRequested.Connect([&] { ++requests; });
    Frames(3);  // LOADING reads the save's flag and play time
    ASSERT_EQ(fsm->CurrentPhase, GamePhase::START_TRANSITION);
    fsm->ChangePhase(GamePhase::GAME);
    Frames(15, 0.1f);
    // The count runs on across both scenes, so in the second one it stays at the 1 from the first.
    EXPECT_EQ(requests, scene == 0 ? 0 : 1);
    Frames(60, 0.1f);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(save->HasRatingPopupAlreadyBeenSeen());
    // The signal belongs to game, so the connection is cut while game still exists.
    c.Disconnect();
    // The next planet: the game scene is built again from scratch.
    world.Destroy(*game.GetCurrentLevel());
    // Comes after the level, which is reached through game.
    world.Destroy(game.GetObject());
    // The FSMManager sits on the same object and goes with it.
    world.Destroy(save->GetObject());
  }
}

}  // namespace
}  // namespace game
