/*
 * Builds the GPU side of a model on the first request and keeps it in models_ under the model's
 * address until the cache is destroyed. Get uploads the meshes through MeshLibrary, finds the
 * separate pieces of each primitive, preloads the textures as one batch and then fills one Surface
 * per material. The destructor releases the meshes only; the texture handles come from
 * TextureLibrary.
 */
#include "render/ModelCache.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>
#include <limits>
#include <map>
#include <utility>

#include "render/TextureLibrary.h"

namespace render {

namespace {

// Past this many triangles a primitive counts as one piece: the search pairs every two.
constexpr size_t kMostPieceTriangles = 256;

// Triangles whose boxes touch (to within half a centimetre) are one piece; a sphere
// around each piece.
std::vector<GpuModel::Sphere> Pieces(const engine::ModelMesh& mesh, const engine::ModelPrimitive& primitive) {
  size_t count = primitive.indexCount / 3;
  // One zero sphere stands for a primitive without triangles, so each list has at least one entry.
  if (count == 0) return {GpuModel::Sphere{}};
  // The boxes start inside out, so the first corner replaces both ends.
  std::vector<glm::vec3> low(count, glm::vec3(std::numeric_limits<float>::max())), high(count, glm::vec3(-std::numeric_limits<float>::max()));
  for (size_t t = 0; t < count; ++t)
    for (size_t k = 0; k < 3; ++k) {
      glm::vec3 position = mesh.vertices[mesh.indices[primitive.firstIndex + t * 3 + k]].position;
      low[t] = glm::min(low[t], position);
      high[t] = glm::max(high[t], position);
    }
  std::vector<size_t> piece(count);
  // Each triangle starts as its own piece; above the limit all of them point to triangle 0 and
  // form one piece at once.
  for (size_t t = 0; t < count; ++t) piece[t] = count <= kMostPieceTriangles ? t : 0;
  // Follows the links to the triangle that points to itself, shortening the chain on the way so
  // later searches take fewer steps.
  auto root = [&piece](size_t t) {
    while (piece[t] != t) t = piece[t] = piece[piece[t]];
    return t;
  };
  constexpr float kTouch = 0.005f;
  // Each pair is tested once, at most 256 * 255 / 2 = 32640 tests. Joins chain: if A touches B and
  // B touches C, all three are one piece even when A and C lie apart.
  if (count <= kMostPieceTriangles)
    for (size_t a = 0; a < count; ++a)
      for (size_t b = 0; b < a; ++b)
        if (glm::all(glm::lessThanEqual(low[a], high[b] + kTouch)) && glm::all(glm::lessThanEqual(low[b], high[a] + kTouch))) piece[root(a)] = root(b);
  std::map<size_t, std::pair<glm::vec3, glm::vec3>> boxes;
  for (size_t t = 0; t < count; ++t) {
    auto [box, added] = boxes.try_emplace(root(t), low[t], high[t]);
    if (!added) box->second = {glm::min(box->second.first, low[t]), glm::max(box->second.second, high[t])};
  }
  std::vector<GpuModel::Sphere> spheres;
  spheres.reserve(boxes.size());
  // The sphere passes through the box's corners: a box of 2 by 2 by 1 has a diagonal of 3 and gets
  // a radius of 1.5.
  for (const auto& [key, box] : boxes) spheres.push_back({(box.first + box.second) * 0.5f, glm::distance(box.first, box.second) * 0.5f});
  return spheres;
}

}  // namespace

glm::vec3 ToLinear(glm::vec3 color) {
  // The sRGB curve undone: a straight line near black and a power above it, so 0.5 becomes about
  // 0.214.
  auto channel = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  return {channel(color.r), channel(color.g), channel(color.b)};
}

ModelCache::~ModelCache() {
  for (auto& [key, model] : models_)
    for (GpuMesh& mesh : model.meshes) MeshLibrary::Release(mesh);
}

const GpuModel& ModelCache::Get(const std::shared_ptr<const engine::Model>& model, const engine::AssetFolder& folder, TextureLibrary& textures) {
  // On a hit, folder and textures play no part. On a miss the model is dereferenced, so it must
  // not be null.
  if (auto found = models_.find(model.get()); found != models_.end()) return found->second;
  GpuModel gpu;
  gpu.model = model;  // held, so the key's address stays this model's
  for (const engine::ModelMesh& mesh : model->meshes) {
    gpu.meshes.push_back(MeshLibrary::Upload(mesh.vertices, mesh.indices));
    // Filled in the model's order, so primitivePieces[m][p] belongs to primitive p of mesh m.
    auto& pieces = gpu.primitivePieces.emplace_back();
    for (const engine::ModelPrimitive& primitive : mesh.primitives) pieces.push_back(Pieces(mesh, primitive));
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
    // Both map flags follow from the path alone, not from the handle that Get returns.
    surface.hasNormalMap = !material.normalTexture.empty();
    surface.normalMap = textures.Get(folder, material.normalTexture, TextureKind::Data);
    surface.hasEmissiveMap = !material.emissiveTexture.empty();
    surface.emissiveMap = textures.Get(folder, material.emissiveTexture, TextureKind::Color);
    // glTF's factors are linear already.
    surface.baseColor = glm::vec4(material.baseColor.r, material.baseColor.g, material.baseColor.b, material.baseColor.a);
    surface.emission = glm::vec3(material.emissive.r, material.emissive.g, material.emissive.b);
    // glTF multiplies the map by this factor, so a zero would black it out; 1 shows the map as it
    // is.
    if (surface.hasEmissiveMap && surface.emission == glm::vec3(0)) surface.emission = glm::vec3(1);
    surface.roughness = material.roughness;
    surface.metallic = material.metallic;
    surface.normalScale = material.normalScale;
    // Alpha is never below -1, so the cutoff takes effect only for Mask materials.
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
