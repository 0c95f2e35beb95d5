// A material instance: named colour properties that the renderer's shader reads. Every
// material has "_Color" (the base colour) and "_EmissionColor" (black: no glow).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class Material {
 public:
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kEmissionColor = "_EmissionColor";

  Material();

  /// The asset the renderer draws it with (its shader and textures); empty for the default.
  std::string name;

  Color color() const { return GetColor(kColor); }
  void SetColor(Color color) { SetColor(kColor, color); }
  Color emissionColor() const { return GetColor(kEmissionColor); }
  void SetEmissionColor(Color color) { SetColor(kEmissionColor, color); }

  /// Sets a colour property, adding it when the material has none of that name.
  void SetColor(std::string_view property, Color color);
  /// A property that was never set reads transparent black.
  Color GetColor(std::string_view property) const;
  bool HasProperty(std::string_view property) const { return colors_.contains(property); }
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

 private:
  std::map<std::string, Color, std::less<>> colors_;
};

/// In files: {"name": "Glow", "color": [1, 1, 1], "emissionColor": [0, 0, 0], "colors": {"_Tint": [1, 0, 0]}}; every member optional.
template <>
struct FieldCodec<Material> {
  static const char* TypeName() { return "material"; }
  static void Read(const JsonValue& value, Material& out, FieldReadContext& context);
  static void Write(const Material& value, nlohmann::json& out);
};

}  // namespace engine
