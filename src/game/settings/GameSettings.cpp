/*
 * Describes the settings, carries their values to the systems that use them and judges key
 * bindings. Store is the way in: its first call on a store runs Define, adds a listener and calls
 * ApplyAll, and later changes run ApplyAll again through that listener. The binding functions
 * build on each other: BoundKey resolves one control with its default, BoundElsewhere uses it to
 * look for a clash, and BindingsFit, attached to both binding settings as their check, combines
 * that with Bindable.
 */
#include "game/settings/GameSettings.h"

#include <cmath>
#include <iterator>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/media/QualitySettings.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/TextScale.h"
#include "kit/ControlBindings.h"
#include "kit/PlayerSettings.h"
#include "minimap/MarkerPalette.h"

namespace game {

namespace {

using engine::SettingDefinition;
using nlohmann::json;
using Kind = SettingDefinition::Kind;

SettingDefinition Flag(std::string_view key, bool byDefault) { return {std::string(key), Kind::Bool, byDefault}; }

// The default arrives as a double for both kinds. For Int it is cast, so that the json holds the
// integer 65 and not 65.0; any fraction would be cut off.
SettingDefinition Number(std::string_view key, Kind kind, double byDefault, double low, double high) {
  SettingDefinition definition{std::string(key), kind, kind == Kind::Int ? json(static_cast<int>(byDefault)) : json(byDefault)};
  definition.min = low;
  definition.max = high;
  return definition;
}

// N is deduced from the array itself, so a list in the header can grow without a length to keep in
// step.
template <size_t N>
SettingDefinition Choice(std::string_view key, const char* const (&choices)[N], const char* byDefault) {
  SettingDefinition definition{std::string(key), Kind::Choice, byDefault};
  definition.choices.assign(std::begin(choices), std::end(choices));
  return definition;
}

// The default is an empty object, which for bindings means that every control keeps the kit's
// default, as BoundKey fills in what is unset. The check is a plain function pointer, so a lambda
// passed here cannot capture anything.
SettingDefinition Object(std::string_view key, std::optional<std::string> (*fit)(const json&)) {
  SettingDefinition definition{std::string(key), Kind::Object, json::object()};
  definition.check = fit;
  return definition;
}

// The type is tested first because get<double> throws on a string or an object. Both ends count as
// inside: a scale of 0.5 or 2 passes.
bool InRange(const json& value, double low, double high) {
  return value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= low && value.get<double>() <= high;
}

}  // namespace

void GameSettings::Define(engine::SettingsStore& store) {
  // The two that came before the menu could set them keep their old ranges.
  store.Define(Number(LookSensitivity, Kind::Float, 1, 0.01, 100));
  store.Define(Number(AimSensitivity, Kind::Float, 1, 0.1, 3));
  store.Define(Flag(InvertY, false));
  // The player's camera is made at 65 degrees.
  store.Define(Number(FieldOfView, Kind::Int, 65, kMinFieldOfView, kMaxFieldOfView));
  store.Define(Flag(ViewBob, true));
  store.Define(Number(ScreenShake, Kind::Float, 1, 0, 1));
  store.Define(Choice(Crosshair, kCrosshairs, "cross"));
  store.Define(Choice(CrosshairColour, kCrosshairColours, "white"));
  // BindingsFit serves both objects; each lambda fixes the pad argument that the one-argument
  // check has no room for.
  store.Define(Object(KeyBindings, [](const json& value) { return BindingsFit(value, false); }));
  store.Define(Object(PadBindings, [](const json& value) { return BindingsFit(value, true); }));
  store.Define(Number(StickDeadZone, Kind::Float, 0.15, 0, 0.5));
  store.Define(Flag(AimAssistTouch, true));
  store.Define(Flag(AimAssistGamepad, true));
  store.Define(Object(TouchLayout, TouchLayoutFit));
  store.Define(Flag(TouchControls, false));
  store.Define(Choice(Difficulty, kDifficulties, "normal"));
  store.Define(Choice(Quality, kQualities, "auto"));
  store.Define(Number(FpsCap, Kind::Float, 0, 0, 1000));
  store.Define(Flag(Fullscreen, false));
  store.Define(Number(ResolutionScale, Kind::Float, 1, 0.5, 1));
  store.Define(Number(Width, Kind::Int, 1280, 64, 16384));
  store.Define(Number(Height, Kind::Int, 720, 64, 16384));
  store.Define(Flag(Vsync, true));
  store.Define(Number(TextSize, Kind::Float, 1, 0.8, 1.3));
  store.Define(Flag(ColourBlindSafe, false));
  store.Define(Flag(ReducedMotion, false));
}

engine::SettingsStore& GameSettings::Store() {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  // LookSensitivity is the first key Define adds, so finding it marks this store as set up. Asking
  // the store, rather than keeping a static flag, means that a new runtime's store is set up in
  // its turn.
  if (store.Find(LookSensitivity) == nullptr) {
    Define(store);
    // Every change, from the menu or the file, reaches the game at once. A store lives
    // as long as its runtime, so the listener never outlives it.
    store.AddListener([&store](const std::string&) { ApplyAll(store); });
    // The listener hears only of later changes, so the values already in the store are applied
    // once here.
    ApplyAll(store);
  }
  return store;
}

namespace {

// Holds only the controls that bindings names; those left at their defaults are absent. A key name
// the input system does not know is dropped. Each value must be a string, or get throws, which
// BindingsFit requires of a stored object.
std::map<std::string, engine::KeyCode, std::less<>> Keys(const json& bindings) {
  std::map<std::string, engine::KeyCode, std::less<>> keys;
  for (const auto& [control, name] : bindings.items())
    if (auto key = engine::KeyFromName(name.get<std::string>())) keys[control] = *key;
  return keys;
}

}  // namespace

// Writes every value anew without asking which setting changed, so each step here has to bear
// being repeated. It needs a current runtime for the input and text systems.
void GameSettings::ApplyAll(const engine::SettingsStore& store) {
  kit::PlayerSettings& player = kit::PlayerSettings::Get();
  player.lookSensitivity = store.GetFloat(LookSensitivity);
  player.aimSensitivity = store.GetFloat(AimSensitivity);
  player.invertY = store.GetBool(InvertY);
  player.fieldOfView = static_cast<float>(store.GetInt(FieldOfView));
  // Set before the bob and the shake, which both read it. With reduced motion on, a stored
  // ScreenShake of 0.8 is applied as 0, but the stored value stays and counts again once the
  // setting is off.
  player.reducedMotion = store.GetBool(ReducedMotion);
  player.viewBob = store.GetBool(ViewBob) && !player.reducedMotion;
  player.screenShake = player.reducedMotion ? 0 : store.GetFloat(ScreenShake);
  player.crosshair = store.GetChoice(Crosshair);
  player.crosshairColour = store.GetChoice(CrosshairColour);
  player.aimAssistTouch = store.GetBool(AimAssistTouch);
  player.aimAssistGamepad = store.GetBool(AimAssistGamepad);

  kit::ControlBindings::Apply(engine::Runtime::Current().GetSystem<engine::InputSystem>(), Keys(store.Get(KeyBindings)),
                              Keys(store.Get(PadBindings)), store.GetFloat(StickDeadZone));

  engine::Runtime::Current().GetSystem<engine::TextScale>().scale = store.GetFloat(TextSize);
  minimap::MarkerPalette::Current().colourBlindSafe = store.GetBool(ColourBlindSafe);

  engine::QualitySettings& quality = engine::QualitySettings::Current();
  // The device's level is read anew each time, so on "auto" a later change to it takes effect here
  // at the next ApplyAll.
  quality.SetLevel(EffectiveQuality(store, quality.deviceLevel));
  quality.resolutionScale = store.GetFloat(ResolutionScale);
}

std::string GameSettings::CurrentDifficulty() { return Store().GetChoice(Difficulty); }

// "high" stays "high" on any device; "auto" with a device level of "low" gives "low".
std::string GameSettings::EffectiveQuality(const engine::SettingsStore& store, const std::string& deviceLevel) {
  std::string quality = store.GetChoice(Quality);
  return quality != "auto" ? quality : deviceLevel;
}

// The first misfit ends the check, with the same text whatever failed. An empty object fits.
// Control names inside "controls" are not compared with any list; only their fields are judged.
std::optional<std::string> GameSettings::TouchLayoutFit(const json& value) {
  const std::string expected =
      R"(a touch layout: {"leftHanded": true or false, "controls": {"Fire": {"x": ..., "y": ..., "scale": 0.5 to 2, "opacity": 0.1 to 1}}})";
  if (!value.is_object()) return expected;
  for (const auto& [key, member] : value.items()) {
    if (key == "leftHanded") {
      if (!member.is_boolean()) return expected;
    } else if (key == "controls") {
      if (!member.is_object()) return expected;
      for (const auto& [control, place] : member.items()) {
        if (!place.is_object()) return expected;
        for (const auto& [field, number] : place.items()) {
          // A field with another name matches none of the four cases, so it is refused just like a
          // number out of range.
          bool fits = (field == "x" && InRange(number, -1920, 1920)) || (field == "y" && InRange(number, -1080, 1080)) ||
                      (field == "scale" && InRange(number, 0.5, 2)) || (field == "opacity" && InRange(number, 0.1, 1));
          if (!fits) return expected;
        }
      }
    } else {
      return expected;
    }
  }
  return std::nullopt;
}

// The last comparison gives each code to one side only: a gamepad button passes with pad true and
// fails with pad false, and a keyboard key does the reverse.
bool GameSettings::Bindable(engine::KeyCode key, bool pad) {
  bool joystick = engine::IsControllerButton(key);
  // Escape and the pad's Start pause and close; the primary and secondary mouse buttons fire and aim.
  bool reserved = key == engine::KeyCode::None || key == engine::KeyCode::Escape || key == engine::KeyCode::Mouse0 ||
                  key == engine::KeyCode::Mouse1 || key == engine::PadKey(engine::PadButton::Start);
  return !reserved && joystick == pad;
}

// Works in two passes. The first makes sure that every entry is a known control with a bindable
// key name; the second relies on that when it reads each value as a string. Defaults count in the
// second, so {"Jump": "r"} is refused while another control has "r" by default, yet an object that
// also moves that other control to a free key passes.
std::optional<std::string> GameSettings::BindingsFit(const json& value, bool pad) {
  const std::string expected = pad ? R"(an object of controls and gamepad buttons, {"Jump": "joystick button 3"}, no button twice)"
                                   : R"(an object of controls and keys, {"Jump": "space"}, no key twice)";
  if (!value.is_object()) return expected;
  for (const auto& [control, key] : value.items()) {
    const kit::ControlBinding* binding = kit::ControlBindings::Find(control);
    // The order matters: binding is tested for null before its pad is read, and the value must be
    // a string before the next line gets it as one.
    if (binding == nullptr || (pad && binding->pad == engine::KeyCode::None) || !key.is_string()) return expected;
    std::optional<engine::KeyCode> code = engine::KeyFromName(key.get<std::string>());
    if (!code || !Bindable(*code, pad)) return expected;
  }
  // Two controls on one key would leave one of them unreachable.
  for (const auto& [control, key] : value.items())
    if (!BoundElsewhere(value, pad, control, key.get<std::string>()).empty()) return expected;
  return std::nullopt;
}

// Tries the entry in bindings, then the kit's default, and gives "" for a control the kit does not
// know. An entry that is not a string counts as unset.
std::string GameSettings::BoundKey(const json& bindings, bool pad, const std::string& control) {
  if (auto found = bindings.find(control); found != bindings.end() && found->is_string()) return found->get<std::string>();
  const kit::ControlBinding* binding = kit::ControlBindings::Find(control);
  if (binding == nullptr) return "";
  return std::string(engine::KeyName(pad ? binding->pad : binding->key));
}

// Walks the kit's list rather than the entries in bindings, so a control that was never rebound
// still holds its default key, and one that was rebound has freed it. The control itself is
// skipped, so giving it the key it already has is no clash. For the pad, controls without a
// default button are left out. The first holder in the kit's order is returned.
std::string GameSettings::BoundElsewhere(const json& bindings, bool pad, const std::string& control, const std::string& key) {
  for (const kit::ControlBinding& other : kit::ControlBindings::Defaults()) {
    if (other.control == control || (pad && other.pad == engine::KeyCode::None)) continue;
    if (BoundKey(bindings, pad, std::string(other.control)) == key) return std::string(other.control);
  }
  return "";
}

}  // namespace game
