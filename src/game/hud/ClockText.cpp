/*
 * Splits a time into floored minutes and seconds and pads each part.
 */
#include "game/hud/ClockText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"

namespace game {

float ClockText::Minutes(float time) { return std::floor(time / 60.0f); }

// Floored because Format00 rounds: 59.7 would otherwise read as 60.
float ClockText::Seconds(float time) { return std::floor(std::fmod(time, 60.0f)); }

std::string ClockText::Format(float minutes, float seconds) {
  return engine::Format00(minutes) + " : " + engine::Format00(seconds);
}

// The minutes are fixed, so 75 s reads 00 : 75.
std::string ClockText::BombCountdown(float secondsLeft) {
  return "00 : " + engine::Format00(std::max(secondsLeft, 0.0f));
}

}  // namespace game
