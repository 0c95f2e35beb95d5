// Mixes the sounds that are playing into the output buffer. The game thread tells it,
// once a frame, which voices should sound (SetVoices); the audio thread pulls samples
// (Mix). Each voice keeps its own play position between frames, and is moved only when
// the game's idea of where it should be drifts too far (a restart, a seek), so frame
// jitter never makes it stutter. The caller serialises SetVoices against Mix (the SDL
// audio lock does).
//
// The master bus never clips: voices are summed with headroom, explosions duck the
// music, and a peak limiter (instant attack, slow release) holds the output under
// kCeiling. Voices that stop, move or change level do so in short ramps, never in a
// step that would click. Neither call allocates once the voice list has grown to size.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/media/AudioSource.h"
#include "render/SoundBank.h"

namespace render {

/// One sound that should be playing now.
struct VoiceRequest {
  /// Stable while the same playback goes on (a source and the time a one-shot started).
  std::uint64_t key = 0;
  const Samples* samples = nullptr;
  /// Where the game says playback is, in seconds into the sound.
  double position = 0;
  /// Gain in each ear: the volume, the fall with distance and the pan.
  float left = 1;
  float right = 1;
  /// Playback speed; negative plays backwards, 0 holds.
  float pitch = 1;
  bool loop = false;
  engine::AudioBus bus = engine::AudioBus::Effects;
  /// Pushes the music down while it sounds.
  bool ducksMusic = false;
  /// 0 clear to 1 dark: far and behind the listener the highs fade.
  float muffle = 0;
};

class AudioMixer {
 public:
  /// A voice further than this from where the game says it is jumps there.
  static constexpr double kResyncSeconds = 0.1;
  /// The output never goes beyond this (about -0.9 dB).
  static constexpr float kCeiling = 0.9f;
  /// The sum of voices is scaled by this before the limiter: room for a few loud ones.
  static constexpr float kHeadroom = 0.7f;
  /// The music's gain while an explosion rings.
  static constexpr float kDuckedMusic = 0.3f;

  explicit AudioMixer(int outputRate);

  /// Replaces the set of voices: new keys start at their position, known keys keep
  /// theirs unless it drifted, and voices not listed fade out and stop.
  void SetVoices(const std::vector<VoiceRequest>& requests);
  /// The two volume settings (0 to 1); changes glide over a block.
  void SetBusVolumes(float effects, float music);
  /// Writes frames of interleaved samples for channels channels (left and right first;
  /// one channel gets both averaged). A voice that played to its end falls silent.
  void Mix(float* out, int frames, int channels);

  size_t voiceCount() const { return voices_.size(); }
  /// The play position of the voice with this key in seconds, or -1 when none.
  double PositionOf(std::uint64_t key) const;
  /// The music's gain from ducking now, 1 when nothing ducks it.
  float musicDuck() const { return duck_; }
  /// The limiter's gain now, 1 when it holds nothing back.
  float limiterGain() const { return limiter_; }

 private:
  struct Voice {
    std::uint64_t key;
    const Samples* samples;
    double cursor;  // in source samples
    float left, right;          // where the gains are going
    float nowLeft, nowRight;    // where they are (ramped per block)
    float pitch;
    float muffleAlpha;          // one-pole low-pass coefficient, 1 = clear
    float lowLeft, lowRight;    // its state
    engine::AudioBus bus;
    bool loop;
    bool ducksMusic;
    bool ended;
    bool releasing;             // no longer asked for: fading to silence
  };

  void MixVoice(Voice& voice, float* bus, int frames);

  int outputRate_;
  std::vector<Voice> voices_;
  std::vector<Voice> next_;       // reused by SetVoices
  std::vector<float> effects_;    // stereo scratch buses, reused by Mix
  std::vector<float> music_;
  float effectsVolume_ = 1, musicVolume_ = 1;
  float nowEffectsVolume_ = 1, nowMusicVolume_ = 1;
  float duck_ = 1;
  float limiter_ = 1;
  float duckAttack_, duckRelease_, limiterRelease_;  // per-sample coefficients
};

}  // namespace render
