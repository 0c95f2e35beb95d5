// Presses, drags and flips UI widgets for QA scripts the way a finger would: at the
// widget's place on screen, through the scripted input source and the UI's event system,
// one frame stepped. Each returns what went wrong in words a tester can act on, or "" when
// the widget took the press.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Runtime;
class ScriptedInputSource;
}  // namespace engine

namespace app {

class UiDriver {
 public:
  UiDriver(engine::Runtime& runtime, double frameSeconds) : runtime_(runtime), frameSeconds_(frameSeconds) {}

  /// The object at a path from a scene root ("Canvas/Home/Start"), active or not; null when none.
  engine::GameObject* Find(std::string_view path) const;
  /// The scripted input source (installed when another is in use).
  engine::ScriptedInputSource& input();

  std::string PressButton(std::string_view path);
  std::string FlipToggle(std::string_view path);
  std::string MoveSlider(std::string_view path, float value);

 private:
  /// Clicks at the centre of a widget's rectangle and says where the click landed.
  std::string ClickWidget(engine::GameObject& object, std::string_view path, const char* kind);
  std::string Describe(const engine::GameObject* object) const;

  engine::Runtime& runtime_;
  double frameSeconds_;
};

}  // namespace app
