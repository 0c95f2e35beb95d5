#include "render/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace render {

void AudioMixer::SetVoices(const std::vector<VoiceRequest>& requests) {
  std::vector<Voice> next;
  next.reserve(requests.size());
  for (const VoiceRequest& request : requests) {
    if (!request.samples || request.samples->empty()) continue;
    const double length = static_cast<double>(request.samples->size());
    double wanted = request.position * SoundBank::kSampleRate;
    // The clip the game plays may be longer than the sound made for it: a loop wraps at
    // the sound's own length.
    if (request.loop) {
      wanted = std::fmod(wanted, length);
      if (wanted < 0) wanted += length;
    }
    auto known = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& voice) {
      return voice.key == request.key && voice.samples == request.samples;
    });
    Voice voice{request.key, request.samples, wanted, request.volume, request.pitch, request.loop, false};
    if (known != voices_.end()) {
      double drift = std::abs(known->cursor - wanted);
      if (request.loop) drift = std::min(drift, length - drift);  // across the loop point
      if (drift <= kResyncSeconds * SoundBank::kSampleRate) voice.cursor = known->cursor;
      voice.ended = known->ended && voice.cursor == known->cursor;
    }
    next.push_back(std::move(voice));
  }
  voices_ = std::move(next);
}

void AudioMixer::Mix(float* out, int frames, int channels) {
  std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
  const double rateRatio = static_cast<double>(SoundBank::kSampleRate) / outputRate_;
  for (Voice& voice : voices_) {
    // An ended voice stays until the game stops asking for it, so it is not heard again.
    if (voice.ended) continue;
    const Samples& samples = *voice.samples;
    const double length = static_cast<double>(samples.size());
    const double step = voice.pitch * rateRatio;
    for (int frame = 0; frame < frames; ++frame) {
      double cursor = voice.cursor;
      if (cursor < 0 || cursor >= length) {
        voice.ended = true;
        break;
      }
      // Linear interpolation between neighbouring samples, for pitches other than 1.
      size_t index = static_cast<size_t>(cursor);
      size_t following = index + 1 < samples.size() ? index + 1 : (voice.loop ? 0 : index);
      double fraction = cursor - static_cast<double>(index);
      float sample = static_cast<float>(samples[index] * (1 - fraction) + samples[following] * fraction);
      float* slot = out + static_cast<size_t>(frame) * channels;
      for (int c = 0; c < channels; ++c) slot[c] += sample * voice.volume;
      voice.cursor += step;
      if (voice.loop) {
        voice.cursor = std::fmod(voice.cursor, length);
        if (voice.cursor < 0) voice.cursor += length;
      }
    }
  }
  for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

double AudioMixer::PositionOf(std::uint64_t key) const {
  for (const Voice& voice : voices_)
    if (voice.key == key) return voice.cursor / SoundBank::kSampleRate;
  return -1;
}

}  // namespace render
