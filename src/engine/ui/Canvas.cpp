#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutHook.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNavigation.h"

namespace engine {

SP_REGISTER_COMPONENT(Canvas) {
  type.Field("sortingOrder", &Canvas::sortingOrder);
  type.Field("scaleMode", &Canvas::scaleMode);
  type.Field("scaleFactor", &Canvas::scaleFactor);
  type.Field("referenceResolution", &Canvas::referenceResolution);
  type.Field("screenMatchMode", &Canvas::screenMatchMode);
  type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  type.SinglePerObject();
  type.NoFrameSteps();
}

namespace {

glm::vec2 CurrentScreen() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

void LayoutChildren(Transform& node, const RectLayout& layout) {
  for (size_t i = 0; i < node.childCount(); ++i) {
    Transform& child = node.GetChild(i);
    GameObject& object = child.gameObject();
    if (!object.activeSelf()) continue;  // laid out again once it is shown
    RectTransform* element = object.GetComponent<RectTransform>();
    if (element == nullptr) {  // a plain object passes its parent's rectangle on
      LayoutChildren(child, layout);
      continue;
    }
    // By index: a hook leaves the list as it is, but stays safe if it did not.
    const std::vector<LayoutHook*>& hooks = element->layoutHooks();
    for (size_t h = 0; h < hooks.size(); ++h) hooks[h]->PrepareLayout(*element, layout);
    LayoutChildren(child, element->CommitLayout(layout));
  }
}

}  // namespace

float Canvas::ScaleFor(glm::vec2 screenSize) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
  // Blending logarithms treats a screen twice as wide and half as high as the reference
  // evenly at a match of 0.5: the scale stays 1.
  float logWidth = std::log2(screenSize.x / referenceResolution.x);
  float logHeight = std::log2(screenSize.y / referenceResolution.y);
  if (screenMatchMode == CanvasMatchMode::Expand) return std::exp2(std::min(logWidth, logHeight));
  return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight)));
}

float Canvas::scale() const { return ScaleFor(CurrentScreen()); }

bool Canvas::isRootCanvas() const {
  for (Transform* node = transform().parent(); node != nullptr; node = node->parent())
    if (node->gameObject().GetComponent<Canvas>() != nullptr) return false;
  return true;
}

void Canvas::UpdateLayout() {
  glm::vec2 screen = CurrentScreen();
  LayoutChildren(transform(), RectTransform::RootLayout(screen, ScaleFor(screen)));
}

void Canvas::ForceUpdateCanvases() {
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->GetSystem<EventSystem>().UpdateLayout();
}

void Canvas::Awake() { RectTransform::Of(gameObject()); }
void Canvas::OnEnable() {
  gameObject().runtime().GetSystem<EventSystem>().AddCanvas(*this);
  gameObject().runtime().GetSystem<UiNavigation>();  // keys and gamepad reach every canvas, after the pointer
}
void Canvas::OnDisable() { gameObject().runtime().GetSystem<EventSystem>().RemoveCanvas(*this); }

}  // namespace engine
