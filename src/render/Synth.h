// The building blocks of the game's synthesised sounds: a deterministic noise source,
// filters, oscillators, envelopes, a small reverb and helpers that lay layers into a
// buffer. Every sound is made from these at start-up; nothing here is used while mixing.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace render {

/// Mono samples in -1..1 at synth::kRate.
using Samples = std::vector<float>;

namespace synth {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;

/// Samples in this many seconds.
inline size_t Frames(double seconds) { return static_cast<size_t>(std::max(seconds, 0.0) * kRate); }
inline double SecondsAt(size_t frame) { return static_cast<double>(frame) / kRate; }

// --- Sources ------------------------------------------------------------------------------

/// White noise in -1..1 from a seed, the same on every run and machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
  /// Uniform in 0..1.
  float Unit() { return 0.5f * (Next() + 1.0f); }

 private:
  std::uint32_t state_;
};

/// A phase accumulator, so the frequency may change from sample to sample without clicks.
class Oscillator {
 public:
  /// Advances by one sample at hz and returns the phase in 0..1.
  double Step(double hz) {
    phase_ += hz / kRate;
    if (phase_ >= 1) phase_ -= std::floor(phase_);
    return phase_;
  }
  double Sine(double hz) { return std::sin(kTwoPi * Step(hz)); }
  /// A naive saw: bright; the callers filter it.
  double Saw(double hz) { return 2 * Step(hz) - 1; }
  double Triangle(double hz) { return 1 - 4 * std::abs(Step(hz) - 0.5); }
  /// A square softened to its first three odd harmonics.
  double SoftSquare(double hz) {
    double p = kTwoPi * Step(hz);
    return std::sin(p) + std::sin(3 * p) / 3 + std::sin(5 * p) / 5;
  }

 private:
  double phase_ = 0;
};

// --- Filters ------------------------------------------------------------------------------

/// A second-order filter after the well-known audio-EQ cookbook formulas.
class Biquad {
 public:
  static Biquad LowPass(double hz, double q = 0.707);
  static Biquad HighPass(double hz, double q = 0.707);
  static Biquad BandPass(double hz, double q);
  /// Moves the corner of a filter made by one of the above, keeping its kind and q.
  void Retune(double hz);

  float operator()(float in) {
    double out = b0_ * in + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = in;
    y2_ = y1_;
    y1_ = out;
    return static_cast<float>(out);
  }

 private:
  enum class Kind { LowPass, HighPass, BandPass };
  Biquad(Kind kind, double hz, double q);
  void Design(double hz);

  Kind kind_;
  double q_;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// One-pole low-pass: gentle, for tone and smoothing.
class OnePole {
 public:
  explicit OnePole(double hz) { Retune(hz); }
  void Retune(double hz) { alpha_ = 1.0 - std::exp(-kTwoPi * hz / kRate); }
  float operator()(float in) {
    value_ += alpha_ * (in - value_);
    return static_cast<float>(value_);
  }

 private:
  double alpha_ = 1;
  double value_ = 0;
};

// --- Envelopes and shaping ------------------------------------------------------------------

/// A linear rise over attack seconds, then an exponential fall at decay per second.
inline double Strike(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) * decay);
}

/// Strike as a running envelope, one sample per Next(): no exponential per sample, for
/// the long layers.
class Envelope {
 public:
  Envelope(double attack, double decay)
      : rise_(attack > 0 ? 1.0 / (attack * kRate) : 1.0), fall_(std::exp(-decay / kRate)), level_(attack > 0 ? 0.0 : 1.0) {}
  double Next() {
    double now = level_;
    if (rising_) {
      level_ += rise_;
      if (level_ >= 1) {
        level_ = 1;
        rising_ = false;
      }
    } else {
      level_ *= fall_;
    }
    return now;
  }

 private:
  double rise_;
  double fall_;
  double level_;
  bool rising_ = true;
};

/// Rises over attack, holds, and falls over release to end at length: a note's shape.
inline double Gate(double t, double length, double attack, double release) {
  if (t < 0 || t >= length) return 0;
  double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  double fall = release > 0 ? std::min(1.0, (length - t) / release) : 1.0;
  return rise * fall;
}

/// A smooth bump from 0 at start through 1 at peak to 0 at end (a whoosh's loudness).
inline double Swell(double t, double start, double peak, double end) {
  if (t <= start || t >= end) return 0;
  double x = t < peak ? (t - start) / (peak - start) : (end - t) / (end - peak);
  return x * x * (3 - 2 * x);
}

/// Soft saturation: loud layers gain grit and never exceed drive's reach.
inline float Saturate(float x, float drive) { return static_cast<float>(std::tanh(x * drive) / std::tanh(drive)); }

// --- Buffers --------------------------------------------------------------------------------

inline Samples Silence(double seconds) { return Samples(Frames(seconds), 0.0f); }

/// Adds layer into out from atSeconds on, times gain; what runs past the end is cut.
void Add(Samples& out, const Samples& layer, double atSeconds, float gain = 1);
/// As Add, but what runs past the end wraps to the start: for loops.
void AddWrapped(Samples& out, const Samples& layer, double atSeconds, float gain = 1);
/// Scales so the loudest sample reaches peak.
void Normalize(Samples& samples, float peak);
/// Short fades at both ends, so a sound never starts or stops with a click.
void Declick(Samples& samples, double seconds = 0.002);
/// Takes away any offset from zero (a DC blocker at 20 Hz); a loop loses its mean instead,
/// so it still meets itself.
void RemoveOffset(Samples& samples, bool loop = false);

/// A small room: four comb filters and two all-passes (after Schroeder), mixed in at
/// wet. The tail grows the sound by tailSeconds.
Samples Reverb(const Samples& dry, double roomSeconds, double damping, float wet, double tailSeconds);
/// As Reverb for a loop: the room's tail wraps round, so the loop stays seamless.
void ReverbLoop(Samples& loop, double roomSeconds, double damping, float wet);

}  // namespace synth
}  // namespace render
