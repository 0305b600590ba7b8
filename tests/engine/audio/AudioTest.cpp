/*
 * Checks the synthesised sounds and the way sources play them, with a recording output in place of
 * a sound device. The bank tests examine the samples themselves, using one shared bank. In the
 * source tests, clips come from the AudioSystem, and each AudioSource turns its calls into voices
 * on the output, whose event log, volumes and playing count are then read back. One-shot voices
 * end as world.Frame advances time, so a test must step frames before it expects them gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/core/World.h"

namespace eng::audio {
namespace {

using Kind = RecordingAudioOutput::EventKind;

// The function-local static synthesises the bank on the first call and shares it from then on,
// since the tests only read it.
const SoundBank& Bank() {
  static const SoundBank bank = SoundBank::Synthesise(22050);
  return bank;
}

// Returns the largest absolute sample in [from, to). The range is cut at the end of the data, and
// an empty range gives 0.
float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float p = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

TEST(SoundBank, HasEveryKeyTheGamePlaysAsACleanSound) {
  struct Case {
    const char* key;
    bool loop;
    double maxLength = 1.2;  // one-shots are short; the take-off roar lasts the climb
  };
  const Case cases[] = {{"MainLoop_1", true},     {"MainLoop_2", true},     {"Walk", true},          {"LaserShot", false},
                        {"Pop", false},           {"Sell", false},          {"PlayerUpgrade", false}, {"LevelUpgrade", false},
                        {"BubbleInflate", false}, {"HitWood", false},       {"HitStone", false},     {"HitMetal", false},
                        {"FishingCast", false},   {"FishingCatch", false},  {"Die", false},
                        {"Takeoff", false, 3.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const SoundClip* clip = Bank().Find(c.key);
    // The fatal check ends the test here, before a missing clip could be dereferenced below.
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->loopable, c.loop);
    const auto& s = clip->samples;
    ASSERT_FALSE(s.empty());
    float peak = Peak(s, 0, s.size());
    EXPECT_GT(peak, 0.2f);  // clearly audible
    EXPECT_LE(peak, 0.8f);  // never clips, leaves room for overlaps
    if (c.loop) {
      // The first letter singles out Walk among the three looping keys: it needs only 0.3 s, the
      // two music loops 8 s.
      EXPECT_GE(clip->Duration(), c.key[0] == 'W' ? 0.3 : 8.0);
      // The end runs into the start: no step at the seam.
      EXPECT_LT(std::abs(s.back() - s.front()), 0.05f);
    } else {
      EXPECT_LE(clip->Duration(), c.maxLength);
      EXPECT_LT(std::abs(s.front()), 0.01f);  // no click at either end
      EXPECT_LT(std::abs(s.back()), 0.01f);
    }
  }
  EXPECT_EQ(Bank().Find("NoSuchSound"), nullptr);
}

TEST(SoundBank, SoundsAreClearlyDifferent) {
  // Each sound's spread of energy over time differs: compare the loudness envelope in tenths.
  auto profile = [](const SoundClip& c) {
    std::vector<float> p(10);
    // Multiplying before dividing makes the tenths meet without gaps and the last one end at the
    // final sample. With 22050 samples, i = 3 covers 6615 up to 8820.
    for (int i = 0; i < 10; ++i) p[i] = Peak(c.samples, c.samples.size() * i / 10, c.samples.size() * (i + 1) / 10);
    return p;
  };
  auto keys = Bank().Keys();
  for (std::size_t a = 0; a < keys.size(); ++a)
    for (std::size_t b = a + 1; b < keys.size(); ++b) {
      const SoundClip& x = *Bank().Find(keys[a]);
      const SoundClip& y = *Bank().Find(keys[b]);
      auto px = profile(x), py = profile(y);
      float diff = 0;
      for (int i = 0; i < 10; ++i) diff += std::abs(px[i] - py[i]);
      bool differentLength = std::abs(x.Duration() - y.Duration()) > 0.04;
      // Two sounds count as different if their lengths are over 0.04 s apart or their ten peaks
      // differ by more than 0.3 in sum. A gap of 0.04 in every tenth adds up to 0.4 and is enough.
      EXPECT_TRUE(differentLength || diff > 0.3f) << keys[a] << " vs " << keys[b];
    }
}

class AudioSourceTest : public testing::Test {
 protected:
  AudioSourceTest() : system(world.AddSystem<AudioSystem>(world, std::make_unique<RecordingAudioOutput>(), Bank())) {}
  // The cast holds because the constructor above hands the system a RecordingAudioOutput.
  RecordingAudioOutput& Out() { return static_cast<RecordingAudioOutput&>(system.Output()); }
  // Returns copies, so a list taken earlier is unaffected by later events. The const_cast is
  // needed because Out() is not const.
  std::vector<RecordingAudioOutput::Event> Starts() const {
    std::vector<RecordingAudioOutput::Event> out;
    for (auto& e : const_cast<AudioSourceTest*>(this)->Out().Events())
      if (e.kind == Kind::Start) out.push_back(e);
    return out;
  }

  // Must stay declared before system, whose initialiser calls AddSystem on it; members are
  // constructed in declaration order.
  World world;
  AudioSystem& system;
};

TEST(AudioSystem, HeadlessSystemOpensNoDeviceAndHasTheWholeBank) {
  World world;
  auto& system = world.AddSystem<AudioSystem>(world);
  EXPECT_NE(dynamic_cast<RecordingAudioOutput*>(&system.Output()), nullptr);
  EXPECT_EQ(world.GetSystem<AudioSystem>(), &system);
  EXPECT_EQ(system.Bank().Keys(), Bank().Keys());
}

// A recording output plays nothing, so its bank is made without synthesis: every clip keeps its
// length and loop flag (one-shots still end on time) but is silent.
TEST(AudioSystem, RecordingOutputGetsTheBankOutlinedNotSynthesised) {
  const SoundBank outline = SoundBank::Outline(22050);
  ASSERT_EQ(outline.Keys(), Bank().Keys());
  for (const std::string& key : Bank().Keys()) {
    SCOPED_TRACE(key);
    const SoundClip* real = Bank().Find(key);
    const SoundClip* silent = outline.Find(key);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->samples.size(), real->samples.size());
    EXPECT_EQ(silent->loopable, real->loopable);
    EXPECT_EQ(Peak(silent->samples, 0, silent->samples.size()), 0.f);
    EXPECT_GT(Peak(real->samples, 0, real->samples.size()), 0.1f);
  }
  World world;
  // No bank is passed here, so the system has to choose the silent outline itself because of its
  // output.
  auto& system = world.AddSystem<AudioSystem>(world, std::make_unique<RecordingAudioOutput>(22050));
  const SoundClip* pop = system.FindClip("Pop");
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(Peak(pop->samples, 0, pop->samples.size()), 0.f);
  // Outside the outline, synthesis is back on.
  EXPECT_GT(Peak(SoundBank::Synthesise(8000).Find("Pop")->samples, 0, 800), 0.f);
}

TEST_F(AudioSourceTest, ReplacingALoopsClipRestartsIt) {
  AudioSource music(system);
  music.SetClip(system.FindClip("MainLoop_1"));
  music.SetLoop(true);
  music.SetVolume(0.6f);
  music.Play();
  ASSERT_TRUE(music.IsPlaying());
  // Changing the clip stops the running voice, and the new clip stays silent until Play is called.
  music.SetClip(system.FindClip("MainLoop_2"));
  EXPECT_FALSE(music.IsPlaying());
  music.Play();
  music.Play();  // playing again starts over
  auto starts = Starts();
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[0].clip, "MainLoop_1");
  EXPECT_EQ(starts[1].clip, "MainLoop_2");
  EXPECT_EQ(starts[2].clip, "MainLoop_2");
  EXPECT_TRUE(starts[2].loop);
  EXPECT_FLOAT_EQ(starts[2].volume, 0.6f);
  EXPECT_EQ(Out().PlayingCount(), 1u);
  for (int i = 0; i < 200; ++i) world.Frame(0.1f);  // loops run until stopped
  EXPECT_TRUE(music.IsPlaying());
  music.Stop();
  EXPECT_EQ(Out().PlayingCount(), 0u);
}

TEST_F(AudioSourceTest, MutingKeepsLoopsRunningSilently) {
  AudioSource loop(system), shots(system);
  loop.SetClip(system.FindClip("Walk"));
  loop.SetLoop(true);
  loop.SetVolume(0.5f);
  loop.Play();
  // Play has just logged its start as the last event, so that event holds the loop's voice.
  AudioOutput::VoiceId voice = Out().Events().back().voice;
  shots.SetVolume(0.8f);
  shots.PlayOneShot(system.FindClip("LaserShot"), 0.5f);
  AudioOutput::VoiceId shot = Out().Events().back().voice;
  // The source's volume times the shot's scale: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(Out().VolumeOf(shot), 0.4f);

  loop.SetMuted(true);
  shots.SetMuted(true);
  EXPECT_TRUE(loop.IsPlaying());
  EXPECT_EQ(Out().VolumeOf(voice), 0.0f);
  EXPECT_EQ(Out().VolumeOf(shot), 0.0f);
  // A muted source still starts a voice, at volume 0, rather than dropping the sound.
  shots.PlayOneShot(system.FindClip("Pop"));
  EXPECT_EQ(Out().Events().back().kind, Kind::Start);
  EXPECT_EQ(Out().Events().back().volume, 0.0f);  // started while muted: silent

  world.Frame(0.5f);  // the one-shots end, the loop goes on
  loop.SetMuted(false);
  shots.SetMuted(false);
  // Unmuting brings back the source's own 0.5, not full volume.
  EXPECT_EQ(Out().VolumeOf(voice), 0.5f);
  EXPECT_EQ(Out().PlayingCount(), 1u);
  for (auto& e : Out().Events()) EXPECT_NE(e.kind, Kind::Stop) << "muting must never stop a voice";
}

TEST_F(AudioSourceTest, OneShotsOverlapAndUnknownKeysAreSilent) {
  AudioSource sfx(system);
  sfx.PlayOneShot(system.FindClip("Pop"));
  sfx.PlayOneShot(system.FindClip("Pop"), 0.25f);
  sfx.PlayOneShot(system.FindClip("Sell"), 2.0f);
  EXPECT_EQ(Out().PlayingCount(), 3u);
  EXPECT_FLOAT_EQ(Starts()[1].volume, 0.25f);
  EXPECT_FLOAT_EQ(Starts()[2].volume, 1.0f);  // the scale never pushes past full volume
  // An unknown key gives a null clip. Both ways of playing accept it and start nothing, so the
  // count of starts stays at 3.
  sfx.PlayOneShot(system.FindClip("NoSuchSound"));
  sfx.SetClip(system.FindClip("NoSuchSound"));
  sfx.Play();
  EXPECT_EQ(Starts().size(), 3u);
}

}  // namespace
}  // namespace eng::audio
