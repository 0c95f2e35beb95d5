// A Bezier flier that fires a particle burst when its spline speed jumps: a rise of more
// than 5 between two frames plays the burst, at most once every 5 s of game time, and
// the burst is told to stop emitting 1.5 s after it started.
#pragma once

#include "engine/core/Ref.h"
#include "engine/media/ParticleSystem.h"
#include "game/effects/BezierRandomSpline.h"

namespace game {

class MotionControl : public BezierRandomSpline {
 public:
  engine::Ref<engine::ParticleSystem> burst;

  void Update() override;

 private:
  float lastSpeed = 0.0f;  // splineSpeed as seen on the previous frame
  float T0 = 0.0f;         // game time when the burst last started
};

}  // namespace game
