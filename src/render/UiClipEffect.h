// How a UI element looks while an Animation on it plays a clip: the engine keeps only
// the clip's name, length and time, and the renderer knows what a clip does by its name.
// Words in the name (any case) choose the motion: "pop" or "message" (a pop-up: grows
// in with a little overshoot and floats up), "fadein", "fadeout", "pulse" or "blink",
// "spin" or "rotate", "shake", "rise" or "float". A clip that has ended holds its last
// pose; an unknown name leaves the element as laid out.
#pragma once

#include <glm/vec2.hpp>
#include <string_view>

namespace render {

struct UiClipEffect {
  float scale = 1;
  float alpha = 1;
  /// In the element's parent's units, y up.
  glm::vec2 offset{0};
  /// Anticlockwise on screen, in degrees.
  float angle = 0;

  /// The pose of clip name at time seconds into a clip of length seconds.
  static UiClipEffect Evaluate(std::string_view clipName, float time, float length, bool loop);
  bool identity() const { return scale == 1 && alpha == 1 && offset == glm::vec2(0) && angle == 0; }
};

}  // namespace render
