#pragma once
#include <cstdint>

namespace eng::audio {

struct SoundClip;
class SoundBank;

// Where voices are heard: the sound card through SDL_mixer, or a recording output that plays
// nothing (headless runs, tests, machines without an audio device). A voice is one clip playing
// once or looping, at a volume in 0..1.
class AudioOutput {
 public:
  using VoiceId = std::uint32_t;  // 0 is no voice

  virtual ~AudioOutput() = default;
  virtual int SampleRate() const { return 44100; }
  // False for outputs that only record what would have played: they need no samples.
  virtual bool Audible() const { return true; }
  // Gets the clips of a bank ready to play (the bank outlives the output's use of it). Called again
  // once the bank's samples have changed: clips made ready before are made again, and loops
  // playing them go on with the new samples.
  virtual void Prepare(const SoundBank& /*bank*/) {}
  virtual VoiceId Start(const SoundClip& clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Real seconds since the last call; outputs that play nothing end their one-shots by it.
  virtual void Advance(double /*seconds*/) {}
  // The application paused (or back): every voice holds where it is, and goes on afterwards.
  virtual void SetPaused(bool /*paused*/) {}
};

}  // namespace eng::audio
