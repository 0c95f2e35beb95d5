/*
 * Plays a parsed QA script against a game session line by line, and turns the first failing line
 * into a FAIL message and exit code 1. Run passes each line to Execute, which picks the command
 * method by the first word. Commands fail by throwing, and a quit by the game travels the same way
 * but ends the script without failing it. The waiting commands and autoplay advance the game
 * through StepFrames, while presses and slides go through the pointer, which has its own stepping
 * callback. After each line CheckSceneLoads looks for a load that the game itself asked for and
 * lost.
 */
#include "app/QaRunner.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "app/EventReporter.h"
#include "app/GameSession.h"
#include "app/MissionRun.h"
#include "app/QaWords.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneLoadSystem.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/menu/MainMenuManager.h"
#include "game/mission/GameManager.h"

namespace app {

using qa::Fail;
using qa::NeedDecimal;
using qa::NeedWhole;
using qa::NeedWords;
using qa::Quote;

namespace {

/// How long `wait scene` waits for a load, in seconds of the game's real-time clock.
constexpr double kSceneWaitSeconds = 60;

// Axis values past this come from no mouse, stick or key.
constexpr double kMaxAxis = 1e6;

using Command = void (QaRunner::*)(const QaLine&);

}  // namespace

// The pointer's callback captures this, so a runner must stay where it was built. It steps the
// runtime directly: those frames do not count against the frame budget, and their events are
// observed by the command once the pointer is done.
QaRunner::QaRunner(GameSession& session, double frameSeconds, EventReporter& events, Print print, const std::vector<std::string>& logLines)
    : session_(session),
      frameSeconds_(frameSeconds),
      events_(events),
      print_(std::move(print)),
      logLines_(logLines),
      pointer_(session.runtime(), [this] { session_.runtime().Step(frameSeconds_); }) {}

int QaRunner::Run(const QaScript& script) {
  pointer_.input();  // scripted input from the start, so held keys carry across commands
  scriptFolder_ = std::filesystem::path(script.fileName()).parent_path().string();
  // Starting from the error already on record keeps a load that failed before the script from
  // being blamed on its first line.
  sceneErrorSeen_ = session_.runtime().GetSystem<engine::SceneLoadSystem>().lastError();
  const std::vector<QaLine>& lines = script.lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    const QaLine& line = lines[i];
    try {
      Execute(line);
      CheckSceneLoads();
    } catch (const qa::Failure& failure) {
      print_("FAIL " + script.fileName() + ":" + std::to_string(line.number) + ": " + line.Shown() + ": " + failure.what());
      return 1;
    } catch (const qa::QuitRequested&) {
      // i is the line that quit: with ten lines and i at 3, six are left. Leaving the loop here
      // still prints OK and returns 0.
      size_t rest = lines.size() - i - 1;
      if (rest > 0)
        print_("the game quit at " + script.fileName() + ":" + std::to_string(line.number) + "; " + std::to_string(rest) +
               " line" + (rest == 1 ? "" : "s") + " not played");
      break;
    }
  }
  print_("OK");
  return 0;
}

void QaRunner::Execute(const QaLine& line) {
  // "toggle" shares Press, which looks at the word again to tell the two apart. The same table
  // supplies the names in the error message, so a new command needs only its entry here to be both
  // found and listed.
  static const std::pair<std::string_view, Command> kCommands[] = {
      {"scene", &QaRunner::Scene},     {"frames", &QaRunner::Frames},     {"wait", &QaRunner::Wait},
      {"realtime", &QaRunner::Realtime}, {"press", &QaRunner::Press},     {"toggle", &QaRunner::Press},
      {"slide", &QaRunner::Slide},     {"key", &QaRunner::Key},           {"axis", &QaRunner::Axis},
      {"autoplay", &QaRunner::Autoplay}, {"call", &QaRunner::Call},       {"set", &QaRunner::Set},
      {"prefs", &QaRunner::PrefsCommand}, {"clock", &QaRunner::ClockCommand}, {"ads", &QaRunner::AdsCommand},
      {"expect", &QaRunner::Expect},   {"print", &QaRunner::PrintObject},
  };
  const std::string& word = line.words.front();
  for (const auto& [name, command] : kCommands)
    if (word == name) return (this->*command)(line);
  std::string names;
  for (const auto& [name, command] : kCommands) names += (names.empty() ? "" : ", ") + std::string(name);
  Fail("unknown command " + Quote(word) + " (commands: " + names + "; see docs/qa.md)");
}

// --- Time and scenes -----------------------------------------------------------------------------

void QaRunner::StepFrames(std::int64_t frames) {
  engine::Runtime& runtime = session_.runtime();
  for (std::int64_t i = 0; i < frames; ++i) {
    // Tested before the step, so a budget of 100 allows 100 frames and the failure comes on asking
    // for the 101st.
    if (frameBudget_ && framesStepped_ >= *frameBudget_)
      Fail("the script stepped its " + std::to_string(*frameBudget_) + " frames; it may step no more");
    ++framesStepped_;
    runtime.Step(frameSeconds_);
    // Events are observed before the quit is thrown, so what happened in the last frame is still
    // reported.
    events_.Observe();
    if (runtime.application().quitRequested) throw qa::QuitRequested{};
  }
}

void QaRunner::CheckSceneLoads() {
  const std::string& error = session_.runtime().GetSystem<engine::SceneLoadSystem>().lastError();
  // Only a change of text counts, or one failed load would fail each line after it. A return to
  // empty is remembered as well, so the same error can be caught a second time.
  if (error == sceneErrorSeen_) return;
  sceneErrorSeen_ = error;
  if (!error.empty()) Fail("the game could not load a scene: " + error);
}

void QaRunner::Frames(const QaLine& line) {
  NeedWords(line, 2, 2, "frames N");
  std::int64_t frames = NeedWhole(line.words[1], 0, kMaxFrames, "a whole number of frames");
  // NeedWhole bounds the count alone; this adds the limit on game time, which depends on the frame
  // length. At 1 s a frame, 100,000 frames pass the first test and fail this one.
  if (std::string refused = RefuseFrames(frames, frameSeconds_, "frames " + line.words[1]); !refused.empty()) Fail(refused);
  StepFrames(frames);
}

void QaRunner::Realtime(const QaLine& line) {
  NeedWords(line, 2, 2, "realtime SECONDS");
  double seconds = NeedDecimal(line.words[1], 0, kMaxGameSeconds, "seconds");
  if (std::string refused = RefuseSeconds(seconds, frameSeconds_, "realtime " + line.words[1]); !refused.empty()) Fail(refused);
  const engine::TimeState& time = session_.runtime().time();
  // The 1e-9 s absorbs rounding in the summed clock. Ten steps of 0.1 from zero add up to
  // 0.9999999999999999, and without the allowance a wait of 1 s would step an eleventh frame. time
  // is a reference, so the loop sees each new reading.
  double end = time.unscaledTime + seconds - 1e-9;
  while (time.unscaledTime < end) StepFrames(1);
}

void QaRunner::Wait(const QaLine& line) {
  if (line.words.size() >= 2 && line.words[1] == "scene") return WaitForScene(line);
  NeedWords(line, 2, 2, "wait SECONDS, or wait scene NAME");
  double seconds = NeedDecimal(line.words[1], 0, kMaxGameSeconds, "seconds");
  if (std::string refused = RefuseSeconds(seconds, frameSeconds_, "wait " + line.words[1]); !refused.empty()) Fail(refused);
  const engine::TimeState& time = session_.runtime().time();
  double end = time.time + seconds - 1e-9;
  // The real-time clock's reading when game time was first seen standing still, or -1 while it
  // moves. Any advance resets it, so slow motion does not count as a stall.
  double stalledSince = -1;
  while (time.time < end) {
    double before = time.time;
    StepFrames(1);
    if (time.time > before) {
      stalledSince = -1;
      continue;
    }
    // Game time stands still at time scale 0 (a pause or result panel): give the game
    // a while to start it again, then say why the wait cannot end.
    if (stalledSince < 0) stalledSince = time.unscaledTime;
    // The message gives the part of the wait already served: with 5 s asked for and 3 s still to
    // go, it reports 2 s.
    if (time.unscaledTime - stalledSince > 10)
      Fail("game time stands still (time scale " + FormatNumber(time.timeScale) + ") after " +
           FormatNumber(seconds - (end - time.time)) + " s of the wait; use realtime to wait in real time");
  }
}

void QaRunner::WaitForScene(const QaLine& line) {
  NeedWords(line, 3, 3, "wait scene NAME");
  const std::string& name = line.words[2];
  engine::Runtime& runtime = session_.runtime();
  auto& scenes = runtime.GetSystem<engine::SceneLoadSystem>();
  // The game loads scenes of its build list only: a name it lacks never opens.
  const engine::BuildList* list = scenes.buildList();
  // The active scene is accepted even when the list lacks it, since it may have been opened from a
  // file; the loop below then ends at once.
  if (runtime.activeScene().name() != name && (list == nullptr || list->Find(name) == nullptr)) {
    Fail("the build list has no scene " + Quote(name) + " (it has " +
         (list != nullptr ? list->Describe() : "nothing: " + scenes.buildListError()) + "), so it cannot open");
  }
  const engine::TimeState& time = runtime.time();
  // Real time: a loading screen may run while game time stands still.
  double end = time.unscaledTime + kSceneWaitSeconds;
  // The active scene is fetched anew on each pass because a load replaces it. Checking for load
  // errors after each step ends the wait at the failure instead of using up the whole 60 s.
  while (runtime.activeScene().name() != name) {
    if (time.unscaledTime >= end)
      Fail("scene " + name + " did not open within " + FormatNumber(kSceneWaitSeconds) + " s of the game's clock (" +
           std::to_string(static_cast<long>(kSceneWaitSeconds / frameSeconds_)) + " frames); " + runtime.activeScene().name() +
           " is loaded" + (scenes.loading() ? " and a load is under way" : " and no load is under way"));
    StepFrames(1);
    CheckSceneLoads();
  }
}

void QaRunner::Scene(const QaLine& line) {
  NeedWords(line, 2, 2, "scene NAME|INDEX|FILE");
  std::string target = line.words[1];
  // A scene file named relative to the script is found beside it.
  std::filesystem::path beside = std::filesystem::path(scriptFolder_) / target;
  std::error_code ignored;
  // A regular file beside the script wins over a build-list scene of the same name, because target
  // then becomes a path. With no script folder the script lies in the current directory, where a
  // relative path already leads.
  if (!scriptFolder_.empty() && std::filesystem::path(target).is_relative() && std::filesystem::is_regular_file(beside, ignored)) {
    target = beside.string();
  }
  std::string error;
  if (!session_.LoadScene(target, error)) Fail(error);
  // LoadScene has reported its own result by now, so whatever error is on record counts as seen
  // and is not held against this line.
  sceneErrorSeen_ = session_.runtime().GetSystem<engine::SceneLoadSystem>().lastError();
  events_.Observe();
}

void QaRunner::Autoplay(const QaLine& line) {
  NeedWords(line, 1, 2, "autoplay [SEED]");
  unsigned seed = line.words.size() == 2 ? static_cast<unsigned>(NeedWhole(line.words[1], 0, UINT32_MAX, "a seed")) : 1;
  engine::Runtime& runtime = session_.runtime();
  if (game::GameManager::Instance.get() == nullptr)
    Fail("the scene " + runtime.activeScene().name() + " has no mission to play (no GameManager)");

  // However the play ends, the script's own controls come back with nothing held (the bot
  // may have been firing), and the cursor as the script had it: the bot locks it to look
  // around.
  struct Restore {
    engine::ScriptedPointer& pointer;
    engine::InputSystem& input;
    engine::CursorLockMode lock;
    bool cursorVisible;
    ~Restore() {
      pointer.ReleaseHeld();
      input.SetCursorLockState(lock);
      input.SetCursorVisible(cursorVisible);
    }
  };
  auto& input = runtime.GetSystem<engine::InputSystem>();
  // This has to come before SetSource, while the cursor is still as the script left it. The
  // destructor also runs when Fail or a quit throws out of the loop below.
  Restore restore{pointer_, input, input.cursorLockState(), input.cursorVisible()};
  input.SetSource(std::make_unique<game::AutoplayBot>(seed));
  // Start is not called, as the level is already loaded; the run only watches it, and the menu's
  // current mission supplies the number for the summary.
  MissionRun run(session_, game::MainMenuManager::CurrentMission);
  // The allowance is known once the level's first frame has set its clock up; a level's
  // clock from its scene may be anything, the run still ends within a day.
  std::optional<double> allowed;
  double start = runtime.time().time;
  while (run.Observe() == MissionRun::Outcome::Playing) {
    // Measured from the start of autoplay, so game time the script spent in the level beforehand
    // does not use up the allowance.
    if (allowed && runtime.time().time - start > *allowed)
      Fail("no result after " + FormatNumber(*allowed) + " s of play (" + run.Summary() + ")");
    StepFrames(1);
    if (!allowed && game::GameManager::Instance.get() != nullptr && game::GameManager::Instance->setUp())
      allowed = std::min(run.SecondsAllowed(), kMaxGameSeconds);
    // Observe goes on answering Playing when there is no GameManager, so without this check a
    // level left early would run on until the allowance ended.
    if (game::GameManager::Instance.get() == nullptr)
      Fail("the level was left before its result (" + runtime.activeScene().name() + " is loaded)");
  }
  print_(run.Summary());
}

// --- Controls ------------------------------------------------------------------------------------

void QaRunner::Press(const QaLine& line) {
  const bool press = line.words.front() == "press";
  NeedWords(line, 2, 2, press ? "press PATH" : "toggle PATH");
  engine::PointerResult result = press ? pointer_.PressButton(line.words[1]) : pointer_.FlipToggle(line.words[1]);
  // Observed before the result is judged, so events set off by the press are printed even when the
  // line fails.
  events_.Observe();
  if (!result.taken()) Fail(result.problem);
  // The pointer's frames bypass StepFrames, which is where a quit is otherwise noticed, so it has
  // to be looked for here.
  if (session_.runtime().application().quitRequested) throw qa::QuitRequested{};
}

void QaRunner::Slide(const QaLine& line) {
  NeedWords(line, 3, 3, "slide PATH VALUE");
  float value = qa::NeedFloat(line.words[2], "a slider value");
  engine::PointerResult result = pointer_.MoveSlider(line.words[1], value);
  events_.Observe();
  if (!result.taken()) Fail(result.problem);
}

void QaRunner::Key(const QaLine& line) {
  NeedWords(line, 3, 3, "key NAME down|up");
  const std::string& state = line.words[2];
  if (state != "down" && state != "up") Fail("expected down or up, found " + Quote(state));
  // Run catches only its own failure and quit types. An unknown key name is therefore turned into
  // a Fail, which also gets it reported with the script's line number.
  try {
    if (state == "down") {
      pointer_.input().Press(line.words[1]);
    } else {
      pointer_.input().Release(line.words[1]);
    }
  } catch (const std::invalid_argument&) {
    Fail("no key is named " + Quote(line.words[1]) + " (keys are named as: space, left shift, a, 1, f3, up, mouse 0)");
  }
}

void QaRunner::Axis(const QaLine& line) {
  NeedWords(line, 3, 3, "axis NAME VALUE");
  auto value = static_cast<float>(NeedDecimal(line.words[2], -kMaxAxis, kMaxAxis, "an axis value"));
  pointer_.input().SetAxis(line.words[1], value);
}

// --- Lookups -------------------------------------------------------------------------------------

engine::Component& QaRunner::RequireComponent(engine::GameObject& object, const std::string& path,
                                              const std::string& typeName) const {
  // Gathers type names for the failure message; by the time that is reached the loop has passed
  // over all the components, so the list is complete.
  std::string present;
  for (size_t i = 0; i < object.componentCount(); ++i) {
    engine::Component& candidate = object.componentAt(i);
    present += (present.empty() ? "" : ", ") + candidate.type().name();
    // Climbing through the base types lets a script name a base and find a component derived from
    // it. The first match in component order wins.
    for (const engine::ComponentType* type = &candidate.type(); type != nullptr; type = type->base())
      if (type->name() == typeName) return candidate;
  }
  Fail(path + " has no " + typeName + " (it has " + present + ")");
}

engine::GameObject& QaRunner::RequireObject(const std::string& path) const {
  engine::GameObject* object = pointer_.Find(path);
  // Fail throws, so the pointer is not null below. Look the object up again after stepping frames,
  // as the game may have destroyed it.
  if (object == nullptr) Fail("no object at " + path + " in scene " + session_.runtime().activeScene().name());
  return *object;
}

}  // namespace app
