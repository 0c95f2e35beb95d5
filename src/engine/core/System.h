// An engine service that takes part in the frame (input, physics): created on first
// use through Runtime::GetSystem and stepped in the order of creation.
#pragma once

namespace engine {

class System {
 public:
  virtual ~System() = default;
  /// At the start of every frame, before the start phase (input is read here).
  virtual void BeginFrame() {}
  /// Once per fixed step, after every component's FixedUpdate (physics and trigger events).
  virtual void FixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
  /// At the end of every frame, after destruction.
  virtual void EndFrame() {}
};

}  // namespace engine
