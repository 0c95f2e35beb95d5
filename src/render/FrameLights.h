// The lights one camera's frame is lit by: the strongest directional light as the sun,
// and the point and spot lights that matter most to what the camera sees (near and
// bright), up to what the shader takes. Lights that cannot reach the camera's
// surroundings still count by brightness, so a distant bright lamp beats a dim one.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class Light;
}

namespace render {

struct LocalLight {
  glm::vec3 position{0};
  float range = 10;
  glm::vec3 color{1};  // colour times intensity
  /// Where a spot light points (its forward axis); unused for point lights.
  glm::vec3 direction{0, 0, 1};
  /// Cosine of half the spot's cone; -2 for a point light (every direction lit).
  float cosHalfAngle = -2;
};

struct FrameLights {
  static constexpr int kMaxLocalLights = 8;

  bool hasSun = false;
  /// The way the sun's light travels (its forward axis).
  glm::vec3 sunDirection{0, -1, 0};
  glm::vec3 sunColor{0};
  std::vector<LocalLight> local;

  /// Chooses from every enabled light for a camera at cameraPosition.
  static FrameLights Choose(const std::vector<engine::Light*>& lights, glm::vec3 cameraPosition);
};

}  // namespace render
