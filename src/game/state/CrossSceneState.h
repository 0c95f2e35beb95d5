// What the game keeps across scene loads for the whole run and never saves: the mission
// choice with its award and the Next flag, the chosen gun, the ammunition read-out
// carried into the next level, and the singletons. Each is a static field of the class it
// belongs to, which registers beside it how it returns to its value at launch, so one
// call resets them all: every test fixture before and after a test, and the app when a
// session starts.
//
//   SP_CROSS_SCENE_STATE(GunSelection) { GunSelection::SelectedGun = 0; }
#pragma once

namespace game {

class CrossSceneState {
 public:
  /// Puts every registered value back as it was at launch.
  static void Reset();
  /// Registers one class's reset (SP_CROSS_SCENE_STATE does, at static initialisation).
  static bool Register(void (*reset)());
};

}  // namespace game

/// Registers, in a class's .cpp inside its namespace, the body that resets its statics.
#define SP_CROSS_SCENE_STATE(Class)                                                   \
  static void SpResetStatics##Class();                                                \
  [[maybe_unused]] static const bool spResetsStatics##Class =                         \
      ::game::CrossSceneState::Register(&SpResetStatics##Class);                      \
  static void SpResetStatics##Class()
