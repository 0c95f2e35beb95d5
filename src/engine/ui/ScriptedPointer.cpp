/*
 * Turns a path into an object and component, reads the point to press from the current layout,
 * hands the moves and presses to the scripted input source, then calls stepFrame_ once so the
 * runtime handles them. The verdict comes from the event system's record of what was last clicked
 * or pressed, which is why ClickAt and MoveSlider clear that record before they step. PressButton
 * and FlipToggle share the same lookup and click, while MoveSlider makes its own gesture and
 * checks. Drag reports a missing element but not what the drag reached.
 */
#include "engine/ui/ScriptedPointer.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// Walks up the parents and puts each name in front, giving the form Find takes: Start under Home
// under Canvas becomes "Canvas/Home/Start". Null gives a word that still reads well inside a
// message.
std::string PathOf(const GameObject* object) {
  if (object == nullptr) return "nothing";
  std::string path = object->name();
  for (Transform* parent = object->transform().parent(); parent != nullptr; parent = parent->parent())
    path = parent->gameObject().name() + "/" + path;
  return path;
}

PointerResult Missed(std::string problem) { return {PointerResult::Kind::Missed, std::move(problem)}; }

}  // namespace

// The part before the first slash names a root and the rest is looked up below it:
// "Canvas/Home/Start" splits into "Canvas" and "Home/Start". A root with the right name but no
// such descendant does not end the search, so a later root of the same name still gets its turn.
// The active scene is searched first and wins when both scenes hold the path.
GameObject* ScriptedPointer::Find(Runtime& runtime, std::string_view path) {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  // Without this test npos + 1 would wrap to 0 and rest would be the whole path, so a lone root
  // name would be searched for below itself.
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (Scene* scene : {&runtime.activeScene(), &runtime.keptScene()}) {
    for (GameObject* root : scene->rootObjects()) {
      if (root->name() != first) continue;
      if (rest.empty()) return root;
      if (Transform* found = root->transform().Find(rest)) return &found->gameObject();
    }
  }
  return nullptr;
}

// Replaces the system's source only when it is not a scripted one yet, so later calls go on with
// the same source. The system owns it; callers get a reference.
ScriptedInputSource& ScriptedPointer::input() {
  auto& system = runtime_.GetSystem<InputSystem>();
  if (ScriptedInputSource* scripted = system.scripted()) return *scripted;
  system.SetSource(std::make_unique<ScriptedInputSource>());
  return *system.scripted();
}

// Goes through all key codes, since mouse buttons have key codes too. It steps no frame itself.
void ScriptedPointer::ReleaseHeld() {
  auto& system = runtime_.GetSystem<InputSystem>();
  ScriptedInputSource& scripted = input();
  for (size_t code = 0; code < kKeyCodeCount; ++code) {
    auto key = static_cast<KeyCode>(code);
    if (!system.GetKey(key)) continue;
    // A mouse button goes up as a button, so the event system sees the pointer lift.
    bool released = false;
    // Looks for the mouse button whose key code this is. A keyboard key matches none of them and
    // is released as a key below.
    for (int button = 0; button < 5 && !released; ++button) {
      if (MouseButtonKey(button) != key) continue;
      scripted.MouseUp(button);
      released = true;
    }
    if (!released) scripted.Release(key);
  }
}

// A default PointerResult counts as taken, so the empty result means the lookup succeeded and the
// caller may go on. Only then are both object and widget set.
template <class Widget>
PointerResult ScriptedPointer::Require(std::string_view path, const char* kind, GameObject*& object, Widget*& widget) const {
  object = Find(path);
  if (object == nullptr) return {PointerResult::Kind::NoWidget, "no object at " + std::string(path)};
  widget = object->GetComponent<Widget>();
  if (widget == nullptr) return {PointerResult::Kind::NoWidget, std::string(path) + " has no " + kind};
  return {};
}

bool ScriptedPointer::CenterOf(std::string_view path, glm::vec2& centre) const {
  GameObject* object = Find(path);
  auto* element = object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
  if (element == nullptr) return false;
  centre = element->screenRect().center();
  return true;
}

// The object must carry a Selectable, which the callers make sure of by requiring a Button or
// Toggle first. After the click the possible causes are tried in order, from what took the click
// instead to what kept this widget from taking it, and the first that fits gives the message.
PointerResult ScriptedPointer::ClickWidget(GameObject& object, std::string_view path, const char* kind) {
  if (!object.activeInHierarchy()) return Missed(std::string(path) + " is not active, so nobody can press it");
  auto* element = object.GetComponent<RectTransform>();
  if (element == nullptr) return Missed(std::string(path) + " has no RectTransform: it is not on a canvas");
  auto* widget = object.GetComponent<Selectable>();
  Ref<Selectable> pressed = widget;
  // By id too: the click may destroy the widget (a button that loads a scene).
  std::uint64_t widgetId = widget->instanceId();
  auto& events = runtime_.GetSystem<EventSystem>();
  const glm::vec2 centre = element->screenRect().center();
  ClickAt(centre);
  if (events.lastClickedId() == widgetId) return {};
  if (Component* clicked = events.lastClicked())
    return Missed("the click at the centre of " + std::string(path) + " reached " + PathOf(&clicked->gameObject()) + " instead");
  // An id with no component left means that some widget took the click and was destroyed within
  // the frame.
  if (events.lastClickedId() != 0) return Missed("the click at the centre of " + std::string(path) + " reached another widget, gone since");
  if (pressed && !pressed->interactable) return Missed(std::string(path) + " is not interactable");
  // This looks at the interface as it stands after the frame, not as it was when the press landed.
  Graphic* hit = events.Raycast(centre);
  if (hit == nullptr) return Missed("nothing at the centre of " + std::string(path) + " takes presses (no raycast-target graphic there)");
  // A graphic on the widget's own object or below it, such as a label, belongs to the widget; any
  // other one covers it.
  if (pressed && !hit->transform().IsChildOf(pressed->transform()) && &hit->gameObject() != &pressed->gameObject())
    return Missed("the " + std::string(kind) + " at " + std::string(path) + " is covered by " + PathOf(&hit->gameObject()));
  return Missed("the " + std::string(kind) + " at " + std::string(path) + " did not take the click");
}

bool ScriptedPointer::ClickAt(glm::vec2 screenPoint) {
  auto& events = runtime_.GetSystem<EventSystem>();
  // A click left from an earlier frame would otherwise be taken for this one's.
  events.ClearLastEvents();
  ScriptedInputSource& pointer = input();
  pointer.MoveMouse(screenPoint);
  pointer.MouseDown();
  pointer.MouseUp();
  stepFrame_();
  return events.lastClicked() != nullptr;
}

PointerResult ScriptedPointer::PressButton(std::string_view path) {
  GameObject* object = nullptr;
  Button* button = nullptr;
  if (PointerResult missing = Require(path, "Button", object, button); !missing.taken()) return missing;
  return ClickWidget(*object, path, "button");
}

PointerResult ScriptedPointer::FlipToggle(std::string_view path) {
  GameObject* object = nullptr;
  Toggle* toggle = nullptr;
  if (PointerResult missing = Require(path, "Toggle", object, toggle); !missing.taken()) return missing;
  return ClickWidget(*object, path, "toggle");
}

// Success means that the slider took the press; the value it ends at is not compared with the one
// asked for.
PointerResult ScriptedPointer::MoveSlider(std::string_view path, float value) {
  GameObject* object = nullptr;
  Slider* slider = nullptr;
  if (PointerResult missing = Require(path, "Slider", object, slider); !missing.taken()) return missing;
  if (!object->activeInHierarchy()) return Missed(std::string(path) + " is not active, so nobody can drag it");
  Ref<Slider> moved = slider;
  auto& events = runtime_.GetSystem<EventSystem>();
  events.ClearLastEvents();
  ScriptedInputSource& pointer = input();
  glm::vec2 target = slider->ScreenPointFor(value);
  RectTransform* handle = slider->handleRect.get();
  // A press on the handle leaves the value as it is, so a move has to follow. Holding the handle
  // at its centre makes the grab offset zero, and its centre then goes to the target itself.
  if (handle != nullptr && handle->gameObject().activeInHierarchy()) {
    pointer.MoveMouse(handle->screenRect().center());  // take hold of the handle, then drag it
    pointer.MouseDown();
    pointer.MoveMouse(target);
  } else {
    pointer.MoveMouse(target);  // press the track where the value lies
    pointer.MouseDown();
  }
  pointer.MouseUp();
  stepFrame_();
  Component* pressed = events.lastPressed();
  // Without the null test, a press that reached nothing would match a moved whose get() is null.
  if (pressed != nullptr && pressed == moved.get()) return {};
  if (moved && !moved->interactable) return Missed(std::string(path) + " is not interactable");
  if (pressed != nullptr) return Missed("the drag on " + std::string(path) + " reached " + PathOf(&pressed->gameObject()) + " instead");
  return Missed("the drag on " + std::string(path) + " reached no widget");
}

PointerResult ScriptedPointer::Drag(std::string_view path, glm::vec2 delta) {
  glm::vec2 start;
  if (!CenterOf(path, start)) {
    // Find runs again only to tell a missing object from one without a rectangle.
    return {PointerResult::Kind::NoWidget, Find(path) == nullptr ? "no object at " + std::string(path)
                                                                  : std::string(path) + " has no RectTransform"};
  }
  ScriptedInputSource& pointer = input();
  pointer.MoveMouse(start);
  pointer.MouseDown();
  // A few steps, as a finger moves: the drag starts once past the threshold.
  constexpr int kSteps = 4;
  // For a delta of 100 pixels the pointer stops at 25, 50, 75 and 100, so the last step lands on
  // the full delta.
  for (int i = 1; i <= kSteps; ++i) pointer.MoveMouse(start + delta * (static_cast<float>(i) / kSteps));
  pointer.MouseUp();
  stepFrame_();
  return {};
}

}  // namespace engine
