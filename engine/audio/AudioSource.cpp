/*
 * Plays one main clip, held in m_Voice, and overlapping one-shots through the system's output.
 * Stored volumes are the ones asked for; Heard is applied only on the way to the output, so
 * unmuting can restore them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace eng::audio {

AudioSource::AudioSource(AudioSystem& system) : m_System(system) {}

AudioSource::~AudioSource() {
  Stop();
  for (auto& shot : m_OneShots) m_System.Output().Stop(shot.voice);
}

void AudioSource::SetClip(const SoundClip* clip) {
  if (clip != m_Clip) Stop();
  m_Clip = clip;
}

void AudioSource::SetVolume(float volume) {
  m_Volume = std::clamp(volume, 0.0f, 1.0f);
  if (m_Voice) m_System.Output().SetVolume(m_Voice, Heard(m_Volume));
}

void AudioSource::Play() {
  // Without this the old voice's id would be overwritten and the voice could no longer be stopped.
  Stop();
  if (!m_Clip) return;
  m_Voice = m_System.Output().Start(*m_Clip, Heard(m_Volume), m_Loop);
}

void AudioSource::Stop() {
  if (m_Voice) m_System.Output().Stop(m_Voice);
  m_Voice = 0;
}

bool AudioSource::IsPlaying() const { return m_Voice && m_System.Output().IsPlaying(m_Voice); }

void AudioSource::SetMuted(bool muted) {
  if (muted == m_Muted) return;
  m_Muted = muted;
  AudioOutput& out = m_System.Output();
  if (m_Voice) out.SetVolume(m_Voice, Heard(m_Volume));
  ForgetFinishedOneShots();
  for (auto& shot : m_OneShots) out.SetVolume(shot.voice, Heard(shot.volume));
}

void AudioSource::PlayOneShot(const SoundClip* clip, float volumeScale) {
  if (!clip) return;
  ForgetFinishedOneShots();
  // Fixed at the start, 0.5 * 0.6 = 0.3 for example: a later SetVolume does not reach one-shots.
  float volume = std::clamp(m_Volume * volumeScale, 0.0f, 1.0f);
  AudioOutput::VoiceId voice = m_System.Output().Start(*clip, Heard(volume), false);
  if (voice) m_OneShots.push_back({voice, volume});
}

void AudioSource::ForgetFinishedOneShots() {
  AudioOutput& out = m_System.Output();
  // Runs before a new shot is added, so finished ones do not pile up.
  std::erase_if(m_OneShots, [&](const OneShot& s) { return !out.IsPlaying(s.voice); });
}

}  // namespace eng::audio
