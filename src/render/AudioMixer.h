// Mixes the sounds that are playing into the output buffer. The game thread tells it,
// once a frame, which voices should sound (SetVoices); the audio thread pulls samples
// (Mix). Each voice keeps its own play position between frames, and is moved only when
// the game's idea of where it should be drifts too far (a restart, a seek), so frame
// jitter never makes it stutter. The caller serialises SetVoices against Mix (the SDL
// audio lock does).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/SoundBank.h"

namespace render {

/// One sound that should be playing now.
struct VoiceRequest {
  /// Stable while the same playback goes on (a source and the time a one-shot started).
  std::uint64_t key = 0;
  std::shared_ptr<const Samples> samples;
  /// Where the game says playback is, in seconds into the sound.
  double position = 0;
  float volume = 1;
  /// Playback speed; negative plays backwards, 0 holds.
  float pitch = 1;
  bool loop = false;
};

class AudioMixer {
 public:
  /// A voice further than this from where the game says it is jumps there.
  static constexpr double kResyncSeconds = 0.1;

  explicit AudioMixer(int outputRate) : outputRate_(outputRate) {}

  /// Replaces the set of voices: new keys start at their position, known keys keep
  /// theirs unless it drifted, and voices not listed stop.
  void SetVoices(const std::vector<VoiceRequest>& requests);
  /// Writes frames of interleaved samples for channels channels, every channel the same
  /// mono mix, clamped to -1..1. A voice that played to its end falls silent.
  void Mix(float* out, int frames, int channels);

  size_t voiceCount() const { return voices_.size(); }
  /// The play position of the voice with this key in seconds, or -1 when none.
  double PositionOf(std::uint64_t key) const;

 private:
  struct Voice {
    std::uint64_t key;
    std::shared_ptr<const Samples> samples;
    double cursor;  // in source samples
    float volume;
    float pitch;
    bool loop;
    bool ended;
  };

  int outputRate_;
  std::vector<Voice> voices_;
};

}  // namespace render
