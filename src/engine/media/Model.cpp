/*
 * Builds vertex tangents from positions, normals and uvs, and answers questions about a model
 * already read. Names are searched in order, so the first match wins. The methods that follow
 * indices rely on the model being consistent: triangleCount does not check a part's mesh number,
 * nor ComputeTangents its indices.
 */
#include "engine/media/Model.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::vec3 UnitDirection(glm::vec3 v, glm::vec3 fallback) {
  // Dividing by the largest component first keeps the squares in range: (1e30, 0, 0) would
  // overflow when squared, but becomes (1, 0, 0).
  float largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
  if (!std::isfinite(largest) || largest < 1e-30f) return fallback;
  return glm::normalize(v / largest);
}

void ComputeTangents(std::vector<ModelVertex>& vertices, const std::vector<std::uint32_t>& indices) {
  std::vector<glm::vec3> tangents(vertices.size(), glm::vec3(0)), bitangents(vertices.size(), glm::vec3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const std::uint32_t index[3] = {indices[i], indices[i + 1], indices[i + 2]};
    const ModelVertex& a = vertices[index[0]];
    const ModelVertex& b = vertices[index[1]];
    const ModelVertex& c = vertices[index[2]];
    glm::vec3 e1 = b.position - a.position, e2 = c.position - a.position;
    glm::vec2 d1 = b.uv - a.uv, d2 = c.uv - a.uv;
    float det = d1.x * d2.y - d2.x * d1.y;
    // A triangle whose uvs enclose no area gives no direction, and dividing by its det would spoil
    // the sums of the vertices it shares.
    if (std::abs(det) < 1e-12f) continue;
    // Solves e1 = d1.x * t + d1.y * bt and the same for e2. With d1 = (1, 0) and d2 = (0, 1), det
    // is 1, t is e1 and bt is e2.
    glm::vec3 t = (e1 * d2.y - e2 * d1.y) / det;
    glm::vec3 bt = (e2 * d1.x - e1 * d2.x) / det;
    for (std::uint32_t v : index) {
      tangents[v] += t;
      bitangents[v] += bt;
    }
  }
  for (size_t v = 0; v < vertices.size(); ++v) {
    glm::vec3 n = vertices[v].normal;
    // Removes the part along the normal, which leaves a right angle only if the normal has unit
    // length.
    glm::vec3 t = tangents[v] - n * glm::dot(n, tangents[v]);
    // A fallback at right angles to the normal. The axis is switched when the normal lies near X,
    // since a cross product of parallel vectors is zero: (1, 0, 0) is crossed with Y and gives (0,
    // 0, 1).
    glm::vec3 across = glm::cross(n, std::abs(n.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    t = glm::length(t) < 1e-8f ? glm::normalize(across) : UnitDirection(t, glm::normalize(across));
    // The shader rebuilds the bitangent as cross(normal, tangent) * w, pointing up the
    // image as a normal map's green does; v counts image rows downwards.
    float sign = glm::dot(glm::cross(n, t), -bitangents[v]) < 0 ? -1.0f : 1.0f;
    vertices[v].tangent = glm::vec4(t, sign);
  }
}

int Model::FindNode(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

const ModelClip* Model::FindClip(std::string_view name) const {
  for (const ModelClip& clip : clips)
    if (clip.name == name) return &clip;
  return nullptr;
}

glm::mat4 Model::RestMatrix(int node) const {
  glm::mat4 matrix(1);
  // Climbs from the node to its root, multiplying each parent on the left, so the node's own
  // transform acts first. A node of -1 skips the loop and yields identity.
  for (int at = node; at >= 0 && static_cast<size_t>(at) < nodes.size(); at = nodes[static_cast<size_t>(at)].parent) {
    const ModelNode& n = nodes[static_cast<size_t>(at)];
    glm::mat4 local = glm::translate(glm::mat4(1), n.translation) * glm::mat4_cast(n.rotation) * glm::scale(glm::mat4(1), n.scale);
    matrix = local * matrix;
  }
  return matrix;
}

std::vector<std::string> Model::TexturePaths() const {
  std::vector<std::string> paths;
  for (const ModelMaterial& material : materials)
    for (const std::string* path : {&material.baseColorTexture, &material.normalTexture, &material.emissiveTexture})
      if (!path->empty() && std::find(paths.begin(), paths.end(), *path) == paths.end()) paths.push_back(*path);
  return paths;
}

int Model::triangleCount() const {
  size_t indices = 0;
  // Counts per part, so a mesh drawn at two nodes counts twice.
  for (const ModelPart& part : parts) indices += meshes[static_cast<size_t>(part.mesh)].indices.size();
  return static_cast<int>(indices / 3);
}

}  // namespace engine
