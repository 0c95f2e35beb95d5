#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

SP_REGISTER_COMPONENT(CharacterController) {
  type.Field<glm::vec3>("center", &CharacterController::center);
  type.Field("height", &CharacterController::height);
  type.Field("radius", &CharacterController::radius);
  type.Field("stepOffset", &CharacterController::stepOffset);
  type.Field("slopeLimit", &CharacterController::slopeLimit);
  type.Field("skinWidth", &CharacterController::skinWidth);
  type.SinglePerObject().NoFrameSteps();
}

namespace {

// Each sweep stops this far short of what it meets: inside Bullet's 1 mm contact
// tolerance, so the next sweep passes along the surface, or stops at once going into it,
// without working its way in again.
constexpr float kContactGap = 0.0008f;
// Enough for a corner of two walls and the floor.
constexpr int kMaxSlides = 4;
constexpr float kMinMove = 1e-5f;
// The ray that looks at the surface beyond a ledge's edge: this far out and up from the contact.
constexpr float kEdgeProbeInset = 0.01f;
constexpr float kEdgeProbeHeight = 0.05f;
// How far a character slides along something it could not step onto before trying again.
constexpr float kStepRetryDistance = 0.25f;
const glm::vec3 kUp(0, 1, 0);

float HorizontalLength(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The capsule as the sweeps see it: the collider's capsule made thinner by the skin.
struct SweepCapsule {
  btCapsuleShape shape;
  glm::vec3 offset;  // from the object's origin to the capsule's middle, in world units
  float height;      // of the full capsule
  float radius;
  float skin;

  SweepCapsule(const ColliderShape& collider, float skinWidth, const glm::quat& rotation)
      : SweepCapsule(collider, std::clamp(skinWidth, 0.001f, collider.radius * 0.5f), rotation, 0) {}

 private:
  SweepCapsule(const ColliderShape& collider, float clampedSkin, const glm::quat& rotation, int)
      : shape(collider.radius - clampedSkin, std::max(0.0f, collider.height - 2 * collider.radius)),
        offset(rotation * collider.centre),
        height(collider.height),
        radius(collider.radius),
        skin(clampedSkin) {}

 public:

  /// From the middle down to the centre of the bottom cap.
  float capDrop() const { return height * 0.5f - radius; }
  /// From the middle down to the bottom of the thinner capsule.
  float footDrop() const { return height * 0.5f - skin; }
};

// One attempt at a Move: the sweeps, and what they touched.
struct Motion {
  const PhysicsWorld& world;
  const SweepCapsule& capsule;
  const Collider& self;
  float groundNormalY;  // the cosine of the slope limit: flatter normals are ground
  CollisionFlags flags = CollisionFlags::None;
  bool landed = false;
  float groundY = 0;             // the height of what it landed on
  Collider* blocker = nullptr;   // the first thing that stopped the walk
  bool walkMetSomething = false;
  // What it landed on, when the sweep's normal showed it flat enough (not judged by the edge ray).
  const Collider* groundCollider = nullptr;
  glm::vec3 groundNormal{0};

  PhysicsWorld::SweepHit Sweep(const glm::vec3& from, const glm::vec3& to) const {
    return world.Sweep(capsule.shape, from, to, &self);
  }

  // True when what the sweep touched can be stood on. At a ledge's edge the sweep's
  // normal leans towards the capsule and looks steep, so a contact low on the bottom cap
  // is judged by the surface a short ray finds just past the edge (away from the
  // capsule's axis, where the ledge's top must be).
  bool Supports(const PhysicsWorld::SweepHit& hit, const glm::vec3& middle) {
    groundCollider = nullptr;
    if (hit.normal.y >= groundNormalY) {
      groundY = hit.point.y;
      groundCollider = hit.collider;
      groundNormal = hit.normal;
      return true;
    }
    if (hit.normal.y <= 0 || hit.point.y >= middle.y - capsule.capDrop()) return false;
    glm::vec3 outward(hit.point.x - middle.x, 0, hit.point.z - middle.z);
    float length = HorizontalLength(outward);
    if (length > 1e-5f) outward /= length;
    glm::vec3 origin = hit.point + outward * kEdgeProbeInset + kUp * kEdgeProbeHeight;
    RaycastHit probe;
    if (!world.ProbeRay(origin, origin - kUp * (2 * kEdgeProbeHeight), &self, &probe)) return false;
    if (probe.normal.y < groundNormalY) return false;
    groundY = probe.point.y;
    return true;
  }

  // Straight up, stopping under a ceiling.
  glm::vec3 Rise(glm::vec3 position, float distance, bool reportCeiling) {
    if (distance < kMinMove) return position;
    PhysicsWorld::SweepHit hit = Sweep(position, position + kUp * distance);
    if (!hit.hit) return position + kUp * distance;
    if (reportCeiling) flags |= CollisionFlags::Above;
    return position + kUp * std::max(0.0f, hit.distance - kContactGap);
  }

  // Along the ground: ramps are followed, walls and steep slopes are slid along without
  // climbing them.
  glm::vec3 Walk(glm::vec3 position, glm::vec3 motion) {
    const glm::vec3 wanted = motion;
    for (int i = 0; i < kMaxSlides; ++i) {
      float length = glm::length(motion);
      if (length < kMinMove) break;
      PhysicsWorld::SweepHit hit = Sweep(position, position + motion);
      if (!hit.hit) return position + motion;
      walkMetSomething = true;
      glm::vec3 direction = motion / length;
      float travel = std::max(0.0f, hit.distance - kContactGap);
      position += direction * travel;
      glm::vec3 rest = direction * (length - travel);
      glm::vec3 normal = hit.normal;
      if (normal.y < groundNormalY) {
        flags |= normal.y < -0.5f ? CollisionFlags::Above : CollisionFlags::Sides;
        if (blocker == nullptr) blocker = hit.collider;
        glm::vec3 flat(normal.x, 0, normal.z);
        if (HorizontalLength(flat) > 1e-4f) normal = glm::normalize(flat);
      }
      motion = rest - normal * glm::dot(rest, normal);
      // Never turn back against the wanted direction (that jitters in corners).
      if (glm::dot(motion, wanted) <= 0) break;
    }
    return position;
  }

  // Down by distance; with reach, also down to ground up to that much further (which
  // keeps a walking character on stairs and slopes). Ground stops the fall; a steep face
  // is slid down.
  glm::vec3 Descend(glm::vec3 position, float distance, float reach) {
    if (distance + reach < kMinMove) return position;
    PhysicsWorld::SweepHit hit = Sweep(position, position - kUp * (distance + reach));
    if (!hit.hit) return position - kUp * distance;
    float travel = std::max(0.0f, hit.distance - kContactGap);
    if (Supports(hit, position - kUp * hit.distance)) {
      flags |= CollisionFlags::Below;
      landed = true;
      return position - kUp * travel;
    }
    if (travel >= distance) return position - kUp * distance;  // a steep face only within reach
    position -= kUp * travel;
    flags |= CollisionFlags::Sides;
    glm::vec3 rest = -kUp * (distance - travel);
    return SlideDown(position, rest - hit.normal * glm::dot(rest, hit.normal));
  }

  glm::vec3 SlideDown(glm::vec3 position, glm::vec3 motion) {
    for (int i = 0; i < kMaxSlides; ++i) {
      float length = glm::length(motion);
      if (length < kMinMove) break;
      PhysicsWorld::SweepHit hit = Sweep(position, position + motion);
      if (!hit.hit) return position + motion;
      glm::vec3 direction = motion / length;
      float travel = std::max(0.0f, hit.distance - kContactGap);
      bool ground = Supports(hit, position + direction * hit.distance);
      position += direction * travel;
      if (ground) {
        flags |= CollisionFlags::Below;
        landed = true;
        break;
      }
      flags |= CollisionFlags::Sides;
      glm::vec3 rest = direction * (length - travel);
      motion = rest - hit.normal * glm::dot(rest, hit.normal);
      if (motion.y >= 0) break;  // wedged: do not climb out of a crevice
    }
    return position;
  }
};

}  // namespace

ColliderShape CharacterController::ScaledShape(const glm::vec3& lossyScale) const {
  glm::vec3 scale = glm::abs(lossyScale);
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.axis = 1;
  shape.centre = center * lossyScale;
  shape.radius = std::max(std::abs(radius) * std::max(scale.x, scale.z), 1e-3f);
  shape.height = std::max(std::abs(height) * scale.y, 2 * shape.radius);
  return shape;
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
  if (!isActiveAndEnabled()) return CollisionFlags::None;
  PhysicsWorld& world = gameObject().runtime().GetSystem<PhysicsWorld>();
  Transform& transform = this->transform();
  SweepCapsule capsule(ScaledShape(transform.lossyScale()), skinWidth, transform.rotation());
  float groundNormalY = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
  bool wasGrounded = isGrounded();
  float step = std::max(0.0f, stepOffset);

  const glm::vec3 start = transform.position() + capsule.offset;
  const glm::vec3 horizontal(motion.x, 0, motion.z);
  const float rise = std::max(0.0f, motion.y);
  const float fall = std::max(0.0f, -motion.y);
  const float reach = wasGrounded && motion.y <= 0 ? step : 0.0f;
  // Up (by a step, and any upward motion), across, then down onto what is below.
  auto attempt = [&](float stepUp, glm::vec3& position) {
    Motion move{world, capsule, *this, groundNormalY};
    position = move.Rise(start, stepUp + rise, rise > 0);
    float stepped = std::max(0.0f, (position.y - start.y) - rise);
    position = move.Walk(position, horizontal);
    bool rested = stepUp == 0 && rise == 0 && wasGrounded && !move.walkMetSomething &&
                  RestOnRememberedGround(position, capsule.capDrop(), capsule.radius - capsule.skin, kContactGap);
    if (rested) {
      move.flags |= CollisionFlags::Below;
      move.landed = true;
      move.groundCollider = ground_.collider.get();
      move.groundNormal = ground_.normal;
    } else {
      position = move.Descend(position, stepped + fall, reach);
    }
    return move;
  };
  glm::vec3 position;
  Motion plain = attempt(0, position);
  CollisionFlags flags = plain.flags;
  const Collider* landedOn = plain.groundCollider;
  glm::vec3 landedNormal = plain.groundNormal;
  // Blocked while walking on the ground: try again a step higher. The step holds only if
  // it lands on ground no higher than the step and gets further; so a low ledge is
  // climbed and a tall one stays a wall. A character pressing along a wall it could not
  // climb does not try again until it meets something else or has slid a little.
  bool blocked = Any(flags & CollisionFlags::Sides) && HorizontalLength(horizontal) > kMinMove;
  bool refusedHere = plain.blocker != nullptr && refusedStepAt_ == plain.blocker &&
                     glm::length(start - refusedStepFrom_) < kStepRetryDistance;
  if (wasGrounded && step > 0 && blocked && !refusedHere) {
    glm::vec3 stepPosition;
    Motion stepMove = attempt(step, stepPosition);
    float foot = start.y - capsule.footDrop();
    bool fits = stepMove.landed && stepMove.groundY <= foot + step + 0.01f;
    if (fits && HorizontalLength(stepPosition - start) > HorizontalLength(position - start) + 1e-4f) {
      flags = stepMove.flags;
      position = stepPosition;
      landedOn = stepMove.groundCollider;
      landedNormal = stepMove.groundNormal;
      refusedStepAt_.reset();
    } else {
      refusedStepAt_ = plain.blocker;
      refusedStepFrom_ = start;
    }
  }

  RememberGround(Any(flags & CollisionFlags::Below) ? landedOn : nullptr, landedNormal);
  transform.SetPosition(position - capsule.offset);
  world.Refresh(*this);
  float deltaTime = Time::deltaTime();
  velocity_ = deltaTime > 0 ? (position - start) / deltaTime : glm::vec3(0);
  collisionFlags_ = flags;
  return collisionFlags_;
}

void CharacterController::RememberGround(const Collider* collider, const glm::vec3& normal) {
  const PhysicsWorld* world = gameObject().runtime().FindSystem<PhysicsWorld>();
  GroundFace face;
  if (collider == nullptr || world == nullptr ||
      !world->StaticBox(*collider, face.middle, face.rotation, face.halfExtents)) {
    ground_.collider.reset();
    return;
  }
  if (collider == ground_.collider.get() && face.middle == ground_.middle && face.rotation == ground_.rotation &&
      face.halfExtents == ground_.halfExtents)
    return;  // the same face as before
  // Only a face of the box counts: the normal of a contact on its edge leans.
  glm::vec3 local = glm::inverse(face.rotation) * normal;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(local[axis]) < 0.9999f) continue;
    glm::vec3 outward(0);
    outward[axis] = local[axis] > 0 ? 1.0f : -1.0f;
    face.collider = const_cast<Collider*>(collider);
    face.normal = face.rotation * outward;
    face.axis = axis;
    ground_ = face;
    return;
  }
  ground_.collider.reset();
}

bool CharacterController::RestOnRememberedGround(glm::vec3& middle, float capDrop, float sweepRadius,
                                                 float gap) const {
  const PhysicsWorld* world = gameObject().runtime().FindSystem<PhysicsWorld>();
  if (!ground_.collider || world == nullptr) return false;
  glm::vec3 boxMiddle, halfExtents;
  glm::quat rotation;
  if (!world->StaticBox(*ground_.collider, boxMiddle, rotation, halfExtents) || boxMiddle != ground_.middle ||
      rotation != ground_.rotation || halfExtents != ground_.halfExtents)
    return false;
  const glm::vec3& normal = ground_.normal;
  // The bottom cap's centre must sit gap + radius above the face's plane: that is how
  // far it drops. Only a drop of a hair is taken; more goes through a sweep.
  glm::vec3 cap = middle - kUp * capDrop;
  float plane = glm::dot(normal, boxMiddle) + halfExtents[ground_.axis];
  float drop = (glm::dot(normal, cap) - plane - sweepRadius - gap) / normal.y;
  if (drop < -1e-4f || drop > 1e-3f) return false;
  glm::vec3 contact = glm::inverse(rotation) * (cap - kUp * drop - normal * sweepRadius - boxMiddle);
  for (int axis = 0; axis < 3; ++axis) {
    if (axis != ground_.axis && std::abs(contact[axis]) > halfExtents[axis]) return false;
  }
  middle.y -= std::max(0.0f, drop);
  return true;
}

bool CharacterController::CanStandUp(float standingHeight) const {
  const Transform& transform = this->transform();
  glm::vec3 scale = transform.lossyScale();
  SweepCapsule capsule(ScaledShape(scale), skinWidth, transform.rotation());
  float growth = std::max(std::abs(standingHeight * scale.y), 2 * capsule.radius) - capsule.height;
  if (growth <= 0) return true;
  // The current capsule swept up by the growth covers exactly the room the taller one
  // needs above the head.
  const PhysicsWorld* world = gameObject().runtime().FindSystem<PhysicsWorld>();
  if (world == nullptr) return true;
  glm::vec3 middle = transform.position() + capsule.offset;
  return !world->Sweep(capsule.shape, middle, middle + kUp * growth, this).hit;
}

bool CharacterController::Resize(float newHeight) {
  newHeight = std::max(std::abs(newHeight), 2 * std::abs(radius));
  if (newHeight > height && isActiveAndEnabled() && !CanStandUp(newHeight)) return false;
  center.y += (newHeight - height) * 0.5f;
  height = newHeight;
  if (isActiveAndEnabled()) gameObject().runtime().GetSystem<PhysicsWorld>().Refresh(*this);
  return true;
}

}  // namespace engine
