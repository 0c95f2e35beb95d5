/*
 * Turns scripted calls into closures that replay on an InputSink when Pump runs. The calls
 * themselves touch no sink, so nothing they describe is visible until that pump. The pointer
 * position is the exception: it is tracked here at queueing time, so that each motion's delta can
 * be worked out in advance.
 */
#include "engine/input/ScriptedInputSource.h"

#include <stdexcept>

namespace engine {

void ScriptedInputSource::Pump(InputSink& sink) {
  // Swap first: an event may queue more (it never does today), and those wait a frame.
  std::vector<Event> events;
  events.swap(queue_);
  for (Event& event : events) event(sink);
}

// Resolves the name while the script is calling, so a misspelled key throws there and queues
// nothing, rather than failing later inside Pump.
KeyCode ScriptedInputSource::Named(std::string_view keyName) {
  auto key = KeyFromName(keyName);
  if (!key) throw std::invalid_argument("no key is named \"" + std::string(keyName) + "\"");
  return *key;
}

void ScriptedInputSource::Press(KeyCode key) {
  Queue([key](InputSink& sink) { sink.KeyDown(key); });
}
void ScriptedInputSource::Release(KeyCode key) {
  Queue([key](InputSink& sink) { sink.KeyUp(key); });
}
void ScriptedInputSource::Press(std::string_view keyName) { Press(Named(keyName)); }
void ScriptedInputSource::Release(std::string_view keyName) { Release(Named(keyName)); }
// Both events land in the same queue and so reach the sink in one Pump, press first.
void ScriptedInputSource::Tap(KeyCode key) {
  Press(key);
  Release(key);
}

// The delta is measured from the last queued position, delivered or not. From (0, 0), moves to
// (10, 0) and then (10, 5) queue deltas (10, 0) and (0, 5), which add up to the whole motion.
void ScriptedInputSource::MoveMouse(glm::vec2 position) {
  glm::vec2 delta = position - mouse_;
  mouse_ = position;
  Queue([position, delta](InputSink& sink) { sink.MouseMoved(position, delta); });
}
void ScriptedInputSource::MoveMouseBy(glm::vec2 delta) { MoveMouse(mouse_ + delta); }
void ScriptedInputSource::MouseDown(int button) {
  Queue([button](InputSink& sink) { sink.MouseButton(button, true); });
}
void ScriptedInputSource::MouseUp(int button) {
  Queue([button](InputSink& sink) { sink.MouseButton(button, false); });
}
void ScriptedInputSource::Wheel(glm::vec2 delta) {
  Queue([delta](InputSink& sink) { sink.MouseWheel(delta); });
}

void ScriptedInputSource::TouchDown(int fingerId, glm::vec2 position) {
  Queue([=](InputSink& sink) { sink.TouchDown(fingerId, position); });
}
void ScriptedInputSource::TouchMove(int fingerId, glm::vec2 position) {
  Queue([=](InputSink& sink) { sink.TouchMoved(fingerId, position); });
}
void ScriptedInputSource::TouchUp(int fingerId, glm::vec2 position) {
  Queue([=](InputSink& sink) { sink.TouchUp(fingerId, position, false); });
}
// Shares the sink's TouchUp with a normal release; only the last argument tells them apart.
void ScriptedInputSource::TouchCancel(int fingerId, glm::vec2 position) {
  Queue([=](InputSink& sink) { sink.TouchUp(fingerId, position, true); });
}

void ScriptedInputSource::ControllerButton(int button, bool down) {
  Queue([=](InputSink& sink) { sink.ControllerButton(button, down); });
}
// The enum is written with its namespace because this method's name hides it inside the class.
void ScriptedInputSource::ControllerAxis(engine::ControllerAxis axis, float value) {
  Queue([=](InputSink& sink) { sink.ControllerAxisMoved(axis, value); });
}
// The closure owns the name, since it runs after this call has returned; the sink is handed a view
// of that copy.
void ScriptedInputSource::SetAxis(std::string axis, float value) {
  Queue([axis = std::move(axis), value](InputSink& sink) { sink.SetAxisOverride(axis, value); });
}
void ScriptedInputSource::ClearAxis(std::string axis) {
  Queue([axis = std::move(axis)](InputSink& sink) { sink.ClearAxisOverride(axis); });
}
void ScriptedInputSource::ResizeScreen(int width, int height) {
  Queue([=](InputSink& sink) { sink.ScreenResized(width, height); });
}

}  // namespace engine
