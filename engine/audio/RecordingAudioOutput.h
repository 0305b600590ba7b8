#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace eng::audio {

// An output that plays nothing and writes down what would be heard: which clips start, at which
// volume, looping or not, and every stop and volume change. One-shots end after their clip's
// length (by Advance), loops run until stopped. Used headless and by tests.
class RecordingAudioOutput final : public AudioOutput {
 public:
  enum class EventKind { Start, Stop, Volume };
  struct Event {
    EventKind kind;
    VoiceId voice;
    std::string clip;
    float volume;
    bool loop;
  };

  // Nothing is heard, so the bank can be made at a lower rate than a sound card's: a quicker start.
  explicit RecordingAudioOutput(int sampleRate = 22050) : m_Rate(sampleRate) {}

  int SampleRate() const override { return m_Rate; }
  bool Audible() const override { return false; }
  VoiceId Start(const SoundClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  void Advance(double seconds) override;

  const std::vector<Event>& Events() const { return m_Events; }
  void ClearEvents() { m_Events.clear(); }
  // The volume a playing voice is heard at, or -1 when it is not playing.
  float VolumeOf(VoiceId voice) const;
  const std::string* ClipOf(VoiceId voice) const;
  std::size_t PlayingCount() const { return m_Playing.size(); }

 private:
  struct Playing {
    std::string clip;
    float volume;
    bool loop;
    double remaining;
  };
  int m_Rate;
  VoiceId m_Next = 1;
  std::unordered_map<VoiceId, Playing> m_Playing;
  std::vector<Event> m_Events;
};

}  // namespace eng::audio
