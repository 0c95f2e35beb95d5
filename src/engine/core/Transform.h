// Position, rotation and scale of an object, and its place in the hierarchy.
// Y up, +Z forward, +X right (left-handed), metres. Euler angles in degrees, applied
// Z, then X, then Y; positive X pitch turns the forward axis down.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  // --- Local values ----------------------------------------------------------------------
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    Touch();
  }
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& rotation);
  glm::vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = Euler(degrees);
    Touch();
  }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    Touch();
  }

  // --- World values ----------------------------------------------------------------------
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& position);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& rotation);
  glm::vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }
  /// The world scale, ignoring any shear from rotated, non-uniformly scaled parents.
  glm::vec3 lossyScale() const;
  void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
  /// position(), rotation() and lossyScale() together, equal to the last bit, from one
  /// walk up the hierarchy instead of three.
  void GetWorldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  /// Turns the object so its forward axis points along direction, keeping world up.
  void SetForward(const glm::vec3& direction);

  // --- Change tracking ----------------------------------------------------------------------
  /// A count that grows whenever the world pose or scale may have changed: a change to
  /// this transform's local values or parent, or to any transform above it. Work done
  /// for one reading (a collider's pose in the physics world, say) is still good while
  /// the count reads the same.
  std::uint64_t worldVersion() const;

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& point) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
  glm::vec3 TransformDirection(const glm::vec3& direction) const { return rotation() * direction; }
  glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;

  // --- Movement ------------------------------------------------------------------------
  void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
  void Translate(const glm::vec3& offset, Space relativeTo = Space::Self);
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});

  // --- Hierarchy -------------------------------------------------------------------------
  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the object keeps its world pose. A parent in
  /// another scene moves the object into that scene. Refuses a cycle.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform& GetChild(size_t index) const { return *children_[index]; }
  /// The descendant at a slash-separated path of names ("Canvas/Home/Start"), or null.
  Transform* Find(std::string_view path) const;
  Transform& root();
  bool IsChildOf(const Transform& ancestor) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // --- Euler helpers -------------------------------------------------------------------------
  /// Rotation from Euler angles in degrees, applied Z, then X, then Y.
  static glm::quat Euler(const glm::vec3& degrees);
  /// Euler angles in degrees, each in [0, 360), that Euler turns back into q.
  static glm::vec3 EulerAngles(const glm::quat& q);

 private:
  friend class Runtime;
  void DetachFromParent();
  /// Marks a change of the local values or the parent.
  void Touch() { version_ = ++lastVersion_; }

  // One count for every transform, so that a transform's version and its parents' compare.
  static inline std::uint64_t lastVersion_ = 0;
  std::uint64_t version_ = 0;
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
