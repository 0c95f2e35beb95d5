// Keeps an element as large on a window held upright as on the same window turned on its
// side. A canvas that fits its whole landscape reference into a portrait window scales it
// by the window's width over the reference's long side, which leaves a phone's HUD text a
// few pixels high; this element instead grows about its anchor to the scale its canvas
// has on the turned window (the shorter side over the reference's shorter side). On a
// landscape window, and under a constant-size canvas, it keeps its own size.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/LayoutHook.h"

namespace engine {

class Canvas;

class UprightScaler final : public Component, public LayoutHook {
 public:
  /// The factor (1 or more) by which the element is drawn larger than canvas alone would
  /// draw it on a screen of this size.
  static float FactorFor(const Canvas& canvas, glm::vec2 screenSize);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void PrepareLayout(RectTransform& self, const RectLayout& parent) override;

 private:
  // The element as placed in the scene, which each layout scales afresh.
  bool placed_ = false;
  glm::vec2 position_{0};
  glm::vec3 scale_{1};
};

}  // namespace engine
