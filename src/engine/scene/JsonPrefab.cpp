/*
 * Makes objects from a prefab file by running a SceneBuilder over its JSON, once to check it and
 * again for each copy. Check records the templates the file named during the trial build;
 * BuildChecked hands that same set back through FixedPrefabs, so a later copy does not depend on
 * what the library holds by then.
 */
#include "engine/scene/JsonPrefab.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneLoadError.h"

namespace engine {

namespace {
// A copy names only the templates its file named when it was checked.
class FixedPrefabs final : public SceneBuilder::PrefabSource {
 public:
  // Holds references, so it must not outlive the template whose uses_ it searches; BuildChecked
  // keeps it on the stack for one build.
  FixedPrefabs(const std::map<std::string, std::shared_ptr<const JsonPrefab>>& uses, const std::string& owner)
      : uses_(uses), owner_(owner) {}
  std::shared_ptr<const JsonPrefab> Get(const std::string& name) override {
    auto found = uses_.find(name);
    if (found == uses_.end()) throw PrefabNameError{"a prefab that was loaded with \"" + owner_ + "\""};
    return found->second;
  }

 private:
  const std::map<std::string, std::shared_ptr<const JsonPrefab>>& uses_;
  const std::string& owner_;
};
}  // namespace

JsonPrefab::JsonPrefab(std::string name, std::shared_ptr<const SceneFile> document, Uses uses)
    : Prefab(std::move(name)), document_(std::move(document)), uses_(std::move(uses)) {}

std::shared_ptr<const JsonPrefab> JsonPrefab::Check(Runtime& runtime, std::string name,
                                                    std::shared_ptr<const SceneFile> document,
                                                    SceneBuilder::PrefabSource& prefabs) {
  SceneBuilder builder(runtime, document, SceneBuilder::Kind::Prefab, prefabs);
  // Building is the check: a fault in the file throws here, before a JsonPrefab exists.
  builder.BuildAll();
  // The trial copy is discarded with the builder.
  return std::shared_ptr<const JsonPrefab>(new JsonPrefab(std::move(name), std::move(document), builder.prefabsUsed()));
}

GameObject& JsonPrefab::BuildChecked(Runtime& runtime, std::unordered_map<std::string, GameObject*>* objectsById) const {
  FixedPrefabs prefabs(uses_, name());
  SceneBuilder builder(runtime, document_, SceneBuilder::Kind::Prefab, prefabs);
  builder.BuildAll();
  // Copied out, because the builder ends with this call.
  if (objectsById != nullptr) *objectsById = builder.objectsById();
  // A prefab file has one root. Taking it also keeps the builder's destructor from discarding the
  // copy.
  return *builder.TakeRoots().front();
}

GameObject& JsonPrefab::Build(Runtime& runtime) const {
  try {
    return BuildChecked(runtime);
  } catch (const SceneLoadError& error) {
    runtime.logger().Write(LogLevel::Error, "cannot copy prefab " + name() + ": " + error.what());
    return runtime.CreateDetachedObject(name());
  }
}

}  // namespace engine
