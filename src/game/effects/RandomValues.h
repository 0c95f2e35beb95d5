// A glowing orb or lamp: before its first frame it picks one random bright colour and
// paints its light, its own material (with an emission 40 times as bright) and two
// particle effects with it, then drifts for ever between random points around where it
// was placed, never below a height of 10, each leg taking 0.2 to 2 s of game time.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/media/Light.h"
#include "engine/media/ParticleSystem.h"

namespace game {

class RandomValues : public engine::Component {
 public:
  /// Half the edge of the drift box around the starting position.
  static constexpr float threshold = 10.0f;

  engine::Ref<engine::Light> light;
  engine::Ref<engine::ParticleSystem> particle1;
  /// Its particle renderer's material takes the colour as well.
  engine::Ref<engine::ParticleSystem> particle2;

  void Start() override;

  // --- State, for tools and tests ----------------------------------------------------------------
  const engine::Color& pickedColour() const { return colour; }
  /// The centre of the drift box.
  const glm::vec3& startPosition() const { return initialPos; }

 private:
  engine::Routine RandomPosition();

  glm::vec3 initialPos{0};
  engine::Color colour{0, 0, 0, 0};
};

}  // namespace game
