#pragma once
#include <cstdint>
#include <vector>

namespace eng::audio {

// A small additive synthesiser that renders notes into a buffer: sine partials with envelopes,
// pitch sweeps and filtered noise. In looping mode, sound that runs past the end wraps round to
// the start, so a loop's last notes ring on into its first bar.
class Synth {
 public:
  Synth(int sampleRate, double seconds, bool wrap);

  // Partials are (frequency ratio, amplitude) pairs over the fundamental.
  struct Partial {
    double ratio;
    double amplitude;
  };
  // A pitched note: a smooth attack, then an exponential decay (the amplitude falls by a factor e
  // every `decay` seconds; 0 holds it), faded out at `length` seconds.
  void Note(double start, double length, double frequency, double amplitude, double attack, double decay,
            const std::vector<Partial>& partials, double vibratoHz = 0, double vibratoDepth = 0);
  // A tone whose pitch glides exponentially from `fromHz` to `toHz` over its length.
  void Sweep(double start, double length, double fromHz, double toHz, double amplitude, double attack, double decay,
             const std::vector<Partial>& partials);
  // Low-passed noise; `cutoffHz` glides from `fromCutoff` to `toCutoff`.
  void Noise(double start, double length, double amplitude, double attack, double decay, double fromCutoff, double toCutoff);

  // Scales to the given peak and removes any offset; fades the last milliseconds of a one-shot.
  std::vector<float> Finish(float peak);

  // While one is alive, synthesisers made on this thread render nothing: their buffers keep the
  // length and stay silent (for outputs that only record what would have played).
  class Silence {
   public:
    Silence();
    ~Silence();
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;

   private:
    bool m_Was;
  };

 private:
  void Add(std::int64_t index, double value);

  int m_Rate;
  bool m_Wrap;
  bool m_Silent;
  std::vector<double> m_Buffer;
  std::uint32_t m_NoiseState = 0x9E3779B9u;
};

}  // namespace eng::audio
