/*
 * Runs an event's bound calls and then its listeners. Each call is resolved by name when the event
 * fires, from registered type to component on the target to method, so a failure at any step is
 * logged and skips that call alone.
 */
#include "engine/core/EventBinding.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
std::string Describe(const BoundCall& call) { return call.componentType + "." + call.method; }
}  // namespace

void EventBinding::Invoke(const MethodArg& value) const {
  // Copies: a call may rebind this very event (a button handler replacing its listeners).
  std::vector<BoundCall> calls = calls_;
  std::vector<Listener> listeners = listeners_;
  for (const BoundCall& call : calls) {
    GameObject* target = call.target.get();
    if (target == nullptr) {
      Log::Error("event call " + Describe(call) + ": its target object is missing");
      continue;
    }
    const ComponentType* type = ComponentRegistry::Global().Find(call.componentType);
    Component* component = type ? target->GetComponent(*type) : nullptr;
    if (component == nullptr) {
      Log::Error("event call " + Describe(call) + ": \"" + target->name() + "\" has no " + call.componentType);
      continue;
    }
    const MethodArg& argument = call.passEventValue ? value : call.argument;
    // The kind must match exactly: an event value of 0.5f finds a method taking float, not one
    // taking int. A call without an argument holds monostate and finds the method that takes none.
    const MethodInfo* method = component->type().FindMethod(call.method, KindOf(argument));
    if (method == nullptr) {
      Log::Error("event call " + Describe(call) + ": no such method taking " + ArgKindName(KindOf(argument)));
      continue;
    }
    target->runtime().CallMethod(*component, *method, argument, "event");
  }
  for (const Listener& listener : listeners) listener(value);
}

}  // namespace engine
