/*
 * Plays sounds by looking their key up in a table built once from m_Sounds and handing the row's
 * clip and volume to one of three audio sources: one-shots, the effect loop or the music. OnCreate
 * has to run first, since it makes the sources and fills the table; before that, or in a world
 * without audio, play calls return without effect. Each loop remembers its key, so that the
 * journal can be told which sound ended. Muting acts on the sources alone, so sounds go on being
 * started and journalled while muted, with volume 0.
 */
#include "game/framework/feedback/sound/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/framework/DVR.h"
#include "game/framework/feedback/FeedbackJournal.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_STRUCT(Sound);
ENG_COMPONENT(SoundManager);

void Sound::BindFields(eng::Fields<Sound>& f) {
  f("m_SoundKey", &Sound::m_SoundKey);
  f("m_Volume", &Sound::m_Volume).Range(0, 1);
  f("m_SoundSource", &Sound::m_SoundSource);
}

void SoundManager::BindFields(eng::Fields<SoundManager>& f) { f("m_Sounds", &SoundManager::m_Sounds); }

SoundManager::SoundManager() = default;
SoundManager::~SoundManager() = default;

void SoundManager::OnCreate() {
  if (eng::audio::AudioSystem* audio = GetWorld().GetSystem<eng::audio::AudioSystem>()) {
    m_MusicSource = std::make_unique<eng::audio::AudioSource>(*audio);
    m_SFXLoopSource = std::make_unique<eng::audio::AudioSource>(*audio);
    m_SFXSource = std::make_unique<eng::audio::AudioSource>(*audio);
  } else {
    eng::Log::Warning("[SoundManager] No audio output in this world; the game is silent");
  }
  m_SaveManager.Reset(SaveManager::Instance());
  // Runs after the sources exist, so that the stored setting reaches them before anything plays.
  // Without a save manager the sound counts as enabled.
  OnSoundToggled(m_SaveManager ? m_SaveManager->IsSoundEnabled() : true);
  BuildSoundDic();
  if (SaveManager* save = m_SaveManager.Get())
    save->onSoundToggled.Connect(*this, [this](bool _Enabled) { OnSoundToggled(_Enabled); });
}

void SoundManager::OnDestroySpecific() {
  // The sources stop their voices when they go; the journal hears that the loops end.
  if (!m_SFXLoopKey.empty()) FeedbackJournal::SoundStopped(Now(), m_SFXLoopKey);
  if (!m_MusicKey.empty()) FeedbackJournal::SoundStopped(Now(), m_MusicKey);
}

// In list order: a key written twice keeps its first row; a clip the bank does not have leaves
// that key silent. Both are data mistakes, reported where they were written.
void SoundManager::BuildSoundDic() {
  m_SoundDic.clear();
  const eng::audio::AudioSystem* audio = GetWorld().GetSystem<eng::audio::AudioSystem>();
  // Entries keep the address of their row, so m_Sounds must not be resized or reordered once the
  // table is built. A key is taken only when its row is stored: a row dropped for a missing clip
  // leaves its key free for a later one.
  for (const Sound& sound : m_Sounds) {
    if (m_SoundDic.contains(sound.m_SoundKey)) {
      eng::Log::Warning(sound.m_SoundSource.At("the sound key '" + sound.m_SoundKey +
                                               "' is already in the table; its first row is kept"));
      continue;
    }
    // Without audio the rows are stored with a null clip and no error. The null never reaches a
    // source, because there are no sources then.
    const eng::audio::SoundClip* clip = audio ? audio->FindClip(sound.m_SoundSource.value) : nullptr;
    if (audio && !clip) {
      eng::Log::Error(sound.m_SoundSource.At("the sound bank has no clip '" + sound.m_SoundSource.value +
                                             "'; the sound '" + sound.m_SoundKey + "' is off"));
      continue;
    }
    m_SoundDic.emplace(sound.m_SoundKey, Entry{&sound, clip});
  }
  m_HasTable = true;
}

const SoundManager::Entry* SoundManager::Find(const std::string& _Key) const {
  if (!m_HasTable) return nullptr;
  auto it = m_SoundDic.find(_Key);
  return it == m_SoundDic.end() ? nullptr : &it->second;
}

double SoundManager::Now() const { return GetTime().Now(); }

// The row's volume and the caller's scale multiply: 0.5 with a scale of 0.5 plays, and is
// journalled, at 0.25.
void SoundManager::PlaySFX(const std::string& _Key, float _VolumeScale) {
  if (!DVR::SFX_IMPLEMENTATION) return;
  const Entry* entry = Find(_Key);
  if (!entry || !m_SFXSource) return;
  // The one-shot source stays at full volume: each effect brings its own.
  m_SFXSource->PlayOneShot(entry->clip, entry->sound->m_Volume * _VolumeScale);
  FeedbackJournal::Sound(Now(), _Key, m_Muted ? 0.f : entry->sound->m_Volume * _VolumeScale, false);
}

void SoundManager::PlayLoop(eng::audio::AudioSource& _Source, const Entry& _Entry) {
  _Source.SetClip(_Entry.clip);
  _Source.SetLoop(true);
  _Source.SetVolume(_Entry.sound->m_Volume);
  _Source.Play();
  FeedbackJournal::Sound(Now(), _Entry.sound->m_SoundKey, m_Muted ? 0.f : _Entry.sound->m_Volume, true);
}

void SoundManager::PlaySFXLoop(const std::string& _Key) {
  if (!DVR::SFX_IMPLEMENTATION) return;
  const Entry* entry = Find(_Key);
  if (!entry || !m_SFXLoopSource) return;
  // The old loop's end is journalled before PlayLoop journals the new start. Asking for the key
  // that already plays restarts it without a stop entry.
  if (!m_SFXLoopKey.empty() && m_SFXLoopKey != _Key) FeedbackJournal::SoundStopped(Now(), m_SFXLoopKey);
  PlayLoop(*m_SFXLoopSource, *entry);
  m_SFXLoopKey = _Key;
}

void SoundManager::StopSFXLoop() {
  if (!DVR::SFX_IMPLEMENTATION || !m_SFXLoopSource) return;
  m_SFXLoopSource->Stop();
  if (!m_SFXLoopKey.empty()) FeedbackJournal::SoundStopped(Now(), m_SFXLoopKey);
  // With the key cleared, a second stop, or the destruction of this object, does not journal the
  // same end again.
  m_SFXLoopKey.clear();
}

void SoundManager::PlayMusicLoop(const std::string& _Key) {
  const Entry* entry = Find(_Key);
  if (!entry || !m_MusicSource) return;
  if (!m_MusicKey.empty() && m_MusicKey != _Key) FeedbackJournal::SoundStopped(Now(), m_MusicKey);
  PlayLoop(*m_MusicSource, *entry);
  m_MusicKey = _Key;
}

void SoundManager::StopMusicLoop() {
  if (!m_MusicSource) return;
  m_MusicSource->Stop();
  if (!m_MusicKey.empty()) FeedbackJournal::SoundStopped(Now(), m_MusicKey);
  m_MusicKey.clear();
}

void SoundManager::OnSoundToggled(bool _Enabled) {
  m_Muted = !_Enabled;
  // All three pointers are null in a world without audio, hence the test on each.
  for (eng::audio::AudioSource* source : {m_MusicSource.get(), m_SFXLoopSource.get(), m_SFXSource.get()})
    if (source) source->SetMuted(m_Muted);
}

}  // namespace game
