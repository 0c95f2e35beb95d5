/*
 * Scrolls by changing the content's anchoredPosition, which is the only scroll position there is;
 * apart from it just the start of a drag is remembered. Rectangles are compared in screen pixels,
 * and differences are divided by positionScale to get anchored units. Drags, wheel turns,
 * normalized positions and BringIntoView each work out a target and pass it to MoveContentTo,
 * which holds the axes that do not scroll and clamps. OnBeginDrag has to come before OnDrag, which
 * measures from the points it stored.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"

namespace engine {

SP_REGISTER_COMPONENT(ScrollRect) {
  type.Field("content", &ScrollRect::content);
  type.Field("viewport", &ScrollRect::viewport);
  type.Field("horizontal", &ScrollRect::horizontal);
  type.Field("vertical", &ScrollRect::vertical);
  type.Field("movementType", &ScrollRect::movementType);
  type.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  type.NoFrameSteps();
}

// Called for its side effect: it adds the rect transform that viewRect falls back on.
void ScrollRect::Awake() { RectTransform::Of(gameObject()); }

Rect ScrollRect::viewRect() const {
  if (RectTransform* view = viewport.get()) return view->screenRect();
  return RectTransform::Of(gameObject()).screenRect();
}

// The share of the spare length that lies before the view's left or bottom edge. With content 300
// pixels long in a view of 100, the spare is 200, and content starting 50 pixels before the view
// gives 0.25.
glm::vec2 ScrollRect::normalizedPosition() const {
  RectTransform* scrolled = content.get();
  if (scrolled == nullptr) return {0, 0};
  Rect view = viewRect();
  Rect area = scrolled->screenRect();
  glm::vec2 position(0);
  for (int axis = 0; axis < 2; ++axis) {
    float spare = area.size()[axis] - view.size()[axis];
    // Content that fits has no spare length to divide by, so the answer is one end or the other: 1
    // when it starts before the view's edge, otherwise 0.
    position[axis] = spare <= 0 ? (view.min[axis] > area.min[axis] ? 1.0f : 0.0f)
                                : (view.min[axis] - area.min[axis]) / spare;
  }
  return position;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
  SetAxisPosition(0, position.x);
  SetAxisPosition(1, position.y);
}

// The reverse of normalizedPosition. With the view's edge at 100, a spare of 200 and position
// 0.25, the content should start at 50; if it starts at 80 and positionScale is 2,
// anchoredPosition changes by -15.
void ScrollRect::SetAxisPosition(int axis, float position) {
  RectTransform* scrolled = content.get();
  if (scrolled == nullptr) return;
  Rect view = viewRect();
  RectLayout laid = scrolled->layout();
  float spare = laid.screen.size()[axis] - view.size()[axis];
  float wantedMin = view.min[axis] - position * spare;
  glm::vec2 moved = scrolled->anchoredPosition;
  moved[axis] += (wantedMin - laid.screen.min[axis]) / laid.positionScale[axis];
  MoveContentTo(moved);
}

// The new position is written first, so that the layout read below already includes it, and is
// then corrected. The correction runs on both axes, even one that does not scroll.
void ScrollRect::MoveContentTo(glm::vec2 anchoredPosition) {
  RectTransform* scrolled = content.get();
  if (scrolled == nullptr) return;
  if (!horizontal) anchoredPosition.x = scrolled->anchoredPosition.x;
  if (!vertical) anchoredPosition.y = scrolled->anchoredPosition.y;
  scrolled->anchoredPosition = anchoredPosition;
  if (movementType != ScrollMovement::Clamped) return;

  Rect view = viewRect();
  RectLayout laid = scrolled->layout();
  for (int axis = 0; axis < 2; ++axis) {
    float low = laid.screen.min[axis], high = laid.screen.max[axis];
    float offset = 0;
    // In a view from 0 to 100, content from 20 to 320 leaves a gap at the start and moves by -20.
    if (high - low >= view.size()[axis]) {  // larger: cover the view
      if (low > view.min[axis]) offset = view.min[axis] - low;
      else if (high < view.max[axis]) offset = view.max[axis] - high;
    } else {  // smaller: stay inside it
      // In the same view, content from 80 to 120 sticks out at the end and moves by -20, to 60 to
      // 100.
      if (low < view.min[axis]) offset = view.min[axis] - low;
      else if (high > view.max[axis]) offset = view.max[axis] - high;
    }
    if (laid.positionScale[axis] != 0) scrolled->anchoredPosition[axis] += offset / laid.positionScale[axis];
  }
}

void ScrollRect::BringIntoView(const RectTransform& child) {
  RectTransform* scrolled = content.get();
  if (scrolled == nullptr) return;
  Rect view = viewRect();
  Rect area = child.screenRect();
  glm::vec2 shift(0);
  for (int axis = 0; axis < 2; ++axis) {
    // In a view from 0 to 100, a child from 90 to 130 gives a shift of -30. A child longer than
    // the view is lined up at its left or bottom edge.
    if (area.min[axis] < view.min[axis] || area.size()[axis] > view.size()[axis]) shift[axis] = view.min[axis] - area.min[axis];
    else if (area.max[axis] > view.max[axis]) shift[axis] = view.max[axis] - area.max[axis];
  }
  // The content is what moves, so its scale converts the shift, not the child's.
  glm::vec2 scale = scrolled->layout().positionScale;
  for (int axis = 0; axis < 2; ++axis)
    if (scale[axis] != 0) shift[axis] /= scale[axis];
  MoveContentTo(scrolled->anchoredPosition + shift);
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
  RectTransform* scrolled = content.get();
  if (scrolled == nullptr) return;
  dragStartContent_ = scrolled->anchoredPosition;
  // From the press, not from where the drag threshold was crossed: the content follows the finger.
  dragStartPointer_ = event.pressPosition;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
  RectTransform* scrolled = content.get();
  if (scrolled == nullptr || !isActiveAndEnabled()) return;
  glm::vec2 scale = scrolled->layout().positionScale;
  // Measured from the start of the drag rather than added up move by move, so movement lost to
  // clamping does not build up an error: the content is back under the finger once the finger
  // returns.
  MoveContentTo(dragStartContent_ + (event.position - dragStartPointer_) / scale);
}

void ScrollRect::OnScroll(glm::vec2 delta) {
  RectTransform* scrolled = content.get();
  if (scrolled == nullptr || !isActiveAndEnabled()) return;
  // Turning the wheel away from the user moves the content down, showing what lies above;
  // a sideways list takes the turn as a move to the left.
  glm::vec2 step(delta.x, -delta.y);
  // When only one axis scrolls, the stronger part of the turn drives it, whichever way the wheel
  // reports it.
  if (horizontal && !vertical && std::abs(step.y) > std::abs(step.x)) step = {step.y, 0};
  if (vertical && !horizontal && std::abs(step.x) > std::abs(step.y)) step = {0, step.x};
  MoveContentTo(scrolled->anchoredPosition + step * scrollSensitivity);
}

}  // namespace engine
