// The rectangle of a UI element, next to its object's Transform: anchors in the parent's
// rectangle, a pivot, the pivot's offset from the anchors and the size beyond the
// anchors' span. Children's rectangles nest in their parent's; the topmost canvas
// covers the screen.
//
// The layout writes the pivot's position in the parent's units (relative to the parent's
// pivot) to the Transform's local position, so code that reads or moves an element's
// local position (a scroll view's content, say) sees and moves the same thing: a local
// position set from code is folded into anchoredPosition by the next layout.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class LayoutHook;

/// Where an element lies, computed from its canvas down.
struct RectLayout {
  /// On screen, in pixels.
  Rect screen;
  /// The pivot on screen.
  glm::vec2 pivotScreen{0};
  /// Screen pixels per unit of the element's own size (canvas scale times local scales).
  glm::vec2 scale{1};
  /// Screen pixels per unit of the element's anchoredPosition (its parent's scale).
  glm::vec2 positionScale{1};
  /// The size in the element's own units.
  glm::vec2 size{0};
  /// The pivot's position in the parent's units, relative to the parent's pivot.
  glm::vec2 localPosition{0};
  /// The pivot as a fraction of the rectangle (the canvas's is the centre).
  glm::vec2 pivot{0.5f};
};

class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  /// The point the element is placed and scaled about, as a fraction of its rectangle.
  glm::vec2 pivot{0.5f};
  /// The pivot's offset from the anchors' reference point, in the parent's units.
  glm::vec2 anchoredPosition{0};
  /// The size beyond the anchors' span (the whole size when both anchors coincide).
  glm::vec2 sizeDelta{100};

  /// The object's rect transform, added when it has none.
  static RectTransform& Of(GameObject& object);

  // --- Where the element is (computed now, from the canvas down) ------------------------------
  RectLayout layout() const;
  /// On screen, in pixels from the bottom-left corner.
  Rect screenRect() const { return layout().screen; }
  /// In the element's own units, relative to its pivot.
  Rect rect() const;
  /// The topmost canvas above (or on) this element, or null.
  Canvas* rootCanvas() const;

  // --- Setting ----------------------------------------------------------------------------------
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  /// Sets sizeDelta so that the rectangle is this size under the current anchors.
  void SetSize(glm::vec2 size);

  // --- For the layout pass ------------------------------------------------------------------------
  /// The layout of a root element (a canvas) covering screenSize at scale screen pixels per unit.
  static RectLayout RootLayout(glm::vec2 screenSize, float scale);
  /// This element's layout inside its parent's.
  RectLayout LayoutIn(const RectLayout& parent) const;
  /// Folds a local position set from code into anchoredPosition, writes the laid-out
  /// position back to the Transform and returns the layout. Nothing is done again for
  /// an element whose rectangle, scale and parent's layout are as at its last layout.
  const RectLayout& CommitLayout(const RectLayout& parent);
  /// The enabled layout hooks on this object, in the order they were enabled; a hook
  /// adds itself while it is enabled.
  const std::vector<LayoutHook*>& layoutHooks() const { return hooks_; }
  void AddLayoutHook(LayoutHook& hook);
  void RemoveLayoutHook(LayoutHook& hook);

 private:
  // Everything a layout of this element depends on.
  struct LayoutInputs {
    glm::vec2 parentPivot{0}, parentSize{0}, parentScale{0}, parentPivotScreen{0};
    glm::vec2 anchorMin{0}, anchorMax{0}, pivot{0}, anchoredPosition{0}, sizeDelta{0}, scale{0};
    bool operator==(const LayoutInputs&) const = default;
  };
  LayoutInputs InputsFor(const RectLayout& parent) const;
  glm::vec2 EffectiveAnchoredPosition() const;

  // The local position the last layout wrote; a different one was set from code.
  glm::vec2 writtenPosition_{0};
  bool laidOut_ = false;
  // The last layout's inputs and result.
  LayoutInputs laidFrom_;
  RectLayout laid_;
  std::vector<LayoutHook*> hooks_;
};

}  // namespace engine
