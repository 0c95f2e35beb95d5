/*
 * Computes element rectangles from anchors, pivot, offsets and scale, relative to the parent's
 * layout. LayoutIn does the arithmetic without changing anything; CommitLayout stores its result
 * and writes the position to the Transform, while layout() recomputes the chain from the root on
 * demand. writtenPosition_ records the last position written, so a later difference in the
 * Transform counts as a move by code and is added to anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

SP_REGISTER_COMPONENT(RectTransform) {
  type.Field("anchorMin", &RectTransform::anchorMin);
  type.Field("anchorMax", &RectTransform::anchorMax);
  type.Field("pivot", &RectTransform::pivot);
  type.Field("anchoredPosition", &RectTransform::anchoredPosition);
  type.Field("sizeDelta", &RectTransform::sizeDelta);
  type.SinglePerObject();
  type.NoFrameSteps();
}

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
  return *object.AddComponent<RectTransform>();
}

// Sizes are in canvas units: a 1920x1080 screen at scale 2 gives 960x540. The scale must not be
// zero.
RectLayout RectTransform::RootLayout(glm::vec2 screenSize, float scale) {
  RectLayout root;
  root.screen = {{0, 0}, screenSize};
  root.pivotScreen = screenSize * 0.5f;
  root.scale = root.positionScale = {scale, scale};
  root.size = screenSize / scale;
  return root;
}

glm::vec2 RectTransform::EffectiveAnchoredPosition() const {
  // Before the first commit there is no written position to compare with, so the Transform's own
  // position is ignored.
  if (!laidOut_) return anchoredPosition;
  glm::vec2 local(transform().localPosition());
  return anchoredPosition + (local - writtenPosition_);
}

RectLayout RectTransform::LayoutIn(const RectLayout& parent) const {
  // Positions are measured from the parent's pivot, so an 800-wide parent with pivot 0.5 starts at
  // -400.
  glm::vec2 parentMin = -parent.pivot * parent.size;
  glm::vec2 anchorLow = parentMin + anchorMin * parent.size;
  glm::vec2 anchorHigh = parentMin + anchorMax * parent.size;

  RectLayout out;
  out.pivot = pivot;
  out.size = (anchorMax - anchorMin) * parent.size + sizeDelta;
  out.localPosition = anchorLow + (anchorHigh - anchorLow) * pivot + EffectiveAnchoredPosition();
  out.positionScale = parent.scale;
  out.scale = parent.scale * glm::vec2(transform().localScale());
  out.pivotScreen = parent.pivotScreen + out.localPosition * parent.scale;
  glm::vec2 corner = out.pivotScreen - pivot * out.size * out.scale;
  glm::vec2 opposite = corner + out.size * out.scale;
  out.screen = {glm::min(corner, opposite), glm::max(corner, opposite)};  // a negative scale mirrors
  return out;
}

// Must hold each value LayoutIn reads, apart from the local position, which CommitLayout compares
// itself; one left out would let a stale laid_ be returned.
RectTransform::LayoutInputs RectTransform::InputsFor(const RectLayout& parent) const {
  return {parent.pivot,     parent.size,      parent.scale, parent.pivotScreen, anchorMin,
          anchorMax,        pivot,            anchoredPosition, sizeDelta,      glm::vec2(transform().localScale())};
}

const RectLayout& RectTransform::CommitLayout(const RectLayout& parent) {
  glm::vec3 local = transform().localPosition();
  // Unmoved by code and laid out from the same inputs: the same result again.
  if (laidOut_ && glm::vec2(local) == writtenPosition_ && InputsFor(parent) == laidFrom_) return laid_;
  anchoredPosition = EffectiveAnchoredPosition();
  // The code's move is folded in now; LayoutIn must not add it a second time.
  writtenPosition_ = glm::vec2(local);
  laid_ = LayoutIn(parent);
  transform().SetLocalPosition({laid_.localPosition.x, laid_.localPosition.y, local.z});
  writtenPosition_ = laid_.localPosition;
  laidOut_ = true;
  // Taken after the fold, since anchoredPosition is one of the inputs compared next time.
  laidFrom_ = InputsFor(parent);
  return laid_;
}

void RectTransform::AddLayoutHook(LayoutHook& hook) {
  // Adding the same hook again leaves a single entry.
  if (std::find(hooks_.begin(), hooks_.end(), &hook) == hooks_.end()) hooks_.push_back(&hook);
}

void RectTransform::RemoveLayoutHook(LayoutHook& hook) { std::erase(hooks_, &hook); }

// Keeps climbing past nested canvases, so the last one found is the topmost; null outside any
// canvas.
Canvas* RectTransform::rootCanvas() const {
  Canvas* top = nullptr;
  for (Transform* node = &transform(); node != nullptr; node = node->parent())
    if (auto* canvas = node->gameObject().GetComponent<Canvas>()) top = canvas;
  return top;
}

RectLayout RectTransform::layout() const {
  // The elements from this one up to the topmost canvas, laid out from the top down.
  std::vector<const RectTransform*> chain;
  const Canvas* top = nullptr;
  size_t belowTop = 0;  // elements strictly below the topmost canvas's object
  for (Transform* node = &transform(); node != nullptr; node = node->parent()) {
    GameObject& object = node->gameObject();
    if (auto* canvas = object.GetComponent<Canvas>()) {
      top = canvas;
      belowTop = chain.size();
    }
    if (auto* element = object.GetComponent<RectTransform>()) chain.push_back(element);
  }
  glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // A canvas's own rectangle is the screen; outside any canvas the screen is the parent.
  RectLayout current = RootLayout(screen, top ? top->ScaleFor(screen) : 1.0f);
  // With a chain of text, panel, canvas, belowTop is 2, so the panel and then the text are laid
  // out; the canvas's own element is skipped, as RootLayout stands for it.
  for (size_t i = top ? belowTop : chain.size(); i-- > 0;) current = chain[i]->LayoutIn(current);
  return current;
}

Rect RectTransform::rect() const {
  RectLayout laid = layout();
  // The origin is the pivot: 200x100 with a centred pivot runs from (-100, -50) to (100, 50).
  return Rect::FromMinSize(-laid.pivot * laid.size, laid.size);
}

void RectTransform::SetSize(glm::vec2 size) {
  // What remains is the anchors' share, so a width of 300 stretched in an 800-wide parent stores
  // -500.
  glm::vec2 anchoredSpan = layout().size - sizeDelta;
  sizeDelta = size - anchoredSpan;
}

}  // namespace engine
