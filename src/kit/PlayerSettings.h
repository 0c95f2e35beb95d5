// What the person playing chose that the kit obeys: look speed, the view, the aiming
// mark. One per runtime, with the defaults below until the game fills it from the saved
// settings (and again whenever the player changes one), so the kit follows the menu live
// without knowing where the values are kept.
#pragma once

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/System.h"

namespace kit {

struct PlayerSettings final : engine::System {
  explicit PlayerSettings(engine::Runtime& runtime) { (void)runtime; }

  /// Scales every way of looking: the mouse, the right stick, the look pad.
  float lookSensitivity = 1;
  /// Scales looking again while aiming down the sights.
  float aimSensitivity = 1;
  bool invertY = false;
  /// The view's field of view in degrees; 0 keeps the camera's own.
  float fieldOfView = 0;
  /// The camera and the weapon in hand bob with each step; off for players who feel
  /// sick from it (the view still sways with looking and kicks with shots).
  bool viewBob = true;
  /// Share of the view's kick and shake, 0 to 1.
  float screenShake = 1;
  /// No shake, bob or pop-up motion at all.
  bool reducedMotion = false;
  /// The aiming mark: "cross", "dot", "circle" or "none", and its colour's name.
  std::string crosshair = "cross";
  std::string crosshairColour = "white";
  /// Looking by finger or by stick slows and bends a little towards an enemy's body near
  /// the aiming mark; the mouse never gets it.
  bool aimAssistTouch = true;
  bool aimAssistGamepad = true;

  /// The current runtime's.
  static PlayerSettings& Get() { return engine::Runtime::Current().GetSystem<PlayerSettings>(); }
};

}  // namespace kit
