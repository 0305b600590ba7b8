#pragma once
#include <memory>
#include <string_view>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/World.h"

namespace eng::audio {

// The world's audio: the output (the sound card, or a silent recording output) and the
// synthesised sound bank. Game code finds it with World::GetSystem<AudioSystem>() and makes
// AudioSource objects on it.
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

  void OnStage(FrameStage stage) override;

 private:
  World& m_World;
  std::unique_ptr<AudioOutput> m_Output;
  SoundBank m_Bank;
};

}  // namespace eng::audio
