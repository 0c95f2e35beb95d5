// A sound emitter: plays its clip at a volume and pitch, once or looping, and one-shot
// sounds on top. Headless it keeps time only: a clip plays for its length divided by
// the pitch in unscaled time, since sound runs on while the game is paused. The audio
// output reads what is playing from here, and places a 3D source's sounds (spatialBlend
// above 0) in the world relative to the listener.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/media/AudioClip.h"

namespace engine {

/// Which volume setting a source's sound answers to.
enum class AudioBus { Effects, Music };
SP_ENUM_NAMES(AudioBus, {AudioBus::Effects, "Effects"}, {AudioBus::Music, "Music"})

class AudioSource final : public Component {
 public:
  /// Sources keep at most this many one-shots; a new one pushes out the oldest.
  static constexpr size_t kMaxOneShots = 16;

  AudioClip clip;
  bool loop = false;
  bool mute = false;
  /// Starts playing whenever the source is enabled.
  bool playOnAwake = true;
  AudioBus bus = AudioBus::Effects;

  // --- 3D ------------------------------------------------------------------------------------
  /// 0 plays the same in both ears at any distance; 1 places the sound at the source
  /// (or where a one-shot was played) and lets it fade with distance.
  float spatialBlend = 0;
  /// Full volume up to this distance; beyond it the volume falls as minDistance / distance.
  float minDistance = 1;
  /// Silent from here on.
  float maxDistance = 500;

  /// A sound started with PlayOneShot that may still be sounding.
  struct OneShot {
    AudioClip clip;
    float volume = 1;
    float pitch = 1;
    double startedAt = 0;  // unscaled time
    /// Played at a point of its own rather than at the source.
    bool placed = false;
    glm::vec3 position{0};
    /// Counts the source's one-shots: tells apart two started in the same frame.
    unsigned serial = 0;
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
  /// As PlayOneShot, heard from a point in the world (for a 3D source): one source can
  /// sound impacts all over a level without an object for each.
  void PlayOneShotAt(const AudioClip& oneShot, const glm::vec3& position, float volumeScale = 1);
  /// The one-shots still sounding, oldest first (the ones that ended are dropped here).
  const std::vector<OneShot>& activeOneShots();
  /// Plays a clip at a point in the world from a temporary 3D source, removed once it has ended.
  static void PlayClipAtPoint(const AudioClip& clip, glm::vec3 position, float volume = 1);

  void OnEnable() override;
  void OnDisable() override;

 private:
  double Now() const;
  /// Seconds of clip played, not wrapped or clamped.
  double PlayedSeconds() const;
  void Rebase();
  void DropEndedOneShots();
  void AddOneShot(OneShot sound);

  float volume_ = 1;
  float pitch_ = 1;
  bool playing_ = false;
  bool paused_ = false;
  // Playback position at baseTime_ (unscaled time); it grows at |pitch| from there.
  double basePosition_ = 0;
  double baseTime_ = 0;
  std::vector<OneShot> oneShots_;
  unsigned oneShotsStarted_ = 0;
};

}  // namespace engine
