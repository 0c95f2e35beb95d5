// A loaded scene: a name, a build index and its root objects, in order.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  /// The index in the build list, or -1 for a scene that is not in it.
  int buildIndex() const { return buildIndex_; }
  const std::vector<GameObject*>& rootObjects() const { return roots_; }

 private:
  friend class Runtime;
  std::string name_;
  int buildIndex_;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
