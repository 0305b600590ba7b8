// The sound manager: the remote effects switch, unknown keys, muting that never stops a loop, the
// tools' distance volume, and the table's data mistakes reported where they were written.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/DataLibrary.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/player/tools/Tool.h"
#include "game/save/SaveManager.h"
#include "tests/game/framework/GameTestSupport.h"
#include "tests/game/framework/feedback/FeedbackTestSupport.h"

namespace game {
namespace {

using eng::audio::RecordingAudioOutput;
using testing_support::SoundRow;
using testing_support::StartedClips;

// Every test reads sound back from a recording output, through start events and voice volumes, so
// nothing depends on a real audio device.
class SoundManagerTest : public testing_support::GameTest {
 protected:
  // The batch stays open until Start returns, so the table is filled before the managers' hooks
  // run. The output and the services go in first because the managers need them from their first
  // hook on.
  void Start(bool _EffectsOn) {
    output = &testing_support::AddRecordingAudio(world);
    InstallServices({std::string("B_SFX_IMPLEMENTATION=") + (_EffectsOn ? "true" : "false")});
    eng::World::CreationBatch batch(world);
    eng::Object& managers = world.CreateObject("Managers");
    save = &managers.AddComponent<SaveManager>();
    sound = &managers.AddComponent<SoundManager>();
    // Three different volumes let a test tell from the volume alone which row was used.
    sound->m_Sounds = {SoundRow("MainLoop_1", 0.5f), SoundRow("Walk", 0.4f), SoundRow("Pop", 0.8f)};
  }
  // Shuts the world down while the fixture's own members and its base still exist.
  ~SoundManagerTest() override { world.Shutdown(); }

  // The world owns the objects behind these pointers. They stay null until Start fills them, and a
  // test that loads its own scene leaves save and sound null.
  RecordingAudioOutput* output = nullptr;
  SaveManager* save = nullptr;
  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, WithEffectsSwitchedOffOnlyTheMusicPlays) {
  Start(false);
  Frame();
  sound->PlaySFX("Pop");
  sound->PlaySFXLoop("Walk");
  // Stopping when no loop was ever started must do no harm.
  sound->StopSFXLoop();
  sound->PlayMusicLoop("MainLoop_1");
  EXPECT_EQ(StartedClips(*output), std::vector<std::string>{"MainLoop_1"});
  // A loop refused by the switch must not leave its key behind as if it were running.
  EXPECT_EQ(sound->GetSFXLoopKey(), "");
}

TEST_F(SoundManagerTest, AKeyOutsideTheTableIsSilent) {
  Start(true);
  Frame();
  // Capturing begins after start-up, so only messages caused by the three calls below are counted.
  eng::LogCapture log;
  sound->PlaySFX("Thunder");
  sound->PlaySFXLoop("Thunder");
  sound->PlayMusicLoop("Thunder");
  EXPECT_TRUE(output->Events().empty());
  EXPECT_EQ(log.Count(eng::LogLevel::Warning) + log.Count(eng::LogLevel::Error), 0);
}

TEST_F(SoundManagerTest, TheSoundSwitchMutesEverythingAndLoopsRunOnSilently) {
  Start(true);
  Frame();
  sound->PlayMusicLoop("MainLoop_1");
  sound->PlaySFXLoop("Walk");
  ASSERT_EQ(output->PlayingCount(), 2u);
  // Events come in starting order, music first. The voices are copied out here because ClearEvents
  // later empties the list they come from.
  const auto music = output->Events()[0].voice, walk = output->Events()[1].voice;
  EXPECT_FLOAT_EQ(output->VolumeOf(music), 0.5f);
  EXPECT_FLOAT_EQ(output->VolumeOf(walk), 0.4f);

  // The switch is thrown on the save and never on the sound manager, so this also checks that the
  // manager follows the save.
  save->SetSoundEnabled(false);
  EXPECT_TRUE(sound->IsMuted());
  EXPECT_FLOAT_EQ(output->VolumeOf(music), 0.f) << "muted, still running";
  EXPECT_FLOAT_EQ(output->VolumeOf(walk), 0.f);
  // Drops the two loop starts, so that the one-shot below is the only event left to look at.
  output->ClearEvents();
  sound->PlaySFX("Pop");
  ASSERT_EQ(output->Events().size(), 1u);
  EXPECT_FLOAT_EQ(output->Events()[0].volume, 0.f) << "a one-shot while muted is silent";
  // Gives the loops time to run while muted. The voices taken before the mute are then asked for
  // their volume again.
  Frames(30);

  save->SetSoundEnabled(true);
  EXPECT_FLOAT_EQ(output->VolumeOf(music), 0.5f) << "the same voice is heard again, not restarted";
  EXPECT_FLOAT_EQ(output->VolumeOf(walk), 0.4f);
}

TEST_F(SoundManagerTest, OneShotsTakeTheRowVolumeTimesTheCallersScale) {
  Start(true);
  Frame();
  // A tool's blow: full by the hand, half at 4 units, nothing beyond 8.
  const struct {
    float distance;
    float volume;  // -1: not played
  } cases[] = {{0, 0.8f}, {4, 0.4f}, {8.5f, -1}, {20, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    output->ClearEvents();
    // At 4 units the scale is 0.5, and 0.5 times the row's 0.8 gives 0.4. A negative scale means
    // out of earshot, and it is the caller that must then skip PlaySFX.
    const float scale = Tool::SoundVolume(c.distance);
    if (scale >= 0) sound->PlaySFX("Pop", scale);
    if (c.volume < 0) {
      EXPECT_TRUE(output->Events().empty());
    } else {
      ASSERT_EQ(output->Events().size(), 1u);
      EXPECT_NEAR(output->Events()[0].volume, c.volume, 1e-5f);
    }
  }
}

TEST_F(SoundManagerTest, TableMistakesNameTheirFileAndPathAndTheRestPlays) {
  const std::filesystem::path content = dir / "content";
  std::filesystem::create_directories(content / "scenes");
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the library reads it. Of its three rows one is good, one repeats a key and one names a
  // clip that does not exist.
  std::ofstream(content / "scenes" / "Sounds.json") << R"({"objects": [{"name": "Managers", "components": [
    {"type": "SaveManager"},
    {"type": "SoundManager", "m_Sounds": [
      {"m_SoundKey": "Pop", "m_Volume": 0.5, "m_SoundSource": "Pop"},
      {"m_SoundKey": "Pop", "m_Volume": 1, "m_SoundSource": "Sell"},
      {"m_SoundKey": "Boom", "m_Volume": 1, "m_SoundSource": "NoSuchClip"}]}]}]})";
  eng::DataLibrary library;
  ASSERT_TRUE(library.Load(content)) << library.Errors().ToString();
  output = &testing_support::AddRecordingAudio(world);
  InstallServices({"B_SFX_IMPLEMENTATION=true"});
  library.Install(world);
  // Opened before the scene loads, since the mistakes are reported while the table comes up and
  // not when a key is played.
  eng::LogCapture log;
  ASSERT_TRUE(world.LoadScene("Sounds"));
  Frame();
  // Indices in the path count from 0: component 1 is the SoundManager after the SaveManager, and
  // row 1 is the second "Pop". A repeated key is only a warning, while a missing clip is an error.
  EXPECT_TRUE(log.Contains("scenes/Sounds.json: /objects/0/components/1/m_Sounds/1/m_SoundSource: the sound key 'Pop' "
                           "is already in the table",
                           eng::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("scenes/Sounds.json: /objects/0/components/1/m_Sounds/2/m_SoundSource: the sound bank has "
                           "no clip 'NoSuchClip'",
                           eng::LogLevel::Error));
  SoundManager* manager = SoundManager::Instance();
  ASSERT_NE(manager, nullptr);
  manager->PlaySFX("Boom");
  manager->PlaySFX("Pop");
  // Had the second row replaced the first, the clip would be "Sell" at volume 1. "Boom" starts
  // nothing.
  ASSERT_EQ(StartedClips(*output), std::vector<std::string>{"Pop"});
  EXPECT_FLOAT_EQ(output->Events()[0].volume, 0.5f) << "the first row is kept";
}

}  // namespace
}  // namespace game
