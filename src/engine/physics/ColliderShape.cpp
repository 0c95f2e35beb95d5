/*
 * Tests points and segments against a box, sphere or capsule, and computes their volumes. The
 * tests work in the shape's own frame, with its middle at the origin: centre is not applied here,
 * so callers must pass points already relative to it and unrotated. Raycast rejects origins that
 * Contains accepts, then finds the first entry as a fraction of the segment, not a distance. On a
 * miss it leaves fraction and normal unwritten.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace engine {

bool ColliderShape::Contains(const glm::vec3& point) const {
  switch (kind) {
    case Kind::Box:
      return std::abs(point.x) <= halfExtents.x && std::abs(point.y) <= halfExtents.y &&
             std::abs(point.z) <= halfExtents.z;
    case Kind::Sphere: return glm::dot(point, point) <= radius * radius;
    case Kind::Capsule: {
      // Half the straight part: height 2 and radius 0.5 give 0.5. The floor at zero keeps the
      // clamp's bounds in order when the caps fill the whole height.
      float halfSegment = std::max(0.0f, height * 0.5f - radius);
      glm::vec3 nearest(0);
      nearest[axis] = std::clamp(point[axis], -halfSegment, halfSegment);
      glm::vec3 offset = point - nearest;
      return glm::dot(offset, offset) <= radius * radius;
    }
  }
  return false;
}

namespace {

// The entry of a segment into a sphere, as a fraction; false when it misses or starts inside.
bool SegmentEntersSphere(const glm::vec3& origin, const glm::vec3& segment, const glm::vec3& centre, float radius,
                         float& fraction) {
  glm::vec3 offset = origin - centre;
  float a = glm::dot(segment, segment);
  // b is half the usual linear coefficient, so the quadratic's 2 and 4 drop out. From 3 units
  // away, a segment of 4 straight at radius 1 gives a = 16, b = -12, c = 8 and t = (12 - 4) / 16 =
  // 0.5.
  float b = glm::dot(offset, segment);
  float c = glm::dot(offset, offset) - radius * radius;
  if (c <= 0 || b >= 0 || a <= 0) return false;  // inside, or heading away
  float discriminant = b * b - a * c;
  if (discriminant < 0) return false;
  float t = (-b - std::sqrt(discriminant)) / a;
  if (t < 0 || t > 1) return false;
  fraction = t;
  return true;
}

}  // namespace

bool ColliderShape::Raycast(const glm::vec3& origin, const glm::vec3& segment, float& fraction,
                            glm::vec3& normal) const {
  if (Contains(origin)) return false;
  switch (kind) {
    case Kind::Box: {
      // Slabs: the latest entry over the three axes, if it comes before the earliest exit.
      float enter = 0, leave = 1;
      int enterAxis = -1;
      for (int axis = 0; axis < 3; ++axis) {
        float low = -halfExtents[axis] - origin[axis];
        float high = halfExtents[axis] - origin[axis];
        // Parallel to this pair of faces: dividing would fail, and the segment is either outside
        // them throughout or not limited by them.
        if (segment[axis] == 0) {
          if (low > 0 || high < 0) return false;
          continue;
        }
        float t0 = low / segment[axis];
        float t1 = high / segment[axis];
        if (t0 > t1) std::swap(t0, t1);
        // Half extent 1, origin x = -3 and segment x = 4 enter at 0.5 through the -X face.
        if (t0 > enter) {
          enter = t0;
          enterAxis = axis;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
      }
      if (enterAxis < 0) return false;
      fraction = enter;
      normal = glm::vec3(0);
      normal[enterAxis] = segment[enterAxis] > 0 ? -1.0f : 1.0f;
      return true;
    }
    case Kind::Sphere: {
      if (!SegmentEntersSphere(origin, segment, glm::vec3(0), radius, fraction)) return false;
      normal = glm::normalize(origin + segment * fraction);
      return true;
    }
    case Kind::Capsule: {
      // The side of the cylinder first, then the two end spheres; the nearest entry wins.
      float halfSegment = std::max(0.0f, height * 0.5f - radius);
      bool found = false;
      // Beyond the largest possible fraction, so the first entry found always replaces it.
      float best = 2;
      glm::vec3 across(1), along(0);
      across[axis] = 0;
      along[axis] = 1;
      glm::vec3 flatOrigin = origin * across;
      glm::vec3 flatSegment = segment * across;
      float t;
      if (SegmentEntersSphere(flatOrigin, flatSegment, glm::vec3(0), radius, t)) {
        // The side test treats the cylinder as endless; entries beyond the straight part are left
        // to the end spheres. So is a segment along the axis, whose flattened length is zero.
        float height = origin[axis] + segment[axis] * t;
        if (std::abs(height) <= halfSegment) {
          best = t;
          normal = glm::normalize(flatOrigin + flatSegment * t);
          found = true;
        }
      }
      for (float end : {-halfSegment, halfSegment}) {
        glm::vec3 centre = along * end;
        if (SegmentEntersSphere(origin, segment, centre, radius, t) && t < best) {
          best = t;
          normal = glm::normalize(origin + segment * t - centre);
          found = true;
        }
      }
      if (found) fraction = best;
      return found;
    }
  }
  return false;
}

float ColliderShape::Volume() const {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (kind) {
    case Kind::Box: return 8 * halfExtents.x * halfExtents.y * halfExtents.z;
    case Kind::Sphere: return 4.0f / 3.0f * pi * radius * radius * radius;
    case Kind::Capsule: {
      float cylinder = std::max(0.0f, height - 2 * radius);
      // A cylinder plus the two caps, which together make one full sphere.
      return pi * radius * radius * (cylinder + 4.0f / 3.0f * radius);
    }
  }
  return 0;
}

}  // namespace engine
