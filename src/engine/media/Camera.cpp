/*
 * Projects world points to the viewport and the screen, and finds the main camera. Each projection
 * builds on the one before: worldToCameraMatrix gives view space, WorldToViewportPoint divides by
 * depth, and WorldToScreenPoint scales by the screen size. Enabled cameras are listed in
 * MediaRegistry, where main looks for the tag.
 */
#include "engine/media/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentType.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/media/MediaRegistry.h"

namespace engine {

SP_REGISTER_COMPONENT(Camera) {
  type.Field("fieldOfView", &Camera::fieldOfView);
  type.Field("nearClipPlane", &Camera::nearClipPlane);
  type.Field("farClipPlane", &Camera::farClipPlane);
  type.Field("clearFlags", &Camera::clearFlags);
  type.Field("backgroundColor", &Camera::backgroundColor);
  type.Field("depth", &Camera::depth);
  type.Field("cullingMask", &Camera::cullingMask);
  type.SinglePerObject();
  type.NoFrameSteps();
}

Camera* Camera::main() {
  Runtime* runtime = Runtime::TryCurrent();
  if (runtime == nullptr) return nullptr;
  MediaRegistry* registry = runtime->FindSystem<MediaRegistry>();
  if (registry == nullptr) return nullptr;
  for (Camera* camera : registry->cameras())
    if (camera->CompareTag("MainCamera")) return camera;
  return nullptr;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

glm::mat4 Camera::worldToCameraMatrix() const {
  // Built from position and rotation alone, so a scaled object does not distort view distances.
  glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(cameraToWorld);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
  glm::vec3 view = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1));
  float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  float halfWidth = halfHeight * aspect();
  // Behind the camera the projection mirrors, as it does on screen; z tells the caller.
  float depthOf = std::abs(view.z) > 1e-6f ? view.z : 1e-6f;
  return {0.5f + 0.5f * view.x / (depthOf * halfWidth), 0.5f + 0.5f * view.y / (depthOf * halfHeight), view.z};
}

// Nothing is clamped: points outside the view give pixels below 0 or beyond the screen size.
glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  glm::vec3 viewport = WorldToViewportPoint(world);
  return {viewport.x * static_cast<float>(Screen::width()), viewport.y * static_cast<float>(Screen::height()), viewport.z};
}

void Camera::OnEnable() { gameObject().runtime().GetSystem<MediaRegistry>().Add(*this); }
void Camera::OnDisable() { gameObject().runtime().GetSystem<MediaRegistry>().Remove(*this); }

}  // namespace engine
