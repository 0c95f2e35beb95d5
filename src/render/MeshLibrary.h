// The meshes on the GPU: the built-in shapes, made at start-up, and named meshes read
// from assets/meshes/<name>.obj the first time a renderer asks for them. A named mesh
// that is missing or faulty is reported once and drawn as a box, so the object stays
// visible where it should be.
#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <string>

#include "engine/media/MeshRenderer.h"
#include "render/Gl.h"
#include "render/MeshData.h"

namespace render {

struct GpuMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
  /// A sphere around every vertex, in the mesh's own units, for culling.
  glm::vec3 boundsCenter{0};
  float boundsRadius = 0;
};

class MeshLibrary {
 public:
  explicit MeshLibrary(std::string assetsDir);
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  /// Levels of detail of the round shapes: 0 for close up, coarser from there.
  static constexpr int kDetailLevels = 3;

  /// The mesh a renderer draws; at a coarser level, a round shape has fewer triangles.
  const GpuMesh& Get(engine::MeshShape shape, const std::string& meshName, int detailLevel = 0);

  /// The file a named mesh is read from, relative to the asset folder.
  static std::string FileFor(const std::string& name) { return "meshes/" + name + ".obj"; }
  /// Uploads triangles in the one vertex layout every surface shader reads: position,
  /// normal, tangent, uv, colour, joints and weights at locations 0 to 6.
  static GpuMesh Upload(const std::vector<engine::ModelVertex>& vertices, const std::vector<std::uint32_t>& indices);
  static void Release(GpuMesh& mesh);

 private:
  static GpuMesh Upload(const MeshData& data) { return Upload(data.vertices, data.indices); }
  const GpuMesh& LoadNamed(const std::string& name);

  std::string assetsDir_;
  std::map<engine::MeshShape, GpuMesh> primitives_;
  std::map<engine::MeshShape, GpuMesh> coarse_[kDetailLevels - 1];  // the round shapes, level 1 and on
  std::map<std::string, GpuMesh> named_;
};

}  // namespace render
