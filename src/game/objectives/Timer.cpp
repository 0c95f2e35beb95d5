/*
 * Displays a time left that is written from outside; nothing here counts it down. LateUpdate lets
 * StartTimer decide the visibility every frame, so a direct call to EnableTimer or DisableTimer
 * holds only until then. TimerText must be set before Awake, which already uses it.
 */
#include "game/objectives/Timer.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/hud/ClockText.h"
#include "game/state/CrossSceneState.h"

namespace game {

SP_CROSS_SCENE_STATE(Timer) { Timer::instance = nullptr; }

SP_REGISTER_COMPONENT(Timer) {
  type.Field("TimeLeft", &Timer::TimeLeft);
  type.Field("StartTimer", &Timer::StartTimer);
  type.Field("TimerText", &Timer::TimerText);
  type.Method("EnableTimer", &Timer::EnableTimer);
  type.Method("DisableTimer", &Timer::DisableTimer);
}

void Timer::Awake() {
  instance = this;
  DisableTimer();
}

void Timer::EnableTimer() {
  engine::Text& text = *TimerText;
  if (!text.enabled()) text.SetEnabled(true);
}

void Timer::DisableTimer() {
  engine::Text& text = *TimerText;
  if (text.enabled()) text.SetEnabled(false);
}

void Timer::LateUpdate() {
  if (!StartTimer) {
    DisableTimer();
    return;
  }
  EnableTimer();
  // Only a positive time is formatted, so an overshoot such as -0.01 is set to 0 and never shown.
  if (TimeLeft > 0) {
    Minutes = ClockText::Minutes(TimeLeft);
    Seconds = ClockText::Seconds(TimeLeft);
    TimerText->text = ClockText::Format(Minutes, Seconds);
  } else {
    TimeLeft = 0;  // the text keeps its last value
  }
}

}  // namespace game
