/*
 * Turns text into range-checked numbers and decides whether a requested run stays within the frame
 * and time limits. The parsers answer nullopt for unfit text, while the two Refuse functions
 * answer with a message that is empty when the request is allowed. Both of these test the same two
 * limits, one converting frames to seconds and the other seconds to frames.
 */
#include "app/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/ParseNumber.h"

namespace app {

std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  // from_chars skips no spaces and takes no plus sign. It stops at the first character that does
  // not fit, so "12x" leaves end short of the text's end and is refused; a value too large for 64
  // bits comes back as an error.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<double> ParseDecimal(std::string_view text, double low, double high) {
  double value = 0;
  if (!engine::ParseNumber(text, value) || !std::isfinite(value) || value < low || value > high) return std::nullopt;
  return value;
}

std::string FormatNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string RefuseFrames(std::int64_t frames, double frameSeconds, const std::string& what) {
  if (frames > kMaxFrames) {
    return what + " is " + std::to_string(frames) + " frames; a run steps at most " + std::to_string(kMaxFrames);
  }
  // A count within kMaxFrames can still be too long: 200,000 frames of 0.5 s make 100,000 s, more
  // than a day.
  const double seconds = static_cast<double>(frames) * frameSeconds;
  if (seconds > kMaxGameSeconds) {
    return what + " at " + FormatNumber(frameSeconds) + " s a frame is " + FormatNumber(seconds) +
           " s of game time; a run lasts at most a day (" + FormatNumber(kMaxGameSeconds) + " s)";
  }
  return "";
}

std::string RefuseSeconds(double seconds, double frameSeconds, const std::string& what) {
  if (seconds > kMaxGameSeconds) {
    return what + " is more than a day (" + FormatNumber(kMaxGameSeconds) + " s), the longest a run may last";
  }
  // A part of a frame still costs a whole step, so 1 s at 0.3 s a frame is 4 frames. frameSeconds
  // must be above zero. A full day at 0.001 s needs 86,400,000 frames and is refused here.
  const double frames = std::ceil(seconds / frameSeconds);
  if (frames > static_cast<double>(kMaxFrames)) {
    return what + " at " + FormatNumber(frameSeconds) + " s a frame is " + FormatNumber(frames) + " frames; a run steps at most " +
           std::to_string(kMaxFrames);
  }
  return "";
}

}  // namespace app
