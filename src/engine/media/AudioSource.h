// A sound emitter: plays its clip at a volume and pitch, once or looping, and one-shot
// sounds on top. Headless it keeps time only: a clip plays for its length divided by
// the pitch in unscaled time, since sound runs on while the game is paused. The audio
// output reads what is playing from here.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"

namespace engine {

class AudioSource final : public Component {
 public:
  AudioClip clip;
  bool loop = false;
  bool mute = false;
  /// Starts playing whenever the source is enabled.
  bool playOnAwake = true;

  /// A sound started with PlayOneShot that is still sounding.
  struct OneShot {
    AudioClip clip;
    float volume = 1;
    float pitch = 1;
    double startedAt = 0;  // unscaled time
  };

  // --- Settings ---------------------------------------------------------------------------------
  float volume() const { return volume_; }
  /// Clamped to [0, 1].
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  /// Playback speed; a negative pitch plays backwards at that speed, 0 holds the sound.
  void SetPitch(float pitch);

  // --- Playing --------------------------------------------------------------------------------
  /// Plays the clip from its start (nothing without a clip).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  /// Playing the clip and not past its end (one-shots do not count).
  bool isPlaying() const;
  bool isPaused() const { return playing_ && paused_; }
  /// Seconds into the clip.
  float time() const;

  /// Plays a clip once on top of the source's own, at its volume times volumeScale.
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
  std::vector<OneShot> activeOneShots() const;
  /// Plays a clip at a point in the world from a temporary object, removed once it has ended.
  static void PlayClipAtPoint(const AudioClip& clip, glm::vec3 position, float volume = 1);

  void OnEnable() override;
  void OnDisable() override;

 private:
  double Now() const;
  /// Seconds of clip played, not wrapped or clamped.
  double PlayedSeconds() const;
  void Rebase();

  float volume_ = 1;
  float pitch_ = 1;
  bool playing_ = false;
  bool paused_ = false;
  // Playback position at baseTime_ (unscaled time); it grows at |pitch| from there.
  double basePosition_ = 0;
  double baseTime_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
