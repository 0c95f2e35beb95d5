#include "app/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/EventReporter.h"
#include "app/GameSession.h"
#include "app/MissionRun.h"
#include "app/NumberText.h"
#include "app/QaRunner.h"
#include "app/QaScript.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneLoadSystem.h"
#include "game/autoplay/AutoplayBot.h"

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

  if (options_.mission) return RunMission(session);
  if (std::string error; !session.LoadOpeningScene(options_.scene, error)) {
    PrintLine("FAIL cannot open the first scene: " + error);
    return 1;
  }
  EventReporter events(runtime, session.houseAds(), PrintLine);
  events.Observe();

  if (script) {
    QaRunner runner(session, options_.frameSeconds, events, PrintLine, logLines);
    return runner.Run(*script);
  }
  const auto& scenes = runtime.GetSystem<engine::SceneLoadSystem>();
  long frames = options_.frames.value_or(600);
  for (long frame = 0; frame < frames && !runtime.application().quitRequested; ++frame) {
    runtime.Step(options_.frameSeconds);
    events.Observe();
    // A scene the game asked for and could not load: the run fails, saying why.
    if (!scenes.lastError().empty()) {
      PrintLine("FAIL the game could not load a scene: " + scenes.lastError());
      return 1;
    }
  }
  engine::Log::Info("stepped " + std::to_string(runtime.time().frameCount) + " frames");
  return 0;
}

int HeadlessRunner::RunMission(GameSession& session) {
  engine::Runtime& runtime = session.runtime();
  EventReporter events(runtime, session.houseAds(), PrintLine);
  MissionRun run(session, *options_.mission);
  std::string error;
  if (!run.Start(options_.frameSeconds, error)) {
    PrintLine("FAIL " + error);
    return 1;
  }
  events.Observe();
  // Without the bot nobody is at the controls: the scripted source stays silent.
  if (options_.autoplay) {
    auto bot = std::make_unique<game::AutoplayBot>(options_.seed);
    if (options_.autoplayTrace) bot->SetTrace(PrintLine);
    runtime.GetSystem<engine::InputSystem>().SetSource(std::move(bot));
  }

  // The limit is known once the level's first frame has set its clock up. A level's clock
  // comes from its scene and may be anything: the run still ends within the run limits.
  std::optional<long> limit = options_.frames;
  long frame = 0;
  for (; (!limit || frame < *limit) && !runtime.application().quitRequested; ++frame) {
    runtime.Step(options_.frameSeconds);
    events.Observe();
    if (run.Observe() != MissionRun::Outcome::Playing) break;
    if (!limit && frame == 0) {
      double allowed = std::min(run.SecondsAllowed(), kMaxGameSeconds);
      limit = static_cast<long>(std::min(std::ceil(allowed / options_.frameSeconds), static_cast<double>(kMaxFrames)));
    }
  }
  PrintLine(run.Summary());
  if (run.outcome() == MissionRun::Outcome::Playing) PrintLine("FAIL no result after " + std::to_string(frame) + " frames");
  return run.outcome() == MissionRun::Outcome::Completed ? 0 : 1;
}

}  // namespace app
