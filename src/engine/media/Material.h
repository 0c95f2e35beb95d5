// A material instance: named colour properties that the renderer's shader reads, and how
// the surface takes the light. Every material has "_Color" (the base colour) and
// "_EmissionColor" (black: no glow). Colours are as they look on screen (sRGB); the
// renderer lights in linear light.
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

  /// The texture set of a built-in shape: textures/<name>.png for the colour and, when
  /// there is one, textures/<name>_n.png for the normals; empty for a plain colour.
  /// Models bring their own textures, and their renderers ignore it.
  std::string name;
  /// Metres of surface one repeat of the texture covers on a built-in shape.
  float tiling = 2;
  /// 0 polished to 1 matte.
  float roughness = 0.8f;
  /// 0 for paint, stone and cloth, 1 for bare metal.
  float metallic = 0;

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

/// In files: {"name": "concrete", "color": [1, 1, 1], "emissionColor": [0, 0, 0], "tiling": 2, "roughness": 0.8,
/// "metallic": 0, "colors": {"_Tint": [1, 0, 0]}}; every member optional.
template <>
struct FieldCodec<Material> {
  static const char* TypeName() { return "material"; }
  static void Read(const JsonValue& value, Material& out, FieldReadContext& context);
  static void Write(const Material& value, nlohmann::json& out);
};

}  // namespace engine
