// One fuzz input for glTF models, shared by the libFuzzer target and the test that replays
// saved inputs. Bytes starting "glTF" are a whole .glb file; any others are the JSON text,
// a NUL byte and the binary buffer, put into a .glb here, so that mutations of the JSON do
// not all end at the container's chunk lengths. They give a model whose every index names
// something that is there, with finite numbers, or a ModelError.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "engine/media/GltfImporter.h"
#include "engine/scene/AssetFolder.h"

namespace fuzzgltf {

struct Outcome {
  std::optional<engine::Model> model;
  std::string error;
  bool sound = true;
};

inline void AppendWord(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

/// A .glb of a JSON chunk and, when there are bytes for it, a binary chunk.
inline std::string Container(std::string_view json, std::string_view bin) {
  std::string jsonChunk(json), binChunk(bin);
  jsonChunk.append((4 - jsonChunk.size() % 4) % 4, ' ');
  binChunk.append((4 - binChunk.size() % 4) % 4, '\0');
  std::string out = "glTF";
  AppendWord(out, 2);
  AppendWord(out, static_cast<std::uint32_t>(12 + 8 + jsonChunk.size() + (binChunk.empty() ? 0 : 8 + binChunk.size())));
  AppendWord(out, static_cast<std::uint32_t>(jsonChunk.size()));
  out += "JSON" + jsonChunk;
  if (!binChunk.empty()) {
    AppendWord(out, static_cast<std::uint32_t>(binChunk.size()));
    out += std::string("BIN\0", 4) + binChunk;
  }
  return out;
}

inline bool Finite(const glm::vec4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }
inline bool Finite(const glm::vec3& v) { return Finite(glm::vec4(v, 0)); }

inline bool SoundMesh(const engine::Model& model, const engine::ModelMesh& mesh) {
  bool sound = true;
  for (std::uint32_t index : mesh.indices) sound = sound && index < mesh.vertices.size();
  for (const engine::ModelPrimitive& run : mesh.primitives)
    sound = sound && run.material >= 0 && static_cast<size_t>(run.material) < model.materials.size() && run.indexCount % 3 == 0 &&
            static_cast<size_t>(run.firstIndex) + run.indexCount <= mesh.indices.size();
  size_t joints = model.skin ? model.skin->joints.size() : 0;
  for (const engine::ModelVertex& vertex : mesh.vertices) {
    sound = sound && Finite(vertex.position) && Finite(vertex.normal) && Finite(vertex.tangent) && std::isfinite(vertex.uv.x) &&
            std::isfinite(vertex.uv.y);
    if (!mesh.skinned) continue;
    int sum = 0;
    for (int c = 0; c < 4; ++c) {
      sum += vertex.weights[c];
      sound = sound && (vertex.weights[c] == 0 || vertex.joints[c] < joints);
    }
    sound = sound && sum == 255;
  }
  return sound;
}

/// Every index in range, parents before children, clip keys in order, numbers finite.
inline bool SoundModel(const engine::Model& model) {
  bool sound = Finite(model.boundsMin) && Finite(model.boundsMax);
  const int nodes = static_cast<int>(model.nodes.size());
  for (int i = 0; i < nodes; ++i) {
    const engine::ModelNode& node = model.nodes[static_cast<size_t>(i)];
    sound = sound && node.parent >= -1 && node.parent < i && Finite(node.translation) && Finite(node.scale) &&
            Finite(glm::vec4(node.rotation.x, node.rotation.y, node.rotation.z, node.rotation.w));
  }
  for (const engine::ModelMesh& mesh : model.meshes) sound = sound && SoundMesh(model, mesh);
  for (const engine::ModelPart& part : model.parts)
    sound = sound && part.node >= -1 && part.node < nodes && part.mesh >= 0 && static_cast<size_t>(part.mesh) < model.meshes.size();
  for (const engine::ModelMaterial& material : model.materials) {
    sound = sound && Finite(material.baseColor.vec4()) && Finite(material.emissive.vec4()) && std::isfinite(material.normalScale) &&
            std::isfinite(material.alphaCutoff);
    for (const std::string* texture : {&material.baseColorTexture, &material.normalTexture, &material.emissiveTexture})
      sound = sound && (texture->empty() || engine::IsValidAssetName(*texture));
  }
  if (model.skin) {
    sound = sound && !model.skin->joints.empty() && model.skin->inverseBind.size() == model.skin->joints.size();
    for (int joint : model.skin->joints) sound = sound && joint >= 0 && joint < nodes;
  }
  for (const engine::ModelClip& clip : model.clips) {
    sound = sound && std::isfinite(clip.duration);
    for (const engine::ModelChannel& channel : clip.channels) {
      size_t perKey = channel.interpolation == engine::Interpolation::CubicSpline ? 3 : 1;
      sound = sound && channel.node >= 0 && channel.node < nodes && !channel.times.empty() &&
              channel.values.size() == channel.times.size() * perKey;
      for (size_t i = 0; i < channel.times.size(); ++i)
        sound = sound && std::isfinite(channel.times[i]) && (i == 0 || channel.times[i] >= channel.times[i - 1]);
      for (const glm::vec4& value : channel.values) sound = sound && Finite(value);
    }
  }
  // What the renderer asks of every model it draws.
  for (int i = -1; i < nodes && sound; ++i) sound = Finite(model.RestMatrix(i)[3]);
  sound = sound && model.triangleCount() >= 0;
  return sound;
}

inline Outcome RunGltfModelFuzzInput(std::string_view data) {
  std::string file;
  if (data.starts_with("glTF")) {
    file = data;
  } else {
    size_t split = data.find('\0');
    file = Container(data.substr(0, split), split == std::string_view::npos ? "" : data.substr(split + 1));
  }
  Outcome outcome;
  try {
    outcome.model = engine::GltfImporter::Import(file, "models/fuzz.glb", [](const std::string&) { return true; });
  } catch (const engine::ModelError& error) {
    outcome.error = error.what();
    return outcome;
  }
  outcome.sound = SoundModel(*outcome.model);
  return outcome;
}

}  // namespace fuzzgltf
