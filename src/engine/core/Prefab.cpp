/*
 * Copies a template in two steps: the builder fills an unattached tree, then PlaceDetached links
 * it, sets its pose and activates it last, so Awake already sees the final position.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Runtime.h"

namespace engine {

GameObject& CodePrefab::Build(Runtime& runtime) const {
  GameObject& root = runtime.CreateDetachedObject(name());
  builder_(root);
  return root;
}

GameObject& Instantiate(const Prefab& prefab, std::optional<glm::vec3> position, std::optional<glm::quat> rotation,
                        Transform* parent) {
  Runtime& runtime = Runtime::Current();
  GameObject& copy = prefab.Build(runtime);
  runtime.PlaceDetached(copy, parent, position, rotation);
  return copy;
}

}  // namespace engine
