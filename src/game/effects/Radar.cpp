/*
 * Start caches the rectangle that Update turns; at 60 frames a second, 2 degrees each make a full
 * turn in 3 s.
 */
#include "game/effects/Radar.h"

namespace game {

SP_REGISTER_COMPONENT(Radar) {}

void Radar::Start() { line = GetComponent<engine::RectTransform>(); }

void Radar::Update() {
  if (!line) return;
  line->transform().Rotate(glm::vec3(0.0f, 0.0f, -rotationSpeed));
}

}  // namespace game
