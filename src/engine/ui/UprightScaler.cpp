/*
 * Enlarges an element through a layout hook that it holds while enabled. Each layout starts from
 * the position and scale stored at the first one, so the factor does not build up.
 */
#include "engine/ui/UprightScaler.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

SP_REGISTER_COMPONENT(UprightScaler) {
  type.SinglePerObject();
  type.NoFrameSteps();
}

float UprightScaler::FactorFor(const Canvas& canvas, glm::vec2 screenSize) {
  float scale = canvas.ScaleFor(screenSize);
  if (scale <= 0) return 1;
  // On a 1080 by 1920 window with a fitted 1920 by 1080 reference, the scale is 0.5625 and the
  // turned one 1, giving about 1.78. The floor of 1 keeps a landscape window from shrinking the
  // element.
  return std::max(1.0f, canvas.ScaleFor({screenSize.y, screenSize.x}) / scale);
}

void UprightScaler::Awake() { RectTransform::Of(gameObject()); }

void UprightScaler::OnEnable() { RectTransform::Of(gameObject()).AddLayoutHook(*this); }

void UprightScaler::OnDisable() {
  if (auto* element = GetComponent<RectTransform>()) element->RemoveLayoutHook(*this);
}

void UprightScaler::PrepareLayout(RectTransform& self, const RectLayout&) {
  if (!placed_) {
    position_ = self.anchoredPosition;
    scale_ = transform().localScale();
    placed_ = true;
  }
  const Canvas* canvas = self.rootCanvas();
  float factor = canvas != nullptr ? FactorFor(*canvas, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}) : 1.0f;
  // About the anchor: an element held to a corner stays in it, its offset grown with it.
  self.anchoredPosition = position_ * factor;
  transform().SetLocalScale({scale_.x * factor, scale_.y * factor, scale_.z});
}

}  // namespace engine
