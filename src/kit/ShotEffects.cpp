/*
 * Turns each reported shot trace into a tracer, an impact sound, particle bursts and a hole. Awake
 * fills two fixed pools, and Show takes the next slot from each in turn, so a busy moment reuses
 * the slot started longest ago instead of growing the pool. Show only starts things; Update then
 * moves the tracers and ages the holes in game time, switching their objects off when done.
 * Enabling and disabling the component ties it to the battlefield and unties it again.
 */
#include "kit/ShotEffects.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ParticleSystem.h"

namespace kit {

SP_REGISTER_COMPONENT(ShotEffects) {
  type.Field("surfaceSound", &ShotEffects::surfaceSound);
  type.Field("bodySound", &ShotEffects::bodySound);
  type.Field("audioSource", &ShotEffects::audioSource);
  type.Field("enemyImpactVolume", &ShotEffects::enemyImpactVolume);
  type.Field("tracerTemplate", &ShotEffects::tracerTemplate);
  type.Field("tracerCount", &ShotEffects::tracerCount);
  type.Field("tracerSpeed", &ShotEffects::tracerSpeed);
  type.Field("tracerLength", &ShotEffects::tracerLength);
  type.Field("holeTemplate", &ShotEffects::holeTemplate);
  type.Field("holeCount", &ShotEffects::holeCount);
  type.Field("holeSeconds", &ShotEffects::holeSeconds);
  type.Field("sparks", &ShotEffects::sparks);
  type.Field("dust", &ShotEffects::dust);
  type.Field("puff", &ShotEffects::puff);
  type.Field("sparksPerImpact", &ShotEffects::sparksPerImpact);
  type.Field("dustPerImpact", &ShotEffects::dustPerImpact);
  type.Field("puffPerHit", &ShotEffects::puffPerHit);
  type.SinglePerObject();
}

void ShotEffects::Awake() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  // An unset template leaves its pool empty, which Fly and Mark must check before they index or
  // wrap. A negative count is raised to 0 for the reserve, since cast to size_t it would ask for
  // an enormous block.
  auto pool = [this](const engine::PrefabRef& made, int count, auto& into) {
    if (!made) return;
    into.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
      engine::GameObject& copy = engine::Instantiate(made, transform().position(), glm::quat(1, 0, 0, 0), &transform());
      copy.SetActive(false);
      // Only the object is set; the defaults do the rest, and a hole with 0 seconds left counts as
      // not shown.
      into.push_back({&copy});
    }
  };
  pool(tracerTemplate, tracerCount, tracers_);
  pool(holeTemplate, holeCount, holes_);
}

void ShotEffects::OnEnable() { Battlefield::Of().SetEffects(this); }

void ShotEffects::OnDisable() {
  auto* battlefield = engine::Runtime::Current().FindSystem<Battlefield>();
  // Only its own registration is withdrawn: if another ShotEffects has taken the place since,
  // clearing it would cut that one off.
  if (battlefield != nullptr && battlefield->effects() == this) battlefield->SetEffects(nullptr);
}

void ShotEffects::Show(const ShotTrace& trace) {
  if (trace.tracer) Fly(trace);
  Sound(trace);
  switch (trace.end) {
    case ShotEnd::Surface: {
      // Off the surface a little, so half the burst is not buried in it.
      glm::vec3 at = trace.to + trace.normal * 0.05f;
      Burst(sparks.get(), at, sparksPerImpact);
      Burst(dust.get(), at, dustPerImpact);
      Mark(trace);
      break;
    }
    case ShotEnd::Body:
    case ShotEnd::Head: Burst(puff.get(), trace.to, puffPerHit); break;
    // These ends leave no burst or hole, and Sound stays silent for them too; a tracer may still
    // fly.
    case ShotEnd::Nothing:
    case ShotEnd::Player: break;
  }
}

void ShotEffects::Sound(const ShotTrace& trace) {
  engine::AudioSource* source = audioSource.get();
  if (source == nullptr) return;
  float volume = trace.byPlayer ? 1.0f : enemyImpactVolume;
  if (trace.end == ShotEnd::Surface) source->PlayOneShotAt(surfaceSound, trace.to, volume);
  else if (trace.end == ShotEnd::Body || trace.end == ShotEnd::Head) source->PlayOneShotAt(bodySound, trace.to, volume);
}

void ShotEffects::Burst(engine::ParticleSystem* system, const glm::vec3& at, int count) {
  if (system == nullptr || count <= 0) return;
  // The system's particles live in the world: moving it leaves earlier bursts where they are.
  system->transform().SetPosition(at);
  system->Emit(count);
}

void ShotEffects::Fly(const ShotTrace& trace) {
  if (tracers_.empty()) return;
  glm::vec3 way = trace.to - trace.from;
  float length = glm::length(way);
  // With a positive tracerLength this also keeps the division below away from a zero length.
  if (length < tracerLength) return;  // too short to be seen as a streak
  Tracer& tracer = tracers_[nextTracer_];
  // With all 16 default tracers in flight, the next shot restarts the earliest one from its own
  // muzzle point.
  nextTracer_ = (nextTracer_ + 1) % tracers_.size();
  tracer.from = trace.from;
  tracer.direction = way / length;
  tracer.length = length;
  // The head starts one streak length along, so the tail begins exactly at the shot's origin.
  tracer.travelled = tracerLength;
  tracer.object->SetActive(true);
  PlaceStreak(tracer, tracerLength);
}

void ShotEffects::PlaceStreak(Tracer& tracer, float tracerLength) {
  // The streak runs from its tail to its head, never past the shot's end.
  float head = std::min(tracer.travelled, tracer.length);
  // The centre lies half a streak behind the head: a head at 10 m with a 3 m streak gives 8.5 m,
  // covering 7 to 10.
  glm::vec3 centre = tracer.from + tracer.direction * (head - tracerLength * 0.5f);
  engine::Transform& streak = tracer.object->transform();
  streak.SetPosition(centre);
  streak.SetForward(tracer.direction);
  // The template's own width and height are kept; only the length is replaced.
  glm::vec3 scale = streak.localScale();
  streak.SetLocalScale({scale.x, scale.y, tracerLength});
}

void ShotEffects::Mark(const ShotTrace& trace) {
  if (holes_.empty()) return;
  Hole& hole = holes_[nextHole_];
  nextHole_ = (nextHole_ + 1) % holes_.size();
  engine::Transform& mark = hole.object->transform();
  // Lifted 4 mm along the normal, so the hole does not share a plane with the surface and flicker.
  mark.SetPosition(trace.to + trace.normal * 0.004f);
  // Flat on the surface: its up axis along the normal.
  glm::vec3 up(0, 1, 0);
  glm::vec3 normal = glm::normalize(trace.normal);
  glm::vec3 axis = glm::cross(up, normal);
  // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp. A wall
  // with normal (1, 0, 0) gives the axis (0, 0, -1) and 90 degrees, which turns up onto the
  // normal.
  float angle = std::acos(std::clamp(glm::dot(up, normal), -1.0f, 1.0f));
  // With the normal straight up or down the cross product vanishes and cannot be normalised: a
  // floor needs no turn, a ceiling half a turn about x.
  mark.SetRotation(glm::length(axis) > 1e-4f ? glm::angleAxis(angle, glm::normalize(axis))
                                             : (normal.y < 0 ? glm::angleAxis(glm::radians(180.0f), glm::vec3(1, 0, 0))
                                                             : glm::quat(1, 0, 0, 0)));
  hole.left = holeSeconds;
  hole.object->SetActive(true);
}

void ShotEffects::Update() {
  float dt = engine::Time::deltaTime();
  if (dt <= 0) return;
  for (Tracer& tracer : tracers_) {
    if (!tracer.object->activeSelf()) continue;
    tracer.travelled += tracerSpeed * dt;
    // A tracer ends when its tail, not its head, reaches the shot's end. At the defaults a 32 m
    // shot starts at 3 m and must travel to 35 m, about 0.1 s.
    if (tracer.travelled - tracerLength >= tracer.length) tracer.object->SetActive(false);
    else PlaceStreak(tracer, tracerLength);
  }
  for (Hole& hole : holes_) {
    // Skips holes never used as well as those already expired.
    if (hole.left <= 0) continue;
    hole.left -= dt;
    if (hole.left <= 0) hole.object->SetActive(false);
  }
}

int ShotEffects::tracersInFlight() const {
  return static_cast<int>(std::count_if(tracers_.begin(), tracers_.end(), [](const Tracer& t) { return t.object->activeSelf(); }));
}

int ShotEffects::holesShown() const {
  return static_cast<int>(std::count_if(holes_.begin(), holes_.end(), [](const Hole& h) { return h.left > 0; }));
}

}  // namespace kit
