/*
 * Forwards every static call to whichever runtime is current at that moment, so nothing is stored
 * here. Loads and the build list go to that runtime's SceneLoadSystem, the active scene and kept
 * objects to the Runtime itself.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneLoadSystem.h"

namespace engine {

namespace {
SceneLoadSystem& Loader() { return Runtime::Current().GetSystem<SceneLoadSystem>(); }
}  // namespace

void SceneManager::LoadScene(int buildIndex) { Loader().Load(buildIndex, false); }
void SceneManager::LoadScene(std::string_view name) { Loader().Load(std::string(name), false); }
AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) { return Loader().Load(buildIndex, true); }
AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) { return Loader().Load(std::string(name), true); }

Scene& SceneManager::GetActiveScene() { return Runtime::Current().activeScene(); }

void SceneManager::DontDestroyOnLoad(GameObject& object) { Runtime::Current().DontDestroyOnLoad(object); }

// The first call may read build.json; a missing or faulty one counts as zero scenes.
int SceneManager::sceneCountInBuildSettings() {
  const BuildList* list = Loader().buildList();
  return list ? static_cast<int>(list->entries().size()) : 0;
}

}  // namespace engine
