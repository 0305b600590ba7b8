/*
 * Builds sounds by adding tones, glides and filtered noise into one buffer of doubles. Note, Sweep
 * and Noise shape their samples with an Envelope and mix them in through Add; Finish is called
 * after them and turns the mix into floats. Because Finish scales the whole mix to a given peak,
 * the amplitudes passed earlier only set the balance between parts. Under a Silence guard a new
 * Synth skips all this work and yields zeros of the same length.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng::audio {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kRelease = 0.012;  // every note ends with a short fade, never a step
}  // namespace

namespace {
// Per thread, so a silent outline built on one thread does not mute a synthesis running on
// another.
thread_local bool t_Silent = false;
}  // namespace

Synth::Silence::Silence() : m_Was(t_Silent) { t_Silent = true; }
Synth::Silence::~Silence() { t_Silent = m_Was; }

// The silent flag is read once, here. The buffer gets its full size even then, as Finish takes the
// length from it: 0.5 s at 44100 is 22050 samples.
Synth::Synth(int sampleRate, double seconds, bool wrap)
    : m_Rate(sampleRate),
      m_Wrap(wrap),
      m_Silent(t_Silent),
      m_Buffer(static_cast<std::size_t>(std::llround(seconds * sampleRate)), 0.0) {}

// With wrap, a tail past the end folds onto the start: in a buffer of 22050, index 22060 lands on
// 10. Without it, samples outside are dropped. The empty check also keeps the modulo from dividing
// by zero.
void Synth::Add(std::int64_t index, double value) {
  const auto size = static_cast<std::int64_t>(m_Buffer.size());
  if (size == 0) return;
  if (m_Wrap && index >= size) index %= size;
  if (index >= 0 && index < size) m_Buffer[static_cast<std::size_t>(index)] += value;
}

namespace {

// The loudness of a note sample by sample: a smooth attack, an exponential decay, and a release at
// the end (slow swells fade out slowly, struck notes quickly). Stepped, not recomputed, per sample.
class Envelope {
 public:
  // The release is 0.8 of the attack, but at least kRelease and at most half the note: an attack
  // of 0.15 s in a 0.45 s note gives 0.12 s. The decay factor brings the level to 1/e after
  // `decay` seconds.
  Envelope(int rate, double length, double attack, double decay)
      : m_Step(1.0 / rate), m_Length(length), m_Attack(attack),
        m_Release(std::min(length / 2, std::max(kRelease, attack * 0.8))),
        m_DecayFactor(decay > 0 ? std::exp(-1.0 / (decay * rate)) : 1.0) {}

  double Next() {
    double a = m_Attack > 0 ? std::min(1.0, m_T / m_Attack) : 1.0;
    // Bends the straight ramp into an S with flat ends, so the level starts and settles without a
    // kink: 0.25 becomes 0.156.
    a = a * a * (3 - 2 * a);
    double r = std::clamp((m_Length - m_T) / m_Release, 0.0, 1.0);
    double value = a * m_Decay * r;
    m_T += m_Step;
    if (m_T > m_Attack) m_Decay *= m_DecayFactor;
    return value;
  }

 private:
  double m_Step, m_Length, m_Attack, m_Release, m_DecayFactor;
  double m_T = 0, m_Decay = 1;
};

}  // namespace

namespace {

// A sine table with linear interpolation: synthesis at start-up must be quick, and this is far
// cheaper than std::sin per sample and partial with no audible difference.
class SineTable {
 public:
  SineTable() {
    // One entry more than kSize, so that reading i + 1 stays in range for a phase just below 1,
    // where i is 4095.
    for (int i = 0; i <= kSize; ++i) m_Table[static_cast<std::size_t>(i)] = std::sin(kTwoPi * i / kSize);
  }
  // `phase` in turns, [0, 1).
  double operator()(double phase) const {
    double x = phase * kSize;
    auto i = static_cast<int>(x);
    double f = x - i;
    return m_Table[static_cast<std::size_t>(i)] * (1 - f) + m_Table[static_cast<std::size_t>(i + 1)] * f;
  }

 private:
  static constexpr int kSize = 4096;
  std::array<double, kSize + 1> m_Table{};
};

const SineTable& Sine() {
  static const SineTable table;
  return table;
}

double Wrap(double phase) { return phase >= 1.0 ? phase - std::floor(phase) : phase; }

}  // namespace

void Synth::Note(double start, double length, double frequency, double amplitude, double attack, double decay,
                 const std::vector<Partial>& partials, double vibratoHz, double vibratoDepth) {
  if (m_Silent) return;
  const SineTable& sine = Sine();
  const auto first = static_cast<std::int64_t>(std::llround(start * m_Rate));
  const auto count = static_cast<std::int64_t>(std::llround(length * m_Rate));
  // Each partial is a rotating phasor (cheaper than a sine per sample); upper partials fade faster,
  // as in a struck or plucked string.
  struct Osc {
    double c = 1, s = 0, stepC, stepS, amp, fade, fadeStep, phase = 0, turns;
  };
  std::vector<Osc> osc;
  for (const Partial& p : partials) {
    double w = kTwoPi * frequency * p.ratio / m_Rate;
    // A factor per sample: a partial at ratio 2 falls to about 5% after one second, while ratios
    // up to 1.5 do not fade here.
    double fadeStep = p.ratio > 1.5 ? std::exp(-p.ratio * 1.5 / m_Rate) : 1.0;
    osc.push_back({1, 0, std::cos(w), std::sin(w), p.amplitude, 1, fadeStep, 0, frequency * p.ratio / m_Rate});
  }
  Envelope envelope(m_Rate, length, attack, decay);
  double vibratoPhase = 0;
  for (std::int64_t i = 0; i < count; ++i) {
    double v = 0;
    if (vibratoDepth != 0) {
      // Vibrato changes the pitch on each sample, which the fixed rotation in the other branch
      // cannot follow, so a phase is stepped through the sine table. A depth of 0.004 bends 440 Hz
      // by up to 1.76 Hz.
      double bend = 1 + vibratoDepth * sine(vibratoPhase);
      vibratoPhase = Wrap(vibratoPhase + vibratoHz / m_Rate);
      for (Osc& o : osc) {
        o.phase = Wrap(o.phase + o.turns * bend);
        v += o.amp * o.fade * sine(o.phase);
        o.fade *= o.fadeStep;
      }
    } else {
      for (Osc& o : osc) {
        v += o.amp * o.fade * o.s;
        double c = o.c * o.stepC - o.s * o.stepS;
        o.s = o.s * o.stepC + o.c * o.stepS;
        o.c = c;
        o.fade *= o.fadeStep;
      }
    }
    Add(first + i, amplitude * envelope.Next() * v);
  }
}

void Synth::Sweep(double start, double length, double fromHz, double toHz, double amplitude, double attack, double decay,
                  const std::vector<Partial>& partials) {
  if (m_Silent) return;
  const SineTable& sine = Sine();
  const auto first = static_cast<std::int64_t>(std::llround(start * m_Rate));
  const auto count = static_cast<std::int64_t>(std::llround(length * m_Rate));
  // A constant ratio per sample moves the pitch evenly in musical terms: 200 to 800 Hz passes 400
  // halfway. Both frequencies must be above zero.
  const double glide = std::pow(toHz / fromHz, 1.0 / std::max<std::int64_t>(1, count));
  std::vector<double> phase(partials.size(), 0.0);
  double f = fromHz;
  Envelope envelope(m_Rate, length, attack, decay);
  for (std::int64_t i = 0; i < count; ++i) {
    double env = envelope.Next();
    double v = 0;
    for (std::size_t p = 0; p < partials.size(); ++p) {
      // Adding up the phase, instead of computing it from the time, keeps the wave unbroken while
      // f moves.
      phase[p] = Wrap(phase[p] + f * partials[p].ratio / m_Rate);
      v += partials[p].amplitude * sine(phase[p]);
    }
    f *= glide;
    Add(first + i, amplitude * env * v);
  }
}

void Synth::Noise(double start, double length, double amplitude, double attack, double decay, double fromCutoff,
                  double toCutoff) {
  if (m_Silent) return;
  const auto first = static_cast<std::int64_t>(std::llround(start * m_Rate));
  const auto count = static_cast<std::int64_t>(std::llround(length * m_Rate));
  double low = 0, low2 = 0;
  Envelope envelope(m_Rate, length, attack, decay);
  const double glide = std::pow(toCutoff / fromCutoff, 1.0 / std::max<std::int64_t>(1, count));
  double cutoff = fromCutoff;
  for (std::int64_t i = 0; i < count; ++i) {
    m_NoiseState = m_NoiseState * 1664525u + 1013904223u;
    double white = (static_cast<double>(m_NoiseState >> 8) / 8388608.0) - 1.0;
    // The share of the gap to its input that each pole closes per sample: 1000 Hz at 44100 gives
    // about 0.13.
    double k = 1 - std::exp(-kTwoPi * cutoff / m_Rate);
    cutoff *= glide;
    low += k * (white - low);
    low2 += k * (low - low2);  // two poles: a softer, rounder noise
    Add(first + i, amplitude * envelope.Next() * low2 * 2.5);
  }
}

std::vector<float> Synth::Finish(float peak) {
  if (m_Silent) return std::vector<float>(m_Buffer.size(), 0.f);
  double mean = 0;
  for (double s : m_Buffer) mean += s;
  if (!m_Buffer.empty()) mean /= static_cast<double>(m_Buffer.size());
  double maxAbs = 0;
  for (double& s : m_Buffer) {
    s -= mean;
    maxAbs = std::max(maxAbs, std::abs(s));
  }
  double gain = maxAbs > 0 ? peak / maxAbs : 0;
  std::vector<float> out(m_Buffer.size());
  // Taking out the mean can shift the ends off zero, so one-off clips fade in over 1 ms and out
  // over 4 ms: 44 and 176 samples at 44100. Wrapped clips get no fade, as it would leave a dip at
  // the seam.
  const std::size_t fade = m_Wrap ? 0 : std::min<std::size_t>(m_Buffer.size(), static_cast<std::size_t>(0.004 * m_Rate));
  for (std::size_t i = 0; i < m_Buffer.size(); ++i) {
    double g = gain;
    if (fade > 0 && i >= m_Buffer.size() - fade) g *= static_cast<double>(m_Buffer.size() - 1 - i) / fade;
    if (fade > 0 && i < fade / 4) g *= static_cast<double>(i) / (fade / 4);
    out[i] = static_cast<float>(m_Buffer[i] * g);
  }
  return out;
}

}  // namespace eng::audio
