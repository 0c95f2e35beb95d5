// Draws a mesh at its object's transform with its own material instance: a built-in
// shape, or a mesh asset by name. Changing the material changes this renderer only.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/media/Material.h"

namespace engine {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane, Quad, Named };
SP_ENUM_NAMES(MeshShape, {MeshShape::Box, "Box"}, {MeshShape::Sphere, "Sphere"}, {MeshShape::Capsule, "Capsule"},
              {MeshShape::Cylinder, "Cylinder"}, {MeshShape::Plane, "Plane"}, {MeshShape::Quad, "Quad"},
              {MeshShape::Named, "Named"})

class MeshRenderer final : public Component {
 public:
  MeshShape mesh = MeshShape::Box;
  /// The mesh asset drawn when mesh is Named.
  std::string meshName;
  Material material;
  bool castShadows = true;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
