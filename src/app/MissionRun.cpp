/*
 * Launches one mission and then polls the level's shared instances after each frame until a result
 * panel shows. Start hands the launch to LaunchMission; Observe records the elapsed time, the
 * starting hit points and the countdown, and settles the outcome, which later calls leave alone.
 * SecondsAllowed and Summary draw on those records, so Observe has to see a level that is set up
 * before their figures mean much.
 */
#include "app/MissionRun.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

#include "app/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/hud/ClockText.h"
#include "game/menu/MissionLaunch.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelTimer.h"
#include "kit/Battlefield.h"
#include "kit/Player.h"

namespace app {

namespace {

// Past a countdown the result still takes the end sequence's 2 s; the rest is slack.
constexpr double kCountdownMargin = 30;
// This also covers a level without a LevelTimer, since countdown_ stays unset there too.
constexpr double kCountUpAllowance = 600;

// A level may list fewer panels than the index asks for, or leave a slot empty; both count as not
// shown.
bool PanelShown(const game::GameManager& mission, int index) {
  if (index >= static_cast<int>(mission.MenuPanels.size())) return false;
  engine::GameObject* panel = mission.MenuPanels[static_cast<size_t>(index)].get();
  return panel != nullptr && panel->activeInHierarchy();
}

}  // namespace

bool MissionRun::Start(double frameSeconds, std::string& error) {
  return game::LaunchMission(session_.runtime(), mission_, frameSeconds, error);
}

MissionRun::Outcome MissionRun::Observe() {
  // Returning early also freezes seconds_, so a summary printed later gives the time at which the
  // panel was first seen.
  if (outcome_ != Outcome::Playing) return outcome_;
  game::GameManager* mission = game::GameManager::Instance.get();
  if (mission == nullptr || !mission->setUp()) return outcome_;
  engine::Runtime& runtime = session_.runtime();
  seconds_ = runtime.time().time - runtime.time().sceneLoadTime;
  // Tried on each call until there is a player, then kept, so damage taken later does not move the
  // starting figure.
  if (!startingHitPoints_)
    if (kit::Player* player = kit::Battlefield::Of().player()) startingHitPoints_ = player->hitPoints;
  if (!clockRead_) {
    // Read once only, because the sum below gives back a single step: 179.98 left after a frame of
    // 0.02 s makes 180. Rounding to hundredths drops the floating-point noise.
    clockRead_ = true;
    if (game::LevelTimer* clock = game::LevelTimer::instance.get(); clock != nullptr && !clock->incrementTime)
      // The first frame has already taken its step off the countdown.
      countdown_ = std::round((clock->LevelTime + runtime.time().deltaTime) * 100) / 100;
  }
  if (PanelShown(*mission, game::GameManager::kCompletePanel)) outcome_ = Outcome::Completed;
  else if (PanelShown(*mission, game::GameManager::kFailedPanel)) outcome_ = Outcome::Failed;
  return outcome_;
}

double MissionRun::SecondsAllowed() const {
  return countdown_ ? *countdown_ + kCountdownMargin : kCountUpAllowance;
}

std::string MissionRun::Summary() const {
  std::string line = "result: mission " + std::to_string(mission_) + ", ";
  switch (outcome_) {
    case Outcome::Completed: line += "Mission Completed"; break;
    case Outcome::Failed: line += "Mission Failed"; break;
    case Outcome::Playing: line += "no result"; break;
  }
  game::GameManager* mission = game::GameManager::Instance.get();
  if (mission == nullptr) return line + ", the level did not start";
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, ", kills %d/%d, head shots %d, %.1f s", mission->NPCKilled, mission->NPCToKill,
                mission->HeadShots, seconds_);
  line += numbers;
  if (game::LevelTimer* clock = game::LevelTimer::instance.get(); clock != nullptr && clock->TimerText)
    line += ", clock " + clock->TimerText->text;
  if (countdown_) {
    auto limit = static_cast<float>(*countdown_);
    line += " of " + game::ClockText::Format(game::ClockText::Minutes(limit), game::ClockText::Seconds(limit));
  }
  // How close the fight was: what the player had left.
  // A player below one hit point is dead, and reads as such.
  if (kit::Player* player = kit::Battlefield::Of().player()) {
    // Rounding up keeps a living player from reading lower than they are: 1.2 hit points show as
    // 2. If Observe never met a player, the present value serves as the starting one.
    int left = player->dead() ? 0 : static_cast<int>(std::ceil(std::max(player->hitPoints, 0.0f)));
    int most = static_cast<int>(std::ceil(startingHitPoints_.value_or(player->hitPoints)));
    line += ", hit points " + std::to_string(left) + " of " + std::to_string(most);
  }
  return line;
}

}  // namespace app
