// One fuzz input for OBJ meshes, shared by the libFuzzer target and the test that replays
// saved inputs: the bytes give a mesh whose every index names a vertex, or a MeshError.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "render/ObjMesh.h"

namespace fuzzobj {

struct Outcome {
  std::optional<render::MeshData> mesh;
  std::string error;
  bool sound = true;
};

inline Outcome RunObjMeshFuzzInput(std::string_view data) {
  Outcome outcome;
  try {
    outcome.mesh = render::ObjMesh::Parse(data, "fuzz.obj");
  } catch (const render::MeshError& error) {
    outcome.error = error.what();
    return outcome;
  }
  const render::MeshData& mesh = *outcome.mesh;
  outcome.sound = !mesh.indices.empty() && mesh.indices.size() % 3 == 0;
  for (std::uint32_t index : mesh.indices) outcome.sound = outcome.sound && index < mesh.vertices.size();
  for (const render::MeshVertex& vertex : mesh.vertices)
    for (int i = 0; i < 3; ++i)
      outcome.sound = outcome.sound && std::isfinite(vertex.position[i]) && std::isfinite(vertex.normal[i]);
  return outcome;
}

}  // namespace fuzzobj
