// Physics queries and settings of the current runtime's physics world: ray casts, sphere
// overlaps, gravity. Layer masks are 32 bits over object layers (see LayerMask).
//
// Queries see the world as the last fixed step left it, plus every collider enabled or
// character moved since. A transform moved by hand since the last step is seen after
// SyncTransforms (or at once with autoSyncTransforms on).
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

/// One ray hit. The pointers are valid until the collider is destroyed; do not keep them
/// across frames (hold a Ref instead).
struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0};
  /// The surface normal at the point, facing the ray.
  glm::vec3 normal{0};
  float distance = 0;

  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

class Physics {
 public:
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  static constexpr std::uint32_t kIgnoreRaycastLayer = 1u << 2;
  static constexpr std::uint32_t kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // --- Queries ------------------------------------------------------------------------------
  /// The nearest collider along the ray within maxDistance whose object's layer is in
  /// layerMask; fills hit when given. A ray that starts inside a collider does not hit
  /// it. Triggers are skipped unless asked for. A zero direction hits nothing.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                      std::uint32_t layerMask = kDefaultRaycastLayers, RaycastHit* hit = nullptr,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  /// Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = kInfinity,
                                            std::uint32_t layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  /// Every collider that touches or lies within the sphere, on a layer in layerMask, in
  /// the order the colliders were created. Triggers are included unless told otherwise.
  static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                              std::uint32_t layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  /// The same into found, which is emptied first: a list the caller keeps allocates
  /// nothing once it has grown.
  static void OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& found,
                            std::uint32_t layerMask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

  // --- Settings --------------------------------------------------------------------------------
  /// Metres per second squared; (0, -9.81, 0) by default.
  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& gravity);
  /// Pushes transforms moved since the last fixed step into the world.
  static void SyncTransforms();
  /// When on, every query syncs transforms first (costs a pass over every collider).
  static bool autoSyncTransforms();
  static void SetAutoSyncTransforms(bool on);
};

}  // namespace engine
