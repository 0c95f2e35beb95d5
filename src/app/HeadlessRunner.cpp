#include "app/HeadlessRunner.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/EventReporter.h"
#include "app/GameSession.h"
#include "app/QaRunner.h"
#include "app/QaScript.h"
#include "engine/core/Runtime.h"

namespace app {

namespace {

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

int HeadlessRunner::Run() {
  std::optional<QaScript> script;
  if (!options_.script.empty()) {
    std::string error;
    script = QaScript::Load(options_.script, error);
    if (!script) {
      PrintLine("FAIL " + error);
      return 1;
    }
  }
  // A script that drives the adverts gets the scripted network; every other run the
  // offline one the game ships with.
  GameSession::Ads ads = script && script->Uses("ads") ? GameSession::Ads::Scripted : GameSession::Ads::House;
  std::vector<std::string> logLines;
  auto listener = [&logLines](engine::LogLevel level, std::string_view text) {
    const char* prefix = level == engine::LogLevel::Error ? "error: " : level == engine::LogLevel::Warning ? "warning: " : "log: ";
    logLines.push_back(std::string(text));
    PrintLine(prefix + std::string(text));
  };
  GameSession session(options_, ads, listener);
  engine::Runtime& runtime = session.runtime();
  // A run without a window opens no browser; the event line says what would have opened.
  runtime.application().urlOpener = [](const std::string&) { return true; };

  if (!session.LoadOpeningScene(options_.scene) && !options_.scene.empty()) {
    PrintLine("FAIL cannot open the scene " + options_.scene);
    return 1;
  }
  EventReporter events(runtime, session.houseAds(), PrintLine);
  events.Observe();

  if (script) {
    QaRunner runner(session, options_.frameSeconds, events, PrintLine, logLines);
    return runner.Run(*script);
  }
  long frames = options_.frames.value_or(600);
  for (long frame = 0; frame < frames && !runtime.application().quitRequested; ++frame) {
    runtime.Step(options_.frameSeconds);
    events.Observe();
  }
  engine::Log::Info("stepped " + std::to_string(runtime.time().frameCount) + " frames");
  return 0;
}

}  // namespace app
