// The harness's UI helpers: presses, toggles and drags through the scripted input
// source and the event system, as a finger would make them.
#include <stdexcept>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::testing {

namespace {

GameObject& RequireObject(const Harness& harness, std::string_view path) {
  GameObject* object = harness.FindObject(path);
  if (object == nullptr) throw std::runtime_error("UI test: no object at \"" + std::string(path) + "\"");
  return *object;
}

template <class Widget>
Widget& RequireWidget(const Harness& harness, std::string_view path, const char* kind) {
  Widget* widget = RequireObject(harness, path).GetComponent<Widget>();
  if (widget == nullptr) throw std::runtime_error("UI test: \"" + std::string(path) + "\" has no " + kind);
  return *widget;
}

}  // namespace

ScriptedInputSource& Harness::input() {
  auto& system = runtime_->GetSystem<InputSystem>();
  if (ScriptedInputSource* scripted = system.scripted()) return *scripted;
  system.SetSource(std::make_unique<ScriptedInputSource>());
  return *system.scripted();
}

glm::vec2 Harness::ScreenCenterOf(std::string_view path) const {
  GameObject& object = RequireObject(*this, path);
  auto* element = object.GetComponent<RectTransform>();
  if (element == nullptr) throw std::runtime_error("UI test: \"" + std::string(path) + "\" has no RectTransform");
  return element->screenRect().center();
}

bool Harness::ClickAt(glm::vec2 screenPoint) {
  EventSystem& events = runtime_->GetSystem<EventSystem>();
  events.ClearLastEvents();
  ScriptedInputSource& pointer = input();
  pointer.MoveMouse(screenPoint);
  pointer.MouseDown();
  pointer.MouseUp();
  Step();
  return events.lastClicked() != nullptr;
}

bool Harness::PressButton(std::string_view path) {
  // By id: the click may destroy the button (a button that loads a scene).
  std::uint64_t button = RequireWidget<Button>(*this, path, "Button").instanceId();
  ClickAt(ScreenCenterOf(path));
  return runtime_->GetSystem<EventSystem>().lastClickedId() == button;
}

bool Harness::FlipToggle(std::string_view path) {
  std::uint64_t toggle = RequireWidget<Toggle>(*this, path, "Toggle").instanceId();
  ClickAt(ScreenCenterOf(path));
  return runtime_->GetSystem<EventSystem>().lastClickedId() == toggle;
}

bool Harness::MoveSlider(std::string_view path, float value) {
  Slider& slider = RequireWidget<Slider>(*this, path, "Slider");
  Ref<Slider> moved = slider;
  EventSystem& events = runtime_->GetSystem<EventSystem>();
  events.ClearLastEvents();
  ScriptedInputSource& pointer = input();
  glm::vec2 target = slider.ScreenPointFor(value);
  RectTransform* handle = slider.handleRect.get();
  if (handle != nullptr && handle->gameObject().activeInHierarchy()) {
    pointer.MoveMouse(handle->screenRect().center());  // grab the handle, then drag it
    pointer.MouseDown();
    pointer.MoveMouse(target);
  } else {
    pointer.MoveMouse(target);  // press the track where the value lies
    pointer.MouseDown();
  }
  pointer.MouseUp();
  Step();
  Component* pressed = events.lastPressed();
  return pressed != nullptr && pressed == moved.get();
}

void Harness::DragElement(std::string_view path, glm::vec2 delta) {
  glm::vec2 start = ScreenCenterOf(path);
  ScriptedInputSource& pointer = input();
  pointer.MoveMouse(start);
  pointer.MouseDown();
  // A few steps, as a finger moves: the drag starts once past the threshold.
  constexpr int kSteps = 4;
  for (int i = 1; i <= kSteps; ++i) pointer.MoveMouse(start + delta * (static_cast<float>(i) / kSteps));
  pointer.MouseUp();
  Step();
}

}  // namespace engine::testing
