/*
 * Turns the clips playing on a model into one matrix per node, and those into the matrices its
 * skin is drawn with. Evaluate samples each weighted layer over a copy of the rest pose, sums the
 * results by weight, then chains the local transforms from parent to child. Skin takes the
 * matrices Evaluate wrote, so it must run after it and with the same model. The working vectors
 * are overwritten by each Evaluate, so two threads must not share one ModelPose.
 */
#include "engine/media/ModelPose.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

glm::vec4 Hermite(glm::vec4 p0, glm::vec4 m0, glm::vec4 p1, glm::vec4 m1, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1 + (t3 - t2) * m1;
}

// Needs at least one key, which Evaluate ensures by skipping channels without times. Outside the
// keyed range the first or last value is held.
glm::vec4 Sample(const ModelChannel& channel, float time) {
  const std::vector<float>& times = channel.times;
  bool cubic = channel.interpolation == Interpolation::CubicSpline;
  // A cubic channel stores three entries per key: in-tangent, value, out-tangent. The value of key
  // 2 is therefore at index 7.
  auto value = [&](size_t key) { return channel.values[cubic ? key * 3 + 1 : key]; };
  if (time <= times.front()) return value(0);
  if (time >= times.back()) return value(times.size() - 1);
  // The times must ascend. The two returns above keep next between 1 and the last index, so key is
  // valid: with times 0, 1, 2 and time 1.5, next is 2, key is 1 and t is 0.5.
  size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  size_t key = next - 1;
  float span = times[next] - times[key];
  float t = span > 0 ? (time - times[key]) / span : 0;
  switch (channel.interpolation) {
    case Interpolation::Step: return value(key);
    case Interpolation::CubicSpline:
      // The tangents are slopes per second while t runs from 0 to 1, hence the scaling by span.
      return Hermite(value(key), channel.values[key * 3 + 2] * span, value(next), channel.values[next * 3] * span, t);
    case Interpolation::Linear: break;
  }
  glm::vec4 a = value(key), b = value(next);
  if (channel.path == ChannelPath::Rotation && glm::dot(a, b) < 0) b = -b;  // the short way round
  return a + (b - a) * t;
}

float ClipTime(const ClipLayer& layer) {
  float duration = layer.clip->duration;
  if (duration <= 0) return 0;
  if (!layer.loop) return std::clamp(layer.time, 0.0f, duration);
  float wrapped = std::fmod(layer.time, duration);
  return wrapped < 0 ? wrapped + duration : wrapped;
}

}  // namespace

void ModelPose::Evaluate(const Model& model, std::span<const ClipLayer> layers, std::vector<glm::mat4>& nodeMatrices) {
  size_t count = model.nodes.size();
  auto rest = [&](size_t i) { return Local{model.nodes[i].translation, model.nodes[i].rotation, model.nodes[i].scale}; };
  float totalWeight = 0;
  for (const ClipLayer& layer : layers)
    if (layer.clip != nullptr && layer.weight > 0) totalWeight += layer.weight;
  pose_.resize(count);
  for (size_t i = 0; i < count; ++i) pose_[i] = rest(i);
  if (totalWeight > 0) {
    // Each node's local transform is the weighted sum over the layers; a node that a
    // layer does not move counts at rest in it.
    for (Local& local : pose_) local = {glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(0)};
    rotationSum_.assign(count, glm::vec4(0));
    for (const ClipLayer& layer : layers) {
      if (layer.clip == nullptr || layer.weight <= 0) continue;
      // Weights are shares of the total, so layers of 1 and 3 count 0.25 and 0.75.
      float weight = layer.weight / totalWeight;
      float time = ClipTime(layer);
      sampled_.resize(count);
      for (size_t i = 0; i < count; ++i) sampled_[i] = rest(i);
      for (const ModelChannel& channel : layer.clip->channels) {
        if (channel.node < 0 || static_cast<size_t>(channel.node) >= count || channel.times.empty()) continue;
        glm::vec4 v = Sample(channel, time);
        Local& local = sampled_[static_cast<size_t>(channel.node)];
        switch (channel.path) {
          case ChannelPath::Translation: local.translation = glm::vec3(v); break;
          case ChannelPath::Rotation: local.rotation = glm::quat(v.w, v.x, v.y, v.z); break;
          case ChannelPath::Scale: local.scale = glm::vec3(v); break;
        }
      }
      for (size_t i = 0; i < count; ++i) {
        pose_[i].translation += sampled_[i].translation * weight;
        pose_[i].scale += sampled_[i].scale * weight;
        glm::vec4 q(sampled_[i].rotation.x, sampled_[i].rotation.y, sampled_[i].rotation.z, sampled_[i].rotation.w);
        // q and -q are the same rotation, but summed with opposite signs they would cancel out.
        // The first layer meets a zero sum and is never flipped.
        if (glm::dot(q, rotationSum_[i]) < 0) q = -q;  // the same hemisphere as the sum so far
        rotationSum_[i] += q * weight;
      }
    }
    for (size_t i = 0; i < count; ++i) {
      glm::vec4 q = rotationSum_[i];
      float length = glm::length(q);
      // The weighted sum is not of unit length, so it is normalised here; one too short to divide
      // by falls back to the rest rotation.
      pose_[i].rotation = length > 1e-8f ? glm::quat(q.w / length, q.x / length, q.y / length, q.z / length) : model.nodes[i].rotation;
    }
  }
  nodeMatrices.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const Local& local = pose_[i];
    glm::mat4 matrix = glm::translate(glm::mat4(1), local.translation) * glm::mat4_cast(local.rotation) * glm::scale(glm::mat4(1), local.scale);
    int parent = model.nodes[i].parent;
    // Reads the parent's matrix from this same pass, so a parent must come before its children in
    // model.nodes.
    nodeMatrices[i] = parent >= 0 ? nodeMatrices[static_cast<size_t>(parent)] * matrix : matrix;
  }
}

void ModelPose::Skin(const Model& model, const std::vector<glm::mat4>& nodeMatrices, std::vector<glm::mat4>& joints) {
  joints.clear();
  if (!model.skin) return;
  const ModelSkin& skin = *model.skin;
  joints.resize(skin.joints.size());
  // The inverse bind matrix takes a vertex from the bind pose into the joint's space, and the
  // node's matrix carries it to where the joint is now.
  for (size_t j = 0; j < skin.joints.size(); ++j) joints[j] = nodeMatrices[static_cast<size_t>(skin.joints[j])] * skin.inverseBind[j];
}

}  // namespace engine
