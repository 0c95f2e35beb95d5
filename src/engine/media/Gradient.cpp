/*
 * Samples colours and alphas as two independent key lists through one shared template, and reads
 * and writes them as JSON. Sampling depends on both lists being sorted by time, which SetKeys
 * ensures; reading a gradient goes through it too. Each Read parses into locals and hands them
 * over last, so an exception on the way leaves the target as it was.
 */
#include "engine/media/Gradient.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Mathf.h"
#include "engine/media/ObjectReader.h"

namespace engine {

namespace {

// The value of sorted keys at time: linear between neighbours, flat beyond the ends.
template <class Key, class Value, class Lerp>
Value Sample(const std::vector<Key>& keys, float time, Value (*valueOf)(const Key&), Lerp lerp, Value none) {
  if (keys.empty()) return none;
  if (time <= keys.front().time) return valueOf(keys.front());
  // Finds the first key at or after time. The early return above guarantees that a left neighbour
  // exists. With keys at 0, 0.5 and 1, time 0.75 stops at i = 2 with a span of 0.5 and t = 0.5.
  for (size_t i = 1; i < keys.size(); ++i) {
    if (time > keys[i].time) continue;
    float span = keys[i].time - keys[i - 1].time;
    float t = span > 0 ? (time - keys[i - 1].time) / span : 1.0f;
    return lerp(valueOf(keys[i - 1]), valueOf(keys[i]), t);
  }
  return valueOf(keys.back());
}

Color ColorOf(const GradientColorKey& key) { return key.color; }
float AlphaOf(const GradientAlphaKey& key) { return key.alpha; }

}  // namespace

// These keys are already in time order, so they need not pass through SetKeys.
Gradient::Gradient() : colorKeys_{{Color::White(), 0}, {Color::White(), 1}}, alphaKeys_{{1, 0}, {1, 1}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  // Keys that share a time form a hard step: Sample gives the first of them at that exact time and
  // blends from the last just after it. The sort must be stable so that the caller's order decides
  // which is which.
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  // Only the time asked for is clamped, not the keys: with keys at 0 and 2, Evaluate(1) gives the
  // halfway blend.
  time = Mathf::Clamp01(time);
  Color color = Sample(colorKeys_, time, &ColorOf, [](Color a, Color b, float t) { return Color::Lerp(a, b, t); },
                       Color::White());
  // Replaces whatever alpha the colour keys carried, so transparency comes from the alpha keys
  // alone.
  color.a = Sample(alphaKeys_, time, &AlphaOf, [](float a, float b, float t) { return Mathf::Lerp(a, b, t); }, 1.0f);
  return color;
}

void FieldCodec<Gradient>::Read(const JsonValue& value, Gradient& out, FieldReadContext& context) {
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  ObjectReader reader(value, "a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}", context);
  reader.Required("colorKeys", colorKeys);
  reader.Required("alphaKeys", alphaKeys);
  reader.Finish();
  out.SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void FieldCodec<Gradient>::Write(const Gradient& value, nlohmann::json& out) {
  out = nlohmann::json::object();
  FieldCodec<std::vector<GradientColorKey>>::Write(value.colorKeys(), out["colorKeys"]);
  FieldCodec<std::vector<GradientAlphaKey>>::Write(value.alphaKeys(), out["alphaKeys"]);
}

void FieldCodec<GradientColorKey>::Read(const JsonValue& value, GradientColorKey& out, FieldReadContext& context) {
  GradientColorKey key;
  ObjectReader reader(value, "a colour key {\"color\": [r, g, b, a], \"time\": 0..1}", context);
  reader.Required("color", key.color);
  reader.Required("time", key.time);
  reader.Finish();
  out = key;
}

void FieldCodec<GradientColorKey>::Write(const GradientColorKey& value, nlohmann::json& out) {
  out = nlohmann::json::object();
  FieldCodec<Color>::Write(value.color, out["color"]);
  out["time"] = value.time;
}

void FieldCodec<GradientAlphaKey>::Read(const JsonValue& value, GradientAlphaKey& out, FieldReadContext& context) {
  GradientAlphaKey key;
  ObjectReader reader(value, "an alpha key {\"alpha\": 0..1, \"time\": 0..1}", context);
  reader.Required("alpha", key.alpha);
  reader.Required("time", key.time);
  reader.Finish();
  out = key;
}

void FieldCodec<GradientAlphaKey>::Write(const GradientAlphaKey& value, nlohmann::json& out) {
  out = {{"alpha", value.alpha}, {"time", value.time}};
}

}  // namespace engine
