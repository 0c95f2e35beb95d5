/*
 * Keeps all colours in one map by property name, where the base and emission colours are ordinary
 * entries put there by the constructor. Reading starts from a default material, so absent members
 * keep their defaults, and assigns the result only after every check has passed.
 */
#include "engine/media/Material.h"

#include <nlohmann/json.hpp>

#include "engine/media/ObjectReader.h"

namespace engine {

Material::Material() : colors_{{std::string(kColor), Color::White()}, {std::string(kEmissionColor), Color::Black()}} {}

void Material::SetColor(std::string_view property, Color color) { colors_.insert_or_assign(std::string(property), color); }

Color Material::GetColor(std::string_view property) const {
  // The map's transparent comparator lets a string_view be looked up without building a string.
  auto found = colors_.find(property);
  return found == colors_.end() ? Color::Clear() : found->second;
}

void FieldCodec<Material>::Read(const JsonValue& value, Material& out, FieldReadContext& context) {
  Material material;
  Color color = material.color(), emission = material.emissionColor();
  ObjectReader reader(value,
                      "a material {\"name\", \"color\", \"emissionColor\", \"tiling\", \"roughness\", \"metallic\", \"colors\": {name: colour}}",
                      context);
  reader.Optional("name", material.name);
  reader.Optional("color", color);
  reader.Optional("emissionColor", emission);
  reader.Optional("tiling", material.tiling);
  reader.Optional("roughness", material.roughness);
  reader.Optional("metallic", material.metallic);
  reader.Custom("colors");
  reader.Finish();
  // The checks are written as negated conditions so that NaN, which fails every comparison, is
  // refused too.
  if (!(material.tiling > 0)) throw FieldError{"a tiling of more than 0 metres", "/tiling"};
  if (!(material.roughness >= 0 && material.roughness <= 1)) throw FieldError{"a roughness from 0 to 1", "/roughness"};
  if (!(material.metallic >= 0 && material.metallic <= 1)) throw FieldError{"a metallic value from 0 to 1", "/metallic"};
  material.SetColor(color);
  material.SetEmissionColor(emission);
  // Applied after the two named colours, so a "_Color" entry in here wins over "color".
  if (std::optional<JsonValue> colors = value.Find("colors")) {
    if (!colors->isObject()) throw FieldError{"an object of colour properties", "/colors"};
    for (JsonMember entry : colors->members()) {
      Color read;
      try {
        FieldCodec<Color>::Read(entry.value, read, context);
      } catch (FieldError& error) {
        // Puts the entry's place in front of the inner one, so a fault in "_Tint" is reported
        // under "/colors/_Tint".
        error.where = "/colors/" + std::string(entry.key) + error.where;
        throw;
      }
      material.SetColor(entry.key, read);
    }
  }
  out = std::move(material);
}

void FieldCodec<Material>::Write(const Material& value, nlohmann::json& out) {
  // The base and emission colours go out only inside "colors", as "_Color" and "_EmissionColor";
  // Read takes them back from there.
  out = {{"name", value.name},
         {"tiling", value.tiling},
         {"roughness", value.roughness},
         {"metallic", value.metallic},
         {"colors", nlohmann::json::object()}};
  for (const auto& [property, color] : value.colors()) FieldCodec<Color>::Write(color, out["colors"][property]);
}

}  // namespace engine
