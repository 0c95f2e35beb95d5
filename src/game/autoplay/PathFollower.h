// Walking a path of corners on the ground: which corner to head for now, when a corner
// is passed, when the walk has stalled (pressing on without getting anywhere) and the
// path should be planned again.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace game {

class PathFollower {
 public:
  /// Metres on the ground within which a corner on the way counts as passed.
  static constexpr float kCornerReach = 0.6f;
  /// Seconds of walking without covering kStallDistance that make a stall.
  static constexpr float kStallSeconds = 1.0f;
  static constexpr float kStallDistance = 0.35f;

  /// Follows these corners towards destination (the last corner); an empty list heads
  /// straight there.
  void SetPath(const std::vector<glm::vec3>& corners, glm::vec3 destination);
  void Clear();
  bool hasPath() const { return hasPath_; }
  const glm::vec3& destination() const { return destination_; }
  const std::vector<glm::vec3>& corners() const { return corners_; }

  /// The point to head for from feet, passing every corner already reached.
  glm::vec3 Steer(glm::vec3 feet);

  /// Notes where the feet are after seconds of trying to move (moving false when the bot
  /// stood still on purpose); true when the walk has stalled, which also restarts the count.
  bool Stalled(glm::vec3 feet, bool moving, float seconds);

 private:
  std::vector<glm::vec3> corners_;
  size_t next_ = 0;
  glm::vec3 destination_{0};
  bool hasPath_ = false;
  glm::vec3 stallFrom_{0};
  float stallTime_ = 0;
};

}  // namespace game
