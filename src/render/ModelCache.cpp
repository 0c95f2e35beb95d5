#include "render/ModelCache.h"

#include <cmath>
#include <limits>
#include <glm/geometric.hpp>

#include "render/TextureLibrary.h"

namespace render {

glm::vec3 ToLinear(glm::vec3 color) {
  auto channel = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  return {channel(color.r), channel(color.g), channel(color.b)};
}

ModelCache::~ModelCache() {
  for (auto& [key, model] : models_)
    for (GpuMesh& mesh : model.meshes) MeshLibrary::Release(mesh);
}

const GpuModel& ModelCache::Get(const std::shared_ptr<const engine::Model>& model, const engine::AssetFolder& folder, TextureLibrary& textures) {
  if (auto found = models_.find(model.get()); found != models_.end()) return found->second;
  GpuModel gpu;
  gpu.model = model;  // held, so the key's address stays this model's
  for (const engine::ModelMesh& mesh : model->meshes) {
    gpu.meshes.push_back(MeshLibrary::Upload(mesh.vertices, mesh.indices));
    std::vector<GpuModel::Sphere>& spheres = gpu.primitiveBounds.emplace_back();
    for (const engine::ModelPrimitive& primitive : mesh.primitives) {
      glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
      for (std::uint32_t i = primitive.firstIndex; i < primitive.firstIndex + primitive.indexCount; ++i) {
        low = glm::min(low, mesh.vertices[mesh.indices[i]].position);
        high = glm::max(high, mesh.vertices[mesh.indices[i]].position);
      }
      if (primitive.indexCount == 0) low = high = glm::vec3(0);
      spheres.push_back({(low + high) * 0.5f, glm::distance(low, high) * 0.5f});
    }
  }

  std::vector<std::pair<std::string, TextureKind>> paths;
  for (const engine::ModelMaterial& material : model->materials) {
    paths.emplace_back(material.baseColorTexture, TextureKind::Color);
    paths.emplace_back(material.normalTexture, TextureKind::Data);
    paths.emplace_back(material.emissiveTexture, TextureKind::Color);
  }
  std::erase_if(paths, [](const auto& path) { return path.first.empty(); });
  textures.Preload(folder, paths);
  for (const engine::ModelMaterial& material : model->materials) {
    Surface surface;
    surface.albedo = textures.Get(folder, material.baseColorTexture, TextureKind::Color);
    surface.hasNormalMap = !material.normalTexture.empty();
    surface.normalMap = textures.Get(folder, material.normalTexture, TextureKind::Data);
    surface.hasEmissiveMap = !material.emissiveTexture.empty();
    surface.emissiveMap = textures.Get(folder, material.emissiveTexture, TextureKind::Color);
    // glTF's factors are linear already.
    surface.baseColor = glm::vec4(material.baseColor.r, material.baseColor.g, material.baseColor.b, material.baseColor.a);
    surface.emission = glm::vec3(material.emissive.r, material.emissive.g, material.emissive.b);
    if (surface.hasEmissiveMap && surface.emission == glm::vec3(0)) surface.emission = glm::vec3(1);
    surface.roughness = material.roughness;
    surface.metallic = material.metallic;
    surface.normalScale = material.normalScale;
    surface.alphaCutoff = material.alphaMode == engine::AlphaMode::Mask ? material.alphaCutoff : -1;
    surface.blend = material.alphaMode == engine::AlphaMode::Blend;
    surface.doubleSided = material.doubleSided;
    gpu.surfaces.push_back(surface);
  }
  gpu.boundsCenter = (model->boundsMin + model->boundsMax) * 0.5f;
  gpu.boundsRadius = glm::distance(model->boundsMax, gpu.boundsCenter);
  return models_.emplace(model.get(), std::move(gpu)).first->second;
}

}  // namespace render
