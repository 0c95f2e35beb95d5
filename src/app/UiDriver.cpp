/*
 * Finds a widget by its path, plays mouse input at its place on screen, steps one frame and asks
 * the event system what took the press. PressButton and FlipToggle check for their component and
 * share ClickWidget, while MoveSlider makes its own drag. The order matters: old events are
 * cleared and the input is given before the step, and the outcome is read after it. The step may
 * destroy the widget, so what is needed afterwards is held through a Ref or an id.
 */
#include "app/UiDriver.h"

#include <glm/common.hpp>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace app {

// Splits at the first slash: "Canvas/Home/Start" looks for a root named Canvas, then for
// Home/Start below it. When a root matches but lacks the rest, the search goes on to other roots
// of that name, and the active scene comes before the kept one.
engine::GameObject* UiDriver::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (engine::Scene* scene : {&runtime_.activeScene(), &runtime_.keptScene()}) {
    for (engine::GameObject* root : scene->rootObjects()) {
      if (root->name() != first) continue;
      if (rest.empty()) return root;
      if (engine::Transform* found = root->transform().Find(rest)) return &found->gameObject();
    }
  }
  return nullptr;
}

engine::ScriptedInputSource& UiDriver::input() {
  auto& system = runtime_.GetSystem<engine::InputSystem>();
  // A scripted source already in place is reused; replacing it would invalidate references to it
  // that callers hold.
  if (engine::ScriptedInputSource* scripted = system.scripted()) return *scripted;
  system.SetSource(std::make_unique<engine::ScriptedInputSource>());
  return *system.scripted();
}

std::string UiDriver::Describe(const engine::GameObject* object) const {
  if (object == nullptr) return "nothing";
  // Built from the object upwards: Start, then Home/Start, then Canvas/Home/Start, the same form
  // that Find takes.
  std::string path = object->name();
  for (engine::Transform* parent = object->transform().parent(); parent != nullptr; parent = parent->parent())
    path = parent->gameObject().name() + "/" + path;
  return path;
}

std::string UiDriver::ClickWidget(engine::GameObject& object, std::string_view path, const char* kind) {
  if (!object.activeInHierarchy()) return std::string(path) + " is not active, so nobody can press it";
  auto* element = object.GetComponent<engine::RectTransform>();
  if (element == nullptr) return std::string(path) + " has no RectTransform: it is not on a canvas";
  // Must not be null, as it is used unchecked below; callers come here only after finding a Button
  // or a Toggle.
  auto* widget = object.GetComponent<engine::Selectable>();
  engine::Ref<engine::Selectable> pressed = widget;
  // By id too: the click may destroy the widget (a button that loads a scene).
  std::uint64_t widgetId = widget->instanceId();
  auto& events = runtime_.GetSystem<engine::EventSystem>();
  // Without this, a click from an earlier command could pass for this one.
  events.ClearLastEvents();
  engine::ScriptedInputSource& pointer = input();
  glm::vec2 centre = element->screenRect().center();
  pointer.MoveMouse(centre);
  pointer.MouseDown();
  pointer.MouseUp();
  runtime_.Step(frameSeconds_);
  // The id still matches when the click destroyed its own widget, so that counts as success.
  if (events.lastClickedId() == widgetId) return "";
  if (engine::Component* clicked = events.lastClicked())
    return "the click at the centre of " + std::string(path) + " reached " + Describe(&clicked->gameObject()) + " instead";
  // An id without a live component means that some other widget took the click and was destroyed
  // in the same frame.
  if (events.lastClickedId() != 0) return "the click at the centre of " + std::string(path) + " reached another widget, gone since";
  if (pressed && !pressed->interactable) return std::string(path) + " is not interactable";
  // From here no widget took the click. The raycast looks at the UI as it stands after the step,
  // to explain why.
  engine::Graphic* hit = events.Raycast(centre);
  if (hit == nullptr) return "nothing at the centre of " + std::string(path) + " takes presses (no raycast-target graphic there)";
  // A hit on the widget's own object or on a child, such as a button's label, is not a cover.
  if (pressed && !hit->transform().IsChildOf(pressed->transform()) && &hit->gameObject() != &pressed->gameObject())
    return "the " + std::string(kind) + " at " + std::string(path) + " is covered by " + Describe(&hit->gameObject());
  return "the " + std::string(kind) + " at " + std::string(path) + " did not take the click";
}

std::string UiDriver::PressButton(std::string_view path) {
  engine::GameObject* object = Find(path);
  if (object == nullptr) return "no object at " + std::string(path);
  if (object->GetComponent<engine::Button>() == nullptr) return std::string(path) + " has no Button";
  return ClickWidget(*object, path, "button");
}

std::string UiDriver::FlipToggle(std::string_view path) {
  engine::GameObject* object = Find(path);
  if (object == nullptr) return "no object at " + std::string(path);
  if (object->GetComponent<engine::Toggle>() == nullptr) return std::string(path) + " has no Toggle";
  return ClickWidget(*object, path, "toggle");
}

std::string UiDriver::MoveSlider(std::string_view path, float value) {
  engine::GameObject* object = Find(path);
  if (object == nullptr) return "no object at " + std::string(path);
  auto* slider = object->GetComponent<engine::Slider>();
  if (slider == nullptr) return std::string(path) + " has no Slider";
  if (!object->activeInHierarchy()) return std::string(path) + " is not active, so nobody can drag it";
  engine::Ref<engine::Slider> moved = slider;
  auto& events = runtime_.GetSystem<engine::EventSystem>();
  events.ClearLastEvents();
  engine::ScriptedInputSource& pointer = input();
  // Worked out before any input is given, while the slider is still in its starting position.
  glm::vec2 target = slider->ScreenPointFor(value);
  engine::RectTransform* handle = slider->handleRect.get();
  if (handle != nullptr && handle->gameObject().activeInHierarchy()) {
    pointer.MoveMouse(handle->screenRect().center());  // take hold of the handle, then drag it
    pointer.MouseDown();
    // Moving while the button is down is what makes this a drag.
    pointer.MoveMouse(target);
  } else {
    pointer.MoveMouse(target);  // press the track where the value lies
    pointer.MouseDown();
  }
  pointer.MouseUp();
  runtime_.Step(frameSeconds_);
  engine::Component* pressed = events.lastPressed();
  // Success means that the slider took the press; its final value is not compared with the one
  // asked for. The null test matters because a destroyed slider and a press on nothing would
  // otherwise compare equal.
  if (pressed != nullptr && pressed == moved.get()) return "";
  if (moved && !moved->interactable) return std::string(path) + " is not interactable";
  if (pressed != nullptr) return "the drag on " + std::string(path) + " reached " + Describe(&pressed->gameObject()) + " instead";
  return "the drag on " + std::string(path) + " reached no widget";
}

}  // namespace app
