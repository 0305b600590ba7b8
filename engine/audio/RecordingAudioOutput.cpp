/*
 * Keeps a table of playing voices and a log of events in place of making sound. Start adds to
 * both, Stop and SetVolume log only what changes a playing voice, and Advance removes one-shots
 * whose time has run out.
 */
#include "engine/audio/RecordingAudioOutput.h"

#include "engine/audio/SoundClip.h"

namespace eng::audio {

AudioOutput::VoiceId RecordingAudioOutput::Start(const SoundClip& clip, float volume, bool loop) {
  VoiceId id = m_Next++;
  m_Playing[id] = Playing{clip.key, volume, loop, clip.Duration()};
  m_Events.push_back({EventKind::Start, id, clip.key, volume, loop});
  return id;
}

void RecordingAudioOutput::Stop(VoiceId voice) {
  auto it = m_Playing.find(voice);
  if (it == m_Playing.end()) return;
  m_Events.push_back({EventKind::Stop, voice, it->second.clip, it->second.volume, it->second.loop});
  m_Playing.erase(it);
}

void RecordingAudioOutput::SetVolume(VoiceId voice, float volume) {
  auto it = m_Playing.find(voice);
  if (it == m_Playing.end() || it->second.volume == volume) return;
  it->second.volume = volume;
  m_Events.push_back({EventKind::Volume, voice, it->second.clip, volume, it->second.loop});
}

bool RecordingAudioOutput::IsPlaying(VoiceId voice) const { return m_Playing.count(voice) > 0; }

void RecordingAudioOutput::Advance(double seconds) {
  for (auto it = m_Playing.begin(); it != m_Playing.end();) {
    // Loops skip the countdown, as the && stops at its first test. A 0.5 s one-shot advanced by
    // 0.25 s goes on the second call, and this natural end logs no event.
    if (!it->second.loop && (it->second.remaining -= seconds) <= 0) it = m_Playing.erase(it);
    else ++it;
  }
}

float RecordingAudioOutput::VolumeOf(VoiceId voice) const {
  auto it = m_Playing.find(voice);
  return it == m_Playing.end() ? -1.0f : it->second.volume;
}

// The pointer leads into the voice's table entry, so it is good only until the voice stops or runs
// out.
const std::string* RecordingAudioOutput::ClipOf(VoiceId voice) const {
  auto it = m_Playing.find(voice);
  return it == m_Playing.end() ? nullptr : &it->second.clip;
}

}  // namespace eng::audio
