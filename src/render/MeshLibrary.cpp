#include "render/MeshLibrary.h"

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/scene/AssetFolder.h"
#include "render/ObjMesh.h"

namespace render {

MeshLibrary::MeshLibrary(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {
  using engine::MeshShape;
  for (MeshShape shape : {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder, MeshShape::Plane, MeshShape::Quad})
    primitives_[shape] = Upload(MeshData::Primitive(shape));
  const float detail[kDetailLevels - 1] = {0.5f, 0.25f};
  for (int level = 0; level < kDetailLevels - 1; ++level)
    for (MeshShape shape : {MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder})
      coarse_[level][shape] = Upload(MeshData::Primitive(shape, detail[level]));
}

MeshLibrary::~MeshLibrary() {
  auto release = [](GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
  };
  for (auto& [shape, mesh] : primitives_) release(mesh);
  for (auto& level : coarse_)
    for (auto& [shape, mesh] : level) release(mesh);
  for (auto& [name, mesh] : named_)
    if (mesh.vertexArray != primitives_[engine::MeshShape::Box].vertexArray) release(mesh);
}

GpuMesh MeshLibrary::Upload(const MeshData& data) {
  GpuMesh mesh;
  glGenVertexArrays(1, &mesh.vertexArray);
  glBindVertexArray(mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &mesh.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glBindVertexArray(0);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  mesh.boundsCenter = (data.BoundsMin() + data.BoundsMax()) * 0.5f;
  for (const MeshVertex& vertex : data.vertices)
    mesh.boundsRadius = std::max(mesh.boundsRadius, glm::distance(vertex.position, mesh.boundsCenter));
  return mesh;
}

const GpuMesh& MeshLibrary::Get(engine::MeshShape shape, const std::string& meshName, int detailLevel) {
  if (detailLevel > 0) {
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
