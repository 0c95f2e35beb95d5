// A triangle mesh on the CPU, in the engine's coordinates (left-handed, Y up), with
// front faces wound clockwise seen from outside, as the renderer's flip to OpenGL's
// convention expects. The built-in shapes match the engine's MeshShape sizes: a unit box,
// a sphere of diameter 1, a capsule and a cylinder 2 tall and 1 across, a 10 by 10
// plane facing up and a unit quad facing -Z. Their texture coordinates are in the
// shape's own metres (a texture tiles by the metre once the renderer scales them by the
// object's size), upright on the sides.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/media/MeshRenderer.h"
#include "engine/media/Model.h"

namespace render {

/// Models and built-in shapes share one vertex.
using MeshVertex = engine::ModelVertex;

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  /// The built-in shape; Named gives an empty mesh. Round shapes have fewer rings and
  /// segments at a lower detail (0.1 to 1), for meshes far from the camera.
  static MeshData Primitive(engine::MeshShape shape, float detail = 1);
  /// Swaps the winding of every triangle whose winding disagrees with its vertices'
  /// normals, so each is front-facing from the side its normals point to.
  void OrientByNormals();
  /// The box that holds every vertex (zero for an empty mesh).
  glm::vec3 BoundsMin() const;
  glm::vec3 BoundsMax() const;
};

}  // namespace render
