/*
 * Gives each finger one role when it lands (button, stick or look) and keeps it until the finger
 * lifts or the controls let go. Buttons and stick write to the sink at once, while look motion
 * gathers until it is taken. A finger number of -1 means nobody holds the part, so real finger
 * numbers must not be negative.
 */
#include "render/TouchControls.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace render {

using engine::KeyCode;

TouchControls::TouchControls() {
  // The order must match the places table in SetScreen, which pairs by index and needs the buttons
  // to exist already.
  buttons_ = {
      {"FIRE", KeyCode::Mouse0}, {"AIM", KeyCode::Mouse1},  {"CROUCH", KeyCode::C},
      {"JUMP", KeyCode::Space},  {"RELOAD", KeyCode::R},    {"SWITCH", KeyCode::Q},
  };
  SetScreen(screen_);
}

void TouchControls::SetScreen(glm::vec2 size) {
  // At least one pixel a side keeps the scale, and so the stick radius that MoveStick divides by,
  // above zero.
  screen_ = glm::max(size, glm::vec2(1));
  // Sized for a thumb: the layout is made for 720 pixels of the shorter side.
  scale_ = std::min(screen_.x, screen_.y) / 720.0f;
  const float w = screen_.x;
  const float s = scale_;
  // Offsets from the bottom-right corner, in 720p pixels, and radii.
  const struct {
    glm::vec2 fromCorner;
    float radius;
  } places[] = {{{150, 170}, 75}, {{320, 110}, 50}, {{330, 260}, 45}, {{150, 360}, 50}, {{460, 90}, 45}, {{150, 500}, 45}};
  for (size_t i = 0; i < buttons_.size(); ++i) {
    // On 1280 by 720 the scale is 1 and FIRE sits at (1130, 170) with radius 75.
    buttons_[i].center = {w - places[i].fromCorner.x * s, places[i].fromCorner.y * s};
    buttons_[i].radius = places[i].radius * s;
  }
}

TouchControls::Button* TouchControls::ButtonAt(glm::vec2 position) {
  for (Button& button : buttons_)
    if (button.available && glm::distance(position, button.center) <= button.radius) return &button;
  return nullptr;
}

// Buttons are tried first, so one lying inside the stick or look area still wins. A button already
// held sends no second KeyDown.
bool TouchControls::FingerDown(int finger, glm::vec2 position, engine::InputSink& sink) {
  if (Button* button = ButtonAt(position)) {
    if (!button->held()) sink.KeyDown(button->key);
    button->finger = finger;
    return true;
  }
  if (position.x < screen_.x * 0.45f) {
    // A second thumb on the left is an ordinary touch.
    if (stickFinger_ >= 0 || !stickAvailable_) return false;
    stickFinger_ = finger;
    // The base is set where the thumb lands, so the stick starts centred and both axes at zero.
    stickBase_ = stickKnob_ = position;
    MoveStick(position, sink);
    return true;
  }
  if (lookFinger_ >= 0 || !lookAvailable_) return false;
  lookFinger_ = finger;
  lookLast_ = position;
  return true;
}

bool TouchControls::FingerMoved(int finger, glm::vec2 position, engine::InputSink& sink) {
  if (finger == stickFinger_) {
    MoveStick(position, sink);
    return true;
  }
  if (finger == lookFinger_) {
    // Adds up, since several moves may arrive between two calls of TakeLookDelta.
    lookDelta_ += position - lookLast_;
    lookLast_ = position;
    return true;
  }
  for (const Button& button : buttons_)
    if (button.finger == finger) return true;  // a thumb rolling on a button keeps it held
  return false;
}

bool TouchControls::FingerUp(int finger, glm::vec2 position, engine::InputSink& sink) {
  if (finger == stickFinger_) {
    stickFinger_ = -1;
    sink.ClearAxisOverride("Horizontal");
    sink.ClearAxisOverride("Vertical");
    return true;
  }
  if (finger == lookFinger_) {
    // Motion between the last move and the lift still counts.
    lookDelta_ += position - lookLast_;
    lookFinger_ = -1;
    return true;
  }
  for (Button& button : buttons_) {
    if (button.finger != finger) continue;
    button.finger = -1;
    sink.KeyUp(button.key);
    return true;
  }
  return false;
}

void TouchControls::ReleaseAll(engine::InputSink& sink) {
  for (Button& button : buttons_) {
    if (button.held()) sink.KeyUp(button.key);
    button.finger = -1;
  }
  if (stickFinger_ >= 0) {
    sink.ClearAxisOverride("Horizontal");
    sink.ClearAxisOverride("Vertical");
  }
  stickFinger_ = lookFinger_ = -1;
  // Look motion not yet taken is dropped here, unlike in FingerUp.
  lookDelta_ = {0, 0};
}

void TouchControls::StepAside(const std::function<bool(glm::vec2)>& onWidget, engine::InputSink& sink) {
  for (Button& button : buttons_) {
    button.available = !onWidget(button.center);
    if (!button.available && button.held()) {
      sink.KeyUp(button.key);
      button.finger = -1;
    }
  }
  // Tests the base under the thumb while the stick is held, otherwise its resting place.
  stickAvailable_ = !onWidget(stick().base);
  if (!stickAvailable_ && stickFinger_ >= 0) {
    stickFinger_ = -1;
    sink.ClearAxisOverride("Horizontal");
    sink.ClearAxisOverride("Vertical");
  }
  // One point stands for the whole look area: (960, 360) on a 1280 by 720 screen.
  lookAvailable_ = !onWidget({screen_.x * 0.75f, screen_.y * 0.5f});
  if (!lookAvailable_) lookFinger_ = -1;
}

void TouchControls::MoveStick(glm::vec2 position, engine::InputSink& sink) {
  float radius = stickRadius();
  glm::vec2 offset = position - stickBase_;
  float length = glm::length(offset);
  // Shortens the offset but keeps its direction, so the two axes together never exceed length 1.
  // With radius 70, an offset of (105, 0) becomes (70, 0) and Horizontal reads 1.
  if (length > radius) offset *= radius / length;
  stickKnob_ = stickBase_ + offset;
  sink.SetAxisOverride("Horizontal", offset.x / radius);
  sink.SetAxisOverride("Vertical", offset.y / radius);
}

// Reading also clears, so a second reader in the same frame would get zero.
glm::vec2 TouchControls::TakeLookDelta() {
  glm::vec2 delta = lookDelta_;
  lookDelta_ = {0, 0};
  return delta;
}

TouchControls::Stick TouchControls::stick() const {
  if (stickFinger_ >= 0) return {true, true, stickBase_, stickKnob_, stickRadius()};
  glm::vec2 rest{170 * scale_, 170 * scale_};
  return {stickAvailable_, false, rest, rest, stickRadius()};
}

}  // namespace render
