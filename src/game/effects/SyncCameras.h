// Makes its object follow another transform across the ground and copy its heading: the
// object keeps its own height, pitch and roll.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class SyncCameras : public engine::Component {
 public:
  /// The transform followed.
  engine::Ref<engine::Transform> cam;

  void Update() override;
};

}  // namespace game
