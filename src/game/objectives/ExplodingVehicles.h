// A vehicle that a blast turns into a wreck: on "Explode" it switches itself off and a
// copy of the wreck template takes its place for 3 s.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/PrefabRef.h"

namespace game {

class ExplodingVehicles : public engine::Component {
 public:
  /// Seconds the wreck stays.
  static constexpr float kWreckLifetime = 3;

  /// Reached by the message "Explode".
  void Explode();

  // --- Fields ----------------------------------------------------------------------------------
  engine::PrefabRef ExplodedObject;
};

}  // namespace game
