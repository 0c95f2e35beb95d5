// A particle effect with a small simulation on the CPU, so the renderer has quads to
// draw: particles leave a sphere (or its upper half) around the object at startSpeed,
// fall with gravity times gravityModifier, slow with drag, grow or shrink towards
// sizeOverLifetime times their start size, and live startLifetime seconds of game time,
// coloured by startColor times the colour over lifetime. Emission runs for duration seconds (again
// and again when looping): burstCount at the start of each cycle, then emissionRate a
// second. Each system draws from its own seeded random source, so effects never
// disturb the game's random numbers.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Random.h"
#include "engine/media/Gradient.h"

namespace engine {

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

enum class ParticleShape { Sphere, Hemisphere };
SP_ENUM_NAMES(ParticleShape, {ParticleShape::Sphere, "Sphere"}, {ParticleShape::Hemisphere, "Hemisphere"})

struct Particle {
  glm::vec3 position{0};
  glm::vec3 velocity{0};
  float size = 1;
  float startSize = 1;
  /// Radians the sprite is turned about the view axis.
  float rotation = 0;
  float age = 0;
  float lifetime = 1;
  Color startColor;
  /// startColor times the colour over lifetime at this age.
  Color color;
};

class ParticleSystem final : public Component {
 public:
  // --- Main -------------------------------------------------------------------------------------
  /// Seconds of one emission cycle.
  float duration = 5;
  bool looping = true;
  /// Starts playing whenever the system is enabled.
  bool playOnAwake = true;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::White();
  float gravityModifier = 0;
  int maxParticles = 1000;

  // --- Emission, shape, colour --------------------------------------------------------------------
  /// Particles a second.
  float emissionRate = 10;
  /// Particles at once at the start of each cycle.
  int burstCount = 0;
  /// Metres from the object's position that particles start within.
  float shapeRadius = 1;
  /// Hemisphere: every particle leaves upwards (smoke, fire, sparks off the ground).
  ParticleShape shape = ParticleShape::Sphere;
  /// A particle's size at the end of its life, as a multiple of its start size.
  float sizeOverLifetime = 1;
  /// The share of its speed a particle loses a second (air resistance).
  float drag = 0;
  /// Each sprite turned at random, so a cloud of smoke does not repeat itself.
  bool randomRotation = false;
  bool colorOverLifetimeEnabled = false;
  Gradient colorOverLifetime;
  /// 0 seeds from the object's name, so a scene plays the same way every time.
  int randomSeed = 0;

  // --- Playing ----------------------------------------------------------------------------------
  /// Starts (or resumes after Pause); restarts emission once it had stopped.
  void Play();
  /// Stops emitting; particles in the air live out their lives.
  void Stop() { Stop(ParticleStopBehavior::StopEmitting); }
  void Stop(ParticleStopBehavior behavior);
  /// Holds everything where it is.
  void Pause();
  void Clear() { particles_.clear(); }
  /// Emits count particles now.
  void Emit(int count);
  /// Advances the simulation by seconds (Update does it with the frame's game time).
  void Simulate(float seconds);

  /// Playing, not paused, and emitting or with particles alive.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && !paused_ && emitting_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds into the current emission cycle.
  float time() const { return cycleTime_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void EmitOne();
  Color Tint(const Particle& particle) const;

  RandomSource random_;
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  bool burstDue_ = false;
  float cycleTime_ = 0;
  float emitCarry_ = 0;  // fractions of a particle owed by the emission rate
};

}  // namespace engine
