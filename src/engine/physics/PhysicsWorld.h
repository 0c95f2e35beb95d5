// The runtime's physics world on Bullet: it holds every enabled collider and rigidbody,
// and once per fixed step pushes moved transforms in, simulates, writes dynamic bodies
// back to their transforms and delivers trigger events. Reach it through
// Runtime::GetSystem<PhysicsWorld>(); game code uses the Physics facade and the
// components instead.
//
// Triggers are collision objects without contact response. Their overlaps come from the
// world's own contact manifolds after each step, counted only where a contact point has
// a distance of 0 or less (Bullet keeps points a little apart, too). Every pair with at
// least one trigger reports, static ones and two triggers included; colliders on one
// object, or of one rigidbody, never pair. Query-only colliders stay out of Bullet's world
// (and its search for pairs) in a tree of their own that every query walks too.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/System.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

class Collider;
class Rigidbody;
class Runtime;
class Scene;
struct BodyProxy;

/// A collider's presence in the world: a collision object of its own (static, trigger or
/// character), or one child of its rigidbody's compound shape.
struct ColliderProxy {
  Collider* collider = nullptr;
  size_t slot = 0;                // index in the world's collider list
  BodyProxy* owner = nullptr;     // the rigidbody it belongs to, if any
  bool member = false;            // a child of owner's compound; otherwise standalone
  int childIndex = -1;            // in owner's compound
  bool character = false;
  ColliderShape shape;            // as built
  bool trigger = false;           // as built
  bool queryOnly = false;         // as built: in the query tree, not in Bullet's world
  btDbvtNode* queryLeaf = nullptr;
  std::unique_ptr<btCollisionShape> bulletShape;
  std::unique_ptr<btCollisionObject> object;  // standalone only
  // The object's world pose last pushed (standalone), or its pose relative to the
  // owner's object (member).
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  // The object's world scale and transform version when the pose was last read: while
  // the version holds, only the collider's own settings can have changed.
  glm::vec3 scale{1};
  std::uint64_t version = 0;
  // The count of contact passes when the pose was last set (standalone): a pair of
  // colliders that both rest since an earlier pass keeps the contacts found then.
  std::uint64_t posedAt = 0;
};

/// A rigidbody's presence in the world.
struct BodyProxy {
  Rigidbody* rigidbody = nullptr;
  size_t slot = 0;  // index in the world's body list
  std::vector<ColliderProxy*> members;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  glm::vec3 centreOfMass{0};  // from the object's origin, in its rotated frame
  // As built.
  bool kinematic = false;
  bool freezeRotation = false;
  float mass = 1;
  // The object's world pose as last written or read, to notice a teleport by hand, and
  // its transform version then.
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  std::uint64_t version = 0;
};

class PhysicsWorld final : public System {
 public:
  /// Made by Runtime::GetSystem, which hands every system its runtime.
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  /// The runtime's world (made on first use), as GetSystem finds it but without the
  /// search by type on every call: a frame's many queries each ask.
  static PhysicsWorld& Of(Runtime& runtime);

  // --- Stepping -------------------------------------------------------------------------------
  void FixedStep(float fixedDeltaTime) override;
  /// A scene's objects go all at once: their overlaps end without exit events.
  void SceneUnloading(const Scene& scene) override;
  /// Picks up moved transforms, resized colliders, changed trigger flags and body settings.
  void SyncTransforms();

  // --- Settings ---------------------------------------------------------------------------------
  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& gravity) { gravity_ = gravity; }
  bool autoSyncTransforms() const { return autoSyncTransforms_; }
  void SetAutoSyncTransforms(bool on) { autoSyncTransforms_ = on; }

  // --- Queries (see Physics) ----------------------------------------------------------------------
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
               QueryTriggerInteraction triggers, RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     std::uint32_t layerMask, QueryTriggerInteraction triggers);
  /// Into found, emptied first.
  void OverlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask, QueryTriggerInteraction triggers,
                     std::vector<Collider*>& found);

  /// The first solid thing a convex shape meets moving from one point to another
  /// (translation only), ignoring triggers and the collider `self`.
  struct SweepHit {
    bool hit = false;
    float distance = 0;       // along the motion
    glm::vec3 normal{0};      // facing against the motion
    glm::vec3 point{0};       // where the shapes touch
    Collider* collider = nullptr;
  };
  SweepHit Sweep(const btConvexShape& shape, const glm::vec3& from, const glm::vec3& to, const Collider* self) const;
  /// The nearest solid collider along a segment, ignoring triggers and `self`, as the
  /// world stands (no transform sync).
  bool ProbeRay(const glm::vec3& from, const glm::vec3& to, const Collider* self, RaycastHit* hit) const;

  // --- For the physics components ---------------------------------------------------------------
  void AddCollider(Collider& collider);
  /// Takes a collider out; with deliverExits the colliders it overlapped get OnTriggerExit.
  void RemoveCollider(Collider& collider, bool deliverExits = true);
  void AddRigidbody(Rigidbody& rigidbody);
  void RemoveRigidbody(Rigidbody& rigidbody);
  /// Pushes a collider's current shape and pose into the world at once (after a
  /// character moved or resized).
  void Refresh(Collider& collider);
  /// The pose (of its middle) and half extents of a static box collider as the world
  /// holds it; false for anything else.
  bool StaticBox(const Collider& collider, glm::vec3& middle, glm::quat& rotation, glm::vec3& halfExtents) const;
  Rigidbody* AttachedRigidbody(const Collider& collider) const;
  btRigidBody* BulletBody(const Rigidbody& rigidbody) const;
  glm::vec3 CentreOfMass(const Rigidbody& rigidbody) const;

  const TriggerTracker& triggers() const { return triggers_; }
  size_t colliderCount() const { return colliders_.size(); }
  btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

 private:
  class PairFilter;
  class RayCollector;
  class OverlapCollector;
  class SweepCollector;

  // Building.
  void Place(ColliderProxy& proxy);
  void Unplace(ColliderProxy& proxy);
  void RebuildBody(BodyProxy& body);
  BodyProxy* FindOwner(const Collider& collider) const;
  void WakeBodiesNear(const btCollisionObject& object);
  /// Whether the collider should be built query-only now.
  bool WantsQueryOnly(const ColliderProxy& proxy, bool trigger) const;

  // Stepping.
  /// Bullet's contact pass for one pair, skipped for two colliders that have not moved.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  void SyncCollider(ColliderProxy& proxy);
  void SyncBody(BodyProxy& body);
  void ApplyQueuedForces(BodyProxy& body, float fixedDeltaTime);
  void WriteBack(BodyProxy& body);
  /// This step's pairs that involve a trigger, in overlaps_.
  const std::vector<std::pair<Collider*, Collider*>>& TriggerOverlaps();

  // Lookups.
  const ColliderProxy* ProxyAt(const btCollisionObject* object, int childIndex) const;
  btTransform ShapeTransform(const ColliderProxy& proxy) const;
  bool Accepts(const ColliderProxy& proxy, std::uint32_t layerMask, QueryTriggerInteraction triggers) const;

  Runtime& runtime_;
  static inline PhysicsWorld* lastFound_ = nullptr;  // the world Of found last, while it lives
  glm::vec3 gravity_{0, -9.81f, 0};
  bool autoSyncTransforms_ = false;

  // Declared in the order Bullet needs them built; destroyed in reverse.
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<PairFilter> pairFilter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  // Query-only colliders' bounds; each leaf's data is its ColliderProxy.
  btDbvt queryTree_;
  std::vector<std::unique_ptr<ColliderProxy>> colliders_;
  std::vector<std::unique_ptr<BodyProxy>> bodies_;
  TriggerTracker triggers_;
  std::uint64_t contactPasses_ = 0;  // Bullet steps run
  std::vector<std::pair<Collider*, Collider*>> overlaps_;  // kept between steps: no allocation per step
  // Branches still to walk, kept between queries: no allocation per query.
  mutable std::vector<std::pair<const btDbvtNode*, btScalar>> rayStack_;
  mutable std::vector<const btDbvtNode*> boxStack_;
  /// Calls visit with each query-only proxy whose bounds overlap the box.
  template <class Visit>
  void ForEachQueryOnly(const btVector3& low, const btVector3& high, Visit visit) const;
};

}  // namespace engine
