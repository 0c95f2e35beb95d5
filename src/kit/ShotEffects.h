// What every shot leaves behind, seen and heard, placed where it went: a tracer along
// some shots' way, sparks and dust where a bullet strikes a surface with a brief hole
// left in it, a puff where one strikes a body, and the crack or thud of the impact.
// One per level scene; it joins the battlefield while enabled and hears of every shot
// there. Everything it shows comes from pools made when it wakes (tracers and holes from
// their templates, the bursts from three particle systems that simulate in the world),
// so a shot costs no allocation. Its sounds play from one 3D audio source, each at its
// own point.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"
#include "kit/Battlefield.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace kit {

class ShotEffects final : public engine::Component {
 public:
  /// One shot's effects, at once (the battlefield calls it).
  void Show(const ShotTrace& trace);

  // --- State, for tests and tools ------------------------------------------------------------------
  int tracersInFlight() const;
  int holesShown() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // --- Fields: sounds --------------------------------------------------------------------------------
  engine::AudioClip surfaceSound;
  engine::AudioClip bodySound;
  /// Plays the sounds at their points; the one on this object when unset.
  engine::Ref<engine::AudioSource> audioSource;
  /// The enemies' impacts sound this much softer than the player's own.
  float enemyImpactVolume = 0.8f;

  // --- Fields: sights -------------------------------------------------------------------------------
  /// A streak, drawn along its forward axis, one metre long at a scale of 1.
  engine::PrefabRef tracerTemplate;
  int tracerCount = 16;
  /// Metres a second a tracer flies, and the length of its streak.
  float tracerSpeed = 320;
  float tracerLength = 3;
  /// A hole, flat along its up axis.
  engine::PrefabRef holeTemplate;
  int holeCount = 48;
  float holeSeconds = 8;
  engine::Ref<engine::ParticleSystem> sparks;
  engine::Ref<engine::ParticleSystem> dust;
  engine::Ref<engine::ParticleSystem> puff;
  int sparksPerImpact = 6;
  int dustPerImpact = 4;
  int puffPerHit = 8;

 private:
  struct Tracer {
    engine::GameObject* object = nullptr;
    glm::vec3 from{0};
    glm::vec3 direction{0, 0, 1};
    float length = 0;     // of the shot's way
    float travelled = 0;  // by the streak's head
  };
  struct Hole {
    engine::GameObject* object = nullptr;
    float left = 0;
  };

  void Sound(const ShotTrace& trace);
  void Burst(engine::ParticleSystem* system, const glm::vec3& at, int count);
  void Fly(const ShotTrace& trace);
  void Mark(const ShotTrace& trace);
  static void PlaceStreak(Tracer& tracer, float tracerLength);

  std::vector<Tracer> tracers_;
  std::vector<Hole> holes_;
  size_t nextTracer_ = 0;
  size_t nextHole_ = 0;
};

}  // namespace kit
