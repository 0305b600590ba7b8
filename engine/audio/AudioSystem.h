#pragma once
#include <future>
#include <memory>
#include <string_view>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/World.h"

namespace eng::audio {

// The world's audio: the output (the sound card, or a silent recording output) and the
// synthesised sound bank. Game code finds it with World::GetSystem<AudioSystem>() and makes
// AudioSource objects on it. An audible output gets its sounds synthesised on a worker thread so
// the window opens at once: until they are ready every clip is there, silent, with its length, and
// a loop started meanwhile goes on with the real sound.
class AudioSystem final : public WorldSystem {
 public:
  // A silent system with a recording output: headless runs and tests open no audio device.
  explicit AudioSystem(World& world);
  AudioSystem(World& world, std::unique_ptr<AudioOutput> output);
  // With a bank made beforehand (tests share one instead of synthesising it again).
  AudioSystem(World& world, std::unique_ptr<AudioOutput> output, SoundBank bank);
  // The sound card when one can be opened, otherwise the silent output (logged).
  static std::unique_ptr<AudioOutput> OpenDeviceOutput();

  const SoundBank& Bank() const { return m_Bank; }
  // nullptr for an unknown key.
  const SoundClip* FindClip(std::string_view key) const { return m_Bank.Find(key); }
  AudioOutput& Output() { return *m_Output; }
  // False while the sounds are still being synthesised.
  bool BankReady() const { return !m_Synthesis.valid(); }
  // Waits for the synthesis (tests, and before the bank is read in full).
  void WaitForBank();

  void OnStage(FrameStage stage) override;

 private:
  void TakeSynthesisedBank();

  World& m_World;
  std::unique_ptr<AudioOutput> m_Output;
  SoundBank m_Bank;
  std::future<SoundBank> m_Synthesis;
};

}  // namespace eng::audio
