// A scroll view: dragging (or the mouse wheel) moves its content inside its viewport,
// horizontally, vertically or both. Clamped movement keeps the content covering the
// viewport (or, when smaller, inside it). There is no inertia: content stops with the finger.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Clamped };
SP_ENUM_NAMES(ScrollMovement, {ScrollMovement::Unrestricted, "Unrestricted"}, {ScrollMovement::Clamped, "Clamped"})

class ScrollRect final : public Component, public PointerHandler {
 public:
  Ref<RectTransform> content;
  /// The visible window; the scroll view's own rectangle when unset.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Clamped;
  /// Canvas units the content moves per wheel notch.
  float scrollSensitivity = 20;

  // --- Position (0 left or bottom, 1 right or top; 0 when the content fits) -------------------
  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float position) { SetAxisPosition(0, position); }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float position) { SetAxisPosition(1, position); }
  /// The viewport on screen.
  Rect viewRect() const;
  /// Moves the content the least that shows all of child (its start, when it is larger
  /// than the view) along the axes that scroll.
  void BringIntoView(const RectTransform& child);
  /// Holds the content where the movement type allows it (a position set from code).
  void ClampContent() { MoveContentTo(content ? content->anchoredPosition : glm::vec2(0)); }

  void Awake() override;

  // --- PointerHandler ---------------------------------------------------------------------------
  bool receivesDrag() const override { return true; }
  bool receivesScroll() const override { return true; }
  void OnBeginDrag(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnScroll(glm::vec2 delta) override;

 private:
  void SetAxisPosition(int axis, float position);
  /// Moves the content to this anchored position, clamped when the movement type says so.
  void MoveContentTo(glm::vec2 anchoredPosition);

  glm::vec2 dragStartContent_{0};
  glm::vec2 dragStartPointer_{0};
};

}  // namespace engine
