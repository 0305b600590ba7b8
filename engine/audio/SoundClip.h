#pragma once
#include <string>
#include <vector>

namespace eng::audio {

// A sound held in memory: mono samples in -1..1 at a sample rate. A looping clip is made so that
// its end runs on into its start without a click.
struct SoundClip {
  std::string key;
  int sampleRate = 44100;
  std::vector<float> samples;
  bool loopable = false;

  double Duration() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

}  // namespace eng::audio
