/*
 * Holds a route and an index that only Steer advances, so a passed corner is not revisited until
 * SetPath starts a new route. Stalled keeps its own anchor and clock, which neither SetPath nor
 * Clear resets.
 */
#include "game/autoplay/PathFollower.h"

#include "engine/core/Mathf.h"

namespace game {

using engine::FlatDistance;

void PathFollower::SetPath(const std::vector<glm::vec3>& corners, glm::vec3 destination) {
  corners_.assign(corners.begin(), corners.end());  // into the room the last path left
  // An empty list becomes the destination alone, so Steer has a corner to return.
  if (corners_.empty() || FlatDistance(corners_.back(), destination) > 1e-3f) corners_.push_back(destination);
  next_ = 0;
  destination_ = destination;
  hasPath_ = true;
}

void PathFollower::Clear() {
  corners_.clear();
  next_ = 0;
  hasPath_ = false;
}

glm::vec3 PathFollower::Steer(glm::vec3 feet) {
  if (!hasPath_) return feet;
  // The last corner is the destination: it is never passed, only reached.
  while (next_ + 1 < corners_.size() && FlatDistance(corners_[next_], feet) < kCornerReach) ++next_;
  return corners_[next_];
}

bool PathFollower::Stalled(glm::vec3 feet, bool moving, float seconds) {
  if (!moving) {
    stallFrom_ = feet;
    stallTime_ = 0;
    return false;
  }
  stallTime_ += seconds;
  // The anchor stays put during small steps, so two of 0.2 in line make 0.4 and restart the count.
  if (FlatDistance(feet, stallFrom_) >= kStallDistance) {
    stallFrom_ = feet;
    stallTime_ = 0;
    return false;
  }
  if (stallTime_ < kStallSeconds) return false;
  stallFrom_ = feet;
  stallTime_ = 0;
  return true;
}

}  // namespace game
