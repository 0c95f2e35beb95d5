// Named meshes: Wavefront OBJ files under assets/meshes/<name>.obj (positions, optional
// normals, polygons of three or more corners, negative indices counted from the end).
// OBJ is right-handed; the importer mirrors Z into the engine's left-handed space, which
// also turns the file's anticlockwise faces into the engine's clockwise front faces.
// Missing normals are made flat from each face.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "render/MeshData.h"

namespace render {

/// A mesh file that cannot be read; the message names the file, the line and what was expected.
class MeshError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ObjMesh {
 public:
  /// Far beyond any mesh of the game's.
  static constexpr std::size_t kMaxBytes = 64 << 20;

  /// Reads OBJ text; fileName only names the source in messages. Throws MeshError.
  static MeshData Parse(std::string_view text, const std::string& fileName);
  /// Reads the file at path (at most kMaxBytes). Throws MeshError naming the file.
  static MeshData Load(const std::string& path);
};

}  // namespace render
