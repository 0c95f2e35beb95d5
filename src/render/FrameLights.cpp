/*
 * Splits a frame's lights into one sun and a short list of local lights. Choose walks the lights
 * once: directional ones compete by intensity for the sun, while the others are turned into
 * LocalLight values and scored against the camera position. The scored candidates are then sorted
 * and the best few copied out.
 */
#include "render/FrameLights.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Light.h"

namespace render {

FrameLights FrameLights::Choose(const std::vector<engine::Light*>& lights, glm::vec3 cameraPosition) {
  FrameLights chosen;
  float sunStrength = -1;
  struct Candidate {
    LocalLight light;
    float score;
  };
  std::vector<Candidate> candidates;
  for (const engine::Light* light : lights) {
    if (!light->isActiveAndEnabled() || light->intensity <= 0) continue;
    const engine::Transform& transform = light->transform();
    glm::vec3 color = glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    if (light->lightType == engine::LightType::Directional) {
      if (light->intensity > sunStrength) {
        sunStrength = light->intensity;
        chosen.hasSun = true;
        chosen.sunDirection = glm::normalize(transform.forward());
        chosen.sunColor = color;
      }
      continue;
    }
    LocalLight local;
    local.position = transform.position();
    local.range = std::max(light->range, 0.01f);
    local.color = color;
    if (light->lightType == engine::LightType::Spot) {
      local.direction = glm::normalize(transform.forward());
      // A 60 degree cone stores cos(30), about 0.866. The clamp holds the half angle between 0.5
      // and 89.5 degrees, so the cosine stays positive and can't be mistaken for a point light's
      // -2.
      local.cosHalfAngle = std::cos(glm::radians(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f));
    }
    // Brightness over distance past the light's reach: lights around the camera first.
    float beyond = std::max(glm::distance(local.position, cameraPosition) - local.range, 0.0f);
    // Inside its range a light scores its full intensity. Intensity 2 and range 10 seen from 13
    // away gives 2 / (1 + 9) = 0.2.
    float score = light->intensity / (1 + beyond * beyond);
    candidates.push_back({local, score});
  }
  // Stable, so equal scores keep the order of the input list.
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
  for (size_t i = 0; i < candidates.size() && i < kMaxLocalLights; ++i) chosen.local.push_back(candidates[i].light);
  return chosen;
}

}  // namespace render
