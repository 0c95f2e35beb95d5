#include "game/effects/RandomValues.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/media/Gradient.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystemRenderer.h"

namespace game {

using engine::Color;
using engine::Random;

namespace {

constexpr float kEmissionBoost = 40.0f;
constexpr float kLowestHeight = 10.0f;  // targets never go below this world height
constexpr float kShortestLeg = 0.2f, kLongestLeg = 2.0f;

// The colour throughout, fading from opaque to transparent over a particle's life.
engine::Gradient FadeOut(const Color& colour) {
  return engine::Gradient({{colour, 0.0f}, {colour, 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
}

void Paint(engine::ParticleSystem& particles, const Color& colour) {
  particles.startColor = colour;
  particles.colorOverLifetime = FadeOut(colour);
  particles.colorOverLifetimeEnabled = true;  // the fade is the point of the gradient
}

}  // namespace

SP_REGISTER_COMPONENT(RandomValues) {
  type.Field("light", &RandomValues::light);
  type.Field("particle1", &RandomValues::particle1);
  type.Field("particle2", &RandomValues::particle2);
}

void RandomValues::Start() {
  // Value from 0.5 up keeps every colour bright enough to glow.
  colour = Random::ColorHSV(0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f);
  light->color = colour;

  // This object's own material instance; other objects sharing the look keep theirs.
  engine::Material& material = engine::Ref<engine::MeshRenderer>(GetComponent<engine::MeshRenderer>())->material;
  material.SetColor(colour);
  material.SetColor(engine::Material::kEmissionColor, Color(colour.r * kEmissionBoost, colour.g * kEmissionBoost,
                                                            colour.b * kEmissionBoost, colour.a * kEmissionBoost));

  Paint(*particle1, colour);
  engine::Ref<engine::ParticleSystemRenderer>(particle2->GetComponent<engine::ParticleSystemRenderer>())
      ->material.SetColor(colour);
  Paint(*particle2, colour);

  initialPos = transform().position();
  StartRoutine(RandomPosition());
}

engine::Routine RandomValues::RandomPosition() {
  for (;;) {
    // Drawn in this order: x, y, z, then the leg's duration.
    glm::vec3 target;
    target.x = Random::Range(initialPos.x - threshold, initialPos.x + threshold);
    target.y = std::max(kLowestHeight, Random::Range(initialPos.y - threshold, initialPos.y + threshold));
    target.z = Random::Range(initialPos.z - threshold, initialPos.z + threshold);
    float i = 0;
    const float rate = 1.0f / Random::Range(kShortestLeg, kLongestLeg);
    const glm::vec3 start = transform().position();
    // The next leg begins in the frame after this one reaches its target.
    while (i < 1.0f) {
      i += engine::Time::deltaTime() * rate;
      transform().SetPosition(engine::Mathf::Lerp(start, target, i));
      co_await engine::NextFrame{};
    }
  }
}

}  // namespace game
