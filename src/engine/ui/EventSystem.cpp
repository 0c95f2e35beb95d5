/*
 * Turns a frame's pointer input into calls on UI components. BeginFrame lays the canvases out if
 * needed, then handles the queued events, hover and scrolling, in that order. A target is found by
 * a raycast from the topmost canvas down, then a climb from the hit graphic to the first component
 * that takes this kind of event. Targets are held as Ref and checked again by Deliver, since a
 * callback may destroy or disable them. Press and drag state is kept per pointer kind and id from
 * Down until Up or Cancel.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The first enabled handler at or above object that takes this kind of event.
Component* FindHandler(GameObject* object, bool (PointerHandler::*takes)() const) {
  // Climbing lets a press on a label reach the button around it. A disabled handler is passed
  // over, so the event can go on to an ancestor.
  for (GameObject* node = object; node != nullptr;) {
    for (size_t i = 0; i < node->componentCount(); ++i) {
      Component& component = node->componentAt(i);
      if (!component.isActiveAndEnabled()) continue;
      if (auto* handler = dynamic_cast<PointerHandler*>(&component); handler && (handler->*takes)()) return &component;
    }
    Transform* parent = node->transform().parent();
    node = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

GameObject* ObjectOf(Graphic* graphic) { return graphic ? &graphic->gameObject() : nullptr; }

// Walks the tree depth first in child order and overwrites hit each time, so the graphic drawn
// last under the point wins.
void RaycastChildren(Transform& node, const RectLayout& layout, const Rect& clip, glm::vec2 point, Graphic*& hit) {
  for (size_t i = 0; i < node.childCount(); ++i) {
    Transform& child = node.GetChild(i);
    GameObject& object = child.gameObject();
    if (!object.activeInHierarchy()) continue;
    // A disabled nested canvas takes its whole subtree out of hit-testing.
    if (auto* nested = object.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
    RectTransform* element = object.GetComponent<RectTransform>();
    RectLayout laid = element ? element->LayoutIn(layout) : layout;
    Rect childClip = clip;
    // The clip covers the mask's own object and everything below it. Intersecting with the
    // inherited clip means nested masks can only narrow the area.
    if (auto* mask = object.GetComponent<RectMask2D>(); mask && mask->enabled()) childClip = clip.Intersect(laid.screen);
    // An object without a RectTransform cannot be hit itself; it only hands its parent's layout on
    // to its children.
    if (element && laid.screen.Contains(point) && childClip.Contains(point)) {
      for (size_t c = 0; c < object.componentCount(); ++c) {
        auto* graphic = dynamic_cast<Graphic*>(&object.componentAt(c));
        if (graphic && graphic->raycastTarget && graphic->isActiveAndEnabled()) hit = graphic;  // later ones lie on top
      }
    }
    // Children are visited even when the point misses this rectangle, as they may reach beyond it;
    // only a mask cuts them off.
    RaycastChildren(child, laid, childClip, point, hit);
  }
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime), input_(runtime.GetSystem<InputSystem>()) {}

// --- Canvases ------------------------------------------------------------------------------------

void EventSystem::AddCanvas(Canvas& canvas) {
  // A canvas listed twice would be laid out and hit-tested twice.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  canvases_.push_back(&canvas);
  canvasAdded_ = true;
}

void EventSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

// Returns a copy, which later sorts leave alone.
std::vector<Canvas*> EventSystem::canvasesInDrawOrder() const { return SortDrawOrder(); }

// Refills the shared drawOrder_, so the returned reference shows the new content after the next
// call. Nested canvases are left out, as their root's walk covers them. Orders 5, 0, 5 become 0,
// 5, 5, with the two fives still in the order they were added.
const std::vector<Canvas*>& EventSystem::SortDrawOrder() const {
  drawOrder_.clear();
  for (Canvas* canvas : canvases_)
    if (canvas->isRootCanvas()) drawOrder_.push_back(canvas);
  // An insertion sort: stable like std::stable_sort, without the buffer that one takes
  // from the heap twice a frame, and quick for the few canvases a scene has.
  for (size_t i = 1; i < drawOrder_.size(); ++i)
    for (size_t j = i; j > 0 && drawOrder_[j]->sortingOrder < drawOrder_[j - 1]->sortingOrder; --j)
      std::swap(drawOrder_[j], drawOrder_[j - 1]);
  return drawOrder_;
}

void EventSystem::UpdateLayout() {
  // Cleared before the layout runs, so that a canvas added during it sets the flag again and asks
  // for another pass.
  canvasAdded_ = false;
  laidOutFor_ = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const std::vector<Canvas*>& roots = SortDrawOrder();
  // By index: a layout that forces another (Canvas::ForceUpdateCanvases) refills the same
  // list, with the same canvases.
  for (size_t i = 0; i < roots.size(); ++i) roots[i]->UpdateLayout();
}

// --- Hit-testing -----------------------------------------------------------------------------------

Graphic* EventSystem::Raycast(glm::vec2 point) const {
  glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  constexpr float kFar = std::numeric_limits<float>::max();
  // Nothing is clipped until the walk meets a mask.
  const Rect everywhere{{-kFar, -kFar}, {kFar, kFar}};
  const std::vector<Canvas*>& canvases = SortDrawOrder();
  // Goes backwards through the draw order, from the top canvas down. The first canvas with a hit
  // ends the search, so those below never see the point.
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    RectLayout root = RectTransform::RootLayout(screen, (*canvas)->ScaleFor(screen));
    Graphic* hit = nullptr;
    GameObject& object = (*canvas)->gameObject();
    // The canvas object's own graphics come first, because a hit among its children, which lie
    // above them, must replace them.
    for (size_t c = 0; c < object.componentCount(); ++c) {
      auto* graphic = dynamic_cast<Graphic*>(&object.componentAt(c));
      if (graphic && graphic->raycastTarget && graphic->isActiveAndEnabled() && root.screen.Contains(point)) hit = graphic;
    }
    RaycastChildren((*canvas)->transform(), root, everywhere, point, hit);
    if (hit != nullptr) return hit;
  }
  return nullptr;
}

// Press targets for hover and for the click check on release both come from here, so the two agree
// on what lies under a point.
Component* EventSystem::PressTargetAt(glm::vec2 point) const {
  return FindHandler(ObjectOf(Raycast(point)), &PointerHandler::receivesPress);
}

// --- Pointer events ----------------------------------------------------------------------------------

template <class Call>
bool EventSystem::Deliver(const Ref<Component>& target, const char* step, Call call) {
  // Looks the target up anew for each call: one that is gone, disabled or inactive is skipped with
  // false. True says that the handler was called, not that it acted on the event.
  Component* component = target.get();
  if (component == nullptr || !component->isActiveAndEnabled()) return false;
  auto* handler = dynamic_cast<PointerHandler*>(component);
  if (handler == nullptr) return false;
  runtime_.Guard(*component, step, [&] { call(*handler); });
  return true;
}

void EventSystem::BeginFrame() {
  glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // Handlers called below may read positions, so a new canvas or a changed screen size is laid out
  // first.
  if (canvasAdded_ || screen != laidOutFor_) UpdateLayout();
  // A copy: a callback may script more input, which belongs to the next frame anyway.
  // Into the same list each frame, so that it allocates nothing once it has grown.
  events_.assign(input_.pointerEvents().begin(), input_.pointerEvents().end());
  for (const PointerEvent& event : events_) HandleEvent(event);
  UpdateHover();
  Scroll();
}

void EventSystem::HandleEvent(const PointerEvent& event) {
  PointerKey key{event.kind, event.id};
  PointerPhase phase = event.phase;
  // A locked cursor is for looking around: its clicks are shots, not presses. A press
  // that began before the lock is let go without a click.
  if (event.kind == PointerKind::Mouse && input_.cursorLockState() == CursorLockMode::Locked) {
    // While the cursor is locked, Down and Move are dropped, but an Up still passes as a Cancel,
    // so the entry in pointers_ is removed.
    if (phase != PointerPhase::Up && phase != PointerPhase::Cancel) return;
    phase = PointerPhase::Cancel;
  }
  // The zero delta and the press position set here hold for a Down; for later events both are
  // replaced from the stored pointer.
  PointerEventData data{event.kind, event.id, event.position, {0, 0}, event.position};
  if (phase == PointerPhase::Down) {
    // A fresh Pointer drops whatever an earlier Down left under this key.
    Pointer& pointer = pointers_[key] = Pointer{};
    pointer.pressPosition = pointer.position = event.position;
    Press(pointer, data);
    return;
  }
  auto found = pointers_.find(key);
  if (found == pointers_.end()) return;  // motion without a press: hover only
  Pointer& pointer = found->second;
  // Must come before the stored position is updated: from (100, 50) to (104, 50) the delta is (4,
  // 0), and afterwards it would be zero.
  data.delta = event.position - pointer.position;
  data.pressPosition = pointer.pressPosition;
  pointer.position = event.position;
  if (phase == PointerPhase::Move) {
    Move(pointer, data);
  } else {
    Release(pointer, data, phase == PointerPhase::Cancel);
    // Erased last, since Release works on this entry by reference.
    pointers_.erase(key);
  }
}

// Press and drag targets are sought separately from one hit, so a button in a list can take the
// press while the list gets the drag.
void EventSystem::Press(Pointer& pointer, const PointerEventData& data) {
  GameObject* hit = ObjectOf(Raycast(data.position));
  pointer.press = FindHandler(hit, &PointerHandler::receivesPress);
  pointer.drag = FindHandler(hit, &PointerHandler::receivesDrag);
  bool accepted = false;
  Deliver(pointer.press, "OnPointerDown", [&](PointerHandler& handler) {
    accepted = handler.acceptsPointer();  // before the call, which may throw
    handler.OnPointerDown(data);
  });
  if (accepted) {
    lastPressed_ = pointer.press;
    lastPressedFrame_ = runtime_.time().frameCount;
  }
  // A handler that drags at once gets OnBeginDrag on the press itself; any other waits until Move
  // sees the threshold reached.
  bool atOnce = false;
  Deliver(pointer.drag, "OnBeginDrag", [&](PointerHandler& handler) {
    atOnce = handler.dragsAtOnce();
    if (atOnce) handler.OnBeginDrag(data);
  });
  pointer.dragging = atOnce;
}

void EventSystem::Move(Pointer& pointer, PointerEventData& data) {
  // The distance is measured from the press point, not between events, so three moves of 4 pixels
  // in one direction count as 12.
  if (!pointer.dragging && pointer.drag && glm::length(data.position - pointer.pressPosition) >= dragThreshold) {
    pointer.dragging = true;
    // A drag of the widget around the pressed one (a list under a button) takes the press over.
    if (pointer.press && pointer.press.get() != pointer.drag.get()) {
      Deliver(pointer.press, "OnPointerUp", [&](PointerHandler& handler) { handler.OnPointerUp(data); });
      // With the press gone, Release sends neither a second OnPointerUp nor a click. A widget that
      // takes both press and drag keeps its press and can still be clicked.
      pointer.press.reset();
    }
    Deliver(pointer.drag, "OnBeginDrag", [&](PointerHandler& handler) { handler.OnBeginDrag(data); });
  }
  // The move that crosses the threshold sends OnBeginDrag and OnDrag, both with the same data.
  if (pointer.dragging) Deliver(pointer.drag, "OnDrag", [&](PointerHandler& handler) { handler.OnDrag(data); });
}

void EventSystem::Release(Pointer& pointer, const PointerEventData& data, bool canceled) {
  if (pointer.press) {
    Deliver(pointer.press, "OnPointerUp", [&](PointerHandler& handler) { handler.OnPointerUp(data); });
    // A click needs the release to land on the component that was pressed. The Ref is tested again
    // because OnPointerUp may have destroyed it.
    if (!canceled && pointer.press && PressTargetAt(data.position) == pointer.press.get()) {
      bool accepted = false;
      Deliver(pointer.press, "OnPointerClick", [&](PointerHandler& handler) {
        accepted = handler.acceptsPointer();
        handler.OnPointerClick(data);
      });
      // The click itself may destroy its widget, for instance by closing a panel, so the Ref is
      // tested before instanceId() is read.
      if (accepted && pointer.press) {
        lastClicked_ = pointer.press;
        lastClickedId_ = pointer.press->instanceId();
      }
    }
  }
  // Sent for a cancelled pointer too, so a drag that has begun is also ended; after a click, it
  // comes last.
  if (pointer.dragging) Deliver(pointer.drag, "OnEndDrag", [&](PointerHandler& handler) { handler.OnEndDrag(data); });
}

void EventSystem::UpdateHover() {
  // Only a real, free mouse hovers; a finger that lifted leaves nothing highlighted.
  bool pointing = input_.mousePresent() && input_.touches().empty() && input_.cursorLockState() != CursorLockMode::Locked;
  Component* now = pointing ? PressTargetAt(input_.mousePosition()) : nullptr;
  // An unchanged target gets no events. A destroyed one reads as null here, so it gets no
  // OnPointerExit.
  if (now == hovered_.get()) return;
  Deliver(hovered_, "OnPointerExit", [](PointerHandler& handler) { handler.OnPointerExit(); });
  hovered_ = now;
  Deliver(hovered_, "OnPointerEnter", [](PointerHandler& handler) { handler.OnPointerEnter(); });
}

void EventSystem::Scroll() {
  glm::vec2 delta = input_.mouseScrollDelta();
  if (delta == glm::vec2(0) || !input_.mousePresent() || input_.cursorLockState() == CursorLockMode::Locked) return;
  // The climb lets scrolling over a button reach the list around it.
  Ref<Component> target = FindHandler(ObjectOf(Raycast(input_.mousePosition())), &PointerHandler::receivesScroll);
  Deliver(target, "OnScroll", [delta](PointerHandler& handler) { handler.OnScroll(delta); });
}

}  // namespace engine
