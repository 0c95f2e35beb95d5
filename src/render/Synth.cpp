/*
 * Designs two-pole filters, mixes and cleans up buffers of samples, and adds a room's echo to
 * them. Times arrive in seconds and become sample counts through Frames. Reverb and ReverbLoop
 * both feed a fresh Room one sample at a time, in order, since its delays carry state from each
 * sample to the next; ReverbLoop then has AddWrapped fold the tail onto the start.
 */
#include "render/Synth.h"

#include <algorithm>
#include <array>

namespace render::synth {

// --- Biquad -------------------------------------------------------------------------------

Biquad::Biquad(Kind kind, double hz, double q) : kind_(kind), q_(q) { Design(hz); }

Biquad Biquad::LowPass(double hz, double q) { return Biquad(Kind::LowPass, hz, q); }
Biquad Biquad::HighPass(double hz, double q) { return Biquad(Kind::HighPass, hz, q); }
Biquad Biquad::BandPass(double hz, double q) { return Biquad(Kind::BandPass, hz, q); }

// Only the coefficients change, with kind and q kept, so a sweep can retune in the middle of a
// sound.
void Biquad::Retune(double hz) { Design(hz); }

void Biquad::Design(double hz) {
  // Held below half of kRate, so w stays under pi and alpha keeps the sign of q_; a sweep beyond
  // either limit stays at it.
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  double w = kTwoPi * hz / kRate;
  double cosw = std::cos(w);
  double alpha = std::sin(w) / (2 * q_);
  double a0 = 1 + alpha;
  double b0 = 0, b1 = 0, b2 = 0;
  switch (kind_) {
    case Kind::LowPass:
      b0 = (1 - cosw) / 2;
      b1 = 1 - cosw;
      b2 = b0;
      break;
    case Kind::HighPass:
      // These three sum to zero, so a constant level is removed entirely.
      b0 = (1 + cosw) / 2;
      b1 = -(1 + cosw);
      b2 = b0;
      break;
    case Kind::BandPass:  // constant 0 dB peak gain
      b0 = alpha;
      b1 = 0;
      b2 = -alpha;
      break;
  }
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2 * cosw / a0;
  a2_ = (1 - alpha) / a0;
}

// --- Buffers --------------------------------------------------------------------------------

void Add(Samples& out, const Samples& layer, double atSeconds, float gain) {
  size_t start = Frames(atSeconds);
  // The layer is cut at the end of out, which never grows: 50 samples added at 80 of 100 leave
  // only 20.
  for (size_t i = 0; i < layer.size() && start + i < out.size(); ++i) out[start + i] += layer[i] * gain;
}

void AddWrapped(Samples& out, const Samples& layer, double atSeconds, float gain) {
  if (out.empty()) return;
  size_t at = Frames(atSeconds) % out.size();
  size_t done = 0;
  while (done < layer.size()) {
    // Each run stops at the end of out and the next starts at 0: 250 samples added at 80 of 100 go
    // in as 20, 100, 100 and 30.
    size_t run = std::min(layer.size() - done, out.size() - at);
    for (size_t i = 0; i < run; ++i) out[at + i] += layer[done + i] * gain;
    done += run;
    at = 0;
  }
}

void Normalize(Samples& samples, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0) return;
  float scale = peak / loudest;
  for (float& s : samples) s *= scale;
}

void Declick(Samples& samples, double seconds) {
  // At most half the buffer, so the two fades never overlap; a ramp of 0 skips the loop and its
  // division.
  size_t ramp = std::min(samples.size() / 2, Frames(seconds));
  for (size_t i = 0; i < ramp; ++i) {
    float gain = static_cast<float>(i) / static_cast<float>(ramp);
    samples[i] *= gain;
    samples[samples.size() - 1 - i] *= gain;
  }
}

void RemoveOffset(Samples& samples, bool loop) {
  if (loop) {
    double sum = 0;
    for (float s : samples) sum += s;
    auto mean = static_cast<float>(sum / std::max<size_t>(samples.size(), 1));
    // The same shift for every sample leaves the join as it was; the filter below starts from
    // silence and would treat the loop's start unlike its end.
    for (float& s : samples) s -= mean;
    return;
  }
  const double pole = std::exp(-kTwoPi * 20 / kRate);
  double previousIn = 0, previousOut = 0;
  for (float& s : samples) {
    // A high-pass at about 20 Hz: a constant input of 1 gives 1, then pole, then pole squared,
    // dying away to nothing.
    double out = s - previousIn + pole * previousOut;
    previousIn = s;
    previousOut = out;
    s = static_cast<float>(out);
  }
}

// --- Reverb ---------------------------------------------------------------------------------

namespace {

// A feedback comb with a low-pass in its loop (the damping of a room's walls).
class Comb {
 public:
  Comb(size_t length, double feedback, double damping) : buffer_(std::max<size_t>(length, 1), 0.0f), feedback_(feedback), damping_(damping) {}
  float operator()(float in) {
    float out = buffer_[index_];
    // Each trip round the delay passes this low-pass again, so later echoes are duller; a damping
    // of 0 leaves them as bright as the first.
    filtered_ = out * (1 - damping_) + filtered_ * damping_;
    buffer_[index_] = static_cast<float>(in + filtered_ * feedback_);
    if (++index_ == buffer_.size()) index_ = 0;
    return out;
  }

 private:
  std::vector<float> buffer_;
  size_t index_ = 0;
  double feedback_;
  double damping_;
  double filtered_ = 0;
};

class AllPass {
 public:
  explicit AllPass(size_t length) : buffer_(std::max<size_t>(length, 1), 0.0f) {}
  float operator()(float in) {
    float delayed = buffer_[index_];
    // A lone 1 comes out as -0.5 at once, then as 1, 0.5, 0.25 and so on, one buffer length apart.
    float out = delayed - in * 0.5f;
    buffer_[index_] = in + delayed * 0.5f;
    if (++index_ == buffer_.size()) index_ = 0;
    return out;
  }

 private:
  std::vector<float> buffer_;
  size_t index_ = 0;
};

// The room's delays, in seconds at roomSeconds 1 (mutually prime in samples, so the
// echoes never line up into a tone).
constexpr std::array<double, 4> kCombSeconds = {0.0297, 0.0371, 0.0411, 0.0437};
constexpr std::array<double, 2> kAllPassSeconds = {0.0050, 0.0017};

struct Room {
  std::vector<Comb> combs;
  std::vector<AllPass> allPasses;
  Room(double roomSeconds, double damping) {
    // Longer rooms ring longer: the feedback keeps the tail's length in proportion.
    double feedback = std::clamp(0.70 + 0.25 * roomSeconds, 0.0, 0.93);
    for (double s : kCombSeconds) combs.emplace_back(Frames(s * std::max(roomSeconds, 0.2) * 1.6), feedback, damping);
    for (double s : kAllPassSeconds) allPasses.emplace_back(Frames(s));
  }
  float operator()(float in) {
    float sum = 0;
    for (Comb& comb : combs) sum += comb(in);
    float out = sum * 0.25f;
    for (AllPass& pass : allPasses) out = pass(out);
    return out;
  }
};

}  // namespace

Samples Reverb(const Samples& dry, double roomSeconds, double damping, float wet, double tailSeconds) {
  Samples out(dry.size() + Frames(tailSeconds), 0.0f);
  Room room(roomSeconds, damping);
  for (size_t i = 0; i < out.size(); ++i) {
    float in = i < dry.size() ? dry[i] : 0.0f;
    out[i] = in + room(in) * wet;
  }
  return out;
}

void ReverbLoop(Samples& loop, double roomSeconds, double damping, float wet) {
  // The room is linear: the loop heard over and over is one pass's answer with its tail
  // folded back onto the start, as the next time round hears it.
  Samples answer(loop.size() + Frames(3.0), 0.0f);
  Room room(roomSeconds, damping);
  // Written to its own buffer because loop is still being read; a 16 s loop gives 19 s, whose last
  // 3 s land on its start.
  for (size_t i = 0; i < answer.size(); ++i) answer[i] = room(i < loop.size() ? loop[i] : 0.0f) * wet;
  AddWrapped(loop, answer, 0);
}

}  // namespace render::synth
