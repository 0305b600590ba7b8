#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/support/TestFolder.h"

namespace eng::audio {
namespace {

std::vector<float> SineWave(int rate) {
  std::vector<float> s(static_cast<std::size_t>(rate));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * static_cast<float>(std::sin(6.283185307179586 * 441.0 * i / rate));
  return s;
}

// SDL's audio driver is chosen by the environment; these tests pick it so that no sound card is
// needed: "dummy" mixes into nothing, a name SDL does not know behaves like a machine without one.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_Old = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    if (m_Old.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", m_Old.c_str(), 1);
  }

 private:
  std::string m_Old;
};

TEST(MixerAudioOutput, PlaysTheBankThroughTheMixer) {
  AudioDriver driver("dummy");
  auto output = MixerAudioOutput::Open();
  ASSERT_NE(output, nullptr);
  SoundBank bank;
  SoundClip clip{"Tone", output->SampleRate(), std::vector<float>(static_cast<std::size_t>(output->SampleRate()), 0.25f), true};
  bank.Add(clip);
  output->Prepare(bank);
  auto voice = output->Start(*bank.Find("Tone"), 0.5f, true);
  ASSERT_NE(voice, 0u);
  EXPECT_TRUE(output->IsPlaying(voice));
  output->SetVolume(voice, 0.0f);  // muted, still running
  EXPECT_TRUE(output->IsPlaying(voice));
  output->Stop(voice);
  EXPECT_FALSE(output->IsPlaying(voice));
}

// A window's sounds are synthesised on a worker: meanwhile each clip is there, silent, and a loop
// started on it goes on with the real sound once it is ready.
TEST(MixerAudioOutput, TheWindowsSoundsArriveFromTheWorkerIntoTheClipsAlreadyPlaying) {
  AudioDriver driver("dummy");
  auto output = MixerAudioOutput::Open();
  ASSERT_NE(output, nullptr);
  MixerAudioOutput& mixer = *output;
  World world(1);
  AudioSystem audio(world, std::move(output));
  const SoundClip* music = audio.FindClip("MainLoop_1");
  ASSERT_NE(music, nullptr);
  const std::size_t length = music->samples.size();
  const AudioOutput::VoiceId voice = mixer.Start(*music, 1.f, true);
  ASSERT_NE(voice, 0u);
  audio.WaitForBank();
  EXPECT_TRUE(audio.BankReady());
  EXPECT_EQ(audio.FindClip("MainLoop_1"), music);  // the clip sources hold stays where it was
  EXPECT_EQ(music->samples.size(), length);
  EXPECT_GT(*std::max_element(music->samples.begin(), music->samples.end()), 0.05f);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  world.Shutdown();
}

// The disk driver writes what the mixer produces to a file: what a speaker would play.
int PeakHeard(float volume, const std::string& file) {
  AudioDriver driver("disk");
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    auto output = MixerAudioOutput::Open();
    if (!output) return -1;
    SoundBank bank;
    bank.Add(SoundClip{"Tone", output->SampleRate(), SineWave(output->SampleRate()), true});
    output->Prepare(bank);
    output->Start(*bank.Find("Tone"), volume, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  int peak = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::int16_t sample;
    std::memcpy(&sample, &bytes[i], 2);
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  }
  return bytes.empty() ? -1 : peak;
}

TEST(MixerAudioOutput, WhatIsPlayedIsHeardAtItsVolume) {
  ::testing_support::TestFolder folder("mixer");
  const std::string dir = folder.Path().string();
  int half = PeakHeard(0.5f, dir + "/mixer_half.raw");
  int muted = PeakHeard(0.0f, dir + "/mixer_muted.raw");
  EXPECT_NEAR(half, 0.5 * 0.5 * 32767, 400);  // a 0.5 tone at half volume
  EXPECT_EQ(muted, 0);
}

TEST(MixerAudioOutput, WithoutADeviceTheSystemFallsBackToSilence) {
  AudioDriver driver("no-such-driver");
  LogCapture log;
  auto output = AudioSystem::OpenDeviceOutput();
  EXPECT_NE(dynamic_cast<RecordingAudioOutput*>(output.get()), nullptr);
  EXPECT_TRUE(log.Contains("sounds are silent", LogLevel::Warning));
}

}  // namespace
}  // namespace eng::audio
