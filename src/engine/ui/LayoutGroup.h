// Places its active children in a row (HorizontalLayoutGroup) or a column
// (VerticalLayoutGroup) from its top-left corner, each at its own size, with padding
// and spacing; with fitContentSize its own size along the row follows the children (a
// scroll view's content). It takes over its children's anchors and positions.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutHook.h"

namespace engine {

class LayoutGroup : public Component, public LayoutHook {
 public:
  float spacing = 0;
  float paddingLeft = 0;
  float paddingRight = 0;
  float paddingTop = 0;
  float paddingBottom = 0;
  /// Sizes the group along its direction to hold its children.
  bool fitContentSize = false;

  bool isHorizontal() const { return horizontal_; }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void PrepareLayout(RectTransform& self, const RectLayout& parent) override;

 protected:
  explicit LayoutGroup(bool horizontal) : horizontal_(horizontal) {}

 private:
  bool horizontal_;
};

class HorizontalLayoutGroup final : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(true) {}
};

class VerticalLayoutGroup final : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace engine
