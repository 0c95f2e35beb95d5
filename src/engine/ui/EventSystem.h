// The UI's event system: keeps the enabled canvases, lays them out, and turns the
// frame's pointer events into presses, clicks and drags on widgets.
//
// It runs in BeginFrame, right after the input system (which it creates first, so it
// always steps after it), before any component's frame steps: UI callbacks therefore
// run at the very start of the frame, and keep running while game time is stopped.
//
// Canvases are laid out once a frame, at its end, so that what is drawn is current; and
// at its start only when a canvas was enabled or the screen changed size since then (a
// scene loaded between frames is laid out before anything reads it). Hit-testing works
// from the rectangles themselves and needs no layout.
// Presses and releases are replayed in the order they happened, so a tap that lands
// and lifts within one frame still clicks. While the cursor is locked (mouse-look) the
// mouse neither presses nor hovers; fingers still do.
//
// Hit-testing: root canvases from the highest sortingOrder down (equal orders: the one
// enabled later is on top), and in a canvas the last active raycast-target graphic in
// hierarchy order (children over their parent, later siblings over earlier ones),
// clipped by RectMask2D. The event goes to the first enabled handler at or above the
// graphic that was hit; a widget that is not interactable still stops it.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/input/InputTypes.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class InputSystem;
class Runtime;

class EventSystem final : public System {
 public:
  explicit EventSystem(Runtime& runtime);

  void BeginFrame() override;
  /// Lays out, so that what the renderer draws after the frame is current.
  void EndFrame() override { UpdateLayout(); }

  // --- Canvases ---------------------------------------------------------------------------------
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  /// Enabled root canvases, bottom first: the order they draw in.
  std::vector<Canvas*> canvasesInDrawOrder() const;
  /// Lays out every root canvas now (Canvas::ForceUpdateCanvases).
  void UpdateLayout();

  // --- Hit-testing --------------------------------------------------------------------------------
  /// The topmost raycast-target graphic under a screen point, or null.
  Graphic* Raycast(glm::vec2 screenPoint) const;
  /// The widget that a press at this point goes to, or null.
  Component* PressTargetAt(glm::vec2 screenPoint) const;

  /// Pixels a pointer must move before a press becomes a drag (sliders drag at once).
  float dragThreshold = 10;

  // --- What the last events reached (tests and the QA runner check these) ----------------------
  /// The last widget that took a click while interactable, or null.
  Component* lastClicked() const { return lastClicked_.get(); }
  /// The instance id of that widget, kept even when the click destroyed it (a button
  /// that loads a scene); 0 when none.
  std::uint64_t lastClickedId() const { return lastClickedId_; }
  /// The last widget that took a press while interactable, or null.
  Component* lastPressed() const { return lastPressed_.get(); }
  /// The frame of that press (Time::frameCount), kept when the widget is gone; -1 when none.
  /// Game code compares it with the current frame so that a press the UI took does not
  /// also act in the world.
  std::int64_t lastPressedFrame() const { return lastPressedFrame_; }
  /// Marks this frame's press as taken by something other than a widget (the click that
  /// takes the mouse for looking), so that game code leaves it alone as it does a widget's.
  void TakePress(std::int64_t frame) {
    lastPressed_.reset();
    lastPressedFrame_ = frame;
  }
  void ClearLastEvents() {
    lastClicked_.reset();
    lastClickedId_ = 0;
    lastPressed_.reset();
    lastPressedFrame_ = -1;
  }

 private:
  struct Pointer {
    Ref<Component> press;
    Ref<Component> drag;
    bool dragging = false;
    glm::vec2 pressPosition{0};
    glm::vec2 position{0};
  };
  using PointerKey = std::pair<PointerKind, int>;

  /// Fills drawOrder_ with the enabled root canvases, bottom first, and returns it.
  const std::vector<Canvas*>& SortDrawOrder() const;
  void HandleEvent(const PointerEvent& event);
  void Press(Pointer& pointer, const PointerEventData& data);
  void Move(Pointer& pointer, PointerEventData& data);
  void Release(Pointer& pointer, const PointerEventData& data, bool canceled);
  void UpdateHover();
  void Scroll();
  /// Calls a handler method on a live, enabled component, guarded; false when it did not run.
  template <class Call>
  bool Deliver(const Ref<Component>& target, const char* step, Call call);

  Runtime& runtime_;
  InputSystem& input_;
  std::vector<Canvas*> canvases_;  // in enable order
  mutable std::vector<Canvas*> drawOrder_;  // kept between frames so that sorting allocates nothing
  // A canvas enabled since the last layout, and the screen that layout was for.
  bool canvasAdded_ = false;
  glm::vec2 laidOutFor_{0};
  std::vector<PointerEvent> events_;  // this frame's, copied from the input system
  std::map<PointerKey, Pointer> pointers_;
  Ref<Component> hovered_;
  Ref<Component> lastClicked_;
  std::uint64_t lastClickedId_ = 0;
  Ref<Component> lastPressed_;
  std::int64_t lastPressedFrame_ = -1;
};

}  // namespace engine
