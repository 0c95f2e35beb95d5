/*
 * Stores each object's pose as a local position, rotation and scale, and derives world values on
 * demand by walking the parent links, so no world pose is cached. World setters convert into the
 * parent's space and store the local result. Changes to the pose or parent stamp the transform
 * from one counter shared by all transforms, which lets worldVersion notice a change anywhere
 * above. A parent pointer and the entry in that parent's child list are two halves of one link,
 * and the hierarchy methods must keep them in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"

namespace engine {

// Scene files give an object's pose in its own "transform" entry, not as fields.
SP_REGISTER_COMPONENT(Transform) { type.SinglePerObject().NoFrameSteps(); }

// Normalizing here stops rounding errors from building up over many small Rotate calls.
void Transform::SetLocalRotation(const glm::quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  Touch();
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  Touch();
}

glm::quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

// Solves parent rotation * local = world for local. The inverse must stand on the left, because
// quaternion products do not commute.
void Transform::SetRotation(const glm::quat& rotation) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
  Touch();
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

// Gathers the chain in a fixed array on the stack, then works rotation and scale down from the
// root and position up from this object.
void Transform::GetWorldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const {
  constexpr int kMostDepth = 32;
  const Transform* chain[kMostDepth];  // this first, the root last
  int depth = 0;
  for (const Transform* at = this; at != nullptr; at = at->parent_) {
    // A chain of more than 32 transforms does not fit the array, so the accessors, which have no
    // depth limit, do the work.
    if (depth == kMostDepth) {
      position = this->position();
      rotation = this->rotation();
      scale = lossyScale();
      return;
    }
    chain[depth++] = at;
  }
  // The same operations in the same order as the three accessors, so the results match them.
  rotation = chain[depth - 1]->localRotation_;
  scale = chain[depth - 1]->localScale_;
  for (int i = depth - 2; i >= 0; --i) {
    rotation = glm::normalize(rotation * chain[i]->localRotation_);
    scale = scale * chain[i]->localScale_;
  }
  // Each ancestor scales, rotates and then offsets the point, as TransformPoint does: local (1, 0,
  // 0) under an unrotated parent at (5, 0, 0) with scale 2 gives (7, 0, 0).
  position = localPosition_;
  for (int i = 1; i < depth; ++i)
    position = chain[i]->localPosition_ + chain[i]->localRotation_ * (chain[i]->localScale_ * position);
}

// Stamps come from one rising counter, so the largest in the chain grows with a touch at any
// level. With 4 here and 9 on the parent this reads 9; touching this transform next stamps at
// least 10. Leaving a parent cannot lower the result, since detaching stamps this transform anew.
std::uint64_t Transform::worldVersion() const {
  std::uint64_t newest = version_;
  for (const Transform* above = parent_; above != nullptr; above = above->parent_)
    newest = std::max(newest, above->version_);
  return newest;
}

// A direction shorter than about a millionth gives no usable heading, so the rotation stays as it
// is.
void Transform::SetForward(const glm::vec3& direction) {
  if (glm::dot(direction, direction) < 1e-12f) return;
  LookAt(position() + direction);
}

// Read right to left: a point is scaled, rotated, moved, and then passed through the parents.
glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
  glm::vec3 local = localPosition_ + localRotation_ * (localScale_ * point);
  return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint in reverse order: the ancestors first, then this transform's offset,
// rotation and scale.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
  glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(point) : point;
  glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  // A zero scale flattens its axis, so the original coordinate is lost; 0 stands in for it and
  // avoids an infinity or NaN.
  auto safeDivide = [](float value, float scale) { return scale == 0 ? 0 : value / scale; };
  return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
          safeDivide(unrotated.z, localScale_.z)};
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
  return glm::inverse(rotation()) * direction;
}

// A turn multiplied on the right acts about the object's own axes, one on the left about the
// world's.
void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
  glm::quat turn = Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo) {
  if (glm::dot(axis, axis) < 1e-12f) return;
  glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

// A Self offset is rotated but not scaled: (0, 0, 2) moves two world units along forward, whatever
// the parents' scale.
void Transform::Translate(const glm::vec3& offset, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? rotation() * offset : offset));
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
  glm::vec3 direction = worldPoint - position();
  if (glm::dot(direction, direction) < 1e-12f) return;
  direction = glm::normalize(direction);
  // Forward is +Z here, so build the basis directly rather than through glm's
  // right-handed look-at.
  glm::vec3 right = glm::cross(worldUp, direction);
  // Looking along worldUp leaves the cross product empty, so world Z takes its place: looking
  // straight up with the default worldUp gives right = (-1, 0, 0) and up = (0, 0, 1). If the
  // direction lies along Z as well, the next line settles on +X.
  if (glm::dot(right, right) < 1e-12f) right = glm::cross(glm::vec3(0, 0, 1), direction);
  if (glm::dot(right, right) < 1e-12f) right = glm::vec3(1, 0, 0);
  right = glm::normalize(right);
  // Both inputs are unit length and perpendicular, so up needs no normalizing.
  glm::vec3 up = glm::cross(direction, right);
  SetRotation(glm::quat_cast(glm::mat3(right, up, direction)));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Parenting to itself or to a descendant would close a loop, and the walks up the parents would
  // never end.
  if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) return;
  // The world pose must be read before detaching, while the old parent still contributes to it.
  glm::vec3 worldPosition = position();
  glm::quat worldRotation = rotation();
  glm::vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  if (worldPositionStays) {
    // The setters convert through parent_, so the new link has to be in place by now.
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1);
    // A world scale of 2 under a parent scale of 4 becomes a local 0.5. On an axis where the
    // parent's scale is 0 no local value can restore it, so the world value is kept.
    auto safeDivide = [](float value, float scale) { return scale == 0 ? value : value / scale; };
    localScale_ = {safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                   safeDivide(worldScale.z, parentScale.z)};
  }
  // Covers the scale written directly above, and the case where the local values stay but the
  // parent changed.
  Touch();
  gameObject().runtime().OnParentChanged(gameObject());
}

void Transform::DetachFromParent() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  // Relies on a parented transform being in its parent's list; erasing a failed search would be
  // undefined.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
  Touch();
}

// Takes one name per step, so "A/B" looks for A here and then B under it. An empty path gives this
// transform. The first child with a matching name is final: if only a second "A" holds "B", the
// result is null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current != nullptr) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->name() == name) {
        next = child;
        break;
      }
    }
    current = next;
  }
  return const_cast<Transform*>(current);
}

Transform& Transform::root() {
  Transform* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  return *top;
}

// The walk starts at this transform, so it counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return gameObject().runtime().RootSiblingIndex(gameObject());
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index is the place after removal: moving A to 1 in A, B, C gives B, A, C. Out-of-range
// values clamp to either end. Sibling order does not affect the pose, so there is no Touch.
void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) {
    gameObject().runtime().SetRootSiblingIndex(gameObject(), index);
    return;
  }
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

glm::quat Transform::Euler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat x = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat y = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat z = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return y * x * z;
}

glm::vec3 Transform::EulerAngles(const glm::quat& q) {
  // For q = Y * X * Z: forward = (sin y cos x, -sin x, cos y cos x), right.y = sin z cos x,
  // up.y = cos z cos x.
  glm::vec3 forward = q * glm::vec3(0, 0, 1);
  glm::vec3 right = q * glm::vec3(1, 0, 0);
  glm::vec3 up = q * glm::vec3(0, 1, 0);
  // Rounding can push the sine just past 1, where asin would return NaN.
  float sinX = std::clamp(-forward.y, -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  // This holds within about a quarter of a degree of vertical, where cos x is near 0 and the usual
  // atan2 inputs are mostly rounding noise.
  if (std::abs(sinX) > 0.99999f) {
    // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
    z = 0;
    y = std::atan2(-right.z, right.x);
  } else {
    y = std::atan2(forward.x, forward.z);
    z = std::atan2(right.y, up.y);
  }
  // fmod keeps the sign, so -90 becomes 270. A tiny negative angle plus 360 can round to exactly
  // 360, which the last test turns into 0.
  auto wrap = [](float radians) {
    float degrees = glm::degrees(radians);
    degrees = std::fmod(degrees, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    if (degrees >= 360.0f) degrees -= 360.0f;
    return degrees;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

}  // namespace engine
