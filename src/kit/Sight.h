// Whether one thing may see another, in two steps: a cheap first pass on distance and a
// view cone, and only then a line-of-sight ray. Rays are the costly part of looking, and
// most of what a crowd might look at is out of range or behind the looker, so every
// looker (the enemies' minds, the autoplay bot, a new mind) asks the first pass first.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"

namespace kit {

struct Sight {
  /// Metres from the eye to the target.
  float range = 35;
  /// Full width of the view cone in degrees, about the facing on the ground; 360 or
  /// more looks all round.
  float coneDegrees = 360;

  /// The first pass: the target lies within range and, when the cone is narrower than a
  /// full turn, within it about facing (which need not be unit length; one with no
  /// length on the ground, or a target straight above or below, passes the cone).
  bool MaySee(const glm::vec3& eye, const glm::vec3& facing, const glm::vec3& target) const;

  /// The ray: whether the line from eye towards target, on the mask's layers and up to
  /// `beyond` metres past the target, meets `seen` (any collider of its object or below)
  /// before anything else. Points that coincide see each other.
  template <class Seen>
  static bool InLine(const glm::vec3& eye, const glm::vec3& target, std::uint32_t mask, const Seen& seen,
                     float beyond = 0) {
    bool together = false;
    engine::GameObject* hit = FirstInLine(eye, target, mask, beyond, together);
    return together || (hit != nullptr && hit->GetComponentInParent<Seen>() == &seen);
  }

  /// The object that the line from eye towards target meets first on the mask's layers,
  /// up to `beyond` metres past the target, or null; `together` tells that the two points
  /// coincide (and no ray was cast).
  static engine::GameObject* FirstInLine(const glm::vec3& eye, const glm::vec3& target, std::uint32_t mask,
                                         float beyond, bool& together);
};

}  // namespace kit
