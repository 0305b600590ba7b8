#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioOutput.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/World.h"
#include "game/framework/feedback/sound/SoundManager.h"

namespace game::testing_support {

// The synthesised bank, made once for every test at a low rate (nothing is heard).
inline const eng::audio::SoundBank& SharedSoundBank() {
  static const eng::audio::SoundBank bank = eng::audio::SoundBank::Synthesise(8000);
  return bank;
}

// Gives the world a silent audio system and returns its recording output.
inline eng::audio::RecordingAudioOutput& AddRecordingAudio(eng::World& _World) {
  auto output = std::make_unique<eng::audio::RecordingAudioOutput>(8000);
  eng::audio::RecordingAudioOutput& recording = *output;
  _World.AddSystem<eng::audio::AudioSystem>(_World, std::move(output), SharedSoundBank());
  return recording;
}

// A table row playing the bank's clip of the same name.
inline Sound SoundRow(const std::string& _Key, float _Volume = 1, const std::string& _Clip = "") {
  Sound sound;
  sound.m_SoundKey = _Key;
  sound.m_Volume = _Volume;
  sound.m_SoundSource.value = _Clip.empty() ? _Key : _Clip;
  return sound;
}

// Every clip of the bank at full volume, under its own key.
inline std::vector<Sound> WholeBankTable() {
  std::vector<Sound> table;
  for (const std::string& key : SharedSoundBank().Keys()) table.push_back(SoundRow(key));
  return table;
}

// The clips started on the output, in order (one-shots and loops).
inline std::vector<std::string> StartedClips(const eng::audio::RecordingAudioOutput& _Output) {
  std::vector<std::string> clips;
  for (const auto& e : _Output.Events())
    if (e.kind == eng::audio::RecordingAudioOutput::EventKind::Start) clips.push_back(e.clip);
  return clips;
}

}  // namespace game::testing_support
