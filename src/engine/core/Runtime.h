// The runtime: one per process (tests make a fresh one per test). It owns the objects
// and scenes, the clocks, the scheduler, the engine systems, the log, the preference
// store, the random source and the UTC clock, and steps the frame.
//
// One frame (Step): systems' BeginFrame (input); start phase; fixed steps (FixedUpdate,
// then systems' FixedStep: physics and trigger events); start phase; Update; due timed
// calls and routines; LateUpdate; destruction; end-of-frame work (scene loads);
// systems' EndFrame.
#pragma once

#include <cassert>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

struct RuntimeOptions {
  std::uint32_t seed = 5489u;
  std::unique_ptr<ClockSource> clock;  // default: the system clock
  std::unique_ptr<PrefStore> prefs;    // default: in memory
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The newest live runtime; asserts that one exists.
  static Runtime& Current() {
    assert(current_ != nullptr && "no engine::Runtime exists");
    return *current_;
  }
  static Runtime* TryCurrent() { return current_; }

  /// Steps one frame of frameSeconds of real time.
  void Step(double frameSeconds);

  // --- Services ----------------------------------------------------------------------------
  TimeState& time() { return time_; }
  Logger& logger() { return logger_; }
  PrefStore& prefs() { return *prefs_; }
  void SetPrefs(std::unique_ptr<PrefStore> prefs) { prefs_ = std::move(prefs); }
  RandomSource& random() { return random_; }
  ClockSource& clock() { return *clock_; }
  void SetClock(std::unique_ptr<ClockSource> clock) { clock_ = std::move(clock); }
  ApplicationState& application() { return application_; }
  Scheduler& scheduler() { return scheduler_; }

  /// The system of type T (constructed from this runtime on first use).
  template <class T>
  T& GetSystem();
  template <class T>
  T* FindSystem() const;

  // --- Objects -----------------------------------------------------------------------------
  /// A new active object in the active scene, or under parent.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// A new object outside every scene: nothing in it wakes until it is placed.
  GameObject& CreateDetachedObject(std::string name);
  /// Places an unattached tree in the active scene (or under parent), gives it a world
  /// pose when one is given, and then wakes it.
  void PlaceDetached(GameObject& root, Transform* parent = nullptr, std::optional<glm::vec3> position = {},
                     std::optional<glm::quat> rotation = {});
  /// Frees an unattached tree at once (a failed load's leftovers).
  void DiscardDetached(GameObject& root);
  /// Destroys an object (with its children) or a component at the end of the frame, or
  /// after delaySeconds of game time.
  void Destroy(Object& target, float delaySeconds = 0);

  /// The first active object with this name, or at this path ("Canvas/Home"), searching
  /// the active scene and then the kept objects.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  /// Calls visit on every object of the loaded scenes, depth first in scene order.
  void ForEachObject(const std::function<void(GameObject&)>& visit, bool includeInactive) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  size_t objectCount() const { return objects_.size(); }

  // --- Scenes ----------------------------------------------------------------------------
  Scene& activeScene() { return *activeScene_; }
  /// Where DontDestroyOnLoad moves objects.
  Scene& keptScene() { return *keptScene_; }
  /// Keeps a root object (and its children) across scene loads.
  void DontDestroyOnLoad(GameObject& object);
  /// Destroys every object of the active scene at once, with its timed calls and
  /// routines, and starts an empty scene of this name. Call between steps or at the end
  /// of a frame only.
  Scene& ReplaceActiveScene(std::string name, int buildIndex);
  /// Starts the clock of time since the scene loaded.
  void MarkSceneLoaded() { time_.sceneLoadTime = time_.time; }
  /// Runs after this frame's destruction phase (scene loads are applied there).
  void AtEndOfFrame(std::function<void()> work) { endOfFrame_.push_back(std::move(work)); }

  // --- For the engine's own classes ------------------------------------------------------------
  void SetActive(GameObject& object, bool active);
  void SetEnabled(Component& component, bool enabled);
  Component* Attach(GameObject& object, std::unique_ptr<Component> component, const ComponentType& type);
  void OnParentChanged(GameObject& object);
  int RootSiblingIndex(const GameObject& object) const;
  void SetRootSiblingIndex(GameObject& object, int index);
  /// Runs a named method with fault isolation.
  void CallMethod(Component& target, const MethodInfo& method, const MethodArg& argument, std::string_view step);
  /// Logs an exception that escaped a component step, naming type, step (and the
  /// method or routine it ran), and object.
  void LogFault(const Component& component, std::string_view step, std::string_view subject, std::string_view what);

  /// Runs one component step, logging an exception instead of letting it escape: the
  /// rest of that step is abandoned, and the frame goes on.
  template <class StepFn>
  void Guard(Component& component, std::string_view step, StepFn&& run, std::string_view subject = {}) {
    try {
      run();
    } catch (const std::exception& error) {
      LogFault(component, step, subject, error.what());
    } catch (...) {
      LogFault(component, step, subject, "an unknown exception");
    }
  }

 private:
  struct PendingDestroy {
    Object* target;
    std::weak_ptr<void> alive;
    double due;
  };

  GameObject& NewObject(std::string name);
  void SyncActivation(GameObject& object);
  void Wake(Component& component);
  void Enable(Component& component);
  void Disable(Component& component);
  void QueueForFrameSteps(Component& component);
  void RemoveFromFrameSteps(Component& component);
  void ForgetQueued(Component& component);
  void StartPhase();
  void MergeFrameLists();
  template <class StepFn>
  void RunFrameStep(const char* name, StepFn step);
  void DestructionPhase();
  void DestroyObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void EndComponent(Component& component);
  void FreeObject(GameObject& object);
  void SetSceneOfTree(GameObject& object, Scene* scene);
  void AddRoot(GameObject& object);
  void RemoveRoot(GameObject& object);
  GameObject* FindInScene(const Scene& scene, std::string_view nameOrPath) const;

  static Runtime* current_;
  Runtime* previous_ = nullptr;

  TimeState time_;
  Logger logger_;
  std::unique_ptr<PrefStore> prefs_;
  RandomSource random_;
  std::unique_ptr<ClockSource> clock_;
  ApplicationState application_;
  Scheduler scheduler_;

  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, System*> systemsByType_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> keptScene_;

  // Frame lists. Components join and leave between steps, never while one iterates.
  std::vector<Component*> frameSteps_;  // started, enabled, active; null where one left
  bool frameStepsHaveHoles_ = false;
  std::vector<Component*> joining_;       // started ones enabled again; null where one left
  std::vector<Component*> pendingStart_;  // enabled ones not started yet; null where one left
  std::vector<Component*> startBatch_;    // reused by the start phase
  bool inStartPhase_ = false;

  struct QueuedDestroy {
    Object* target;
    std::weak_ptr<void> alive;
  };
  std::vector<QueuedDestroy> destroyQueue_;
  std::vector<QueuedDestroy> destroyBatch_;
  std::vector<PendingDestroy> delayedDestroys_;
  std::vector<std::function<void()>> endOfFrame_;
};

/// The current runtime's Destroy; null is ignored.
void Destroy(Object* target, float delaySeconds = 0);
template <class T>
void Destroy(const Ref<T>& target, float delaySeconds = 0) {
  Destroy(target.get(), delaySeconds);
}
/// The current runtime's CreateObject.
GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

template <class T>
T& Runtime::GetSystem() {
  if (T* found = FindSystem<T>()) return *found;
  auto system = std::make_unique<T>(*this);
  T& ref = *system;
  systemsByType_[typeid(T)] = system.get();
  systems_.push_back(std::move(system));
  return ref;
}

template <class T>
T* Runtime::FindSystem() const {
  auto found = systemsByType_.find(typeid(T));
  return found == systemsByType_.end() ? nullptr : static_cast<T*>(found->second);
}

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  ForEachObject(
      [&found](GameObject& object) {
        if (found == nullptr) found = object.GetComponent<T>();
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  ForEachObject(
      [&found](GameObject& object) {
        for (T* match : object.GetComponents<T>()) found.push_back(match);
      },
      includeInactive);
  return found;
}

}  // namespace engine
