/*
 * Keeps a Bullet world in step with the engine's transforms and answers ray, sphere and sweep
 * queries from it. A solid collider below a rigidbody becomes a child of that body's compound
 * shape; other colliders get a collision object of their own, and query-only ones sit in a
 * separate tree outside Bullet's world. A fixed step syncs transforms in, applies queued forces,
 * steps Bullet, writes body poses back and then reports trigger overlaps. Proxies own the Bullet
 * objects and record the pose, shape and settings last used, which the sync compares to find
 * changes.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Sections: filter groups and helpers; filters and collectors; lifetime; membership;
// building; stepping; queries; lookups.

namespace {

// Broadphase groups. Static things and characters never need to pair with each other
// (characters find walls by sweeping), which keeps a level's many boxes cheap.
constexpr int kStaticGroup = 1 << 0;
// Shared by characters and kinematic bodies.
constexpr int kKinematicGroup = 1 << 1;
constexpr int kDynamicGroup = 1 << 2;
constexpr int kTriggerGroup = 1 << 3;
constexpr int kAllGroups = kStaticGroup | kKinematicGroup | kDynamicGroup | kTriggerGroup;

// What a collision object's user pointer holds.
constexpr int kColliderTag = 1;  // a ColliderProxy
constexpr int kBodyTag = 2;      // a BodyProxy

// A ray this long is as good as endless, and keeps single-precision sums accurate.
constexpr float kLongestRay = 1e5f;
// Bullet takes mass 0 to mean immovable, so a dynamic body's mass is raised to at least this.
constexpr float kMinimumMass = 1e-4f;
// Bullet's defaults (0.8 m/s) put slow bodies to sleep mid-slide.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Sizes are raised to at least 1e-4, so a collider scaled to nothing still gives Bullet a shape
// with some extent. The shape is centred on its own origin; the collider's centre offset goes into
// the pose instead.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      return std::make_unique<btBoxShape>(ToBullet(glm::max(shape.halfExtents, glm::vec3(1e-4f))));
    case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(std::max(shape.radius, 1e-4f));
    case ColliderShape::Kind::Capsule: {
      float radius = std::max(shape.radius, 1e-4f);
      // Bullet measures a capsule without its caps. Radius 0.5 and height 2 leave a cylinder of 1;
      // height 0.8 with the same radius would give -0.2, so it becomes 0 and the capsule is a
      // ball.
      float cylinder = std::max(0.0f, shape.height - 2 * radius);
      if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
  }
  // Reached only by a kind outside the enum.
  return nullptr;
}

// Exact, with no tolerance. The quaternions q and -q count as different although they are the same
// rotation, which costs no more than a repeated update.
bool SamePose(const glm::vec3& p, const glm::quat& q, const glm::vec3& p2, const glm::quat& q2) {
  return p == p2 && q == q2;
}

// Where a standalone collider's shape sits for its object's pose. A character's capsule
// stays upright, whatever the object's rotation.
btTransform StandalonePose(const ColliderProxy& proxy, const glm::vec3& position, const glm::quat& rotation) {
  // The centre is already scaled, so it is only rotated. It turns with the object even for a
  // character; only the capsule's own rotation is dropped.
  glm::vec3 middle = position + rotation * proxy.shape.centre;
  return ToBullet(middle, proxy.character ? glm::quat(1, 0, 0, 0) : rotation);
}

// A query-only collider's bounds in the query tree.
btDbvtVolume QueryBounds(const btCollisionObject& object) {
  btVector3 low, high;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
  return btDbvtVolume::FromMM(low, high);
}
// How far a query-only collider may move before its leaf is placed again, as Bullet pads
// its own.
constexpr float kQueryMargin = 0.05f;

// The owner key: colliders with the same key never pair.
const void* OwnerKey(const btCollisionObject* object) {
  // A body's user pointer is its BodyProxy, and a collider below that body returns the same
  // pointer as its owner. A trigger on a body therefore never pairs with that body, nor with
  // another trigger on it.
  if (object->getUserIndex() == kBodyTag) return object->getUserPointer();
  if (object->getUserIndex() == kColliderTag) {
    const auto* proxy = static_cast<const ColliderProxy*>(object->getUserPointer());
    if (proxy->owner != nullptr) return proxy->owner;
    // Without a body the game object is the key, so several colliders on one object do not pair
    // with each other.
    return &proxy->collider->gameObject();
  }
  // An untagged object is its own key and matches nothing else.
  return object;
}

}  // namespace

// --- Filters and collectors ----------------------------------------------------------------------

class PhysicsWorld::PairFilter final : public btOverlapFilterCallback {
 public:
  // Both sides must want the pair. A static box has group 1 and mask 12, a character group 2 and
  // mask 12: 1 & 12 is 0, so they are dropped. A dynamic body has group 4 and mask 15: 1 & 15 and
  // 4 & 12 are both non-zero, so it pairs with the box.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
    if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
    return OwnerKey(static_cast<const btCollisionObject*>(a->m_clientObject)) !=
           OwnerKey(static_cast<const btCollisionObject*>(b->m_clientObject));
  }
};

// Walks the broadphase trees along a ray, nearer branches first, and tests each collider
// it meets exactly, with its own geometry (Bullet's general convex casts are slower and a
// little off on round shapes). Keeps the nearest hit, or every hit, that passes the layer
// and trigger tests. For the nearest, branches that begin beyond the nearest hit so far
// are skipped: a sight line across a level stops at the first wall.
class PhysicsWorld::RayCollector final {
 public:
  // The two ends must differ, since the direction is divided by the ray's length.
  RayCollector(const PhysicsWorld& world, const glm::vec3& from, const glm::vec3& to, std::uint32_t layerMask,
               QueryTriggerInteraction triggers, bool all, const Collider* ignore = nullptr)
      : world_(world), from_(from), to_(to), layerMask_(layerMask), triggers_(triggers), all_(all), ignore_(ignore) {
    glm::vec3 ray = to - from;
    length_ = glm::length(ray);
    glm::vec3 direction = ray / length_;
    for (int axis = 0; axis < 3; ++axis) {
      // Dividing by zero would give infinity, and infinity times a zero distance is NaN in the
      // slab test. A very large finite number avoids that for rays parallel to an axis plane.
      inverse_[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
      // Tells the slab test which of a box's two bounds the ray meets first on this axis.
      signs_[axis] = inverse_[axis] < 0;
    }
    reach_ = length_;
  }

  // Covers Bullet's broadphase trees and then the query-only tree. In nearest mode reach_ carries
  // over, so a hit in one tree also cuts short the walk of the next. The leaves differ: Bullet's
  // hold a broadphase proxy, the query tree's hold the ColliderProxy itself.
  void Run(const btDbvtBroadphase& broadphase) {
    for (const btDbvt& tree : broadphase.m_sets)
      Walk(tree.m_root, [this](const void* data) { Process(*static_cast<const btBroadphaseProxy*>(data)); });
    Walk(world_.queryTree_.m_root, [this](const void* data) { Test(*static_cast<const ColliderProxy*>(data)); });
  }

  // Filled in nearest mode; a null collider means no hit. The list below is filled in the other
  // mode, in the order the trees were walked, so the caller has to sort it.
  RaycastHit nearest;
  std::vector<RaycastHit> hits;

 private:
  // Bounds are padded and the slab test rounds: a branch is skipped only when it begins
  // clearly beyond the nearest hit, so an exact tie still gets tested.
  static constexpr float kSlack = 1e-3f;

  // Where the ray enters a box, within [0, reach_]; false when it misses it.
  bool Enters(const btDbvtVolume& volume, btScalar& entry) const {
    const btVector3 bounds[2] = {volume.Mins(), volume.Maxs()};
    // The inverse belongs to a unit direction, so entry is a distance in world units and can be
    // compared with reach_.
    return btRayAabb2(ToBullet(from_), inverse_, signs_, bounds, entry, 0, reach_ + kSlack);
  }

  // Depth-first walk with an explicit stack in place of recursion. The stack is borrowed from the
  // world to save an allocation per ray, so a leaf callback must not start another ray on the same
  // world.
  template <class Leaf>
  void Walk(const btDbvtNode* root, Leaf leaf) {
    btScalar entry;
    if (root == nullptr || !Enters(root->volume, entry)) return;
    std::vector<std::pair<const btDbvtNode*, btScalar>>& stack = world_.rayStack_;
    stack.clear();
    stack.emplace_back(root, entry);
    while (!stack.empty()) {
      auto [node, begins] = stack.back();
      stack.pop_back();
      if (begins > reach_ + kSlack) continue;  // a nearer hit was found since it was pushed
      if (node->isleaf()) {
        leaf(node->data);
        continue;
      }
      btScalar entries[2];
      bool enters[2] = {Enters(node->childs[0]->volume, entries[0]), Enters(node->childs[1]->volume, entries[1])};
      // An entry is read only if its box was entered; otherwise it may be unset. With entries 4
      // and 2, nearer is 1: child 0 is pushed first, child 1 last, and child 1 is popped next.
      int nearer = enters[0] && enters[1] && entries[1] < entries[0] ? 1 : 0;
      // The farther one first, so the nearer one is walked next.
      for (int child : {1 - nearer, nearer})
        if (enters[child]) stack.emplace_back(node->childs[child], entries[child]);
    }
  }

  // One broadphase entry may stand for a whole body, so each member collider is tested with its
  // own shape, layer and trigger setting. Objects without a known tag are passed over.
  void Process(const btBroadphaseProxy& proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    if (object->getUserIndex() == kColliderTag) {
      Test(*static_cast<const ColliderProxy*>(object->getUserPointer()));
    } else if (object->getUserIndex() == kBodyTag) {
      for (const ColliderProxy* member : static_cast<const BodyProxy*>(object->getUserPointer())->members) Test(*member);
    }
  }

  // Moves the ray into the shape's own frame for the exact test, then the hit back to world space.
  // The pose has no scale, so the fraction along the ray is the same in both frames.
  void Test(const ColliderProxy& proxy) {
    if (proxy.collider == ignore_ || !world_.Accepts(proxy, layerMask_, triggers_)) return;
    btTransform pose = world_.ShapeTransform(proxy);
    glm::vec3 origin = ToGlm(pose.invXform(ToBullet(from_)));
    // A segment is a difference of points, so it is rotated but not translated. For a rotation
    // matrix the transpose is the inverse.
    glm::vec3 segment = ToGlm(pose.getBasis().transpose() * ToBullet(to_ - from_));
    float fraction;
    glm::vec3 normal;
    if (!proxy.shape.Raycast(origin, segment, fraction, normal)) return;
    // A fraction of 0.25 on a 40 unit ray is a distance of 10.
    float distance = fraction * length_;
    // At equal distance the lower instance id wins, so the answer does not depend on the order in
    // which the trees happen to be walked.
    if (!all_ && nearest.collider != nullptr &&
        (distance > nearest.distance ||
         (distance == nearest.distance && proxy.collider->instanceId() > nearest.collider->instanceId())))
      return;
    RaycastHit hit;
    hit.collider = proxy.collider;
    hit.point = from_ + (to_ - from_) * fraction;
    hit.normal = ToGlm(pose.getBasis() * ToBullet(normal));
    hit.distance = distance;
    if (all_) {
      hits.push_back(hit);
    } else {
      nearest = hit;
      // Shortening the reach is what lets Walk drop farther branches. When every hit is wanted it
      // stays at the full length.
      reach_ = distance;
    }
  }

  const PhysicsWorld& world_;
  glm::vec3 from_, to_;
  float length_ = 0;
  btScalar reach_ = 0;  // how far along the ray a hit may still be
  btVector3 inverse_;   // of the ray's direction, per axis
  unsigned signs_[3];
  std::uint32_t layerMask_;
  QueryTriggerInteraction triggers_;
  bool all_;
  const Collider* ignore_;
};

// Turns Bullet's contact points into colliders. One collider may be added several times, once for
// each contact point, so OverlapSphere removes duplicates afterwards.
class PhysicsWorld::OverlapCollector final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const PhysicsWorld& world, const btCollisionObject& query, std::uint32_t layerMask,
                   QueryTriggerInteraction triggers, std::vector<Collider*>& found)
      : found(found), world_(world), query_(query), layerMask_(layerMask), triggers_(triggers) {}

  // Replaces Bullet's group and mask test. A body's members may be on different layers, so the
  // choice is made for each contact below.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int firstIndex,
                           const btCollisionObjectWrapper* second, int, int secondIndex) override {
    // Bullet also reports points that are close but still apart; a distance of exactly 0 counts as
    // touching.
    if (point.getDistance() > 0) return 0;
    // The query sphere can be on either side of the pair. The other object and its child index
    // must be taken from the same side, or a body's contact would name the wrong member.
    bool queryFirst = first->getCollisionObject() == &query_;
    const btCollisionObject* other = queryFirst ? second->getCollisionObject() : first->getCollisionObject();
    const ColliderProxy* proxy = world_.ProxyAt(other, queryFirst ? secondIndex : firstIndex);
    if (proxy != nullptr && world_.Accepts(*proxy, layerMask_, triggers_)) found.push_back(proxy->collider);
    return 0;
  }

  std::vector<Collider*>& found;

 private:
  const PhysicsWorld& world_;
  const btCollisionObject& query_;
  std::uint32_t layerMask_;
  QueryTriggerInteraction triggers_;
};

class PhysicsWorld::SweepCollector final : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  // Merges the bounds at the start and the end. Since the shape does not turn on the way, that box
  // encloses the whole sweep.
  SweepCollector(const PhysicsWorld& world, const btConvexShape& shape, const btTransform& from,
                 const btTransform& to, const btCollisionObject* self)
      : ClosestConvexResultCallback(from.getOrigin(), to.getOrigin()), world_(world), self_(self) {
    btVector3 low, high;
    shape.getAabb(from, sweptLow, sweptHigh);
    shape.getAabb(to, low, high);
    sweptLow.setMin(low);
    sweptHigh.setMax(high);
  }

  // Takes the place of the base class's group and mask test, so a sweep is not limited to some
  // groups.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Meets(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  /// Whether the sweep may meet this object at all.
  bool Meets(const btCollisionObject& object) const {
    // Leaves out the sweeping collider itself and triggers, which are marked as having no contact
    // response.
    if (&object == self_ || !object.hasContactResponse()) return false;
    // The broadphase keeps padded bounds; the exact ones spare a costly cast, such as
    // against the floor a walking capsule skims.
    btVector3 low, high;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    return TestAabbAgainstAabb2(sweptLow, sweptHigh, low, high);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // For a compound shape Bullet passes the child's index in the triangle field; -1 means there
    // is none.
    int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderProxy* proxy = world_.ProxyAt(result.m_hitCollisionObject, child);
    // The base class records the hit object and shortens the closest fraction, so it has to run
    // before the comparison on the next line.
    btScalar fraction = ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    if (m_hitCollisionObject == result.m_hitCollisionObject) collider = proxy != nullptr ? proxy->collider : nullptr;
    return fraction;
  }

  Collider* collider = nullptr;
  btVector3 sweptLow, sweptHigh;  // the bounds of the whole sweep

 private:
  const PhysicsWorld& world_;
  const btCollisionObject* self_;
};

// --- Lifetime ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      pairFilter_(std::make_unique<PairFilter>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                         configuration_.get())) {
  // The pair cache keeps a bare pointer, so the filter has to live as long as the world uses it.
  world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  dispatcher_->setNearCallback(&PhysicsWorld::NearCallback);
  world_->setGravity(ToBullet(gravity_));
  // Sleeping and static objects keep their bounds; the world updates what it moves.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Otherwise Of would go on to read a destroyed world.
  if (lastFound_ == this) lastFound_ = nullptr;
  // Objects normally left before the systems; anything still here is let go quietly.
  while (!colliders_.empty()) RemoveCollider(*colliders_.back()->collider, false);
  while (!bodies_.empty()) RemoveRigidbody(*bodies_.back()->rigidbody);
}

// Remembers the last world found, which spares the system lookup while calls stay with one
// runtime. A call for another runtime replaces the remembered world.
PhysicsWorld& PhysicsWorld::Of(Runtime& runtime) {
  if (lastFound_ == nullptr || &lastFound_->runtime_ != &runtime) lastFound_ = &runtime.GetSystem<PhysicsWorld>();
  return *lastFound_;
}

// --- Membership -------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& collider) {
  // Adding a collider twice does nothing.
  if (collider.proxy_ != nullptr) return;
  auto proxy = std::make_unique<ColliderProxy>();
  proxy->collider = &collider;
  proxy->character = dynamic_cast<CharacterController*>(&collider) != nullptr;
  // The collider's index in colliders_, kept so that removal needs no search. RemoveCollider must
  // keep it true.
  proxy->slot = colliders_.size();
  collider.world_ = this;
  collider.proxy_ = proxy.get();
  colliders_.push_back(std::move(proxy));
  // The local pointer was moved into the list above, so the proxy is reached through the collider.
  Place(*collider.proxy_);
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool deliverExits) {
  ColliderProxy* proxy = collider.proxy_;
  if (proxy == nullptr) return;
  // Comes first, while the proxy still owns the object and shape that Bullet points to.
  Unplace(*proxy);
  collider.proxy_ = nullptr;
  collider.world_ = nullptr;
  size_t slot = proxy->slot;
  // The last entry fills the gap. Removing slot 2 of 5 moves entry 4 to slot 2 and corrects its
  // slot. The list therefore does not keep creation order, and queries sort by instance id where
  // order matters.
  if (slot + 1 != colliders_.size()) {
    // This assignment destroys the removed proxy, so the local pointer must not be used from here
    // on.
    colliders_[slot] = std::move(colliders_.back());
    colliders_[slot]->slot = slot;
  }
  colliders_.pop_back();
  // Last, once the collider is out of the world: an exit handler may query or move things.
  triggers_.RemoveCollider(collider, deliverExits);
}

// Builds the body empty, then pulls in the colliders that belong to it. The body must exist first,
// because placing a solid collider rebuilds its owner.
void PhysicsWorld::AddRigidbody(Rigidbody& rigidbody) {
  if (rigidbody.proxy_ != nullptr) return;
  auto proxy = std::make_unique<BodyProxy>();
  proxy->rigidbody = &rigidbody;
  proxy->slot = bodies_.size();
  rigidbody.world_ = this;
  rigidbody.proxy_ = proxy.get();
  BodyProxy& body = *proxy;
  bodies_.push_back(std::move(proxy));
  RebuildBody(body);
  // Colliders below it that now belong to it move in.
  const Transform& root = rigidbody.transform();
  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderProxy& collider = *colliders_[i];
    // Being below the body is not enough: a collider with a nearer body keeps that one. Triggers
    // and characters are placed again too, because their owner decides what they may pair with.
    if (collider.owner != &body && collider.collider->transform().IsChildOf(root) &&
        FindOwner(*collider.collider) == &body)
      Place(collider);
  }
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rigidbody) {
  BodyProxy* proxy = rigidbody.proxy_;
  if (proxy == nullptr) return;
  if (proxy->body) {
    // The live velocities go back to the component, where RebuildBody finds them if the body is
    // added again.
    rigidbody.velocity_ = ToGlm(proxy->body->getLinearVelocity());
    rigidbody.angularVelocity_ = ToGlm(proxy->body->getAngularVelocity());
    world_->removeRigidBody(proxy->body.get());
  }
  // Out of reach first, so its colliders find their new owner (a parent body, or none).
  rigidbody.proxy_ = nullptr;
  rigidbody.world_ = nullptr;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    ColliderProxy& collider = *colliders_[i];
    if (collider.owner != proxy) continue;
    // Cleared by hand, so that the Unplace inside Place does not rebuild the body that is being
    // removed.
    collider.member = false;
    collider.owner = nullptr;
    collider.childIndex = -1;
    Place(collider);
  }
  // The proxy is freed here, after the loop above has cleared the last collider that named it as
  // owner.
  size_t slot = proxy->slot;
  if (slot + 1 != bodies_.size()) {
    bodies_[slot] = std::move(bodies_.back());
    bodies_[slot]->slot = slot;
  }
  bodies_.pop_back();
}

// --- Building ---------------------------------------------------------------------------------------

void PhysicsWorld::Place(ColliderProxy& proxy) {
  // Place also serves to place a collider again after a change, so whatever it had before is taken
  // down first.
  Unplace(proxy);
  Collider& collider = *proxy.collider;
  const Transform& transform = collider.transform();
  proxy.trigger = !proxy.character && collider.isTrigger;
  // Version, scale and shape are what SyncCollider later compares to decide whether anything
  // changed.
  proxy.version = transform.worldVersion();
  proxy.scale = transform.lossyScale();
  proxy.shape = collider.ScaledShape(proxy.scale);
  proxy.bulletShape = MakeShape(proxy.shape);
  // Set for triggers and characters as well. They keep an object of their own, but the owner stops
  // them pairing with their body and answers AttachedRigidbody.
  proxy.owner = FindOwner(collider);
  proxy.queryOnly = false;
  if (proxy.owner != nullptr && !proxy.trigger && !proxy.character) {
    proxy.member = true;
    proxy.owner->members.push_back(&proxy);
    // Gives the new member its pose on the body and its child index.
    RebuildBody(*proxy.owner);
    return;
  }

  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(proxy.bulletShape.get());
  object->setUserPointer(&proxy);
  object->setUserIndex(kColliderTag);
  proxy.position = transform.position();
  proxy.rotation = transform.rotation();
  // Marks the collider as newly posed, so the next contact pass tests its pairs.
  proxy.posedAt = contactPasses_;
  object->setWorldTransform(StandalonePose(proxy, proxy.position, proxy.rotation));
  // Asked only now because the answer depends on the owner found above.
  proxy.queryOnly = WantsQueryOnly(proxy, proxy.trigger);
  if (proxy.queryOnly) {
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    proxy.object = std::move(object);
    // The object never joins Bullet's world, so it collides with nothing in a step. Rays, overlaps
    // and sweeps visit this tree separately.
    proxy.queryLeaf = queryTree_.insert(QueryBounds(*proxy.object), &proxy);
    return;
  }
  int group = kStaticGroup;
  int mask = kDynamicGroup | kTriggerGroup;
  if (proxy.trigger) {
    // Contacts are still found but push nothing. The missing contact response is also how sweeps
    // and TriggerOverlaps recognise a trigger.
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    group = kTriggerGroup;
    mask = kAllGroups;
  } else if (proxy.character) {
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    group = kKinematicGroup;
  } else {
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  }
  world_->addCollisionObject(object.get(), group, mask);
  // Static things and characters rest, as Bullet's own static bodies do: the world never
  // recomputes their bounds (this class updates them when it moves them). Triggers stay
  // awake, so their pairs are tested even against resting things.
  object->forceActivationState(proxy.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  // Only the ownership moves; the address that Bullet holds stays the same.
  proxy.object = std::move(object);
}

// Undoes whichever form the collider was placed in: a query leaf, an object in Bullet's world or a
// member of a body. A collider that was never placed passes through untouched.
void PhysicsWorld::Unplace(ColliderProxy& proxy) {
  if (proxy.queryLeaf != nullptr) {
    queryTree_.remove(proxy.queryLeaf);
    proxy.queryLeaf = nullptr;
    proxy.object.reset();
  }
  if (proxy.object) {
    // Done while the object is still there to give its bounds. Sleeping bodies that rested on it
    // would otherwise hang in the air.
    WakeBodiesNear(*proxy.object);
    world_->removeCollisionObject(proxy.object.get());
    proxy.object.reset();
  }
  if (proxy.member) {
    BodyProxy& owner = *proxy.owner;
    std::erase(owner.members, &proxy);
    proxy.member = false;
    proxy.childIndex = -1;
    // Now, while the compound still points at this collider's shape.
    RebuildBody(owner);
  }
  // Cleared last, since the member branch above still needs it.
  proxy.owner = nullptr;
}

// The nearest body wins, starting at the collider's own object. A Rigidbody that is not in the
// world has no proxy and is passed over; RemoveRigidbody relies on this to hand colliders to a
// parent body.
BodyProxy* PhysicsWorld::FindOwner(const Collider& collider) const {
  for (const Transform* node = &collider.transform(); node != nullptr; node = node->parent()) {
    Rigidbody* rigidbody = node->gameObject().GetComponent<Rigidbody>();
    if (rigidbody != nullptr && rigidbody->proxy_ != nullptr) return rigidbody->proxy_;
  }
  return nullptr;
}

// Makes a new Bullet body and compound from the component's settings and the current members.
// Velocity is carried over, and the body starts at the transform's present pose.
void PhysicsWorld::RebuildBody(BodyProxy& proxy) {
  Rigidbody& rigidbody = *proxy.rigidbody;
  const Transform& transform = rigidbody.transform();
  glm::vec3 linear = rigidbody.velocity_;
  glm::vec3 angular = rigidbody.angularVelocity_;
  // An existing body knows the true velocity; the component's values serve only for a first build.
  if (proxy.body) {
    linear = ToGlm(proxy.body->getLinearVelocity());
    angular = ToGlm(proxy.body->getAngularVelocity());
    world_->removeRigidBody(proxy.body.get());
  }

  glm::vec3 position = transform.position();
  glm::quat rotation = transform.rotation();
  glm::quat toLocal = glm::inverse(rotation);
  // Members sit where their objects are relative to the body's object; the centre of mass
  // is the volume-weighted middle of their shapes.
  glm::vec3 weighted(0);
  float volume = 0;
  for (ColliderProxy* member : proxy.members) {
    const Transform& memberTransform = member->collider->transform();
    // Pose of the member seen from the body's object, kept so SyncCollider can notice when a child
    // moves on its body.
    member->rotation = glm::normalize(toLocal * memberTransform.rotation());
    member->position = toLocal * (memberTransform.position() - position);
    float memberVolume = member->shape.Volume();
    weighted += memberVolume * (member->position + member->rotation * member->shape.centre);
    volume += memberVolume;
  }
  // Volumes 1 at x = 0 and 3 at x = 4 give (0 + 12) / 4 = 3. With no volume the object's origin is
  // used.
  proxy.centreOfMass = volume > 0 ? weighted / volume : glm::vec3(0);

  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(proxy.members.size()));
  for (size_t i = 0; i < proxy.members.size(); ++i) {
    ColliderProxy& member = *proxy.members[i];
    // Child index and place in members must agree, since ProxyAt uses one to look up the other.
    member.childIndex = static_cast<int>(i);
    // Bullet puts a body's origin at its centre of mass. With that centre at x = 3, a shape at x =
    // 4 becomes a child at x = 1.
    glm::vec3 middle = member.position + member.rotation * member.shape.centre - proxy.centreOfMass;
    compound->addChildShape(ToBullet(middle, member.rotation), member.bulletShape.get());
  }

  proxy.kinematic = rigidbody.isKinematic;
  proxy.freezeRotation = rigidbody.freezeRotation;
  proxy.mass = rigidbody.mass;
  // Bullet expects mass 0 for a kinematic body.
  float mass = proxy.kinematic ? 0.0f : std::max(rigidbody.mass, kMinimumMass);
  btVector3 inertia(0, 0, 0);
  if (!proxy.kinematic) {
    if (!proxy.members.empty()) {
      compound->calculateLocalInertia(mass, inertia);
    } else {
      // A body without colliders still falls and turns, like a half-metre ball.
      float ball = 0.4f * mass * 0.25f;
      // Two fifths of mass times radius squared, with radius 0.5: a mass of 2 gives 0.2 about each
      // axis.
      inertia.setValue(ball, ball, ball);
    }
  }
  // No motion state is given; WriteBack copies poses to the transforms instead.
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
  auto body = std::make_unique<btRigidBody>(info);
  btTransform pose = ToBullet(position + rotation * proxy.centreOfMass, rotation);
  body->setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the change since this pose, so leaving it
  // unset would look like a sudden jump.
  body->setInterpolationWorldTransform(pose);
  // Without this flag, adding the body to the world would overwrite its own gravity, and
  // useGravity set to false would have no effect.
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body->setUserPointer(&proxy);
  body->setUserIndex(kBodyTag);
  int group = kDynamicGroup;
  // A body with no colliders has nothing to touch, so it pairs with nothing.
  int mask = proxy.members.empty() ? 0 : kAllGroups;
  if (proxy.kinematic) {
    // Not static: a kinematic body must stay on Bullet's moving list to push others.
    body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
    group = kKinematicGroup;
    mask = proxy.members.empty() ? 0 : kDynamicGroup | kTriggerGroup;
  } else {
    body->setLinearVelocity(ToBullet(linear));
    body->setAngularVelocity(ToBullet(angular));
    body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    body->setGravity(rigidbody.useGravity ? ToBullet(gravity_) : btVector3(0, 0, 0));
  }
  if (proxy.freezeRotation) {
    // Contacts can no longer turn the body. The spin carried over from the old body has to be
    // cleared as well.
    body->setAngularFactor(0);
    body->setAngularVelocity(btVector3(0, 0, 0));
  }
  world_->addRigidBody(body.get(), group, mask);
  // A kinematic body never sleeps; a dynamic one starts awake and may sleep later.
  body->forceActivationState(proxy.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);

  // The new body first: the old one points at the old compound.
  proxy.body = std::move(body);
  proxy.compound = std::move(compound);
  // Records the pose just used, so SyncBody does not take it for a move made by hand.
  proxy.position = position;
  proxy.rotation = rotation;
  proxy.version = transform.worldVersion();
}

// The trigger setting is passed in because SyncCollider asks with the new value before the proxy
// has it. The owner must already be known.
bool PhysicsWorld::WantsQueryOnly(const ColliderProxy& proxy, bool trigger) const {
  return proxy.collider->queryOnly && !trigger && !proxy.character && proxy.owner == nullptr;
}

// Visits query-only colliders whose tree bounds meet the box. Those bounds may be padded, so a
// visitor still has to test exactly. The stack is shared scratch memory: a visitor must not start
// another of these walks.
template <class Visit>
void PhysicsWorld::ForEachQueryOnly(const btVector3& low, const btVector3& high, Visit visit) const {
  if (queryTree_.m_root == nullptr) return;
  const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
  std::vector<const btDbvtNode*>& stack = boxStack_;
  stack.assign(1, queryTree_.m_root);
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    if (!Intersect(node->volume, box)) continue;
    if (node->isleaf()) {
      visit(*static_cast<ColliderProxy*>(node->data));
    } else {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    }
  }
}

// Wakes sleeping dynamic bodies whose bounds come within 0.05 of the object's. Bullet does not do
// this when a resting object is moved or removed from outside the step.
void PhysicsWorld::WakeBodiesNear(const btCollisionObject& object) {
  btVector3 low, high;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
  btVector3 margin(0.05f, 0.05f, 0.05f);
  for (const auto& proxy : bodies_) {
    btRigidBody* body = proxy->body.get();
    if (body == nullptr || proxy->kinematic || body->isActive()) continue;
    btVector3 bodyLow, bodyHigh;
    body->getAabb(bodyLow, bodyHigh);
    if (TestAabbAgainstAabb2(low - margin, high + margin, bodyLow, bodyHigh)) body->activate(true);
  }
}

// --- Stepping ---------------------------------------------------------------------------------------

void PhysicsWorld::SceneUnloading(const Scene& scene) { triggers_.ForgetScene(scene); }

// Colliders go first. If one of them rebuilds its dynamic body, the rebuild records the new
// version and settings, and the second loop then has nothing left to do for that body.
void PhysicsWorld::SyncTransforms() {
  // Indexing: a rebuild changes entries in place and never the lists, but stays safe if it did.
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
  for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
}

// Compares the collider with what its proxy recorded and does the least that is needed: nothing, a
// new pose, a rebuild of its body, or a full Place when shape or settings changed.
void PhysicsWorld::SyncCollider(ColliderProxy& proxy) {
  Collider& collider = *proxy.collider;
  const Transform& transform = collider.transform();
  bool trigger = !proxy.character && collider.isTrigger;
  bool settingsChanged = trigger != proxy.trigger || WantsQueryOnly(proxy, trigger) != proxy.queryOnly;
  std::uint64_t version = transform.worldVersion();
  if (version == proxy.version) {
    // Nothing above it moved (most of a level never does): only its settings may have.
    if (settingsChanged || collider.ScaledShape(proxy.scale) != proxy.shape) Place(proxy);
    return;
  }
  // One walk up its hierarchy for the whole pose.
  glm::vec3 position, scale;
  glm::quat rotation;
  transform.GetWorldPose(position, rotation, scale);
  if (settingsChanged || collider.ScaledShape(scale) != proxy.shape) {
    Place(proxy);
    return;
  }
  proxy.version = version;
  proxy.scale = scale;
  if (proxy.member) {
    // A collider on a child object follows the body; rebuild when the child moved on it.
    const Transform& bodyTransform = proxy.owner->rigidbody->transform();
    // On the body's own object it cannot move relative to the body.
    if (&transform == &bodyTransform) return;
    glm::quat toLocal = glm::inverse(bodyTransform.rotation());
    glm::vec3 onBody = toLocal * (position - bodyTransform.position());
    glm::quat turnOnBody = glm::normalize(toLocal * rotation);
    // The tolerances keep rounding between parent and child from rebuilding the body at each step.
    // The dot product is the cosine of half the angle, so 1 - 1e-6 allows about 0.16 degrees; its
    // absolute value makes q and -q equal.
    if (glm::length(onBody - proxy.position) > 1e-4f || std::abs(glm::dot(turnOnBody, proxy.rotation)) < 1 - 1e-6f)
      RebuildBody(*proxy.owner);
    return;
  }
  // A new version does not prove a new pose: the object may have been moved and put back.
  if (SamePose(position, rotation, proxy.position, proxy.rotation)) return;
  proxy.position = position;
  proxy.rotation = rotation;
  if (proxy.queryOnly) {  // touches nothing: no bodies to wake, no pairs to find
    proxy.object->setWorldTransform(StandalonePose(proxy, position, rotation));
    btDbvtVolume bounds = QueryBounds(*proxy.object);
    // The leaf is inserted again only when the bounds leave it, and then with 0.05 to spare on
    // each side. A further move of 0.03 leaves the tree alone.
    queryTree_.update(proxy.queryLeaf, bounds, kQueryMargin);
    return;
  }
  // Wakes bodies at the old place, which may lose their support; the call after the move wakes
  // those at the new place.
  WakeBodiesNear(*proxy.object);
  // Tells NearCallback that earlier contacts no longer hold for this collider.
  proxy.posedAt = contactPasses_;
  proxy.object->setWorldTransform(StandalonePose(proxy, position, rotation));
  // The object counts as resting, so the world would not refresh its bounds by itself.
  world_->updateSingleAabb(proxy.object.get());
  WakeBodiesNear(*proxy.object);
}

void PhysicsWorld::SyncBody(BodyProxy& proxy) {
  Rigidbody& rigidbody = *proxy.rigidbody;
  // These settings are built into the Bullet body, so a change needs a rebuild. Gravity use and
  // drag are read at each step instead.
  if (rigidbody.isKinematic != proxy.kinematic || rigidbody.freezeRotation != proxy.freezeRotation ||
      rigidbody.mass != proxy.mass) {
    RebuildBody(proxy);
    return;
  }
  const Transform& transform = rigidbody.transform();
  std::uint64_t version = transform.worldVersion();
  // WriteBack stores the version after its own write, so a different one means something else has
  // touched the transform.
  if (!proxy.kinematic && version == proxy.version) return;
  glm::vec3 position = transform.position();
  glm::quat rotation = transform.rotation();
  proxy.version = version;
  btRigidBody& body = *proxy.body;
  if (proxy.kinematic) {
    // Every step, moved or not: Bullet works out a kinematic body's velocity from the
    // change since the last step.
    body.setWorldTransform(ToBullet(position + rotation * proxy.centreOfMass, rotation));
    proxy.position = position;
    proxy.rotation = rotation;
    world_->updateSingleAabb(&body);
    return;
  }
  if (SamePose(position, rotation, proxy.position, proxy.rotation)) return;
  // Moved by hand since the body last wrote it: teleport, keeping the velocity.
  btTransform pose = ToBullet(position + rotation * proxy.centreOfMass, rotation);
  body.setWorldTransform(pose);
  // Set together with the pose, so that the teleport does not count as motion.
  body.setInterpolationWorldTransform(pose);
  body.activate(true);
  world_->updateSingleAabb(&body);
  proxy.position = position;
  proxy.rotation = rotation;
}

// Turns the forces queued on the component since the last step into Bullet's terms, then applies
// gravity and drag. Must run after the sync, which brings the kinematic setting up to date.
void PhysicsWorld::ApplyQueuedForces(BodyProxy& proxy, float fixedDeltaTime) {
  Rigidbody& rigidbody = *proxy.rigidbody;
  btRigidBody& body = *proxy.body;
  float mass = std::max(proxy.mass, kMinimumMass);
  // With mass 2, an acceleration of 3 becomes a force of 6, and a velocity change of 5 becomes an
  // impulse of 10, which Bullet divides by the mass again.
  glm::vec3 force = rigidbody.queuedForce_ + rigidbody.queuedAcceleration_ * mass;
  glm::vec3 impulse = rigidbody.queuedImpulse_ + rigidbody.queuedVelocityChange_ * mass;
  // Emptied before the kinematic test: forces queued on a kinematic body are dropped, not saved
  // until it becomes dynamic.
  rigidbody.queuedForce_ = rigidbody.queuedAcceleration_ = glm::vec3(0);
  rigidbody.queuedImpulse_ = rigidbody.queuedVelocityChange_ = glm::vec3(0);
  if (proxy.kinematic) return;
  if (force != glm::vec3(0) || impulse != glm::vec3(0)) {
    // A sleeping body is not moved by the step, so it has to be woken for the push to show.
    body.activate(true);
    body.applyCentralForce(ToBullet(force));
    body.applyCentralImpulse(ToBullet(impulse));
  }
  body.setGravity(rigidbody.useGravity ? ToBullet(gravity_) : btVector3(0, 0, 0));
  if (!body.isActive()) return;
  // Dividing can slow a body but never reverse it, however large the drag. With drag 5 and a step
  // of 0.02 the divisor is 1.1, so 10 becomes about 9.09.
  if (rigidbody.drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + fixedDeltaTime * rigidbody.drag));
  if (rigidbody.angularDrag > 0)
    body.setAngularVelocity(body.getAngularVelocity() / (1 + fixedDeltaTime * rigidbody.angularDrag));
}

void PhysicsWorld::WriteBack(BodyProxy& proxy) {
  btRigidBody& body = *proxy.body;
  // Kinematic bodies follow their transform, not the other way round, and a sleeping body has not
  // moved.
  if (proxy.kinematic || !body.isActive()) return;
  const btTransform& pose = body.getWorldTransform();
  glm::quat rotation = glm::normalize(ToGlm(pose.getRotation()));
  // Undoes the centre of mass offset that RebuildBody and SyncBody add.
  glm::vec3 position = ToGlm(pose.getOrigin()) - rotation * proxy.centreOfMass;
  Transform& transform = proxy.rigidbody->transform();
  transform.SetPositionAndRotation(position, rotation);
  // Read back: under a parent the stored local pose rounds a little.
  proxy.position = transform.position();
  proxy.rotation = transform.rotation();
  // The write above changed the version itself. Storing the new one keeps the next sync from
  // taking it for a teleport.
  proxy.version = transform.worldVersion();
  // Bullet refreshes bounds before it moves bodies; queries until the next step need the new ones.
  world_->updateSingleAabb(&body);
}

// The order matters: hand-made moves go in before forces act on the bodies, and transforms hold
// the new poses before triggers are handled.
void PhysicsWorld::FixedStep(float fixedDeltaTime) {
  SyncTransforms();
  for (size_t i = 0; i < bodies_.size(); ++i) ApplyQueuedForces(*bodies_[i], fixedDeltaTime);
  // With 0 substeps Bullet makes one step of exactly this length, without its own clock or
  // interpolation.
  world_->stepSimulation(fixedDeltaTime, 0);
  // Raised after the pass, so a collider posed during or before it counts as resting from the next
  // pass on.
  ++contactPasses_;
  for (size_t i = 0; i < bodies_.size(); ++i) WriteBack(*bodies_[i]);
  triggers_.Update(TriggerOverlaps());
}

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  // The same poses give the same contacts: two colliders that both rest since an earlier
  // pass keep what it found (most such pairs are a trigger on the ground). Every pair of
  // colliders has a trigger, which never sleeps, so each pass met it.
  const auto* first = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* second = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  // A pair without an algorithm has not been tested yet, so there are no contacts to keep.
  if (pair.m_algorithm != nullptr && first->getUserIndex() == kColliderTag && second->getUserIndex() == kColliderTag) {
    const auto* a = static_cast<const ColliderProxy*>(first->getUserPointer());
    const auto* b = static_cast<const ColliderProxy*>(second->getUserPointer());
    std::uint64_t now = a->collider->world_->contactPasses_;
    // A collider posed while the counter is 7 is tested in pass 7, since 7 < 7 is false. In pass 8
    // it counts as resting, and the pair is skipped if the other collider rests too.
    if (a->posedAt < now && b->posedAt < now) return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Collects touching pairs from the contacts of the last step. A pair appears once for each contact
// point and in either order. The returned list is reused, so it holds only until the next call.
const std::vector<std::pair<Collider*, Collider*>>& PhysicsWorld::TriggerOverlaps() {
  std::vector<std::pair<Collider*, Collider*>>& overlaps = overlaps_;
  overlaps.clear();
  int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getInternalManifoldPointer()[i];
    const btCollisionObject* first = manifold->getBody0();
    const btCollisionObject* second = manifold->getBody1();
    if (first->hasContactResponse() && second->hasContactResponse()) continue;  // no trigger here
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      // A manifold also keeps points that are close but apart.
      if (point.getDistance() > 0) continue;
      // On a body the index picks the member that was touched; on a standalone collider it has no
      // effect.
      const ColliderProxy* a = ProxyAt(first, point.m_index0);
      const ColliderProxy* b = ProxyAt(second, point.m_index1);
      if (a != nullptr && b != nullptr && a != b) overlaps.emplace_back(a->collider, b->collider);
    }
  }
  return overlaps;
}

// --- Queries ------------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* hit) {
  float length = glm::length(direction);
  // Written as a negated test so that NaN is turned away as well.
  if (!(length > 0) || !(maxDistance > 0)) return false;
  if (autoSyncTransforms_) SyncTransforms();
  // The cap also matters for an endless ray: infinity times a zero component of the direction
  // would be NaN.
  RayCollector collector(*this, origin, origin + direction / length * std::min(maxDistance, kLongestRay), layerMask,
                         triggers, false);
  collector.Run(*broadphase_);
  if (collector.nearest.collider == nullptr) return false;
  // Written only on a hit; on a miss the caller's struct stays as it was.
  if (hit != nullptr) *hit = collector.nearest;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
  float length = glm::length(direction);
  if (!(length > 0) || !(maxDistance > 0)) return {};
  if (autoSyncTransforms_) SyncTransforms();
  RayCollector collector(*this, origin, origin + direction / length * std::min(maxDistance, kLongestRay), layerMask,
                         triggers, true);
  collector.Run(*broadphase_);
  // Ties (two colliders sharing a face) keep the order the colliders were made in.
  std::sort(collector.hits.begin(), collector.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->instanceId() < b.collider->instanceId();
  });
  // A member of a local object is not moved by itself on return; without the move the list would
  // be copied.
  return std::move(collector.hits);
}

void PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask,
                                 QueryTriggerInteraction triggers, std::vector<Collider*>& found) {
  // Emptied before the radius test, so a negative or NaN radius gives an empty list, not old
  // results. A radius of 0 works as a tiny sphere.
  found.clear();
  if (!(radius >= 0)) return;
  if (autoSyncTransforms_) SyncTransforms();
  btSphereShape sphere(std::max(radius, 1e-4f));
  // A temporary object that never joins the world.
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
  OverlapCollector collector(*this, query, layerMask, triggers, found);
  world_->contactTest(&query, collector);
  btVector3 low, high;
  sphere.getAabb(query.getWorldTransform(), low, high);
  // Bullet's own test above does not know the query-only colliders, so they are tested one by one
  // into the same collector.
  ForEachQueryOnly(low, high, [&](ColliderProxy& proxy) { world_->contactPairTest(&query, proxy.object.get(), collector); });
  std::sort(found.begin(), found.end(),
            [](const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); });
  // Removes only neighbours that are equal, so it depends on the sort before it.
  found.erase(std::unique(found.begin(), found.end()), found.end());
}

// Moves an unrotated convex shape along a line and returns the first solid thing it meets, on any
// layer. Transforms are not synced here, even with auto sync on.
PhysicsWorld::SweepHit PhysicsWorld::Sweep(const btConvexShape& shape, const glm::vec3& from, const glm::vec3& to,
                                           const Collider* self) const {
  SweepHit result;
  if (from == to) return result;
  const btCollisionObject* selfObject = nullptr;
  // A body member has no object of its own, so for such a collider nothing is left out.
  if (self != nullptr && self->proxy_ != nullptr) selfObject = self->proxy_->object.get();
  btTransform startPose(btQuaternion::getIdentity(), ToBullet(from));
  btTransform endPose(btQuaternion::getIdentity(), ToBullet(to));
  SweepCollector collector(*this, shape, startPose, endPose, selfObject);
  world_->convexSweepTest(&shape, startPose, endPose, collector);
  ForEachQueryOnly(collector.sweptLow, collector.sweptHigh, [&](ColliderProxy& proxy) {
    btCollisionObject& object = *proxy.object;
    // objectQuerySingle does not ask needsCollision, so the test is made here. The collector is
    // the one used above, and the closest fraction carries over between the two searches.
    if (collector.Meets(object))
      btCollisionWorld::objectQuerySingle(&shape, startPose, endPose, &object, object.getCollisionShape(),
                                          object.getWorldTransform(), collector, 0);
  });
  if (!collector.hasHit()) return result;
  glm::vec3 motion = to - from;
  glm::vec3 normal = ToGlm(collector.m_hitNormalWorld);
  float normalLength = glm::length(normal);
  // A hit may come without a usable normal; the direction against the motion stands in for it.
  normal = normalLength > 0 ? normal / normalLength : -glm::normalize(motion);
  // Makes the normal face the incoming shape, whichever way Bullet reported it.
  if (glm::dot(normal, motion) > 0) normal = -normal;
  result.hit = true;
  result.distance = glm::length(motion) * collector.m_closestHitFraction;
  result.normal = normal;
  result.point = ToGlm(collector.m_hitPointWorld);
  result.collider = collector.collider;
  return result;
}

// Like Raycast, but between two points, on all layers, without triggers and without the asking
// collider. It does not sync transforms, so it sees the last synced poses.
bool PhysicsWorld::ProbeRay(const glm::vec3& from, const glm::vec3& to, const Collider* self, RaycastHit* hit) const {
  if (from == to) return false;
  RayCollector collector(*this, from, to, Physics::kAllLayers, QueryTriggerInteraction::Ignore, false, self);
  collector.Run(*broadphase_);
  if (collector.nearest.collider == nullptr) return false;
  if (hit != nullptr) *hit = collector.nearest;
  return true;
}

// --- Lookups -----------------------------------------------------------------------------------------

void PhysicsWorld::Refresh(Collider& collider) {
  // Syncs one collider without a pass over all the others; one that is not in the world is left
  // alone.
  if (collider.proxy_ != nullptr) SyncCollider(*collider.proxy_);
}

bool PhysicsWorld::StaticBox(const Collider& collider, glm::vec3& middle, glm::quat& rotation,
                             glm::vec3& halfExtents) const {
  const ColliderProxy* proxy = collider.proxy_;
  // Needs an object of its own and no body above it; query-only boxes qualify. On false the output
  // arguments are left untouched.
  if (proxy == nullptr || !proxy->object || proxy->trigger || proxy->character || proxy->owner != nullptr ||
      proxy->shape.kind != ColliderShape::Kind::Box)
    return false;
  // Taken from the pose at the last sync, not from the transform.
  middle = proxy->position + proxy->rotation * proxy->shape.centre;
  rotation = proxy->rotation;
  halfExtents = proxy->shape.halfExtents;
  return true;
}

// Triggers and characters below a body report it too, although they are not part of its compound.
Rigidbody* PhysicsWorld::AttachedRigidbody(const Collider& collider) const {
  const ColliderProxy* proxy = collider.proxy_;
  return proxy != nullptr && proxy->owner != nullptr ? proxy->owner->rigidbody : nullptr;
}

// The body is replaced at each RebuildBody, for example after a change of mass, so the pointer
// must not be kept.
btRigidBody* PhysicsWorld::BulletBody(const Rigidbody& rigidbody) const {
  return rigidbody.proxy_ != nullptr ? rigidbody.proxy_->body.get() : nullptr;
}

glm::vec3 PhysicsWorld::CentreOfMass(const Rigidbody& rigidbody) const {
  if (rigidbody.proxy_ != nullptr && rigidbody.proxy_->body)
    return ToGlm(rigidbody.proxy_->body->getCenterOfMassPosition());
  // Outside the world there is no body to ask, so the object's origin is used.
  return rigidbody.transform().position();
}

// Maps a Bullet object back to a collider. The child index counts only for a body; without a valid
// one the member is unknown and the result is null.
const ColliderProxy* PhysicsWorld::ProxyAt(const btCollisionObject* object, int childIndex) const {
  if (object == nullptr) return nullptr;
  if (object->getUserIndex() == kColliderTag) return static_cast<const ColliderProxy*>(object->getUserPointer());
  if (object->getUserIndex() == kBodyTag) {
    const auto* body = static_cast<const BodyProxy*>(object->getUserPointer());
    if (childIndex >= 0 && childIndex < static_cast<int>(body->members.size())) return body->members[childIndex];
  }
  return nullptr;
}

btTransform PhysicsWorld::ShapeTransform(const ColliderProxy& proxy) const {
  // The child's transform already holds the centre offset and is relative to the centre of mass,
  // so the product is the pose of the shape's middle. A standalone object's pose has the offset
  // built in as well.
  if (proxy.member) return proxy.owner->body->getWorldTransform() * proxy.owner->compound->getChildTransform(proxy.childIndex);
  return proxy.object->getWorldTransform();
}

bool PhysicsWorld::Accepts(const ColliderProxy& proxy, std::uint32_t layerMask, QueryTriggerInteraction triggers) const {
  if (proxy.trigger && triggers == QueryTriggerInteraction::Ignore) return false;
  // Read from the object at each query, so a change of layer counts at once without placing the
  // collider again.
  int layer = proxy.collider->gameObject().layer();
  // The range is checked first because shifting by a negative number or by 32 and more is
  // undefined.
  return layer >= 0 && layer < 32 && (layerMask & (1u << layer)) != 0;
}

}  // namespace engine
