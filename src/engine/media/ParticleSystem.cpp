/*
 * Simulates a particle effect on the CPU, one Simulate call per frame from Update. Each step ages
 * and removes particles, moves the survivors, then emits new ones through Emit and EmitOne. Three
 * flags steer it: emitting_ says new particles are due, playing_ stays set while any are still in
 * the air, and paused_ freezes both. Play, Stop and Pause only change this state; the next
 * Simulate acts on it.
 */
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"
#include "engine/media/MediaRegistry.h"

namespace engine {

SP_REGISTER_COMPONENT(ParticleSystem) {
  type.Field("duration", &ParticleSystem::duration);
  type.Field("looping", &ParticleSystem::looping);
  type.Field("playOnAwake", &ParticleSystem::playOnAwake);
  type.Field("startLifetime", &ParticleSystem::startLifetime);
  type.Field("startSpeed", &ParticleSystem::startSpeed);
  type.Field("startSize", &ParticleSystem::startSize);
  type.Field("startColor", &ParticleSystem::startColor);
  type.Field("gravityModifier", &ParticleSystem::gravityModifier);
  type.Field("maxParticles", &ParticleSystem::maxParticles);
  type.Field("emissionRate", &ParticleSystem::emissionRate);
  type.Field("burstCount", &ParticleSystem::burstCount);
  type.Field("shapeRadius", &ParticleSystem::shapeRadius);
  type.Field("shape", &ParticleSystem::shape);
  type.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
  type.Field("drag", &ParticleSystem::drag);
  type.Field("randomRotation", &ParticleSystem::randomRotation);
  type.Field("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled);
  type.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
  type.Field("randomSeed", &ParticleSystem::randomSeed);
  type.Method("Play", &ParticleSystem::Play);
  // Stop is overloaded, so the cast picks the version without arguments.
  type.Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
  type.Method("Pause", &ParticleSystem::Pause);
  type.Method("Emit", &ParticleSystem::Emit);
}

namespace {
constexpr float kGravity = 9.81f;

// FNV-1a: a seed from the object's name that is the same on every platform.
std::uint32_t NameSeed(const std::string& name) {
  std::uint32_t hash = 2166136261u;
  // The unsigned multiplication wraps at 32 bits, as the hash needs. Reading the name as unsigned
  // char gives the same seed whether or not plain char is signed.
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  return hash;
}
}  // namespace

void ParticleSystem::Awake() {
  random_.Seed(randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed) : NameSeed(gameObject().name()));
}

void ParticleSystem::OnEnable() {
  gameObject().runtime().GetSystem<MediaRegistry>().Add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // Clearing also lifts a pause, so the next Play starts a new cycle instead of resuming the old
  // one.
  Stop(ParticleStopBehavior::StopEmittingAndClear);
  gameObject().runtime().GetSystem<MediaRegistry>().Remove(*this);
}

void ParticleSystem::Update() { Simulate(static_cast<float>(gameObject().runtime().time().deltaTime)); }

void ParticleSystem::Play() {
  // Resuming leaves the cycle time, the pending burst and the emission carry as they were.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  burstDue_ = true;
  cycleTime_ = 0;
  emitCarry_ = 0;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
  emitting_ = false;
  paused_ = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) particles_.clear();
  // Particles left in the air keep the system playing; Simulate ends it once the last one is gone.
  playing_ = !particles_.empty();
}

void ParticleSystem::Pause() {
  if (playing_) paused_ = true;
}

Color ParticleSystem::Tint(const Particle& particle) const {
  Color color = particle.startColor;
  if (!colorOverLifetimeEnabled) return color;
  Color over = colorOverLifetime.Evaluate(particle.lifetime > 0 ? particle.age / particle.lifetime : 1.0f);
  return {color.r * over.r, color.g * over.g, color.b * over.b, color.a * over.a};
}

void ParticleSystem::EmitOne() {
  Particle particle;
  glm::vec3 offset = random_.InsideUnitSphere() * shapeRadius;
  float distance = glm::length(offset);
  // An offset at the very centre, as with a radius of 0, has no direction to normalise, so a
  // random one is drawn.
  glm::vec3 direction = distance > 1e-4f ? offset / distance : random_.OnUnitSphere();
  if (shape == ParticleShape::Hemisphere) {
    // Mirrors the lower half upwards rather than drawing again, so the particle count is
    // unaffected.
    offset.y = std::abs(offset.y);
    direction.y = std::abs(direction.y);
  }
  particle.position = transform().position() + offset;
  particle.velocity = direction * startSpeed;
  particle.size = particle.startSize = startSize;
  if (randomRotation) particle.rotation = random_.Range(0.0f, 6.2831853f);
  particle.lifetime = startLifetime;
  particle.startColor = startColor;
  particle.color = Tint(particle);
  particles_.push_back(particle);
}

// Particles beyond maxParticles are dropped: with 995 alive and a limit of 1000, Emit(10) adds 5.
// Setting playing_ lets Simulate move them even if Play was never called.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
  if (count > 0 && !particles_.empty()) playing_ = true;
}

void ParticleSystem::Simulate(float seconds) {
  if (!playing_ || paused_ || seconds <= 0) return;

  // Age what is in the air first, so particles born in this step start at age 0.
  for (Particle& particle : particles_) particle.age += seconds;
  std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
  // Exponential decay makes the result independent of the step length: a drag of 1 keeps about 37%
  // of the speed after one second, however many steps that takes.
  float keep = drag > 0 ? std::exp(-drag * seconds) : 1.0f;
  for (Particle& particle : particles_) {
    particle.velocity.y -= kGravity * gravityModifier * seconds;
    particle.velocity *= keep;
    particle.position += particle.velocity * seconds;
    particle.color = Tint(particle);
    float life = particle.lifetime > 0 ? particle.age / particle.lifetime : 1.0f;
    // Runs linearly from the start size: with startSize 2 and sizeOverLifetime 3, the size at half
    // life is 4.
    particle.size = particle.startSize * (1 + (sizeOverLifetime - 1) * life);
  }

  if (emitting_) {
    if (burstDue_) {
      Emit(burstCount);
      burstDue_ = false;
    }
    // A single cycle emits only until its end, however long the step.
    float emitting = looping ? seconds : std::clamp(duration - cycleTime_, 0.0f, seconds);
    // Carries fractions over between steps. At a rate of 10 and steps of 0.25 seconds, 2.5 are
    // owed: 2 are emitted and 0.5 kept, so the next step emits 3.
    emitCarry_ += std::max(emissionRate, 0.0f) * emitting;
    int due = static_cast<int>(std::floor(emitCarry_));
    emitCarry_ -= static_cast<float>(due);
    Emit(due);
    cycleTime_ += seconds;
    if (cycleTime_ >= duration) {
      // The overshoot is kept, so 5.25 in a cycle of 5 becomes 0.25, and the burst follows in the
      // next step. A duration of 0 ends emission here, as fmod by zero would give NaN.
      if (looping && duration > 0) {
        cycleTime_ = std::fmod(cycleTime_, duration);
        burstDue_ = true;
      } else {
        emitting_ = false;
        cycleTime_ = std::max(duration, 0.0f);
      }
    }
  }
  // Checked last, so particles born in the final emitting step still keep the system playing.
  if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
