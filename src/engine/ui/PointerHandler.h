// What a widget that takes pointer events implements, next to being a component: the
// event system finds the first enabled handler at or above the widget under the pointer
// and calls these, each guarded so that a faulty callback abandons only itself.
#pragma once

#include <glm/vec2.hpp>

#include "engine/input/InputTypes.h"

namespace engine {

struct PointerEventData {
  PointerKind kind = PointerKind::Mouse;
  int pointerId = -1;
  /// Screen pixels from the bottom-left corner.
  glm::vec2 position{0};
  /// Motion since this pointer's previous event.
  glm::vec2 delta{0};
  glm::vec2 pressPosition{0};
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  /// Takes presses and clicks (buttons, toggles, sliders).
  virtual bool receivesPress() const { return false; }
  /// Takes drags (sliders, scroll views).
  virtual bool receivesDrag() const { return false; }
  /// Starts dragging at the press, without the movement threshold (a slider).
  virtual bool dragsAtOnce() const { return false; }
  /// Takes the mouse wheel.
  virtual bool receivesScroll() const { return false; }

  /// The widget acts on presses and clicks now (it is interactable); one that does not
  /// still stops them.
  virtual bool acceptsPointer() const { return true; }

  virtual void OnPointerDown(const PointerEventData&) {}
  /// The press ended: released, or taken over by a drag of another widget.
  virtual void OnPointerUp(const PointerEventData&) {}
  /// Released over the widget it was pressed on.
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}

  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  /// Wheel notches, y positive away from the user.
  virtual void OnScroll(glm::vec2 delta) { (void)delta; }
};

}  // namespace engine
