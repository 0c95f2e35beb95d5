// Plays a QA script against a game session: each line a command (load a scene, step
// frames or seconds, press, drag and flip widgets, hold keys and axes, let the autoplay
// bot play the loaded level to its result, call registered
// methods, write preferences, set the clock, drive the scripted adverts, check texts,
// active flags, preferences, component fields, log lines and the scene, print an object). It stops at the
// first expectation that fails, or at a line it cannot carry out, naming the script's
// line, what was expected and what was found.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/QaScript.h"
#include "app/UiDriver.h"

namespace engine {
class Component;
}

namespace app {

class EventReporter;
class GameSession;

class QaRunner {
 public:
  using Print = std::function<void(const std::string& line)>;

  /// logLines: every log line of the run so far (expect log searches it).
  QaRunner(GameSession& session, double frameSeconds, EventReporter& events, Print print, const std::vector<std::string>& logLines);

  /// Plays every line; prints "OK" and returns 0, or prints the failure and returns 1.
  int Run(const QaScript& script);

 private:
  void Execute(const QaLine& line);
  void StepFrames(long frames);
  void Scene(const QaLine& line);
  void Wait(const QaLine& line, bool gameTime);
  /// Steps until the active scene has this name (a load the game started).
  void WaitForScene(const QaLine& line);
  /// Lets the autoplay bot play the loaded level until its result panel opens.
  void Autoplay(const QaLine& line);
  void Call(const QaLine& line);
  void PrefsCommand(const QaLine& line);
  void ClockCommand(const QaLine& line);
  void AdsCommand(const QaLine& line);
  void Expect(const QaLine& line);
  void ExpectField(const QaLine& line);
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
  UiDriver ui_;
};

}  // namespace app
