// A model's pose: its clips sampled at their times and blended by weight, as every
// node's matrix in the model's space, and the joint palette its skin is drawn with.
// Plain calculation on the CPU, so it is tested without a window; the renderer poses
// only the models it draws.
#pragma once

#include <glm/mat4x4.hpp>
#include <span>
#include <vector>

#include "engine/media/Model.h"

namespace engine {

struct ClipLayer {
  const ModelClip* clip = nullptr;
  /// Seconds into the clip; wrapped by its length when it loops, else held at its end.
  float time = 0;
  bool loop = true;
  float weight = 1;
};

/// Keeps its working space between calls, so posing every frame allocates nothing.
class ModelPose {
 public:
  /// Every node's matrix in the model's space; nodes no layer moves keep their rest
  /// transform, and with no layers (or only empty ones) the model stands at rest.
  void Evaluate(const Model& model, std::span<const ClipLayer> layers, std::vector<glm::mat4>& nodeMatrices);
  /// Joint matrices for the skin from the nodes' matrices (empty without a skin).
  static void Skin(const Model& model, const std::vector<glm::mat4>& nodeMatrices, std::vector<glm::mat4>& joints);

 private:
  struct Local {
    glm::vec3 translation;
    glm::quat rotation;
    glm::vec3 scale;
  };
  std::vector<Local> pose_;
  std::vector<Local> sampled_;
  std::vector<glm::vec4> rotationSum_;
};

}  // namespace engine
