// Presses, flips, drags and slides UI widgets the way a finger would, for QA scripts and
// tests: the widget's screen rectangle gives the point, the scripted input source presses
// and releases there, one frame is stepped, and the event system says whether the widget
// took it. Each action returns what went wrong in words a tester can act on.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Runtime;
class ScriptedInputSource;

struct PointerResult {
  enum class Kind {
    Taken,     // the widget took the press
    Missed,    // the press landed, but not on the widget (covered, inactive, not interactable)
    NoWidget,  // no object at the path, or it is not that kind of widget
  };
  Kind kind = Kind::Taken;
  /// Empty when taken.
  std::string problem;

  bool taken() const { return kind == Kind::Taken; }
};

class ScriptedPointer {
 public:
  /// stepFrame steps the runtime one frame, with the caller's frame time and bookkeeping.
  ScriptedPointer(Runtime& runtime, std::function<void()> stepFrame)
      : runtime_(runtime), stepFrame_(std::move(stepFrame)) {}

  /// The object at a path from a root of the active or the kept scene ("Canvas/Home/Start"),
  /// active or not; null when none.
  static GameObject* Find(Runtime& runtime, std::string_view path);
  GameObject* Find(std::string_view path) const { return Find(runtime_, path); }
  /// The scripted input source, installed in place of any other on first use.
  ScriptedInputSource& input();
  /// Lets go, through the scripted source, of every key and button the input system still
  /// holds (a bot that stopped holding fire): the next press is then a press.
  void ReleaseHeld();

  PointerResult PressButton(std::string_view path);
  PointerResult FlipToggle(std::string_view path);
  /// Takes hold of the slider's handle (or presses its track) and drags to where value
  /// lies; values past the range drag past the end.
  PointerResult MoveSlider(std::string_view path, float value);
  /// Presses at the centre of the element at path, drags by delta pixels and releases.
  PointerResult Drag(std::string_view path, glm::vec2 delta);
  /// Clicks at a screen point; true when a widget acted on the click.
  bool ClickAt(glm::vec2 screenPoint);
  /// The centre of the element at path in screen pixels; false when it has none.
  bool CenterOf(std::string_view path, glm::vec2& centre) const;

 private:
  /// Clicks at the centre of a widget's rectangle and says where the click landed.
  PointerResult ClickWidget(GameObject& object, std::string_view path, const char* kind);
  template <class Widget>
  PointerResult Require(std::string_view path, const char* kind, GameObject*& object, Widget*& widget) const;

  Runtime& runtime_;
  std::function<void()> stepFrame_;
};

}  // namespace engine
