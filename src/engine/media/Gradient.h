// A colour gradient over 0..1: colour keys and alpha keys, each interpolated linearly
// and held flat before the first key and after the last (a particle's colour over its
// lifetime).
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/FieldCodec.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  /// Opaque white throughout.
  Gradient();
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
  }

  /// Keys in any order; they are kept sorted by time.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  /// The colour at time (clamped to 0..1); white where there are no keys.
  Color Evaluate(float time) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

/// In files: {"colorKeys": [{"color": [1, 0, 0], "time": 0}], "alphaKeys": [{"alpha": 1, "time": 0}]}.
template <>
struct FieldCodec<Gradient> {
  static const char* TypeName() { return "gradient"; }
  static void Read(const JsonValue& value, Gradient& out, FieldReadContext& context);
  static void Write(const Gradient& value, nlohmann::json& out);
};

template <>
struct FieldCodec<GradientColorKey> {
  static const char* TypeName() { return "colour key"; }
  static void Read(const JsonValue& value, GradientColorKey& out, FieldReadContext& context);
  static void Write(const GradientColorKey& value, nlohmann::json& out);
};

template <>
struct FieldCodec<GradientAlphaKey> {
  static const char* TypeName() { return "alpha key"; }
  static void Read(const JsonValue& value, GradientAlphaKey& out, FieldReadContext& context);
  static void Write(const GradientAlphaKey& value, nlohmann::json& out);
};

}  // namespace engine
