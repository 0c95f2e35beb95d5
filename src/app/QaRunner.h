// Plays a QA script against a game session (the commands are documented in docs/qa.md):
// each line a command that loads a scene, steps frames or seconds, presses, drags and
// flips widgets, holds keys and axes, lets the autoplay bot play the loaded level to its
// result, calls registered methods, sets component fields, writes preferences, sets the
// clock or drives the scripted adverts, or checks what a player would see (texts, active
// and absent objects, preferences, fields, log lines, the scene) or prints an object. It
// stops at the first expectation that fails, or at a line it cannot carry out, naming
// the script's line, what was expected and what was found. No line may make the run
// step more than a day of game time or kMaxFrames frames.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/QaScript.h"
#include "engine/ui/ScriptedPointer.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace app {

class EventReporter;
class GameSession;

class QaRunner {
 public:
  using Print = std::function<void(const std::string& line)>;

  /// logLines: every log line of the run so far (expect log searches it).
  QaRunner(GameSession& session, double frameSeconds, EventReporter& events, Print print, const std::vector<std::string>& logLines);

  /// At most this many frames for the whole script (for fuzzing); unset: each line's own limit.
  void SetFrameBudget(std::int64_t frames) { frameBudget_ = frames; }

  /// Plays every line; prints "OK" and returns 0, or prints the failure and returns 1.
  int Run(const QaScript& script);

 private:
  void Execute(const QaLine& line);

  // --- Time and scenes (QaRunner.cpp) ------------------------------------------------------
  void StepFrames(std::int64_t frames);
  void Frames(const QaLine& line);
  void Wait(const QaLine& line);
  void Realtime(const QaLine& line);
  /// Steps until the active scene has this name (a load the game started).
  void WaitForScene(const QaLine& line);
  void Scene(const QaLine& line);
  /// Lets the autoplay bot play the loaded level until its result panel opens.
  void Autoplay(const QaLine& line);
  /// A scene load the game asked for and that failed since the last look: the script fails.
  void CheckSceneLoads();

  // --- Controls (QaRunner.cpp) ---------------------------------------------------------------
  void Press(const QaLine& line);
  void Slide(const QaLine& line);
  void Key(const QaLine& line);
  void Axis(const QaLine& line);

  // --- The game's state (QaRunnerState.cpp) ----------------------------------------------------
  void Call(const QaLine& line);
  void Set(const QaLine& line);
  void PrefsCommand(const QaLine& line);
  void ClockCommand(const QaLine& line);
  void AdsCommand(const QaLine& line);

  // --- Checks (QaRunnerChecks.cpp) -------------------------------------------------------------
  void Expect(const QaLine& line);
  void ExpectText(const QaLine& line, bool negated);
  void ExpectActive(const QaLine& line);
  void ExpectAbsent(const QaLine& line);
  void ExpectPref(const QaLine& line);
  void ExpectLog(const QaLine& line);
  void ExpectField(const QaLine& line);
  void ExpectScene(const QaLine& line);
  void PrintObject(const QaLine& line);

  engine::GameObject& RequireObject(const std::string& path) const;
  /// The component of this type (or a type derived from it) on the object.
  engine::Component& RequireComponent(engine::GameObject& object, const std::string& path,
                                      const std::string& typeName) const;

  GameSession& session_;
  double frameSeconds_;
  EventReporter& events_;
  Print print_;
  const std::vector<std::string>& logLines_;
  engine::ScriptedPointer pointer_;
  /// Where the script lies, for scene files named relative to it.
  std::string scriptFolder_;
  std::optional<std::int64_t> frameBudget_;
  std::int64_t framesStepped_ = 0;
  std::string sceneErrorSeen_;
};

}  // namespace app
