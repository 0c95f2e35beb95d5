/*
 * Turns vertex and index arrays into GL buffers and hands them out by shape or by name. The
 * constructor uploads the primitives and the coarser round shapes at once, so a GL context must be
 * current by then. Get tries coarse_, primitives_ and named_ in that order and ends in LoadNamed,
 * which stores an entry for a refused or faulty name too, so the file is tried only once. The
 * references returned point into std::map nodes, which later insertions leave where they are.
 */
#include "render/MeshLibrary.h"

#include <algorithm>
#include <cstddef>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/scene/AssetFolder.h"
#include "render/ObjMesh.h"

namespace render {

MeshLibrary::MeshLibrary(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {
  using engine::MeshShape;
  for (MeshShape shape : {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder, MeshShape::Plane, MeshShape::Quad})
    primitives_[shape] = Upload(MeshData::Primitive(shape));
  // Entry 0 of coarse_ is detail level 1 (0.5) and entry 1 is level 2 (0.25); level 0 is the full
  // shape in primitives_.
  const float detail[kDetailLevels - 1] = {0.5f, 0.25f};
  for (int level = 0; level < kDetailLevels - 1; ++level)
    for (MeshShape shape : {MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder})
      coarse_[level][shape] = Upload(MeshData::Primitive(shape, detail[level]));
}

MeshLibrary::~MeshLibrary() {
  // Named meshes that could not be read share the box's buffers.
  for (auto& [name, mesh] : named_)
    if (mesh.vertexArray != primitives_[engine::MeshShape::Box].vertexArray) Release(mesh);
  // This must follow the loop over named_: Release zeroes the box's handle, and the test above
  // would then no longer recognise the entries that share it.
  for (auto& [shape, mesh] : primitives_) Release(mesh);
  for (auto& level : coarse_)
    for (auto& [shape, mesh] : level) Release(mesh);
}

void MeshLibrary::Release(GpuMesh& mesh) {
  glDeleteVertexArrays(1, &mesh.vertexArray);
  glDeleteBuffers(1, &mesh.vertexBuffer);
  glDeleteBuffers(1, &mesh.indexBuffer);
  // GL ignores the name 0 when deleting, so releasing the same struct again has no effect.
  mesh = {};
}

GpuMesh MeshLibrary::Upload(const std::vector<engine::ModelVertex>& vertices, const std::vector<std::uint32_t>& indices) {
  using engine::ModelVertex;
  GpuMesh mesh;
  glGenVertexArrays(1, &mesh.vertexArray);
  glBindVertexArray(mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ModelVertex)), vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &mesh.indexBuffer);
  // The bound vertex array records this binding, so it has to be made before the array is unbound
  // below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
  auto attribute = [](GLuint location, GLint size, GLenum type, GLboolean normalized, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, normalized, sizeof(ModelVertex), reinterpret_cast<void*>(offset));
  };
  attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(ModelVertex, position));
  attribute(1, 3, GL_FLOAT, GL_FALSE, offsetof(ModelVertex, normal));
  attribute(2, 4, GL_FLOAT, GL_FALSE, offsetof(ModelVertex, tangent));
  attribute(3, 2, GL_FLOAT, GL_FALSE, offsetof(ModelVertex, uv));
  attribute(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(ModelVertex, color));
  // Joints stay whole numbers, so 3 arrives as 3.0; colour and weights are normalized, so 255
  // arrives as 1.0.
  attribute(5, 4, GL_UNSIGNED_BYTE, GL_FALSE, offsetof(ModelVertex, joints));
  attribute(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(ModelVertex, weights));
  glBindVertexArray(0);
  mesh.indexCount = static_cast<GLsizei>(indices.size());
  glm::vec3 low(0), high(0);
  for (size_t i = 0; i < vertices.size(); ++i) {
    // The first vertex seeds both corners; starting from zero would stretch the box of an
    // off-centre mesh to the origin.
    low = i == 0 ? vertices[i].position : glm::min(low, vertices[i].position);
    high = i == 0 ? vertices[i].position : glm::max(high, vertices[i].position);
  }
  mesh.boundsCenter = (low + high) * 0.5f;
  for (const ModelVertex& vertex : vertices) mesh.boundsRadius = std::max(mesh.boundsRadius, glm::distance(vertex.position, mesh.boundsCenter));
  return mesh;
}

const GpuMesh& MeshLibrary::Get(engine::MeshShape shape, const std::string& meshName, int detailLevel) {
  if (detailLevel > 0) {
    // Level 1 reads entry 0, and level 2 or beyond reads entry 1. A shape without coarse versions
    // falls through to the full mesh.
    auto& level = coarse_[std::min(detailLevel, kDetailLevels - 1) - 1];
    if (auto coarse = level.find(shape); coarse != level.end()) return coarse->second;
  }
  if (shape != engine::MeshShape::Named) return primitives_.at(shape);
  if (auto found = named_.find(meshName); found != named_.end()) return found->second;
  return LoadNamed(meshName);
}

const GpuMesh& MeshLibrary::LoadNamed(const std::string& name) {
  const GpuMesh& box = primitives_.at(engine::MeshShape::Box);
  // Names come from scene files: never let one reach outside the asset folder.
  if (!engine::IsValidAssetName(name)) {
    engine::Log::Warning("mesh \"" + name + "\" is not a valid asset name; drawing a box in its place");
    // The copy holds the box's own handles, which is how the destructor knows not to delete them
    // here.
    return named_[name] = box;
  }
  std::string path = assetsDir_ + "/" + FileFor(name);
  try {
    return named_[name] = Upload(ObjMesh::Load(path));
  } catch (const MeshError& error) {
    engine::Log::Warning(std::string("mesh \"") + name + "\": " + error.what() + "; drawing a box in its place");
    return named_[name] = box;
  }
}

}  // namespace render
