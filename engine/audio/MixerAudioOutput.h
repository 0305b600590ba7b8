#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace eng::audio {

// The sound card, through SDL_mixer: every clip becomes a mixer chunk, every voice a mixer
// channel (music and the effect loop are simply looping voices).
class MixerAudioOutput final : public AudioOutput {
 public:
  // nullptr when no audio device can be opened (the reason is logged).
  static std::unique_ptr<MixerAudioOutput> Open();
  ~MixerAudioOutput() override;
  MixerAudioOutput(const MixerAudioOutput&) = delete;
  MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

  int SampleRate() const override { return m_Rate; }
  void Prepare(const SoundBank& bank) override;
  VoiceId Start(const SoundClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetPaused(bool paused) override;

 private:
  explicit MixerAudioOutput(int rate) : m_Rate(rate) {}
  void* ChunkFor(const SoundClip& clip);
  int ChannelOf(VoiceId voice) const;

  int m_Rate;
  std::unordered_map<const SoundClip*, void*> m_Chunks;  // Mix_Chunk*
  std::unordered_map<VoiceId, int> m_VoiceChannel;
  std::vector<VoiceId> m_ChannelVoice;  // which voice each channel plays last
  std::vector<bool> m_ChannelLoops;     // whether that voice loops
  VoiceId m_Next = 1;
};

}  // namespace eng::audio
