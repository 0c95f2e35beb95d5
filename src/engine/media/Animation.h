// Plays named clips on its object, one at a time, in game time (animations stop while
// the game is paused). The default clip plays when the component is enabled if
// playAutomatically is on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AnimationClip.h"

namespace engine {

class Animation final : public Component {
 public:
  std::vector<AnimationClip> clips;
  /// The default clip's name.
  std::string clip;
  bool playAutomatically = true;

  /// Plays the default clip from its start; a missing one logs a warning.
  void Play();
  /// Plays the named clip from its start; an unknown name logs a warning and changes nothing.
  void Play(std::string_view name);
  void Stop();
  /// A clip is playing and (unless it loops) has not reached its end.
  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;
  /// The clip last played, or "" before any.
  const std::string& currentClip() const { return current_; }
  /// Seconds into the current clip.
  float time() const;
  const AnimationClip* GetClip(std::string_view name) const;

  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  double Now() const;

  std::string current_;
  bool playing_ = false;
  double startedAt_ = 0;  // game time
};

}  // namespace engine
