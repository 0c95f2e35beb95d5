// The game's settings in the settings store, in one place: each key's name, kind, range
// or choices and default (controls, touch layout, graphics, accessibility, difficulty and
// the window), typed reads of them, and their application: the first use of the store
// describes the keys and makes every change reach the kit's player settings, the input
// table's bindings, the renderer's quality, the text size and the mini-map's colours at once.
// The effects and music volumes are not here: they are saved keys ("Sound", "Music").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/input/KeyCode.h"

namespace engine {
class SettingsStore;
}

namespace game {

class GameSettings {
 public:
  // --- Controls ------------------------------------------------------------------------------
  static constexpr std::string_view LookSensitivity = "lookSensitivity";    // float: turn per mouse, finger or stick motion
  static constexpr std::string_view AimSensitivity = "aimSensitivity";      // float: look while aiming, times the above
  static constexpr std::string_view InvertY = "invertY";                    // bool
  static constexpr std::string_view FieldOfView = "fieldOfView";            // int: degrees, 60 to 100
  static constexpr std::string_view ViewBob = "viewBob";                    // bool: the view bobs with the steps
  static constexpr std::string_view ScreenShake = "screenShake";            // float: share of the kick and shake, 0 to 1
  static constexpr std::string_view Crosshair = "crosshair";                // choice: the aiming mark's shape
  static constexpr std::string_view CrosshairColour = "crosshairColour";    // choice
  static constexpr std::string_view KeyBindings = "keyBindings";            // object: control -> key name
  static constexpr std::string_view PadBindings = "padBindings";            // object: control -> gamepad button name
  static constexpr std::string_view StickDeadZone = "stickDeadZone";        // float: 0 to 0.5
  static constexpr std::string_view AimAssistTouch = "aimAssistTouch";      // bool
  static constexpr std::string_view AimAssistGamepad = "aimAssistGamepad";  // bool
  static constexpr std::string_view TouchLayout = "touchLayout";            // object: see TouchLayoutFit
  static constexpr std::string_view TouchControls = "touchControls";        // bool: on-screen controls before any touch
  // --- Play ----------------------------------------------------------------------------------
  static constexpr std::string_view Difficulty = "difficulty";  // choice: easy, normal, hard
  // --- Graphics ------------------------------------------------------------------------------
  static constexpr std::string_view Quality = "quality";                  // choice: auto, low, medium, high
  static constexpr std::string_view FpsCap = "fpsCap";                    // number: frames a second, 0 for none
  static constexpr std::string_view Fullscreen = "fullscreen";            // bool
  static constexpr std::string_view ResolutionScale = "resolutionScale";  // float: 0.5 to 1
  static constexpr std::string_view Width = "width";                      // int: the window's size in pixels
  static constexpr std::string_view Height = "height";                    // int
  static constexpr std::string_view Vsync = "vsync";                      // bool
  // --- Accessibility ---------------------------------------------------------------------------
  static constexpr std::string_view TextSize = "textSize";                // float: HUD and menu text, 0.8 to 1.3
  static constexpr std::string_view ColourBlindSafe = "colourBlindSafe";  // bool: enemy markers and the mini-map
  static constexpr std::string_view ReducedMotion = "reducedMotion";      // bool: no shake, bob or pop-up motion

  static constexpr const char* kCrosshairs[] = {"cross", "dot", "circle", "none"};
  static constexpr const char* kCrosshairColours[] = {"white", "green", "yellow", "red", "cyan"};
  static constexpr const char* kQualities[] = {"auto", "low", "medium", "high"};
  static constexpr const char* kDifficulties[] = {"easy", "normal", "hard"};
  static constexpr float kMinFieldOfView = 60;
  static constexpr float kMaxFieldOfView = 100;

  /// Describes every key above in store.
  static void Define(engine::SettingsStore& store);
  /// The current runtime's store, with the keys above described and applied (the first
  /// use describes them and starts following them).
  static engine::SettingsStore& Store();
  /// Puts the store's values where the game uses them: the kit's player settings, the
  /// input table's bindings and dead zone, the renderer's quality.
  static void ApplyAll(const engine::SettingsStore& store);

  /// The quality in effect: "auto" is the level the window picked for its device.
  static std::string EffectiveQuality(const engine::SettingsStore& store, const std::string& deviceLevel);
  /// "easy", "normal" or "hard".
  static std::string CurrentDifficulty();

  /// nullopt when value is a touch layout: {"leftHanded": bool, "controls": {NAME: {"x": X,
  /// "y": Y, "scale": 0.5..2, "opacity": 0.1..1}}}, every member optional; a position is
  /// the control's place on the level's canvas (1920 x 1080 units, 0 at the centre) before
  /// any mirroring. Otherwise what was expected.
  static std::optional<std::string> TouchLayoutFit(const nlohmann::json& value);
  /// nullopt when value maps the kit's control names to key names the input knows
  /// ("space", "r"; gamepad buttons for pad), no key twice. Otherwise what was expected.
  static std::optional<std::string> BindingsFit(const nlohmann::json& value, bool pad);
  /// A key a control may take: a gamepad button for pad, else a key or an extra mouse
  /// button; never Escape or the mouse buttons that fire and aim.
  static bool Bindable(engine::KeyCode key, bool pad);
  /// The control other than control that key is bound to in bindings (a keyBindings or
  /// padBindings value, defaults filled in), or "".
  static std::string BoundElsewhere(const nlohmann::json& bindings, bool pad, const std::string& control, const std::string& key);
  /// The key a control is bound to in bindings, its default when unset.
  static std::string BoundKey(const nlohmann::json& bindings, bool pad, const std::string& control);
};

}  // namespace game
