#pragma once
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace eng::audio {

class AudioSystem;
struct SoundClip;

// A place sounds come from, as the game's music, effect-loop and one-shot sources. It holds a
// clip, a loop flag and a volume; Play starts the clip from its beginning (so replacing a loop's
// clip and playing again restarts it). Muting never stops anything: the source's voices keep
// running at volume 0 and are heard again when unmuted; one-shots started while muted are silent.
class AudioSource {
 public:
  explicit AudioSource(AudioSystem& system);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Replacing the clip stops what the source plays.
  void SetClip(const SoundClip* clip);
  const SoundClip* Clip() const { return m_Clip; }
  void SetLoop(bool loop) { m_Loop = loop; }
  bool Loop() const { return m_Loop; }
  void SetVolume(float volume);
  float Volume() const { return m_Volume; }

  void Play();
  void Stop();
  bool IsPlaying() const;

  void SetMuted(bool muted);
  bool Muted() const { return m_Muted; }

  // Plays a clip once over whatever the source plays, at the source's volume times the scale.
  // Several one-shots may overlap. A null clip (an unknown key) is silent.
  void PlayOneShot(const SoundClip* clip, float volumeScale = 1.0f);

 private:
  struct OneShot {
    AudioOutput::VoiceId voice;
    float volume;
  };
  float Heard(float volume) const { return m_Muted ? 0.0f : volume; }
  void ForgetFinishedOneShots();

  AudioSystem& m_System;
  const SoundClip* m_Clip = nullptr;
  bool m_Loop = false;
  float m_Volume = 1.0f;
  bool m_Muted = false;
  AudioOutput::VoiceId m_Voice = 0;
  std::vector<OneShot> m_OneShots;
};

}  // namespace eng::audio
