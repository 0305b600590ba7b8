#include "engine/audio/SoundBank.h"

#include <cmath>

#include "engine/audio/Synth.h"

namespace eng::audio {

namespace {

using Partials = std::vector<Synth::Partial>;

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

const Partials kSine = {{1, 1}};
const Partials kSoft = {{1, 1}, {2, 0.18}, {3, 0.05}};           // a rounded, flute-like tone
const Partials kPluck = {{1, 1}, {2, 0.35}, {3, 0.12}, {4, 0.06}};  // a soft plucked string
const Partials kBell = {{1, 1}, {2.76, 0.32}, {5.4, 0.12}};         // a small bell
const Partials kPad = {{1, 1}, {1.003, 0.6}, {2, 0.12}, {0.5, 0.25}};

SoundClip Make(std::string key, int rate, Synth& synth, float peak, bool loop) {
  SoundClip clip;
  clip.key = std::move(key);
  clip.sampleRate = rate;
  clip.samples = synth.Finish(peak);
  clip.loopable = loop;
  return clip;
}

// A calm loop: slow pad chords, a soft bass and a plucked arpeggio. Chords are lists of MIDI notes.
SoundClip MusicLoop(std::string key, int rate, double beat, const std::vector<std::vector<int>>& chords,
                    const std::vector<int>& pattern, const std::vector<double>& accents, double padLevel) {
  const int beatsPerChord = 4;
  const double chordLength = beat * beatsPerChord;
  Synth s(rate, chordLength * static_cast<double>(chords.size()), true);
  for (std::size_t c = 0; c < chords.size(); ++c) {
    const double start = static_cast<double>(c) * chordLength;
    const auto& chord = chords[c];
    for (int note : chord) s.Note(start, chordLength + beat, Midi(note), padLevel, beat * 1.2, 0, kPad);
    s.Note(start, chordLength, Midi(chord[0] - 12), 0.35, 0.02, beat * 1.5, kSoft);
    const int steps = static_cast<int>(pattern.size());
    for (int i = 0; i < steps; ++i) {
      const double t = start + chordLength * i / steps;
      const int note = chord[static_cast<std::size_t>(pattern[static_cast<std::size_t>(i)]) % chord.size()] + 12;
      s.Note(t, beat * 1.6, Midi(note), 0.22 * accents[static_cast<std::size_t>(i) % accents.size()], 0.004, beat * 0.45, kPluck);
    }
  }
  return Make(std::move(key), rate, s, 0.5f, true);
}

SoundClip Walk(int rate) {
  // Two soft steps, left and right, in half a second.
  Synth s(rate, 0.5, true);
  for (double t : {0.0, 0.25}) {
    s.Noise(t, 0.09, 0.9, 0.003, 0.025, 1800, 500);
    s.Sweep(t, 0.08, 140, 70, 0.6, 0.002, 0.025, kSine);
  }
  return Make("Walk", rate, s, 0.35f, true);
}

SoundClip LaserShot(int rate) {
  Synth s(rate, 0.2, false);
  s.Sweep(0, 0.2, 1500, 320, 0.8, 0.002, 0.06, {{1, 1}, {3, 0.25}});
  s.Noise(0, 0.05, 0.2, 0.001, 0.015, 6000, 2000);
  return Make("LaserShot", rate, s, 0.45f, false);
}

SoundClip Pop(int rate) {
  Synth s(rate, 0.1, false);
  s.Sweep(0, 0.1, 480, 1150, 1, 0.002, 0.03, {{1, 1}, {2, 0.15}});
  return Make("Pop", rate, s, 0.55f, false);
}

SoundClip Sell(int rate) {
  // A two-note coin chime.
  Synth s(rate, 0.55, false);
  s.Note(0, 0.12, Midi(83), 0.8, 0.002, 0.06, kBell);
  s.Note(0.075, 0.47, Midi(88), 1, 0.002, 0.14, kBell);
  return Make("Sell", rate, s, 0.5f, false);
}

SoundClip PlayerUpgrade(int rate) {
  // A rising arpeggio: C5 E5 G5 C6.
  Synth s(rate, 0.75, false);
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) s.Note(0.085 * i, 0.75 - 0.085 * i, Midi(notes[i]), 0.8 + 0.1 * i, 0.003, 0.16, kPluck);
  return Make("PlayerUpgrade", rate, s, 0.55f, false);
}

SoundClip LevelUpgrade(int rate) {
  // A small fanfare: a G chord resolving to a shimmering C chord.
  Synth s(rate, 1.1, false);
  for (int n : {55, 59, 62}) s.Note(0, 0.26, Midi(n), 0.6, 0.004, 0.12, kSoft);
  for (int n : {60, 64, 67, 72}) s.Note(0.22, 0.88, Midi(n), 0.7, 0.006, 0.35, kSoft, 5.5, 0.004);
  s.Note(0.22, 0.88, Midi(84), 0.35, 0.004, 0.25, kBell);
  return Make("LevelUpgrade", rate, s, 0.55f, false);
}

SoundClip BubbleInflate(int rate) {
  // A rising, wobbling bloop over a breath of air.
  Synth s(rate, 0.75, false);
  s.Sweep(0, 0.75, 190, 720, 0.9, 0.12, 0.3, {{1, 1}, {2, 0.2}});
  s.Noise(0, 0.7, 0.35, 0.25, 0.2, 400, 2500);
  return Make("BubbleInflate", rate, s, 0.5f, false);
}

SoundClip Die(int rate) {
  // A short falling "wah-wah" over a soft thump: the astronaut ran out of oxygen.
  Synth s(rate, 0.7, false);
  s.Sweep(0, 0.32, 392, 330, 0.8, 0.01, 0.2, kSoft);
  s.Sweep(0.3, 0.4, 311, 196, 0.9, 0.01, 0.25, kSoft);
  s.Noise(0, 0.12, 0.3, 0.002, 0.05, 900, 200);
  return Make("Die", rate, s, 0.5f, false);
}

SoundClip Takeoff(int rate) {
  // A rocket lifting off: a roar that opens up as the engines light, a low rumble under it and a
  // rising whine as the ship climbs away.
  Synth s(rate, 3.2, false);
  s.Noise(0, 3.2, 1, 0.35, 1.4, 250, 1600);
  s.Sweep(0, 3.0, 45, 70, 0.9, 0.3, 1.2, kSoft);
  s.Sweep(0.4, 2.8, 180, 620, 0.25, 0.8, 1.0, {{1, 1}, {2, 0.3}});
  return Make("Takeoff", rate, s, 0.5f, false);
}

SoundClip HitWood(int rate) {
  Synth s(rate, 0.22, false);
  s.Sweep(0, 0.2, 230, 150, 1, 0.001, 0.04, {{1, 1}, {2.3, 0.3}});
  s.Noise(0, 0.08, 0.6, 0.001, 0.02, 3000, 900);
  return Make("HitWood", rate, s, 0.5f, false);
}

SoundClip HitStone(int rate) {
  // A crack and a smaller crumble after it.
  Synth s(rate, 0.32, false);
  s.Noise(0, 0.12, 1, 0.001, 0.025, 5000, 1500);
  s.Sweep(0, 0.1, 320, 260, 0.5, 0.001, 0.025, {{1, 1}, {1.7, 0.4}});
  s.Noise(0.11, 0.2, 0.45, 0.002, 0.04, 3500, 900);
  return Make("HitStone", rate, s, 0.5f, false);
}

SoundClip HitMetal(int rate) {
  Synth s(rate, 0.4, false);
  s.Note(0, 0.4, 1180, 1, 0.001, 0.09, {{1, 1}, {2.41, 0.5}, {3.47, 0.3}});
  s.Noise(0, 0.03, 0.3, 0.001, 0.01, 8000, 4000);
  return Make("HitMetal", rate, s, 0.45f, false);
}

SoundClip FishingCast(int rate) {
  // A whoosh: noise whose colour rises and falls.
  Synth s(rate, 0.45, false);
  s.Noise(0, 0.45, 1, 0.15, 0.12, 500, 3500);
  return Make("FishingCast", rate, s, 0.4f, false);
}

SoundClip FishingCatch(int rate) {
  // A splash and a happy two-note bell.
  Synth s(rate, 0.6, false);
  s.Noise(0, 0.25, 1, 0.004, 0.06, 2500, 700);
  s.Note(0.12, 0.48, Midi(79), 0.5, 0.003, 0.12, kBell);
  s.Note(0.22, 0.38, Midi(84), 0.5, 0.003, 0.12, kBell);
  return Make("FishingCatch", rate, s, 0.5f, false);
}

}  // namespace

SoundBank SoundBank::Synthesise(int sampleRate) {
  SoundBank bank;
  // C major, slow: Cmaj7, Am7, Fmaj7, G6 at 60 beats a minute, rolling eighth notes.
  bank.Add(MusicLoop("MainLoop_1", sampleRate, 1.0, {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}},
                     {0, 1, 2, 3, 2, 1, 2, 3}, {1.0, 0.6, 0.8, 0.6}, 0.12));
  // D dorian, a little brighter: Dm9, Bbmaj7, Fmaj7, C at 80 beats a minute, in threes over fours.
  bank.Add(MusicLoop("MainLoop_2", sampleRate, 0.75, {{62, 65, 69, 76}, {58, 62, 65, 69}, {53, 57, 60, 64}, {60, 64, 67, 74}},
                     {0, 2, 3, 1, 2, 3}, {1.0, 0.55, 0.7}, 0.10));
  bank.Add(Walk(sampleRate));
  bank.Add(LaserShot(sampleRate));
  bank.Add(Pop(sampleRate));
  bank.Add(Sell(sampleRate));
  bank.Add(PlayerUpgrade(sampleRate));
  bank.Add(LevelUpgrade(sampleRate));
  bank.Add(BubbleInflate(sampleRate));
  bank.Add(Die(sampleRate));
  bank.Add(Takeoff(sampleRate));
  bank.Add(HitWood(sampleRate));
  bank.Add(HitStone(sampleRate));
  bank.Add(HitMetal(sampleRate));
  bank.Add(FishingCast(sampleRate));
  bank.Add(FishingCatch(sampleRate));
  return bank;
}

SoundBank SoundBank::Outline(int sampleRate) {
  Synth::Silence silence;
  return Synthesise(sampleRate);
}

const SoundClip* SoundBank::Find(std::string_view key) const {
  auto it = m_Clips.find(key);
  return it == m_Clips.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::Keys() const {
  std::vector<std::string> keys;
  for (auto& [k, clip] : m_Clips) keys.push_back(k);
  return keys;
}

void SoundBank::Add(SoundClip clip) {
  std::string key = clip.key;
  m_Clips.insert_or_assign(std::move(key), std::move(clip));
}

void SoundBank::FillFrom(SoundBank other) {
  for (auto& [key, clip] : other.m_Clips) {
    auto it = m_Clips.find(key);
    if (it == m_Clips.end()) {
      m_Clips.emplace(key, std::move(clip));
      continue;
    }
    it->second.samples = std::move(clip.samples);
    it->second.sampleRate = clip.sampleRate;
    it->second.loopable = clip.loopable;
  }
}

}  // namespace eng::audio
