#include "engine/media/Model.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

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
  for (const ModelPart& part : parts) indices += meshes[static_cast<size_t>(part.mesh)].indices.size();
  return static_cast<int>(indices / 3);
}

}  // namespace engine
