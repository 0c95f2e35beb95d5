#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>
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
  type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  type.SinglePerObject();
  type.NoFrameSteps();
}

namespace {

glm::vec2 CurrentScreen() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// The component as a layout hook, or null. A cast across to the hook interface walks the
// whole class hierarchy and most components are not hooks, so the answer is kept per
// class (a scene has a few dozen) and the cast made only for those that are.
LayoutHook* AsLayoutHook(Component& component) {
  static std::vector<std::pair<const std::type_info*, bool>> known;
  const std::type_info* type = &typeid(component);
  auto found = std::find_if(known.begin(), known.end(), [type](const auto& entry) { return entry.first == type; });
  if (found == known.end()) {
    known.emplace_back(type, dynamic_cast<LayoutHook*>(&component) != nullptr);
    found = known.end() - 1;
  }
  return found->second ? dynamic_cast<LayoutHook*>(&component) : nullptr;
}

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
    for (size_t c = 0; c < object.componentCount(); ++c) {
      Component& component = object.componentAt(c);
      if (auto* hook = AsLayoutHook(component); hook && component.isActiveAndEnabled())
        hook->PrepareLayout(*element, layout);
    }
    element->CommitLayout(layout);
    LayoutChildren(child, element->LayoutIn(layout));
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
