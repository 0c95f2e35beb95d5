// Keeps its object upright on screen while its parent spins about the screen-facing
// axis: every frame the object's own roll cancels the parent's.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class CompensateRotation : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Transform> t;  // the parent, as it was before the first frame
};

}  // namespace game
