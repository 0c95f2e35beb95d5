// The read-out of the level clock and of the bomb countdown: whole minutes, " : ", whole
// seconds within the minute, each in the "00" pattern (2 min 5 s shows as 02 : 05;
// minutes are not capped, so 100 min shows as 100 : 00).
#pragma once

#include <string>

namespace game {

class ClockText {
 public:
  /// The largest whole number of minutes not above time.
  static float Minutes(float time);
  /// The largest whole number not above the remainder of time / 60 (sign of time).
  static float Seconds(float time);
  /// "MM : SS" from whole minutes and seconds.
  static std::string Format(float minutes, float seconds);
  /// The countdown text of a bomb: "00 : " and the seconds left rounded to whole
  /// seconds; a time below zero reads as zero.
  static std::string BombCountdown(float secondsLeft);
};

}  // namespace game
