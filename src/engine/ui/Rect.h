// An axis-aligned rectangle: screen rectangles of UI elements (pixels from the
// bottom-left corner, y up) and rectangles in an element's own units.
#pragma once

#include <algorithm>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

struct Rect {
  glm::vec2 min{0};
  glm::vec2 max{0};

  static Rect FromMinSize(glm::vec2 min, glm::vec2 size) { return {min, min + size}; }

  glm::vec2 size() const { return max - min; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  /// Edges included, so a point on a border between two widgets hits both.
  bool Contains(glm::vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
  /// The overlap; empty (min == max) when there is none.
  Rect Intersect(const Rect& other) const {
    Rect overlap{glm::max(min, other.min), glm::min(max, other.max)};
    overlap.max = glm::max(overlap.max, overlap.min);
    return overlap;
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
