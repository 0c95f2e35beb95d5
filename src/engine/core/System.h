// An engine service that takes part in the frame (input, physics): created on first
// use through Runtime::GetSystem and stepped in the order of creation.
#pragma once

namespace engine {

class Scene;

class System {
 public:
  virtual ~System() = default;
  /// At the start of every frame, before the start phase (input is read here).
  virtual void BeginFrame() {}
  /// Once per fixed step, after every component's FixedUpdate (physics and trigger events).
  virtual void FixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
  /// At the end of every frame, after destruction.
  virtual void EndFrame() {}
  /// Just before every object of a scene is destroyed at once (a scene load, the
  /// runtime's end), so a system can let go of them quietly.
  virtual void SceneUnloading(const Scene& scene) { (void)scene; }
};

}  // namespace engine
