// The window's input for the engine: the front end hands it every SDL input event as it
// polls them, and at the start of each frame it feeds them to the input system in order
// (keyboard, mouse, wheel, fingers, game controllers, window size). Controller sticks
// and triggers reach the engine as its controller axes; the look pad's motion reaches it
// as mouse motion, which the player's look sensitivity scales in the game.
// While the on-screen touch controls are shown, fingers that land off every UI widget
// drive them instead of reaching the game as touches.
#pragma once

#include <SDL.h>

#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "engine/input/InputSource.h"

namespace render {

class TouchControls;

class SdlInputSource final : public engine::InputSource {
 public:
  SdlInputSource(glm::ivec2 windowSize, glm::ivec2 drawableSize);
  ~SdlInputSource() override;

  /// Keeps an input event for the next frame; other events are ignored.
  void Queue(const SDL_Event& event);
  /// The window's size in screen points and its drawable size in pixels changed.
  void Resize(glm::ivec2 windowSize, glm::ivec2 drawableSize);
  /// Routes fingers to controls while shown; onWidget says whether a point lies on a UI
  /// widget, whose fingers still go to the game. Null controls: every finger goes to the game.
  void SetTouchControls(TouchControls* controls, std::function<bool(glm::vec2)> onWidget);
  /// True after a finger, false after the real mouse moved or clicked.
  bool lastInputWasTouch() const { return lastWasTouch_; }
  /// A touch screen: counts as touched until the real mouse is used.
  void PreferTouch() { lastWasTouch_ = true; }

  void Pump(engine::InputSink& sink) override;

  /// A window point (SDL's coordinates, y down) in engine pixels (y up).
  glm::vec2 ToPixels(float x, float y) const;

 private:
  void Translate(const SDL_Event& event, engine::InputSink& sink);
  int FingerIndex(SDL_FingerID id, bool create);
  void ControllerAxis(const SDL_ControllerAxisEvent& event, engine::InputSink& sink);

  std::vector<SDL_Event> queue_;
  glm::ivec2 windowSize_;
  glm::ivec2 drawableSize_;
  bool resized_ = true;  // the first frame reports the size

  glm::vec2 mouse_{0};
  bool lastWasTouch_ = false;
  std::map<SDL_FingerID, int> fingers_;  // SDL's finger ids to small engine ids
  std::map<int, bool> ownedByControls_;  // engine finger id -> taken by the touch controls
  TouchControls* controls_ = nullptr;
  std::function<bool(glm::vec2)> onWidget_;

  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace render
