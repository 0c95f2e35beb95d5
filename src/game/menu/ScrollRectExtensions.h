// Where to move a scroll view's content so that one of its children comes into view:
// the mission list scrolls to the newest unlocked mission this way.
#pragma once

#include <glm/vec2.hpp>

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

class ScrollRectExtensions {
 public:
  /// The local position to give instance's content so that child is in view: brings
  /// every canvas's layout up to date, then returns (-(viewport x + child x), 0). The
  /// snap is horizontal only, for a list that scrolls sideways. A scroll view without
  /// its own viewport is its viewport, at offset 0.
  static glm::vec2 GetSnapToPositionToBringChildIntoView(engine::ScrollRect& instance, engine::RectTransform& child);
};

}  // namespace game
