// Scene loading for game code: the facade over the current runtime's SceneLoadSystem.
//
//   engine::SceneManager::LoadScene("MainMenu");
//   engine::AsyncOperation load = engine::SceneManager::LoadSceneAsync(SceneToLoad);
//   ... each frame: if (!load.isDone()) bar.SetFillAmount(load.progress());
//
// A load replaces the active scene: its objects are destroyed with their timed calls
// and routines; objects kept with DontDestroyOnLoad, and static fields, carry on. The new
// scene's active objects all wake (Awake, OnEnable) before any of them starts.
#pragma once

#include <string_view>

#include "engine/scene/AsyncOperation.h"

namespace engine {

class GameObject;
class Scene;

class SceneManager {
 public:
  /// Replaces the active scene with this build-list scene at the end of the frame. A
  /// scene the build list lacks is refused with a log line, and the scene stays.
  static void LoadScene(int buildIndex);
  static void LoadScene(std::string_view name);
  /// As LoadScene, spread over the coming frames; poll the operation once per frame.
  static AsyncOperation LoadSceneAsync(int buildIndex);
  static AsyncOperation LoadSceneAsync(std::string_view name);

  static Scene& GetActiveScene();
  /// Keeps a root object and its children across scene loads.
  static void DontDestroyOnLoad(GameObject& object);
  /// The number of scenes in the build list.
  static int sceneCountInBuildSettings();
};

}  // namespace engine
