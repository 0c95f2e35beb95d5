// How large the player wants the words of the HUD and the menus, one per runtime: every
// Text is drawn at its font size times this (the player's text size, 0.8 to 1.3).
// Boxes keep their size; a longer line wraps within its box.
#pragma once

#include "engine/core/System.h"

namespace engine {

class Runtime;

struct TextScale final : System {
  explicit TextScale(Runtime& runtime) { (void)runtime; }

  float scale = 1;
};

}  // namespace engine
