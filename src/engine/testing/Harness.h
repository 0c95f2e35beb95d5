// Headless, deterministic test runs: a fresh runtime per harness with a fixed frame
// time, a seeded random source, a fixed UTC clock, an in-memory preference store and a
// captured log.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInputSource.h"

namespace engine {
class ScriptedPointer;
}

namespace engine::testing {

struct HarnessOptions {
  double frameSeconds = 1.0 / 60.0;
  std::uint32_t seed = 12345;
  /// 2026-01-01 00:00:00 UTC.
  std::int64_t clockUnixSeconds = 1767225600;
  /// Echo log lines to standard error (off keeps test output quiet; lines are captured either way).
  bool echoLog = false;
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  Runtime& runtime() { return *runtime_; }
  FixedClock& clock() { return *clock_; }
  double frameSeconds() const { return options_.frameSeconds; }
  void SetFrameSeconds(double seconds) { options_.frameSeconds = seconds; }

  // --- Stepping ----------------------------------------------------------------------------
  /// Steps frames of the fixed frame time.
  void Step(int frames = 1);
  /// Steps until at least this much game time has passed (whole frames). With time
  /// scale 0 game time stands still, so this steps at most maxFrames frames.
  void Run(double gameSeconds, int maxFrames = 1000000);
  /// Steps until at least this much unscaled time has passed.
  void RunRealtime(double seconds);

  // --- Objects ---------------------------------------------------------------------------
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// The object at a path from a scene root ("Canvas/Home/Start"), active or not; null when missing.
  GameObject* FindObject(std::string_view path) const;

  // --- Scenes (HarnessScenes.cpp) ----------------------------------------------------------
  /// Loads scene JSON at once in place of the active scene, as a load does at the end of
  /// a frame. False when the text is faulty: the message is logged and in sceneError(),
  /// and the scene stays as it was.
  bool LoadSceneFromString(std::string_view json, const std::string& sceneName = "Test");
  /// Checks a prefab given as JSON and keeps it under name, for scenes ("prefab": name)
  /// and template fields to use. Empty when faulty, with the message logged.
  PrefabRef LoadPrefabFromString(const std::string& name, std::string_view json);
  /// Puts a file in an in-memory asset folder that SceneManager loads from
  /// ("build.json", "scenes/Level1.json", "prefabs/Popup.json").
  void AddAsset(std::string path, std::string text);
  /// The object with this id in the scene file loaded last; null when none.
  GameObject* FindObjectById(int id) const;
  GameObject* FindObjectById(std::string_view id) const;
  /// The message of the last failed scene load; empty after a successful one.
  const std::string& sceneError() const;

  // --- UI (HarnessUi.cpp) ------------------------------------------------------------------
  // These act through engine::ScriptedPointer, the path a finger takes: the widget's
  // screen rectangle gives the point, the scripted input source presses and releases
  // there, and one frame is stepped. A path that names no object, or an object without
  // that widget, throws std::runtime_error.
  /// The scripted input source, installed in place of any other on first use.
  ScriptedInputSource& input();
  /// Clicks the button at path; true when the click reached it and it was interactable.
  bool PressButton(std::string_view path);
  /// Clicks the toggle at path; true when the click reached it and it was interactable.
  bool FlipToggle(std::string_view path);
  /// Takes hold of the slider's handle (or presses its track) and drags to where value
  /// lies; true when the slider took the press. Values past the range drag past the end.
  bool MoveSlider(std::string_view path, float value);
  /// Presses at the centre of the element at path, drags by delta pixels and releases.
  void DragElement(std::string_view path, glm::vec2 delta);
  /// Clicks at a screen point; true when a widget acted on the click.
  bool ClickAt(glm::vec2 screenPoint);
  /// The centre of the element at path, in screen pixels.
  glm::vec2 ScreenCenterOf(std::string_view path) const;

  // --- Log ---------------------------------------------------------------------------------
  const std::vector<std::string>& logLines() const { return logLines_; }
  /// True when some captured line contains text.
  bool LogContains(std::string_view text) const;
  size_t CountLogLines(std::string_view text) const;
  void ClearLog() { logLines_.clear(); }

 private:
  HarnessOptions options_;
  std::vector<std::string> logLines_;  // before the runtime, which logs while it shuts down
  FixedClock* clock_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<ScriptedPointer> pointer_;
};

}  // namespace engine::testing
