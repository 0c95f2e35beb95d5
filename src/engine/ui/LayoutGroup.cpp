/*
 * Stacks child rectangles along one axis by writing their anchors and positions. While enabled,
 * the group is hooked to its own RectTransform, so the layout pass calls PrepareLayout before
 * computing the group's rectangle. That order lets a fitted sizeDelta count in the same pass.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

SP_REGISTER_COMPONENT(LayoutGroup) {
  type.Field("spacing", &LayoutGroup::spacing);
  type.Field("paddingLeft", &LayoutGroup::paddingLeft);
  type.Field("paddingRight", &LayoutGroup::paddingRight);
  type.Field("paddingTop", &LayoutGroup::paddingTop);
  type.Field("paddingBottom", &LayoutGroup::paddingBottom);
  type.Field("fitContentSize", &LayoutGroup::fitContentSize);
  type.NoFrameSteps();
}

SP_REGISTER_COMPONENT(HorizontalLayoutGroup) {
  type.Inherits<LayoutGroup>();
  type.SinglePerObject();
  type.NoFrameSteps();
}

SP_REGISTER_COMPONENT(VerticalLayoutGroup) {
  type.Inherits<LayoutGroup>();
  type.SinglePerObject();
  type.NoFrameSteps();
}

void LayoutGroup::Awake() { RectTransform::Of(gameObject()); }

void LayoutGroup::OnEnable() { RectTransform::Of(gameObject()).AddLayoutHook(*this); }

void LayoutGroup::OnDisable() {
  // A plain lookup, because Of would add a RectTransform just to unhook from it.
  if (auto* element = GetComponent<RectTransform>()) element->RemoveLayoutHook(*this);
}

void LayoutGroup::PrepareLayout(RectTransform& self, const RectLayout& parent) {
  int along = horizontal_ ? 0 : 1;
  float cursor = horizontal_ ? paddingLeft : paddingTop;
  int placed = 0;
  for (size_t i = 0; i < transform().childCount(); ++i) {
    GameObject& child = transform().GetChild(i).gameObject();
    if (!child.activeSelf()) continue;
    auto* element = child.GetComponent<RectTransform>();
    if (element == nullptr) continue;
    // Anchored at the group's top-left corner, each child keeps its own size.
    element->SetAnchors({0, 1}, {0, 1});
    glm::vec2 size = element->sizeDelta;
    // Skipped children add no spacing; only placed ones count.
    if (placed++ > 0) cursor += spacing;
    glm::vec2 topLeft = horizontal_ ? glm::vec2(cursor, paddingTop) : glm::vec2(paddingLeft, cursor);
    // Offsets run down from the top but y points up, hence the minus: a 100x40 child with a
    // centred pivot at (10, 20) gets (60, -40).
    element->anchoredPosition = {topLeft.x + element->pivot.x * size.x, -(topLeft.y + (1 - element->pivot.y) * size.y)};
    cursor += size[along];
  }
  if (!fitContentSize) return;
  float extent = cursor + (horizontal_ ? paddingRight : paddingBottom);
  float anchoredSpan = (self.anchorMax[along] - self.anchorMin[along]) * parent.size[along];
  // Layout adds the anchored span back, so an extent of 300 in a parent of 400 with stretched
  // anchors needs -100.
  self.sizeDelta[along] = extent - anchoredSpan;
}

}  // namespace engine
