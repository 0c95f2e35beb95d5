// The engine's models on the GPU: each mesh uploaded once, each material with its
// textures, kept while the model lives. Everything here is made again from the engine's
// copy of the model (and the texture files), as a lost context needs.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <vector>

#include "engine/media/Model.h"
#include "render/Gl.h"
#include "render/MeshLibrary.h"

namespace engine {
class AssetFolder;
}

namespace render {

class TextureLibrary;

/// How a surface takes the light: what the surface shader's uniforms are set from.
struct Surface {
  GLuint albedo = 0;
  GLuint normalMap = 0;
  GLuint emissiveMap = 0;
  bool hasNormalMap = false;
  bool hasEmissiveMap = false;
  /// Linear light, alpha in a.
  glm::vec4 baseColor{1};
  glm::vec3 emission{0};
  float roughness = 0.8f;
  float metallic = 0;
  float normalScale = 1;
  /// -1: every pixel is drawn.
  float alphaCutoff = -1;
  /// The uvs' scale, and 1 in z when they are the shape's own metres.
  glm::vec3 uvTransform{1, 1, 0};
  /// How much the sky's light rims the silhouette.
  float rim = 0;
  bool blend = false;
  bool doubleSided = false;

  bool operator==(const Surface&) const = default;
};

struct GpuModel {
  std::shared_ptr<const engine::Model> model;
  std::vector<GpuMesh> meshes;
  /// One per material of the model, before any renderer's tint.
  std::vector<Surface> surfaces;
  /// A sphere around the model at rest, in its own space.
  glm::vec3 boundsCenter{0};
  float boundsRadius = 0;
  /// Per mesh, per primitive: a sphere around each separate piece of its triangles, in
  /// the mesh's space, where the glows of a bright one are placed (a pair of headlamps in
  /// one material glows as two).
  struct Sphere {
    glm::vec3 centre{0};
    float radius = 0;
  };
  std::vector<std::vector<std::vector<Sphere>>> primitivePieces;
};

class ModelCache {
 public:
  ModelCache() = default;
  ~ModelCache();
  ModelCache(const ModelCache&) = delete;
  ModelCache& operator=(const ModelCache&) = delete;

  /// The model on the GPU, uploaded (with its textures) the first time it is asked for.
  const GpuModel& Get(const std::shared_ptr<const engine::Model>& model, const engine::AssetFolder& folder, TextureLibrary& textures);
  bool Contains(const engine::Model& model) const { return models_.contains(&model); }

 private:
  std::map<const engine::Model*, GpuModel> models_;
};

/// A colour as authored (sRGB, as on screen) in linear light.
glm::vec3 ToLinear(glm::vec3 color);

}  // namespace render
