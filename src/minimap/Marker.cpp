/*
 * Registers a marker's fields and works out its visibility, ground position and heading from its
 * object on each call, keeping no copy.
 */
#include "minimap/Marker.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"

namespace minimap {

SP_REGISTER_COMPONENT(Marker) {
  type.Field("active", &Marker::active);
  type.Field("icon", &Marker::icon);
  type.Field("color", &Marker::color);
  type.Field("size", &Marker::size);
  type.Field("rotateWithObject", &Marker::rotateWithObject);
  type.Field("showOffScreenIndicator", &Marker::showOffScreenIndicator);
  type.SinglePerObject();
  type.NoFrameSteps();
}

bool Marker::visible() const { return active && gameObject().activeInHierarchy(); }

glm::vec2 Marker::groundPosition() const {
  glm::vec3 position = transform().position();
  return {position.x, position.z};
}

float Marker::headingDegrees() const {
  glm::vec3 forward = transform().forward();
  if (forward.x == 0 && forward.z == 0) return 0;  // looking straight up or down
  // With x as the first argument, 0 lies along +Z and angles grow towards +X: forward (1, 0, 0)
  // gives 90, and (-1, 0, 0) gives -90, which becomes 270.
  float degrees = std::atan2(forward.x, forward.z) * engine::Mathf::Rad2Deg;
  if (degrees < 0) degrees += 360;
  return degrees >= 360 ? degrees - 360 : degrees;  // a hair below zero reads 0
}

}  // namespace minimap
