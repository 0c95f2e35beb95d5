/*
 * Turns a clip's name and play time into one pose. Time becomes a share t of the length from 0 to
 * 1, and the first branch whose word occurs in the folded name sets the fields it moves, leaving
 * the rest at their identity values. Branch order matters: a name with both "pop" and "fadeout"
 * only pops.
 */
#include "render/UiClipEffect.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "render/FoldedName.h"

namespace render {

namespace {

bool Has(const std::string& folded, std::string_view word) { return folded.find(word) != std::string::npos; }

float EaseOutBack(float t) {
  const float c1 = 1.70158f, c3 = c1 + 1;
  return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
}

}  // namespace

UiClipEffect UiClipEffect::Evaluate(std::string_view clipName, float time, float length, bool loop) {
  UiClipEffect pose;
  // Keeps the divisions and fmod below away from a zero or negative length.
  length = std::max(length, 1e-3f);
  if (loop) time = std::fmod(std::max(time, 0.0f), length);
  float t = std::clamp(time / length, 0.0f, 1.0f);
  const float kTwoPi = 2 * std::numbers::pi_v<float>;
  std::string name = FoldName(clipName);
  if (Has(name, "pop") || Has(name, "message")) {
    // Grows in over the first fifth of a second (or of the clip), then drifts upwards.
    float grow = std::clamp(time / std::min(0.2f, length), 0.0f, 1.0f);
    // The easing gives 0 at grow 0 and 1 at grow 1, so scale runs from 0.4 to 1.
    pose.scale = 0.4f + 0.6f * EaseOutBack(grow);
    pose.offset.y = 30 * t;
  } else if (Has(name, "fadein")) {
    pose.alpha = t;
  } else if (Has(name, "fadeout")) {
    pose.alpha = 1 - t;
  } else if (Has(name, "pulse") || Has(name, "blink")) {
    float wave = std::sin(kTwoPi * t);
    if (Has(name, "blink")) pose.alpha = 0.6f + 0.4f * std::cos(kTwoPi * t);
    else pose.scale = 1 + 0.08f * wave;
  } else if (Has(name, "spin") || Has(name, "rotate")) {
    pose.angle = -360 * t;  // clockwise, as loading spinners turn
  } else if (Has(name, "shake")) {
    pose.offset.x = 8 * std::sin(kTwoPi * 6 * t) * (1 - t);
  } else if (Has(name, "rise") || Has(name, "float")) {
    pose.offset.y = 40 * t;
    pose.alpha = t > 0.7f ? (1 - t) / 0.3f : 1;
  }
  return pose;
}

}  // namespace render
