// Templates that the game copies (pop-ups, map icons, explosion effects, wrecks), and
// Instantiate, which makes a live copy.
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class GameObject;
class Runtime;
class Transform;

/// A template: builds a fresh, unattached object tree each time it is copied.
class Prefab {
 public:
  explicit Prefab(std::string name) : name_(std::move(name)) {}
  virtual ~Prefab() = default;
  const std::string& name() const { return name_; }

  /// Builds the copy outside any scene, so nothing in it wakes until Instantiate places it.
  virtual GameObject& Build(Runtime& runtime) const = 0;

 private:
  std::string name_;
};

/// A template built by code: tests and generated content.
class CodePrefab final : public Prefab {
 public:
  using Builder = std::function<void(GameObject& root)>;
  CodePrefab(std::string name, Builder builder) : Prefab(std::move(name)), builder_(std::move(builder)) {}
  GameObject& Build(Runtime& runtime) const override;

 private:
  Builder builder_;
};

/// Copies the template into the active scene (or under parent) and wakes the copy at
/// once. Position and rotation are in world space; without them the template's own are used.
GameObject& Instantiate(const Prefab& prefab, std::optional<glm::vec3> position = std::nullopt,
                        std::optional<glm::quat> rotation = std::nullopt, Transform* parent = nullptr);

}  // namespace engine
