#include "render/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// Each voice's gains move to their new values over this many output samples at most,
// and a voice that stops fades out over as long: about 3 ms, short enough to feel
// instant, long enough not to click.
constexpr int kRampFrames = 128;

// A per-sample smoothing coefficient that closes most of a gap in seconds.
float Coefficient(double seconds, int rate) { return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * rate))); }

}  // namespace

AudioMixer::AudioMixer(int outputRate)
    : outputRate_(outputRate),
      duckAttack_(Coefficient(0.04, outputRate)),
      duckRelease_(Coefficient(0.9, outputRate)),
      limiterRelease_(Coefficient(0.25, outputRate)) {
  voices_.reserve(64);
  next_.reserve(64);
  effects_.resize(2 * 4096);
  music_.resize(2 * 4096);
}

void AudioMixer::SetBusVolumes(float effects, float music) {
  effectsVolume_ = std::clamp(effects, 0.0f, 1.0f);
  musicVolume_ = std::clamp(music, 0.0f, 1.0f);
}

void AudioMixer::SetVoices(const std::vector<VoiceRequest>& requests) {
  next_.clear();
  for (const VoiceRequest& request : requests) {
    if (request.samples == nullptr || request.samples->empty()) continue;
    const double length = static_cast<double>(request.samples->size());
    double wanted = request.position * SoundBank::kSampleRate;
    // The clip the game plays may be longer than the sound made for it: a loop wraps at
    // the sound's own length.
    if (request.loop) {
      wanted = std::fmod(wanted, length);
      if (wanted < 0) wanted += length;
    }
    float alpha = 1.0f - 0.92f * std::clamp(request.muffle, 0.0f, 1.0f);
    Voice voice{request.key, request.samples, wanted, request.left, request.right, request.left, request.right,
                request.pitch, alpha, 0, 0, request.bus, request.loop, request.ducksMusic, false, false};
    auto known = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& old) {
      return old.key == request.key && old.samples == request.samples && !old.releasing;
    });
    if (known != voices_.end()) {
      double drift = std::abs(known->cursor - wanted);
      if (request.loop) drift = std::min(drift, length - drift);  // across the loop point
      if (drift <= kResyncSeconds * SoundBank::kSampleRate) voice.cursor = known->cursor;
      voice.ended = known->ended && voice.cursor == known->cursor;
      voice.nowLeft = known->nowLeft;
      voice.nowRight = known->nowRight;
      voice.lowLeft = known->lowLeft;
      voice.lowRight = known->lowRight;
      known->key = ~known->key;  // claimed: not released below
      known->samples = nullptr;
    } else if (wanted > 0.01 * SoundBank::kSampleRate) {
      // Joining a sound well after its start: fade in rather than start mid-wave.
      voice.nowLeft = voice.nowRight = 0;
    }
    next_.push_back(voice);
  }
  // Voices no longer asked for fade out from where they are.
  for (Voice& old : voices_) {
    if (old.samples == nullptr || old.ended) continue;
    if (old.releasing && old.nowLeft == 0 && old.nowRight == 0) continue;
    old.releasing = true;
    old.left = old.right = 0;
    next_.push_back(old);
  }
  voices_.swap(next_);
}

void AudioMixer::MixVoice(Voice& voice, float* bus, int frames) {
  const Samples& samples = *voice.samples;
  const double length = static_cast<double>(samples.size());
  const double step = voice.pitch * static_cast<double>(SoundBank::kSampleRate) / outputRate_;
  const int ramp = std::min(frames, kRampFrames);
  const float stepLeft = (voice.left - voice.nowLeft) / static_cast<float>(ramp);
  const float stepRight = (voice.right - voice.nowRight) / static_cast<float>(ramp);
  float gainLeft = voice.nowLeft;
  float gainRight = voice.nowRight;
  float lowLeft = voice.lowLeft;
  float lowRight = voice.lowRight;
  const float alpha = voice.muffleAlpha;
  double cursor = voice.cursor;
  for (int frame = 0; frame < frames; ++frame) {
    if (cursor < 0 || cursor >= length) {
      voice.ended = true;
      break;
    }
    // Linear interpolation between neighbouring samples, for pitches and rates other than 1.
    auto index = static_cast<size_t>(cursor);
    size_t following = index + 1 < samples.size() ? index + 1 : (voice.loop ? 0 : index);
    auto fraction = static_cast<float>(cursor - static_cast<double>(index));
    float sample = samples[index] + (samples[following] - samples[index]) * fraction;
    if (frame < ramp) {
      gainLeft += stepLeft;
      gainRight += stepRight;
    }
    lowLeft += alpha * (sample * gainLeft - lowLeft);
    lowRight += alpha * (sample * gainRight - lowRight);
    bus[2 * frame] += lowLeft;
    bus[2 * frame + 1] += lowRight;
    cursor += step;
    if (voice.loop) {
      if (cursor >= length) cursor -= length;
      else if (cursor < 0) cursor += length;
    }
  }
  voice.cursor = cursor;
  voice.nowLeft = voice.left;
  voice.nowRight = voice.right;
  voice.lowLeft = lowLeft;
  voice.lowRight = lowRight;
  if (voice.releasing) voice.ended = true;  // faded out within this block
}

void AudioMixer::Mix(float* out, int frames, int channels) {
  if (static_cast<size_t>(frames) * 2 > effects_.size()) {
    // Only a device asking for more than ever before; SDL's block size is fixed.
    effects_.resize(static_cast<size_t>(frames) * 2);
    music_.resize(static_cast<size_t>(frames) * 2);
  }
  std::fill(effects_.begin(), effects_.begin() + 2 * frames, 0.0f);
  std::fill(music_.begin(), music_.begin() + 2 * frames, 0.0f);
  bool ducking = false;
  for (Voice& voice : voices_) {
    // An ended voice stays until the game stops asking for it, so it is not heard again.
    if (voice.ended) continue;
    if (voice.ducksMusic && !voice.releasing) ducking = true;
    MixVoice(voice, voice.bus == engine::AudioBus::Music ? music_.data() : effects_.data(), frames);
  }

  const float duckTarget = ducking ? kDuckedMusic : 1.0f;
  const float effectsStep = (effectsVolume_ - nowEffectsVolume_) / static_cast<float>(frames);
  const float musicStep = (musicVolume_ - nowMusicVolume_) / static_cast<float>(frames);
  for (int frame = 0; frame < frames; ++frame) {
    nowEffectsVolume_ += effectsStep;
    nowMusicVolume_ += musicStep;
    duck_ += (duckTarget - duck_) * (duckTarget < duck_ ? duckAttack_ : duckRelease_);
    float musicGain = nowMusicVolume_ * duck_;
    float left = (effects_[2 * frame] * nowEffectsVolume_ + music_[2 * frame] * musicGain) * kHeadroom;
    float right = (effects_[2 * frame + 1] * nowEffectsVolume_ + music_[2 * frame + 1] * musicGain) * kHeadroom;
    // The limiter: any peak over the ceiling pulls the gain down at once; it recovers slowly.
    float peak = std::max(std::abs(left), std::abs(right));
    limiter_ += (1.0f - limiter_) * limiterRelease_;
    if (peak * limiter_ > kCeiling) limiter_ = kCeiling / peak;
    left *= limiter_;
    right *= limiter_;
    float* slot = out + static_cast<size_t>(frame) * channels;
    if (channels == 1) {
      slot[0] = 0.5f * (left + right);
    } else {
      slot[0] = left;
      slot[1] = right;
      for (int c = 2; c < channels; ++c) slot[c] = 0;
    }
  }
  nowEffectsVolume_ = effectsVolume_;
  nowMusicVolume_ = musicVolume_;
}

double AudioMixer::PositionOf(std::uint64_t key) const {
  for (const Voice& voice : voices_)
    if (voice.key == key && !voice.releasing) return voice.cursor / SoundBank::kSampleRate;
  return -1;
}

}  // namespace render
