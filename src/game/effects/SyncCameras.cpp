/*
 * Copies the position in world space but the yaw as a local angle, so the two headings agree only
 * while both parents are turned alike.
 */
#include "game/effects/SyncCameras.h"

namespace game {

SP_REGISTER_COMPONENT(SyncCameras) { type.Field("cam", &SyncCameras::cam); }

void SyncCameras::Update() {
  const glm::vec3 followed = cam->position();
  engine::Transform& own = transform();
  own.SetPosition({followed.x, own.position().y, followed.z});
  const glm::vec3 angles = own.localEulerAngles();
  own.SetLocalEulerAngles({angles.x, cam->localEulerAngles().y, angles.z});
}

}  // namespace game
