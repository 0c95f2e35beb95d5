/*
 * Answers the page's questions about the running game as JSON text. The program's main hands over
 * the front end through Watch, and its frame function adds the cost of a frame that leaves the
 * game unpaused; the exported functions read both on demand. Until Watch has run they answer null.
 */
#include "app/web/PageProbe.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "app/FrontEnd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/media/QualitySettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/Text.h"
#include "kit/Player.h"
#include "kit/Weapon.h"
#include "kit/WeaponSet.h"
#include "render/TouchControls.h"

namespace app::web {

namespace {

using nlohmann::json;

FrontEnd* watched = nullptr;
// The cost of the last frames, oldest overwritten first.
std::array<double, 120> frameCosts{};
// Counts every cost ever recorded, not the filled slots; its remainder by 120 is the next slot to
// write.
size_t framesCosted = 0;
std::string answer;  // the last answer, read by the page before the next call

const char* Answer(const json& value) {
  answer = value.dump();
  return answer.c_str();
}

// Null when no player is found; with several, the first one is described. The rounds are left out
// when the player has no weapon set or no current weapon, so a reader must allow for their
// absence.
json PlayerState(engine::Runtime& runtime) {
  std::vector<kit::Player*> players = runtime.FindObjectsOfType<kit::Player>();
  if (players.empty()) return nullptr;
  kit::Player& player = *players.front();
  glm::vec3 position = player.transform().position();
  json state = {{"position", {position.x, position.y, position.z}}, {"hitPoints", player.hitPoints}, {"maximumHitPoints", player.maximumHitPoints}};
  kit::WeaponSet* weapons = player.weaponSet();
  if (kit::Weapon* weapon = weapons != nullptr ? weapons->current() : nullptr) {
    state["rounds"] = weapon->roundsInMagazine;
    state["spareRounds"] = weapon->spareRounds;
  }
  return state;
}

// The on-screen buttons' centres and radii as fractions of the canvas from its top-left corner.
json TouchButtons(const render::TouchControls& controls) {
  glm::vec2 screen = controls.screen();
  json buttons = json::object();
  for (const render::TouchControls::Button& button : controls.buttons()) {
    // On an 800 by 400 canvas a button at (720, 80) with radius 40 gives x 0.9, y 0.8 and radius
    // 0.1: y is flipped to run downwards, and the radius is a fraction of the height, not the
    // width.
    buttons[button.label] = {{"x", button.center.x / screen.x}, {"y", 1 - button.center.y / screen.y}, {"radius", button.radius / screen.y},
                             {"available", button.available}};
  }
  return buttons;
}

json FrameCosts() {
  // After 50 frames only 50 slots hold costs; after 121 all 120 do, the newest having replaced the
  // oldest in slot 0.
  size_t count = std::min(framesCosted, frameCosts.size());
  if (count == 0) return nullptr;
  double total = 0, worst = 0;
  for (size_t i = 0; i < count; ++i) {
    total += frameCosts[i];
    worst = std::max(worst, frameCosts[i]);
  }
  return {{"frames", count}, {"meanMs", total / static_cast<double>(count)}, {"worstMs", worst}};
}

}  // namespace

void PageProbe::Watch(FrontEnd& frontEnd) { watched = &frontEnd; }

void PageProbe::FrameCost(double milliseconds) { frameCosts[framesCosted++ % frameCosts.size()] = milliseconds; }

}  // namespace app::web

using app::web::Answer;
using app::web::watched;
using nlohmann::json;

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* sp_probe_state() {
  if (watched == nullptr) return Answer(nullptr);
  engine::Runtime& runtime = watched->runtime();
  const engine::TimeState& time = runtime.time();
  auto& input = runtime.GetSystem<engine::InputSystem>();
  // A braced list becomes a JSON object only when each element is a pair led by a string, so the
  // outer list is an object while screen, two numbers, is an array.
  return Answer({{"scene", runtime.activeScene().name()},
                 {"buildIndex", runtime.activeScene().buildIndex()},
                 {"frame", time.frameCount},
                 {"time", time.time},
                 {"unscaledTime", time.unscaledTime},
                 {"timeScale", time.timeScale},
                 {"paused", watched->paused()},
                 {"contextLost", watched->contextLost()},
                 {"touchControls", watched->touchControls() != nullptr ? app::web::TouchButtons(*watched->touchControls()) : json()},
                 {"frameCost", app::web::FrameCosts()},
                 {"screen", {input.screenWidth(), input.screenHeight()}},
                 {"quality", runtime.GetSystem<engine::QualitySettings>().level},
                 {"player", app::web::PlayerState(runtime)}});
}

EMSCRIPTEN_KEEPALIVE const char* sp_probe_widget(const char* path) {
  if (watched == nullptr) return Answer(nullptr);
  engine::Runtime& runtime = watched->runtime();
  engine::GameObject* object = engine::ScriptedPointer::Find(runtime, path);
  if (object == nullptr) return Answer(nullptr);
  json widget = {{"active", object->activeInHierarchy()}};
  if (auto* text = object->GetComponentInChildren<engine::Text>(true)) widget["text"] = text->text;
  auto& input = runtime.GetSystem<engine::InputSystem>();
  glm::vec2 screen(input.screenWidth(), input.screenHeight());
  // Without a RectTransform, or while the screen has no size to divide by, the answer has no rect.
  if (auto* rect = object->GetComponent<engine::RectTransform>(); rect != nullptr && screen.x > 0 && screen.y > 0) {
    // The top edge is max.y: on a screen 400 high, a rect from 300 to 380 starts at 1 - 380 / 400
    // = 0.05 and is 0.2 high.
    engine::Rect place = rect->screenRect();
    // Engine pixels run from the bottom-left corner; the page's from the top-left.
    widget["rect"] = {place.min.x / screen.x, 1 - place.max.y / screen.y, place.width() / screen.x, place.height() / screen.y};
  }
  return Answer(widget);
}

// Gives both readings whatever type was saved; the caller must know which one counts.
EMSCRIPTEN_KEEPALIVE const char* sp_probe_pref(const char* key) {
  if (watched == nullptr) return Answer(nullptr);
  engine::Runtime& runtime = watched->runtime();
  const engine::PrefStore& prefs = runtime.prefs();
  return Answer({{"has", prefs.HasKey(key)}, {"int", prefs.GetInt(key)}, {"float", prefs.GetFloat(key)}});
}

}  // extern "C"
