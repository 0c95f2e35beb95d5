// A mark laid on a surface: a bullet hole, a scorch, a stain. A square of texture on the
// plane of its object's X and Y axes, its +Z pointing into the surface (so a spawner
// turns it to face along minus the hit's normal), drawn over whatever lies there. Where a
// decal lives and how long is its spawner's business (Destroy it with a delay).
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Decal final : public Component {
 public:
  /// textures/<texture>.png, its alpha the mark's shape; empty for a soft round spot.
  std::string texture;
  /// Multiplies the texture (sRGB, alpha included).
  Color color = Color::White();
  /// Metres across, before the object's scale.
  float size = 0.25f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
