// The harness's UI helpers go through engine::ScriptedPointer, as the QA runner's do: one
// way a finger presses, flips, slides and drags. A path that names no such widget is a
// fault in the test, so it throws.
#include <stdexcept>
#include <string>

#include "engine/testing/Harness.h"
#include "engine/ui/ScriptedPointer.h"

namespace engine::testing {

namespace {

bool Taken(const PointerResult& result) {
  if (result.kind == PointerResult::Kind::NoWidget) throw std::runtime_error("UI test: " + result.problem);
  return result.taken();
}

}  // namespace

ScriptedInputSource& Harness::input() { return pointer_->input(); }

glm::vec2 Harness::ScreenCenterOf(std::string_view path) const {
  glm::vec2 centre;
  if (!pointer_->CenterOf(path, centre))
    throw std::runtime_error("UI test: \"" + std::string(path) + "\" is no object with a RectTransform");
  return centre;
}

bool Harness::ClickAt(glm::vec2 screenPoint) { return pointer_->ClickAt(screenPoint); }

bool Harness::PressButton(std::string_view path) { return Taken(pointer_->PressButton(path)); }

bool Harness::FlipToggle(std::string_view path) { return Taken(pointer_->FlipToggle(path)); }

bool Harness::MoveSlider(std::string_view path, float value) { return Taken(pointer_->MoveSlider(path, value)); }

void Harness::DragElement(std::string_view path, glm::vec2 delta) { Taken(pointer_->Drag(path, delta)); }

}  // namespace engine::testing
