/*
 * Caches the parent once in Start, then counters its local roll each frame: 30 becomes -30.
 */
#include "game/effects/CompensateRotation.h"

namespace game {

SP_REGISTER_COMPONENT(CompensateRotation) {}

void CompensateRotation::Start() { t = transform().parent(); }

void CompensateRotation::Update() {
  const float parentRoll = t->localEulerAngles().z;
  transform().SetLocalEulerAngles({0.0f, 0.0f, -parentRoll});
}

}  // namespace game
