// The short slow motion of a dramatic kill: game time runs slower for a moment of real
// time, then returns to what it was. It lives in the runtime, not on the enemy, so a
// corpse that is switched off or destroyed cannot leave the game slowed for good.
#pragma once

#include "engine/core/System.h"

namespace engine {
class Runtime;
}

namespace kit {

class SlowMotion final : public engine::System {
 public:
  explicit SlowMotion(engine::Runtime& runtime) : runtime_(runtime) {}

  /// The current runtime's slow motion (created on first use).
  static SlowMotion& Of();

  /// Slows game time to scale for realSeconds of real time. Only from normal speed:
  /// while the game is paused or already slowed it does nothing.
  void Start(float scale, float realSeconds);
  bool active() const { return active_; }

  void EndFrame() override;

 private:
  engine::Runtime& runtime_;
  bool active_ = false;
  double endsAt_ = 0;  // unscaled time
  double scale_ = 1;
  double previousScale_ = 1;
};

}  // namespace kit
