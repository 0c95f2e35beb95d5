// The aiming mark in the middle of the screen, as data for the renderer: whether it is
// shown, and whether it wears its focused look (auto fire has an enemy in its sights).
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace kit {

class Reticle final : public engine::Component {
 public:
  /// Set and cleared by the player's auto-fire step.
  bool focused = false;
  /// Hidden while aiming down the sights, with the weapon lowered, and after death.
  bool visible = true;
  engine::Color normalColor = engine::Color::White();
  engine::Color focusedColor{1, 0.2f, 0.2f, 1};

  /// The colour to draw it in now.
  engine::Color color() const { return focused ? focusedColor : normalColor; }
};

}  // namespace kit
