#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game {
namespace {

// Moving to the next planet with processes killed at the worst moments: no finished planet is ever
// lost (replayed from scratch), and no planet's progress ever shows up on another planet.
class GoToNextLevelKillTest : public testing_support::SaveTest {
 protected:
  // Runs `work` in a child process that is killed by the first log line containing `killOn`
  // (or, with an empty text, by the parent after `killAfterMicros`).
  void RunAndKill(const std::function<void()>& work, const std::string& killOn, useconds_t killAfterMicros = 0) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      eng::Log::SetConsoleLevel(eng::LogLevel::Error);
      if (!killOn.empty()) {
        eng::Log::AddSink([killOn](eng::LogLevel, std::string_view text) {
          if (text.find(killOn) != std::string_view::npos) raise(SIGKILL);
        });
      }
      work();
      _exit(3);  // the work ended before the kill: the test is wrong
    }
    if (killOn.empty()) {
      usleep(killAfterMicros);
      kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed";
  }
};

TEST_F(GoToNextLevelKillTest, KilledRightAfterTheNewPlanetNumberIsStored) {
  eng::Object& ship = world.CreateObject("Spaceship");
  RunAndKill(
      [&] {
        SaveManager& save = Open();
        save.SetObjectState("Spaceship", ship, false, 4);
        save.ReachGoal("RepairShip");
        save.StoreCachedFiles();
        save.GoToNextLevel();
      },
      "the save now points at planet 2");

  eng::LogCapture log;
  SaveManager& save = Open();
  EXPECT_EQ(save.GetLevel(), 2);  // the finished planet stays finished
  EXPECT_TRUE(log.Contains("holds planet 1 but the player is on planet 2", eng::LogLevel::Warning));
  EXPECT_EQ(save.GetObjectState("Spaceship", ship, false), 0);  // planet 2 starts afresh
  EXPECT_FALSE(save.IsGoalReached("RepairShip"));
}

TEST_F(GoToNextLevelKillTest, KilledAtAnyMomentOfThePlanetLoopLosesNothing) {
  eng::Object& ship = world.CreateObject("Spaceship");
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    Close();
    std::filesystem::remove_all(dir / "Save");
    RunAndKill(
        [&] {
          for (;;) {
            // One planet: its progress, stored; then a note in the player file that it was stored;
            // then the move to the next planet and the reload of the game scene.
            SaveManager& save = Open();
            const int level = save.GetLevel();
            save.SetObjectState("Spaceship", ship, false, level);
            save.StoreCachedFiles();
            save.SaveToPlayerCache("ProgressStoredFor", std::int32_t{level});
            save.StoreCachedFiles();
            save.GoToNextLevel();
            Close();
          }
        },
        "", static_cast<useconds_t>(15000 + round * 11000));

    SaveManager& save = Open();
    const int level = save.GetLevel();
    const int stored = save.LoadFromCache<std::int32_t>("ProgressStoredFor", 0, *save.PlayerFileSettings());
    const int state = save.GetObjectState("Spaceship", ship, false);
    if (stored == level) {
      EXPECT_EQ(state, level) << "the stored progress of planet " << level << " was lost";
    }
    EXPECT_TRUE(state == 0 || state == level) << "planet " << level << " shows the progress of planet " << state;
    EXPECT_TRUE(stored == level || stored == level - 1) << "stored " << stored << ", level " << level;
  }
}

}  // namespace
}  // namespace game
