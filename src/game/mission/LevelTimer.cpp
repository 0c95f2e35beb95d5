/*
 * Moves the clock on each frame, then refreshes its text; a countdown found at zero stops itself
 * and hands the outcome to GameManager. Set LevelTime or incrementTime before the first Update,
 * because a countdown starting at 0 ends the mission at once.
 */
#include "game/mission/LevelTimer.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/hud/ClockText.h"
#include "game/mission/GameManager.h"
#include "game/state/CrossSceneState.h"

namespace game {

SP_CROSS_SCENE_STATE(LevelTimer) { LevelTimer::instance = nullptr; }

SP_REGISTER_COMPONENT(LevelTimer) {
  type.Field("TimerText", &LevelTimer::TimerText);
  type.Field("CompleteOnTimeOver", &LevelTimer::CompleteOnTimeOver);
  type.Field("LevelTime", &LevelTimer::LevelTime);
  type.Field("incrementTime", &LevelTimer::incrementTime);
  type.Field("StopTimer", &LevelTimer::StopTimer);
}

void LevelTimer::Awake() {
  instance = this;
  if (auto* own = GetComponent<engine::Text>()) TimerText = own;
}

void LevelTimer::Update() {
  if (StopTimer) return;
  if (incrementTime) {
    LevelTime = engine::Time::timeSinceLevelLoad();
  } else if (LevelTime > 0) {
    // Clamped at zero: 0.01 s left and a 0.02 s frame give 0, which is shown now; the next Update
    // ends the mission.
    LevelTime = std::max(LevelTime - engine::Time::deltaTime(), 0.0f);
  } else {
    LevelTime = 0;
    // Stopped first, so the clock ends the mission once even if the controller is missing.
    StopTimer = true;
    GameManager& mission = *GameManager::Instance;
    if (CompleteOnTimeOver) mission.GameCompleteDelayed();
    else mission.GameOverDelayed();
  }
  Show();
}

void LevelTimer::Show() {
  float minutes = ClockText::Minutes(LevelTime);
  float seconds = ClockText::Seconds(LevelTime);
  // Without shown_, a clock starting at 0 would match the initial Minutes and Seconds and never
  // write its text.
  if (shown_ && minutes == Minutes && seconds == Seconds) return;
  Minutes = minutes;
  Seconds = seconds;
  shown_ = true;
  TimerText->text = ClockText::Format(minutes, seconds);
}

}  // namespace game
