#include "app/QaRunner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "adnet/ScriptedAds.h"
#include "app/EventReporter.h"
#include "app/GameSession.h"
#include "app/MissionRun.h"
#include "app/ScriptClock.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/menu/MainMenuManager.h"
#include "game/mission/GameManager.h"

namespace app {

namespace {

/// A line that failed: an expectation not met, or a command that cannot be carried out.
class QaFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// How long `wait scene` waits for a load, in seconds of real time.
constexpr double kSceneWaitSeconds = 60;

/// The game asked to quit: the run ends as the game would.
struct QuitRequested {};

[[noreturn]] void Fail(const std::string& message) { throw QaFailure(message); }

std::string Quote(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

void NeedWords(const QaLine& line, size_t least, size_t most, const char* usage) {
  if (line.words.size() < least || line.words.size() > most) Fail(std::string("expected ") + usage);
}

std::optional<long> ParseLong(const std::string& text) {
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseDouble(const std::string& text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> ParseBool(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

bool IsIntegerLiteral(const std::string& text) { return ParseLong(text).has_value(); }

double NeedSeconds(const std::string& text) {
  auto seconds = ParseDouble(text);
  if (!seconds || *seconds < 0) Fail("expected seconds (0 or more), found " + Quote(text));
  return *seconds;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  auto yoe = static_cast<unsigned>(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// "2026-01-31T23:59:30Z", "2026-01-31T23:59:30.5+02:00", "2026-01-31 08:00", "2026-01-31".
std::optional<std::chrono::system_clock::time_point> ParseIso8601(const std::string& text) {
  auto digits = [&text](size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!digits(0, 4, year) || text.size() < 10 || text[4] != '-' || !digits(5, 2, month) || text[7] != '-' || !digits(8, 2, day))
    return std::nullopt;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] || (month == 2 && day == 29 && !leap)) return std::nullopt;
  size_t at = 10;
  double fraction = 0;
  if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
    if (!digits(at + 1, 2, hour) || at + 3 >= text.size() || text[at + 3] != ':' || !digits(at + 4, 2, minute)) return std::nullopt;
    at += 6;
    if (at < text.size() && text[at] == ':') {
      if (!digits(at + 1, 2, second)) return std::nullopt;
      at += 3;
      if (at < text.size() && text[at] == '.') {
        size_t start = ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        if (at == start) return std::nullopt;
        fraction = std::stod("0." + text.substr(start, at - start));
      }
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  }
  int offsetMinutes = 0;
  if (at < text.size()) {
    if (text[at] == 'Z' && at + 1 == text.size()) {
      ++at;
    } else if (text[at] == '+' || text[at] == '-') {
      int sign = text[at] == '-' ? -1 : 1;
      int oh = 0, om = 0;
      if (!digits(at + 1, 2, oh)) return std::nullopt;
      size_t minutesAt = at + 3 < text.size() && text[at + 3] == ':' ? at + 4 : at + 3;
      if (!digits(minutesAt, 2, om) || minutesAt + 2 != text.size() || oh > 23 || om > 59) return std::nullopt;
      offsetMinutes = sign * (oh * 60 + om);
      at = text.size();
    } else {
      return std::nullopt;
    }
  }
  long long seconds = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400LL + hour * 3600LL +
                      minute * 60LL + second - offsetMinutes * 60LL;
  auto point = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
  return point + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(fraction));
}

std::optional<adnet::AdKind> ParseAdKind(const std::string& word, bool bannerAllowed) {
  if (word == "banner" && bannerAllowed) return adnet::AdKind::Banner;
  if (word == "interstitial") return adnet::AdKind::Interstitial;
  if (word == "rewarded") return adnet::AdKind::RewardedVideo;
  return std::nullopt;
}

std::optional<adnet::AdEvent> ParseAdEvent(const std::string& word) {
  for (int code = -1; code <= 6; ++code) {
    auto event = static_cast<adnet::AdEvent>(code);
    if (word == adnet::AdEventName(event)) return event;
  }
  if (auto code = ParseLong(word); code && *code >= -1 && *code <= 6) return static_cast<adnet::AdEvent>(*code);
  return std::nullopt;
}

std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (engine::Transform* parent = object.transform().parent(); parent != nullptr; parent = parent->parent())
    path = parent->gameObject().name() + "/" + path;
  return path;
}

// "Slider.SetValue" into the component's type and the member's name.
std::pair<std::string, std::string> SplitMember(const std::string& target, const char* member) {
  size_t dot = target.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
    Fail(std::string("expected COMPONENT.") + member + ", found " + Quote(target));
  return {target.substr(0, dot), target.substr(dot + 1)};
}

std::string FormatNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace

QaRunner::QaRunner(GameSession& session, double frameSeconds, EventReporter& events, Print print, const std::vector<std::string>& logLines)
    : session_(session), frameSeconds_(frameSeconds), events_(events), print_(std::move(print)), logLines_(logLines),
      ui_(session.runtime(), frameSeconds) {}

int QaRunner::Run(const QaScript& script) {
  ui_.input();  // scripted input from the start, so held keys carry across commands
  const std::vector<QaLine>& lines = script.lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    const QaLine& line = lines[i];
    try {
      Execute(line);
    } catch (const QaFailure& failure) {
      print_("FAIL " + script.fileName() + ":" + std::to_string(line.number) + ": " + line.text + ": " + failure.what());
      return 1;
    } catch (const QuitRequested&) {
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

void QaRunner::StepFrames(long frames) {
  engine::Runtime& runtime = session_.runtime();
  for (long i = 0; i < frames; ++i) {
    runtime.Step(frameSeconds_);
    events_.Observe();
    if (runtime.application().quitRequested) throw QuitRequested{};
  }
}

engine::Component& QaRunner::RequireComponent(engine::GameObject& object, const std::string& path,
                                              const std::string& typeName) const {
  std::string present;
  for (size_t i = 0; i < object.componentCount(); ++i) {
    engine::Component& candidate = object.componentAt(i);
    present += (present.empty() ? "" : ", ") + candidate.type().name();
    for (const engine::ComponentType* type = &candidate.type(); type != nullptr; type = type->base())
      if (type->name() == typeName) return candidate;
  }
  Fail(path + " has no " + typeName + " (it has " + present + ")");
}

engine::GameObject& QaRunner::RequireObject(const std::string& path) const {
  engine::GameObject* object = ui_.Find(path);
  if (object == nullptr) Fail("no object at " + path + " in scene " + session_.runtime().activeScene().name());
  return *object;
}

void QaRunner::Execute(const QaLine& line) {
  const std::string& command = line.words.front();
  if (command == "scene") return Scene(line);
  if (command == "frames") {
    NeedWords(line, 2, 2, "frames N");
    auto frames = ParseLong(line.words[1]);
    if (!frames || *frames < 0) Fail("expected a whole number of frames, found " + Quote(line.words[1]));
    return StepFrames(*frames);
  }
  if (command == "wait") return Wait(line, true);
  if (command == "realtime") return Wait(line, false);
  if (command == "press" || command == "toggle") {
    NeedWords(line, 2, 2, command == "press" ? "press PATH" : "toggle PATH");
    std::string problem = command == "press" ? ui_.PressButton(line.words[1]) : ui_.FlipToggle(line.words[1]);
    events_.Observe();
    if (!problem.empty()) Fail(problem);
    if (session_.runtime().application().quitRequested) throw QuitRequested{};
    return;
  }
  if (command == "slide") {
    NeedWords(line, 3, 3, "slide PATH VALUE");
    auto value = ParseDouble(line.words[2]);
    if (!value) Fail("expected a slider value, found " + Quote(line.words[2]));
    std::string problem = ui_.MoveSlider(line.words[1], static_cast<float>(*value));
    events_.Observe();
    if (!problem.empty()) Fail(problem);
    return;
  }
  if (command == "key") {
    NeedWords(line, 3, 3, "key NAME down|up");
    const std::string& state = line.words[2];
    if (state != "down" && state != "up") Fail("expected down or up, found " + Quote(state));
    try {
      if (state == "down") ui_.input().Press(line.words[1]);
      else ui_.input().Release(line.words[1]);
    } catch (const std::invalid_argument&) {
      Fail("no key is named " + Quote(line.words[1]) + " (keys are named as: space, left shift, a, 1, f3, up, mouse 0)");
    }
    return;
  }
  if (command == "axis") {
    NeedWords(line, 3, 3, "axis NAME VALUE");
    auto value = ParseDouble(line.words[2]);
    if (!value) Fail("expected an axis value, found " + Quote(line.words[2]));
    ui_.input().SetAxis(line.words[1], static_cast<float>(*value));
    return;
  }
  if (command == "autoplay") return Autoplay(line);
  if (command == "call") return Call(line);
  if (command == "prefs") return PrefsCommand(line);
  if (command == "clock") return ClockCommand(line);
  if (command == "ads") return AdsCommand(line);
  if (command == "expect") return Expect(line);
  if (command == "print") return PrintObject(line);
  Fail("unknown command " + Quote(command) +
       " (commands: scene, frames, wait, realtime, press, slide, toggle, key, axis, autoplay, call, prefs, clock, ads, expect, "
       "print)");
}

void QaRunner::Scene(const QaLine& line) {
  NeedWords(line, 2, 2, "scene NAME|INDEX|FILE");
  std::string error;
  if (!session_.LoadScene(line.words[1], error)) Fail(error);
  events_.Observe();
}

void QaRunner::Wait(const QaLine& line, bool gameTime) {
  if (gameTime && line.words.size() >= 2 && line.words[1] == "scene") return WaitForScene(line);
  NeedWords(line, 2, 2, gameTime ? "wait SECONDS, or wait scene NAME" : "realtime SECONDS");
  double seconds = NeedSeconds(line.words[1]);
  const engine::TimeState& time = session_.runtime().time();
  if (!gameTime) {
    double end = time.unscaledTime + seconds - 1e-9;
    while (time.unscaledTime < end) StepFrames(1);
    return;
  }
  double end = time.time + seconds - 1e-9;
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
    if (time.unscaledTime - stalledSince > 10)
      Fail("game time stands still (time scale " + FormatNumber(time.timeScale) + ") after " +
           FormatNumber(seconds - (end - time.time)) + " s of the wait; use realtime to wait in real time");
  }
}

void QaRunner::Autoplay(const QaLine& line) {
  NeedWords(line, 1, 2, "autoplay [SEED]");
  unsigned seed = 1;
  if (line.words.size() == 2) {
    auto parsed = ParseLong(line.words[1]);
    if (!parsed || *parsed < 0 || *parsed > UINT32_MAX) Fail("expected a seed (a whole number, 0 or more), found " + Quote(line.words[1]));
    seed = static_cast<unsigned>(*parsed);
  }
  engine::Runtime& runtime = session_.runtime();
  if (game::GameManager::Instance.get() == nullptr)
    Fail("the scene " + runtime.activeScene().name() + " has no mission to play (no GameManager)");

  // However the play ends, the script's own controls come back, and the cursor as the
  // script had it: the bot locks it to look around.
  struct Restore {
    UiDriver& ui;
    engine::InputSystem& input;
    engine::CursorLockMode lock;
    bool cursorVisible;
    ~Restore() {
      ui.input();
      input.SetCursorLockState(lock);
      input.SetCursorVisible(cursorVisible);
    }
  };
  auto& input = runtime.GetSystem<engine::InputSystem>();
  Restore restore{ui_, input, input.cursorLockState(), input.cursorVisible()};
  input.SetSource(std::make_unique<game::AutoplayBot>(seed));
  MissionRun run(session_, game::MainMenuManager::CurrentMission);
  // The allowance is known once the level's first frame has set its clock up.
  std::optional<double> allowed;
  double start = runtime.time().time;
  while (run.Observe() == MissionRun::Outcome::Playing) {
    if (allowed && runtime.time().time - start > *allowed)
      Fail("no result after " + FormatNumber(*allowed) + " s of play (" + run.Summary() + ")");
    StepFrames(1);
    if (!allowed && game::GameManager::Instance.get() != nullptr && game::GameManager::Instance->setUp())
      allowed = run.SecondsAllowed();
    if (game::GameManager::Instance.get() == nullptr)
      Fail("the level was left before its result (" + runtime.activeScene().name() + " is loaded)");
  }
  print_(run.Summary());
}

void QaRunner::WaitForScene(const QaLine& line) {
  NeedWords(line, 3, 3, "wait scene NAME");
  const std::string& name = line.words[2];
  engine::Runtime& runtime = session_.runtime();
  const engine::TimeState& time = runtime.time();
  // Real time: a loading screen may run while game time stands still.
  double end = time.unscaledTime + kSceneWaitSeconds;
  while (runtime.activeScene().name() != name) {
    if (time.unscaledTime >= end)
      Fail("scene " + name + " did not open within " + FormatNumber(kSceneWaitSeconds) + " s; " + runtime.activeScene().name() +
           " is loaded");
    StepFrames(1);
  }
}

void QaRunner::Call(const QaLine& line) {
  NeedWords(line, 3, 4, "call PATH COMPONENT.METHOD [ARG]");
  engine::GameObject& object = RequireObject(line.words[1]);
  auto [componentName, methodName] = SplitMember(line.words[2], "METHOD");
  engine::Component* component = &RequireComponent(object, line.words[1], componentName);
  std::vector<const engine::MethodInfo*> methods = component->type().FindMethods(methodName);
  if (methods.empty()) {
    std::string known;
    for (const engine::MethodInfo* method : component->type().AllMethods()) known += (known.empty() ? "" : ", ") + method->name;
    Fail(componentName + " has no method " + Quote(methodName) + (known.empty() ? " (it has none)" : " (it has " + known + ")"));
  }
  auto takes = [&methods](engine::ArgKind kind) -> const engine::MethodInfo* {
    for (const engine::MethodInfo* method : methods)
      if (method->arg == kind) return method;
    return nullptr;
  };
  const engine::MethodInfo* chosen = nullptr;
  engine::MethodArg argument;
  if (line.words.size() == 3) {
    chosen = takes(engine::ArgKind::None);
    if (chosen == nullptr) Fail(methodName + " needs an argument (" + engine::ArgKindName(methods.front()->arg) + ")");
  } else {
    const std::string& text = line.words[3];
    if (auto* method = takes(engine::ArgKind::Int); method && IsIntegerLiteral(text)) {
      chosen = method;
      argument = static_cast<int>(*ParseLong(text));
    } else if (auto* floatMethod = takes(engine::ArgKind::Float); floatMethod && ParseDouble(text)) {
      chosen = floatMethod;
      argument = static_cast<float>(*ParseDouble(text));
    } else if (auto* boolMethod = takes(engine::ArgKind::Bool); boolMethod && ParseBool(text)) {
      chosen = boolMethod;
      argument = *ParseBool(text);
    } else if (auto* objectMethod = takes(engine::ArgKind::Object); objectMethod && ui_.Find(text) != nullptr) {
      chosen = objectMethod;
      argument = ui_.Find(text);
    } else if (auto* stringMethod = takes(engine::ArgKind::String)) {
      chosen = stringMethod;
      argument = text;
    } else {
      std::string kinds;
      for (const engine::MethodInfo* method : methods) kinds += (kinds.empty() ? "" : " or ") + std::string(engine::ArgKindName(method->arg));
      Fail(methodName + " takes " + kinds + ", and " + Quote(text) + " is not one");
    }
  }
  session_.runtime().CallMethod(*component, *chosen, argument, "QA call");
  events_.Observe();
}

void QaRunner::PrefsCommand(const QaLine& line) {
  NeedWords(line, 3, 4, "prefs set KEY INT|FLOAT, or prefs delete KEY");
  engine::PrefStore& prefs = session_.runtime().prefs();
  const std::string& action = line.words[1];
  if (action == "delete") {
    NeedWords(line, 3, 3, "prefs delete KEY");
    prefs.DeleteKey(line.words[2]);
    return;
  }
  if (action != "set") Fail("expected prefs set or prefs delete, found " + Quote(action));
  NeedWords(line, 4, 4, "prefs set KEY INT|FLOAT");
  const std::string& value = line.words[3];
  if (auto whole = ParseLong(value)) {
    if (*whole < INT32_MIN || *whole > INT32_MAX) Fail(value + " does not fit a 32-bit integer");
    prefs.SetInt(line.words[2], static_cast<std::int32_t>(*whole));
  } else if (auto real = ParseDouble(value)) {
    prefs.SetFloat(line.words[2], static_cast<float>(*real));
  } else {
    Fail("expected an integer or a float, found " + Quote(value));
  }
}

void QaRunner::ClockCommand(const QaLine& line) {
  NeedWords(line, 2, 2, "clock ISO8601 (2026-01-31T08:00:00Z)");
  auto point = ParseIso8601(line.words[1]);
  if (!point) Fail("expected a UTC time such as 2026-01-31T08:00:00Z, found " + Quote(line.words[1]));
  engine::Runtime& runtime = session_.runtime();
  runtime.SetClock(std::make_unique<ScriptClock>(*point, runtime.time()));
}

void QaRunner::AdsCommand(const QaLine& line) {
  adnet::ScriptedAds* ads = session_.scriptedAds();
  if (ads == nullptr) Fail("the scripted advert network is not installed");
  if (line.words.size() >= 2 && line.words[1] == "ready") {
    NeedWords(line, 4, 4, "ads ready interstitial|rewarded true|false");
    auto kind = ParseAdKind(line.words[2], false);
    if (!kind) Fail("expected interstitial or rewarded, found " + Quote(line.words[2]));
    auto ready = ParseBool(line.words[3]);
    if (!ready) Fail("expected true or false, found " + Quote(line.words[3]));
    if (*kind == adnet::AdKind::Interstitial) ads->SetInterstitialReady(*ready);
    else ads->SetRewardedReady(*ready);
    return;
  }
  if (line.words.size() >= 2 && line.words[1] == "event") {
    if (line.words.size() < 4) Fail("expected ads event banner|interstitial|rewarded KIND [ERROR TEXT]");
    auto kind = ParseAdKind(line.words[2], true);
    if (!kind) Fail("expected banner, interstitial or rewarded, found " + Quote(line.words[2]));
    auto event = ParseAdEvent(line.words[3]);
    if (!event) Fail("expected an advert event (LoadFailure, Close, Finish, Click, Loaded, ShowSuccess, ShowFailure, Purchase), found " + Quote(line.words[3]));
    std::string errorText;
    for (size_t i = 4; i < line.words.size(); ++i) errorText += (i > 4 ? " " : "") + line.words[i];
    if (!ads->Emit(*kind, *event, errorText))
      Fail(std::string("nothing listens for ") + adnet::AdKindName(*kind) + " events yet (the game set no callback)");
    events_.Observe();
    return;
  }
  Fail("expected ads ready or ads event");
}

void QaRunner::Expect(const QaLine& line) {
  if (line.words.size() < 2) Fail("expected expect text|active|pref|field|log|scene ...");
  const std::string& what = line.words[1];
  engine::Runtime& runtime = session_.runtime();
  if (what == "text") {
    NeedWords(line, 4, 4, "expect text PATH \"TEXT\"");
    engine::GameObject& object = RequireObject(line.words[2]);
    auto* text = object.GetComponent<engine::Text>();
    if (text == nullptr) Fail(line.words[2] + " has no Text");
    if (text->text != line.words[3]) Fail("expected " + Quote(line.words[3]) + ", found " + Quote(text->text));
    return;
  }
  if (what == "active") {
    NeedWords(line, 4, 4, "expect active PATH true|false");
    auto wanted = ParseBool(line.words[3]);
    if (!wanted) Fail("expected true or false, found " + Quote(line.words[3]));
    engine::GameObject& object = RequireObject(line.words[2]);
    bool active = object.activeInHierarchy();
    if (active != *wanted) {
      std::string found = active ? "true" : "false";
      if (!active && object.activeSelf()) found += " (its own flag is on; a parent is inactive)";
      Fail("expected " + line.words[3] + ", found " + found);
    }
    return;
  }
  if (what == "pref") {
    NeedWords(line, 4, 4, "expect pref KEY VALUE");
    const std::string& key = line.words[2];
    const std::string& value = line.words[3];
    engine::PrefStore& prefs = runtime.prefs();
    std::string found = !prefs.HasKey(key) ? "no such key (reads 0)"
                        : prefs.GetInt(key) != 0 ? std::to_string(prefs.GetInt(key))
                        : prefs.GetFloat(key) != 0 ? FormatNumber(prefs.GetFloat(key)) + " (a float)"
                                                   : "0";
    if (auto whole = ParseLong(value)) {
      if (prefs.GetInt(key) != *whole) Fail("expected " + value + ", found " + found);
    } else if (auto real = ParseDouble(value)) {
      double stored = prefs.GetFloat(key);
      if (std::abs(stored - *real) > 1e-6 * std::max(1.0, std::abs(*real))) Fail("expected " + value + ", found " + found);
    } else {
      Fail("expected an integer or a float to compare with, found " + Quote(value));
    }
    return;
  }
  if (what == "log") {
    NeedWords(line, 3, 3, "expect log \"SUBSTRING\"");
    for (const std::string& logged : logLines_)
      if (logged.find(line.words[2]) != std::string::npos) return;
    Fail("no log line so far contains " + Quote(line.words[2]) + " (" + std::to_string(logLines_.size()) + " lines)");
  }
  if (what == "field") return ExpectField(line);
  if (what == "scene") {
    NeedWords(line, 3, 3, "expect scene NAME");
    if (runtime.activeScene().name() != line.words[2]) Fail("expected " + line.words[2] + ", found " + runtime.activeScene().name());
    return;
  }
  Fail("expected expect text, active, pref, field, log or scene, found " + Quote(what));
}

void QaRunner::ExpectField(const QaLine& line) {
  NeedWords(line, 5, 5, "expect field PATH COMPONENT.FIELD VALUE");
  engine::GameObject& object = RequireObject(line.words[2]);
  auto [typeName, fieldName] = SplitMember(line.words[3], "FIELD");
  engine::Component& component = RequireComponent(object, line.words[2], typeName);
  const engine::FieldInfo* field = nullptr;
  for (const engine::FieldInfo* candidate : component.type().AllFields())
    if (candidate->name == fieldName) field = candidate;
  if (field == nullptr) {
    std::string known;
    for (const engine::FieldInfo* candidate : component.type().AllFields()) known += (known.empty() ? "" : ", ") + candidate->name;
    Fail(typeName + " has no field " + Quote(fieldName) + (known.empty() ? " (it has none)" : " (it has " + known + ")"));
  }
  nlohmann::json found = field->write(component);
  // The value as the scene file writes it; a word that is not JSON is a plain text.
  nlohmann::json wanted = nlohmann::json::parse(line.words[4], nullptr, false);
  if (wanted.is_discarded()) wanted = line.words[4];
  bool same = found == wanted;
  if (!same && found.is_number() && wanted.is_number()) {
    double a = found.get<double>(), b = wanted.get<double>();
    same = std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
  }
  if (!same) Fail("expected " + wanted.dump() + ", found " + found.dump());
}

void QaRunner::PrintObject(const QaLine& line) {
  NeedWords(line, 2, 2, "print PATH");
  engine::GameObject& object = RequireObject(line.words[1]);
  std::string out = PathOf(object) + ": active " + (object.activeInHierarchy() ? "true" : "false");
  if (object.activeSelf() != object.activeInHierarchy()) out += std::string(" (own flag ") + (object.activeSelf() ? "true" : "false") + ")";
  if (auto* text = object.GetComponent<engine::Text>()) out += ", text " + Quote(text->text);
  // The state a tester checks by eye: what a widget or a sound holds now.
  if (auto* slider = object.GetComponent<engine::Slider>()) out += ", value " + FormatNumber(slider->value());
  if (auto* toggle = object.GetComponent<engine::Toggle>()) out += std::string(", isOn ") + (toggle->isOn() ? "true" : "false");
  if (auto* button = object.GetComponent<engine::Button>()) out += std::string(", interactable ") + (button->interactable ? "true" : "false");
  if (auto* image = object.GetComponent<engine::Image>(); image != nullptr && image->imageType == engine::ImageType::Filled)
    out += ", fill " + FormatNumber(image->fillAmount());
  if (auto* sound = object.GetComponent<engine::AudioSource>())
    out += ", volume " + FormatNumber(sound->volume()) + (sound->isPlaying() ? " (playing)" : "");
  out += ", components:";
  for (size_t i = 0; i < object.componentCount(); ++i) {
    engine::Component& component = object.componentAt(i);
    out += (i ? ", " : " ") + component.type().name();
    if (!component.enabled()) out += " (disabled)";
  }
  out += ", children: " + std::to_string(object.transform().childCount());
  print_(out);
}

}  // namespace app
