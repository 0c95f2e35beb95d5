// A light: directional (the sun), point or spot, with colour, intensity and reach.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
SP_ENUM_NAMES(LightType, {LightType::Directional, "Directional"}, {LightType::Point, "Point"},
              {LightType::Spot, "Spot"})

class Light final : public Component {
 public:
  LightType lightType = LightType::Point;
  Color color = Color::White();
  float intensity = 1;
  /// Metres a point or spot light reaches.
  float range = 10;
  /// A spot light's full cone angle in degrees.
  float spotAngle = 30;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
