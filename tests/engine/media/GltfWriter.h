// Small glTF binaries written by the tests themselves, in the file's own axes (+Y up,
// right-handed, front faces anticlockwise), the way an exporter writes them: meshes,
// materials with texture uris, nodes, a skin and clips. Cut or break the bytes to make
// faulty files.
#pragma once

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

class GltfWriter {
 public:
  GltfWriter() {
    json_["asset"] = {{"version", "2.0"}};
    json_["scenes"] = nlohmann::json::array({{{"nodes", nlohmann::json::array()}}});
    json_["scene"] = 0;
  }

  nlohmann::json& json() { return json_; }

  /// An accessor over floats of a type ("SCALAR", "VEC2", "VEC3", "VEC4", "MAT4").
  int Floats(const std::vector<float>& values, const char* type) { return Accessor(values.data(), values.size() * 4, 5126, type, values.size() / Width(type)); }
  int Indices(const std::vector<std::uint16_t>& values) { return Accessor(values.data(), values.size() * 2, 5123, "SCALAR", values.size()); }
  int Joints(const std::vector<std::uint8_t>& values) { return Accessor(values.data(), values.size(), 5121, "VEC4", values.size() / 4); }

  /// A material; texture is a uri ("../textures/crate.png") or empty.
  int Material(const std::string& name, std::vector<float> baseColor = {1, 1, 1, 1}, const std::string& texture = "") {
    nlohmann::json material = {{"name", name}, {"pbrMetallicRoughness", {{"baseColorFactor", baseColor}, {"roughnessFactor", 0.5}}}};
    if (!texture.empty()) {
      json_["images"].push_back({{"uri", texture}});
      json_["textures"].push_back({{"source", json_["images"].size() - 1}});
      material["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", json_["textures"].size() - 1}};
    }
    json_["materials"].push_back(material);
    return static_cast<int>(json_["materials"].size()) - 1;
  }

  /// A mesh of one primitive; attributes maps names ("POSITION") to accessors.
  int Mesh(const std::string& name, nlohmann::json attributes, int indices, int material) {
    nlohmann::json primitive = {{"attributes", attributes}};
    if (indices >= 0) primitive["indices"] = indices;
    if (material >= 0) primitive["material"] = material;
    json_["meshes"].push_back({{"name", name}, {"primitives", {primitive}}});
    return static_cast<int>(json_["meshes"].size()) - 1;
  }

  /// A quad in the XY plane facing +Z, size across, centred at the origin.
  int Quad(const std::string& name, float size, int material) {
    float h = size / 2;
    int positions = Floats({-h, -h, 0, h, -h, 0, h, h, 0, -h, h, 0}, "VEC3");
    int normals = Floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
    int uvs = Floats({0, 1, 1, 1, 1, 0, 0, 0}, "VEC2");
    return Mesh(name, {{"POSITION", positions}, {"NORMAL", normals}, {"TEXCOORD_0", uvs}}, Indices({0, 1, 2, 0, 2, 3}), material);
  }

  /// A node; a root joins the scene, otherwise it becomes parent's child.
  int Node(const std::string& name, std::vector<float> translation = {0, 0, 0}, int mesh = -1, int parent = -1) {
    nlohmann::json node = {{"name", name}, {"translation", translation}};
    if (mesh >= 0) node["mesh"] = mesh;
    json_["nodes"].push_back(node);
    int index = static_cast<int>(json_["nodes"].size()) - 1;
    if (parent < 0) json_["scenes"][0]["nodes"].push_back(index);
    else json_["nodes"][static_cast<size_t>(parent)]["children"].push_back(index);
    return index;
  }

  /// A skin over joints (node indices), bound where the translations given here (in the
  /// model's space) place them.
  int Skin(const std::vector<int>& joints, const std::vector<std::vector<float>>& jointTranslations) {
    std::vector<float> matrices;
    for (const std::vector<float>& t : jointTranslations)
      matrices.insert(matrices.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -t[0], -t[1], -t[2], 1});
    json_["skins"].push_back({{"joints", joints}, {"inverseBindMatrices", Floats(matrices, "MAT4")}});
    return static_cast<int>(json_["skins"].size()) - 1;
  }

  /// A clip of one channel (path "translation", "rotation" or "scale") on node.
  void Clip(const std::string& name, int node, const std::string& path, const std::vector<float>& times, const std::vector<float>& values,
            const std::string& interpolation = "LINEAR") {
    int input = Floats(times, "SCALAR");
    int output = Floats(values, path == "rotation" ? "VEC4" : "VEC3");
    json_["animations"].push_back({{"name", name},
                                   {"samplers", {{{"input", input}, {"output", output}, {"interpolation", interpolation}}}},
                                   {"channels", {{{"sampler", 0}, {"target", {{"node", node}, {"path", path}}}}}}});
  }

  /// The .glb file: header, JSON chunk, BIN chunk.
  std::string Bytes() {
    nlohmann::json document = json_;
    std::string bin = bin_;
    while (bin.size() % 4 != 0) bin.push_back('\0');
    if (!bin.empty()) document["buffers"] = {{{"byteLength", bin.size()}}};
    std::string text = document.dump();
    while (text.size() % 4 != 0) text.push_back(' ');
    std::string out;
    auto word = [&out](std::uint32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); };
    out += "glTF";
    word(2);
    word(static_cast<std::uint32_t>(12 + 8 + text.size() + (bin.empty() ? 0 : 8 + bin.size())));
    word(static_cast<std::uint32_t>(text.size()));
    word(0x4E4F534A);  // JSON
    out += text;
    if (!bin.empty()) {
      word(static_cast<std::uint32_t>(bin.size()));
      word(0x004E4942);  // BIN
      out += bin;
    }
    return out;
  }

 private:
  static size_t Width(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    return 16;
  }

  int Accessor(const void* data, size_t bytes, int componentType, const char* type, size_t count) {
    while (bin_.size() % 4 != 0) bin_.push_back('\0');
    size_t offset = bin_.size();
    bin_.append(static_cast<const char*>(data), bytes);
    json_["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
    json_["accessors"].push_back({{"bufferView", json_["bufferViews"].size() - 1}, {"componentType", componentType}, {"type", type}, {"count", count}});
    return static_cast<int>(json_["accessors"].size()) - 1;
  }

  nlohmann::json json_;
  std::string bin_;
};

}  // namespace testsupport
