#include "render/SoundBank.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace render {

namespace {

constexpr double kRate = SoundBank::kSampleRate;
constexpr double kTwoPi = 2 * std::numbers::pi;

std::string Fold(std::string_view name) {
  std::string folded;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c))) folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// A small deterministic noise source, so every run sounds the same.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// One-pole low-pass filter; cutoff in Hz.
class LowPass {
 public:
  explicit LowPass(double cutoff) { SetCutoff(cutoff); }
  void SetCutoff(double cutoff) { alpha_ = 1.0 - std::exp(-kTwoPi * cutoff / kRate); }
  float operator()(float in) {
    value_ += alpha_ * (in - value_);
    return static_cast<float>(value_);
  }

 private:
  double alpha_ = 1;
  double value_ = 0;
};

Samples Silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0f); }

// Scales so the loudest sample reaches peak.
void Normalize(Samples& samples, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0) return;
  for (float& s : samples) s *= peak / loudest;
}

// A short fade at both ends, so a sound never starts or stops with a click.
void Declick(Samples& samples) {
  size_t ramp = std::min<size_t>(samples.size() / 2, static_cast<size_t>(0.002 * kRate));
  for (size_t i = 0; i < ramp; ++i) {
    float gain = static_cast<float>(i) / static_cast<float>(ramp);
    samples[i] *= gain;
    samples[samples.size() - 1 - i] *= gain;
  }
}

struct ShotVoice {
  double seconds;
  double decay;       // per second, of the noise
  double brightness;  // low-pass cutoff of the crack, Hz
  double thumpHz;     // start of the body's downward sweep
  double thumpLevel;
  std::uint32_t seed;
};

Samples Shot(const ShotVoice& voice) {
  Samples out = Silence(voice.seconds);
  Noise noise(voice.seed);
  LowPass crack(voice.brightness);
  LowPass tail(voice.brightness * 0.25);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    float n = noise.Next();
    double body = std::exp(-t * voice.decay);
    double echo = 0.35 * std::exp(-t * voice.decay * 0.25);
    double hz = voice.thumpHz * std::exp(-t * 18) + 40;
    phase += kTwoPi * hz / kRate;
    double thump = voice.thumpLevel * std::sin(phase) * std::exp(-t * 22);
    out[i] = static_cast<float>(crack(n) * body + tail(n) * echo * body * 0.5 + thump);
  }
  Normalize(out, 0.9f);
  Declick(out);
  return out;
}

// A metallic tick: a burst of bright noise with a ringing partial.
void AddTick(Samples& out, double at, double hz, std::uint32_t seed) {
  Noise noise(seed);
  LowPass filter(6000);
  size_t start = static_cast<size_t>(at * kRate);
  for (size_t i = 0; start + i < out.size() && i < static_cast<size_t>(0.08 * kRate); ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = std::exp(-t * 70);
    out[start + i] += static_cast<float>((filter(noise.Next()) * 0.8 + std::sin(kTwoPi * hz * t) * 0.5) * env);
  }
}

Samples Reload() {
  Samples out = Silence(0.7);
  AddTick(out, 0.0, 2300, 11);   // magazine out
  AddTick(out, 0.32, 1700, 12);  // magazine in
  AddTick(out, 0.52, 2900, 13);  // bolt
  Normalize(out, 0.7f);
  Declick(out);
  return out;
}

Samples Footstep() {
  Samples out = Silence(0.14);
  Noise noise(21);
  LowPass filter(500);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    out[i] = static_cast<float>(filter(noise.Next()) * std::exp(-t * 35) * (1 - std::exp(-t * 800)));
  }
  Normalize(out, 0.5f);
  Declick(out);
  return out;
}

Samples Hit() {
  Samples out = Silence(0.18);
  Noise noise(31);
  LowPass filter(900);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double tone = std::sin(kTwoPi * (220 - 400 * t) * t);
    out[i] = static_cast<float>((filter(noise.Next()) * 0.7 + tone * 0.5) * std::exp(-t * 25));
  }
  Normalize(out, 0.7f);
  Declick(out);
  return out;
}

Samples HeadShot() {
  Samples out = Silence(0.5);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double ding = std::sin(kTwoPi * 1320 * t) + 0.6 * std::sin(kTwoPi * 1980 * t) + 0.3 * std::sin(kTwoPi * 2640 * t);
    out[i] = static_cast<float>(ding * std::exp(-t * 9));
  }
  Normalize(out, 0.7f);
  Declick(out);
  return out;
}

Samples Explosion() {
  Samples out = Silence(2.0);
  Noise noise(41);
  LowPass rumble(180);
  LowPass blast(1400);
  double phase = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    float n = noise.Next();
    phase += kTwoPi * (55 * std::exp(-t * 2) + 28) / kRate;
    double low = rumble(n) * 3.0 * std::exp(-t * 1.6);
    double high = blast(n) * std::exp(-t * 9);
    double boom = std::sin(phase) * std::exp(-t * 3);
    out[i] = static_cast<float>(low + high + boom * 0.8);
  }
  Normalize(out, 0.95f);
  Declick(out);
  return out;
}

Samples BombBeep() {
  Samples out = Silence(0.12);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = std::min(1.0, t / 0.005) * std::min(1.0, (0.12 - t) / 0.02);
    out[i] = static_cast<float>(std::sin(kTwoPi * 1050 * t) * env * 0.6);
  }
  Declick(out);
  return out;
}

Samples Click() {
  Samples out = Silence(0.035);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    out[i] = static_cast<float>(std::sin(kTwoPi * 1900 * t) * std::exp(-t * 160) * 0.5);
  }
  Declick(out);
  return out;
}

// Eight seconds at 120 beats a minute over A minor, F, C and G: a bass, a soft square
// arpeggio and a kick on every beat. Every note ends inside the loop, so it repeats
// without a seam.
Samples Music() {
  constexpr double kBeat = 0.5;
  constexpr int kBeats = 16;
  Samples out = Silence(kBeat * kBeats);
  const double roots[4] = {110.00, 87.31, 130.81, 98.00};  // A2, F2, C3, G2
  const double thirds[4] = {1.1892, 1.2599, 1.2599, 1.2599};  // minor third for A, major for the rest
  for (int beat = 0; beat < kBeats; ++beat) {
    int chord = beat / 4;
    size_t start = static_cast<size_t>(beat * kBeat * kRate);
    size_t length = static_cast<size_t>(kBeat * kRate);
    double root = roots[chord];
    const double arpeggio[4] = {root * 2, root * 2 * thirds[chord], root * 3, root * 4};
    for (size_t i = 0; i < length && start + i < out.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double bassPhase = std::fmod(root * t, 1.0);
      double bass = (4 * std::abs(bassPhase - 0.5) - 1) * std::exp(-t * 3) * 0.45;
      double kick = std::sin(kTwoPi * (60 + 90 * std::exp(-t * 40)) * t) * std::exp(-t * 14) * 0.6;
      // Two arpeggio notes a beat.
      double half = kBeat / 2;
      int note = (beat * 2 + (t >= half ? 1 : 0)) % 4;
      double noteT = t >= half ? t - half : t;
      double square = std::sin(kTwoPi * arpeggio[note] * noteT) + std::sin(3 * kTwoPi * arpeggio[note] * noteT) / 3;
      double lead = square * std::exp(-noteT * 6) * std::min({1.0, noteT / 0.004, (half - noteT) / 0.01}) * 0.18;
      // Every sound of a beat starts and ends inside it, so the loop has no seam.
      double envelope = std::min({1.0, t / 0.004, (kBeat - t) / 0.01});
      out[start + i] += static_cast<float>((bass + kick) * envelope + lead);
    }
  }
  Normalize(out, 0.6f);
  return out;
}

}  // namespace

SoundBank::SoundBank() {
  auto add = [this](std::string name, Samples samples) {
    std::string folded = Fold(name);
    sounds_[folded] = std::make_shared<const Samples>(std::move(samples));
    displayNames_[folded] = std::move(name);
  };
  add("ShotPistol", Shot({0.35, 28, 5200, 180, 0.5, 101}));
  add("ShotRifle", Shot({0.45, 22, 4200, 150, 0.7, 102}));
  add("ShotShotgun", Shot({0.7, 12, 2600, 120, 1.0, 103}));
  add("ShotSniper", Shot({0.9, 16, 6500, 140, 0.8, 104}));
  add("ShotSMG", Shot({0.22, 40, 4800, 200, 0.4, 105}));
  add("ShotMachineGun", Shot({0.3, 30, 3800, 160, 0.6, 106}));
  add("Reload", Reload());
  add("Footstep", Footstep());
  add("Hit", Hit());
  add("HeadShot", HeadShot());
  add("Explosion", Explosion());
  add("BombBeep", BombBeep());
  add("Click", Click());
  add("Music", Music());
}

std::string SoundBank::Resolve(std::string_view clipName) const {
  std::string folded = Fold(clipName);
  if (folded.empty()) return "";
  if (auto found = displayNames_.find(folded); found != displayNames_.end()) return found->second;
  // Keywords match the start of a word of the name ("M4 Rifle Fire", "footstep_03",
  // "PlayerHurt"), or of two words run together ("Head Shot"), never its middle: "Birdsong"
  // is no song and "White noise" no hit. The first keyword in this order wins.
  static const std::pair<const char*, const char*> kKeywords[] = {
      // What happens beats what does it ("PistolReload" reloads, "bomb_explode" explodes).
      {"headshot", "HeadShot"}, {"reload", "Reload"},   {"footstep", "Footstep"}, {"step", "Footstep"},
      {"walk", "Footstep"},     {"explo", "Explosion"}, {"boom", "Explosion"},    {"beep", "BombBeep"},
      {"bomb", "BombBeep"},     {"click", "Click"},     {"button", "Click"},      {"music", "Music"},
      {"theme", "Music"},       {"song", "Music"},      {"hurt", "Hit"},          {"damage", "Hit"},
      {"pain", "Hit"},          {"hit", "Hit"},
      // Then the weapon, and last any shot at all.
      {"shotgun", "ShotShotgun"}, {"sniper", "ShotSniper"}, {"pistol", "ShotPistol"}, {"smg", "ShotSMG"},
      {"uzi", "ShotSMG"},         {"machinegun", "ShotMachineGun"}, {"rifle", "ShotRifle"}, {"blast", "Explosion"},
      {"shot", "ShotRifle"},      {"shoot", "ShotRifle"},   {"fire", "ShotRifle"},  {"gun", "ShotRifle"},
  };

  std::vector<std::string> words;
  std::string word;
  char previous = 0;
  for (char c : clipName) {
    auto u = static_cast<unsigned char>(c);
    bool boundary = !std::isalnum(u) || (std::isupper(u) && std::islower(static_cast<unsigned char>(previous))) ||
                    (std::isdigit(u) != 0) != (std::isdigit(static_cast<unsigned char>(previous)) != 0);
    if (boundary && !word.empty()) {
      words.push_back(word);
      word.clear();
    }
    if (std::isalnum(u)) word += static_cast<char>(std::tolower(u));
    previous = c;
  }
  if (!word.empty()) words.push_back(word);
  std::vector<std::string> candidates = words;
  for (size_t i = 0; i + 1 < words.size(); ++i) candidates.push_back(words[i] + words[i + 1]);
  for (const auto& [keyword, sound] : kKeywords)
    for (const std::string& candidate : candidates)
      if (candidate.starts_with(keyword)) return sound;
  return "";
}

std::shared_ptr<const Samples> SoundBank::Find(std::string_view clipName) const {
  std::string name = Resolve(clipName);
  if (name.empty()) return nullptr;
  return sounds_.at(Fold(name));
}

std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> all;
  for (const auto& [folded, name] : displayNames_) all.push_back(name);
  std::sort(all.begin(), all.end());
  return all;
}

}  // namespace render
