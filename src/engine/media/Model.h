// A model as read from a glTF 2.0 binary, in the engine's axes (left-handed, Y up, +Z
// forward): triangle meshes with their materials, the node tree, at most one skin and
// named clips. The renderer uploads and poses it; game code may ask where a named node
// sits (a view model's "Sight", a gun's "Muzzle"). Immutable once read, and shared.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/gtc/type_precision.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

/// A model file that cannot be used; the message names the file and what is wrong.
class ModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ModelVertex {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};
  /// The direction of increasing u, and in w the sign of the bitangent.
  glm::vec4 tangent{1, 0, 0, 1};
  glm::vec2 uv{0};
  /// Linear; multiplies the base colour (static props carry their baked occlusion here).
  glm::u8vec4 color{255, 255, 255, 255};
  glm::u8vec4 joints{0, 0, 0, 0};
  /// Sum to 255.
  glm::u8vec4 weights{255, 0, 0, 0};
};

enum class AlphaMode { Opaque, Mask, Blend };

struct ModelMaterial {
  std::string name;
  /// Linear, as glTF's factors are.
  Color baseColor = Color::White();
  /// Paths inside the asset folder ("textures/crate.png"); empty for none.
  std::string baseColorTexture;
  std::string normalTexture;
  std::string emissiveTexture;
  float normalScale = 1;
  float roughness = 1;
  float metallic = 0;
  Color emissive = Color::Black();
  AlphaMode alphaMode = AlphaMode::Opaque;
  float alphaCutoff = 0.5f;
  bool doubleSided = false;
};

/// A run of a mesh's triangles in one material.
struct ModelPrimitive {
  int material = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct ModelMesh {
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<ModelPrimitive> primitives;
  /// Its vertices follow the skin's joints.
  bool skinned = false;
};

struct ModelNode {
  std::string name;
  /// Parents come before their children; -1 for a root.
  int parent = -1;
  glm::vec3 translation{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1};
};

/// A mesh drawn at a node (-1: at the model's origin, as merged static meshes are).
struct ModelPart {
  int node = -1;
  int mesh = 0;
};

struct ModelSkin {
  /// Node indices, as the vertices' joint numbers count them.
  std::vector<int> joints;
  std::vector<glm::mat4> inverseBind;
};

enum class ChannelPath { Translation, Rotation, Scale };
enum class Interpolation { Step, Linear, CubicSpline };

struct ModelChannel {
  int node = 0;
  ChannelPath path = ChannelPath::Translation;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<float> times;
  /// One value a key (three for cubic splines: in-tangent, value, out-tangent); xyz for
  /// translation and scale, xyzw for rotation.
  std::vector<glm::vec4> values;
};

struct ModelClip {
  std::string name;
  float duration = 0;
  std::vector<ModelChannel> channels;
};

/// v at unit length, or fallback when v has no direction or is not a number. Scaled
/// before it is measured, so that no length is too large to square.
glm::vec3 UnitDirection(glm::vec3 v, glm::vec3 fallback);

/// Tangents along increasing u, summed over each vertex's triangles, at right angles to
/// its normal; the bitangent's sign in w. Vertices of degenerate uvs get any tangent.
void ComputeTangents(std::vector<ModelVertex>& vertices, const std::vector<std::uint32_t>& indices);

class Model {
 public:
  /// The file as messages name it.
  std::string file;
  std::vector<ModelNode> nodes;
  std::vector<ModelMesh> meshes;
  std::vector<ModelPart> parts;
  std::vector<ModelMaterial> materials;
  std::optional<ModelSkin> skin;
  std::vector<ModelClip> clips;
  /// The box around every vertex at rest, in the model's space.
  glm::vec3 boundsMin{0};
  glm::vec3 boundsMax{0};

  /// The node of this name, or -1.
  int FindNode(std::string_view name) const;
  const ModelClip* FindClip(std::string_view name) const;
  /// A node's rest transform in the model's space (identity for -1).
  glm::mat4 RestMatrix(int node) const;
  /// Every texture its materials name, once each.
  std::vector<std::string> TexturePaths() const;
  int triangleCount() const;
};

}  // namespace engine
