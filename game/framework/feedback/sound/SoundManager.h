#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/framework/SingletonMB.h"
#include "game/framework/feedback/SitedString.h"

namespace eng {
template <class C>
class Fields;
namespace audio {
class AudioSource;
struct SoundClip;
}  // namespace audio
}  // namespace eng

namespace game {

class SaveManager;

// One row of the sound table: the key the game plays it by, its own volume and the clip of the
// sound bank it plays.
struct Sound {
  std::string m_SoundKey;
  float m_Volume = 1;
  SitedString m_SoundSource;

  static void BindFields(eng::Fields<Sound>& f);
};

// Plays the game's sounds by key: one-shot effects (they may overlap), the one looping effect and
// the music loop. The player's sound setting mutes all three at once and never stops anything, so
// loops are heard again when it is switched back on. Effects also need the remote switch
// SFX_IMPLEMENTATION; music does not. A key that is not in the table is silent.
class SoundManager : public SingletonMB<SoundManager> {
 public:
  using Sound = game::Sound;

  std::vector<Sound> m_Sounds;

  static void BindFields(eng::Fields<SoundManager>& f);

  SoundManager();
  ~SoundManager() override;

  void PlaySFX(const std::string& _Key, float _VolumeScale = 1);
  void PlaySFXLoop(const std::string& _Key);
  void StopSFXLoop();
  void PlayMusicLoop(const std::string& _Key);
  void StopMusicLoop();
  void OnSoundToggled(bool _Enabled);

  bool IsMuted() const { return m_Muted; }
  // The key of the effect loop or music that plays, "" when none does.
  const std::string& GetSFXLoopKey() const { return m_SFXLoopKey; }
  const std::string& GetMusicKey() const { return m_MusicKey; }

 protected:
  void OnCreate() override;
  void OnDestroySpecific() override;

 private:
  struct Entry {
    const Sound* sound;
    const eng::audio::SoundClip* clip;
  };
  void BuildSoundDic();
  const Entry* Find(const std::string& _Key) const;
  void PlayLoop(eng::audio::AudioSource& _Source, const Entry& _Entry);
  double Now() const;

  std::unique_ptr<eng::audio::AudioSource> m_MusicSource;
  std::unique_ptr<eng::audio::AudioSource> m_SFXLoopSource;
  std::unique_ptr<eng::audio::AudioSource> m_SFXSource;
  eng::Ref<SaveManager> m_SaveManager;
  std::map<std::string, Entry, std::less<>> m_SoundDic;
  bool m_HasTable = false;
  bool m_Muted = false;
  std::string m_SFXLoopKey;
  std::string m_MusicKey;
};

}  // namespace game
