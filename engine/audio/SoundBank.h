#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace eng::audio {

// The game's sounds by key. Every clip is synthesised by our own code when the bank is built, so
// the game needs no audio files. Keys: the two music loops "MainLoop_1" and "MainLoop_2", the
// walking loop "Walk", the one-shots "LaserShot", "Pop", "Sell", "PlayerUpgrade", "LevelUpgrade",
// "BubbleInflate", "Die", "Takeoff", and the tool sounds "HitWood", "HitStone", "HitMetal", "FishingCast",
// "FishingCatch".
class SoundBank {
 public:
  static SoundBank Synthesise(int sampleRate = 44100);
  // The same clips, keys, lengths and loop flags, but silent and made without any synthesis: for
  // outputs that play nothing, so headless runs spend no start-up time on sound.
  static SoundBank Outline(int sampleRate = 44100);

  // nullptr for an unknown key: the caller stays silent.
  const SoundClip* Find(std::string_view key) const;
  std::vector<std::string> Keys() const;
  void Add(SoundClip clip);
  // Takes the samples of `other`'s clips into this bank's clips of the same keys (the clips
  // themselves stay where they are); keys only `other` has are added.
  void FillFrom(SoundBank other);

 private:
  std::map<std::string, SoundClip, std::less<>> m_Clips;
};

}  // namespace eng::audio
