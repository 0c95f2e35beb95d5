// The geometry of one collider in world units: what the physics world builds its shape
// from, and what it compares to notice that a collider was resized or rescaled.
#pragma once

#include <glm/vec3.hpp>

namespace engine {

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };

  Kind kind = Kind::Box;
  /// Offset of the shape's middle from the object's origin, in the object's rotated
  /// frame, already scaled.
  glm::vec3 centre{0};
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere, capsule
  float height = 2;             // capsule: end to end, caps included
  int axis = 1;                 // capsule: 0 X, 1 Y, 2 Z

  /// True when a point given relative to the shape's middle (in its unrotated frame) is
  /// inside or on the surface.
  bool Contains(const glm::vec3& point) const;
  /// Where a segment from origin to origin + segment (both relative to the shape's
  /// middle, unrotated) first enters the shape: the fraction along it (0 to 1) and the
  /// outward surface normal. False when it misses, or starts inside.
  bool Raycast(const glm::vec3& origin, const glm::vec3& segment, float& fraction, glm::vec3& normal) const;
  /// Volume, for the centre of mass of a body made of several shapes.
  float Volume() const;

  bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
