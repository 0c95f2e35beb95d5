// Reads a glTF 2.0 binary (.glb) into a Model. The file's axes (+Y up, right-handed, front
// faces anticlockwise) become the engine's by mirroring X, which also turns the front
// faces clockwise as the engine draws them; nothing else converts. Textures are external
// PNGs named by relative uri, resolved inside the asset folder only. Models without a
// skin or clips have their meshes merged into one, a run of triangles per material.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/media/Model.h"

namespace engine {

class GltfImporter {
 public:
  /// Skinned models drive at most this many joints (the shader's palette).
  static constexpr int kMaxJoints = 24;
  /// No model is larger, or nests its nodes deeper: beyond these a file is refused, since
  /// the products of its numbers would overflow and a deeper tree would exhaust the stack.
  static constexpr float kMaxMagnitude = 100000;
  static constexpr int kMaxNodeDepth = 256;

  /// Reads the bytes of the file at path (inside the asset folder, "models/Crate.glb");
  /// textureExists says whether a texture path is there. Throws ModelError naming path
  /// and the fault.
  static Model Import(std::string_view bytes, const std::string& path, const std::function<bool(const std::string&)>& textureExists);

  /// A uri relative to the folder of path, as a path inside the asset folder, or "" when
  /// it would leave the folder, is absolute, or is not a plain file name.
  static std::string ResolveUri(const std::string& path, std::string_view uri);
};

}  // namespace engine
