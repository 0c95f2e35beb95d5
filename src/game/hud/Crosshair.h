// The crosshair at the centre of the screen: four strokes around a gap that shows the
// wielded weapon's spread as it is now (wider walking, running and firing, narrower
// crouched), so the gap is where the next shot may land. It hides while the player aims
// down the sights, has the weapon lowered or is dead, and turns the auto-fire colour
// while auto fire has an enemy in its sights. The player's settings choose its shape (the
// strokes, a dot that stays still, or a ring around the same gap, or nothing) and colour.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace kit {
class Player;
}

namespace game {

class Crosshair : public engine::Component {
 public:
  /// The gap from the centre to each stroke, in canvas units, as drawn now.
  float gap() const { return gap_; }
  bool shown() const { return shown_; }
  /// The shape drawn now: "cross", "dot" or "circle" ("" while hidden).
  const std::string& shape() const { return shape_; }

  void Awake() override;
  void LateUpdate() override;

  // --- Fields ----------------------------------------------------------------------------------
  engine::Ref<kit::Player> Player;
  /// Right, up, left and down; each is moved out along its own direction by the gap.
  std::vector<engine::Ref<engine::RectTransform>> Strokes;
  /// The "dot" shape, and the "circle" shape, whose diameter follows the gap.
  engine::Ref<engine::RectTransform> Dot;
  engine::Ref<engine::RectTransform> Ring;
  /// The gap at no spread at all.
  float MinimumGap = 6;
  engine::Color Color{1, 1, 1, 0.9f};
  engine::Color FocusColor{1, 0.25f, 0.2f, 0.95f};

 private:
  std::vector<engine::Image*> images_;
  engine::RectTransform* self_ = nullptr;
  glm::ivec2 laidOutFor_{0};  // the screen size halfHeight_ was taken at
  float halfHeight_ = 0;
  float gap_ = 0;
  bool shown_ = true;
  std::string shape_ = "cross";
};

}  // namespace game
