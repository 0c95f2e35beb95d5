// A list of bound calls that a component field holds: what a button's onClick, a
// slider's or a toggle's onValueChanged runs. Each call names a target object, a
// registered component type on it and one of that type's methods, with a fixed
// argument or the event's own value (a slider's new value, say). Code can add listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

struct BoundCall {
  Ref<GameObject> target;
  std::string componentType;
  std::string method;
  /// The fixed argument; monostate for a method without one.
  MethodArg argument;
  /// Pass the event's own value instead of the fixed argument.
  bool passEventValue = false;
};

class EventBinding {
 public:
  using Listener = std::function<void(const MethodArg& value)>;

  /// Runs the bound calls in order, then the listeners. A call whose target is gone, or
  /// whose method does not exist, logs an error and the rest still run.
  void Invoke(const MethodArg& value = {}) const;

  std::vector<BoundCall>& calls() { return calls_; }
  const std::vector<BoundCall>& calls() const { return calls_; }
  void AddCall(BoundCall call) { calls_.push_back(std::move(call)); }
  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<BoundCall> calls_;
  std::vector<Listener> listeners_;
};

}  // namespace engine
