/*
 * Forwards a component's calls to its game object, and through that to the runtime and its
 * scheduler, which keeps the timed calls and routines. Methods and routines asked for by name are
 * first looked up in the component's type. Nothing here checks gameObject_ or type_, which start
 * as null, so these calls must wait until both are set; a constructor is too early.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) { gameObject_->runtime().SetEnabled(*this, enabled); }

namespace {
// Only methods registered without arguments are found. A miss is logged under the caller's name
// and gives null, on which the callers schedule nothing.
const MethodInfo* FindInvokable(const Component& component, std::string_view method, const char* caller) {
  const MethodInfo* info = component.type().FindMethod(method, ArgKind::None);
  if (info == nullptr) {
    component.gameObject().runtime().logger().Write(
        LogLevel::Error, std::string(caller) + ": " + component.type().name() + " has no method \"" +
                             std::string(method) + "\" without arguments (on \"" + component.name() + "\")");
  }
  return info;
}
}  // namespace

void Component::Invoke(std::string_view method, float seconds) {
  // The final 0 is the repeat interval and means a single call, which is why InvokeRepeating
  // refuses 0 and below.
  if (const MethodInfo* info = FindInvokable(*this, method, "Invoke"))
    gameObject_->runtime().scheduler().Invoke(*this, *info, seconds, 0);
}

void Component::InvokeRepeating(std::string_view method, float seconds, float repeatSeconds) {
  if (repeatSeconds <= 0) {
    Log::Error("InvokeRepeating: the repeat interval must be above 0 (\"" + std::string(method) + "\")");
    return;
  }
  if (const MethodInfo* info = FindInvokable(*this, method, "InvokeRepeating"))
    gameObject_->runtime().scheduler().Invoke(*this, *info, seconds, repeatSeconds);
}

// Null in place of a method stands for all of this component's timed calls.
void Component::CancelInvoke() { gameObject_->runtime().scheduler().CancelInvokes(*this, nullptr); }

void Component::CancelInvoke(std::string_view method) {
  // An unknown name is passed over without a log line: Invoke refuses it by the same lookup, so no
  // such call can be waiting.
  if (const MethodInfo* info = type_->FindMethod(method, ArgKind::None))
    gameObject_->runtime().scheduler().CancelInvokes(*this, info);
}

bool Component::IsInvoking() const { return gameObject_->runtime().scheduler().IsInvoking(*this, nullptr); }

bool Component::IsInvoking(std::string_view method) const {
  const MethodInfo* info = type_->FindMethod(method, ArgKind::None);
  // The null check matters: passed on, a null would ask about any method and could answer true for
  // an unknown name.
  return info != nullptr && gameObject_->runtime().scheduler().IsInvoking(*this, info);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // A refused start returns a handle with id 0, which tests as false.
  if (!gameObject_->activeInHierarchy()) {
    Log::Error("StartRoutine: \"" + name() + "\" is inactive, so " + type_->name() + " cannot start a routine");
    return {};
  }
  return gameObject_->runtime().scheduler().Start(*this, std::move(routine), {});
}

RoutineHandle Component::StartRoutine(std::string_view name) {
  const RoutineInfo* info = type_->FindRoutine(name);
  if (info == nullptr) {
    Log::Error("StartRoutine: " + type_->name() + " has no routine \"" + std::string(name) + "\"");
    return {};
  }
  if (!gameObject_->activeInHierarchy()) {
    // The parameter hides the method name(), hence this->.
    Log::Error("StartRoutine: \"" + this->name() + "\" is inactive, so " + type_->name() + " cannot start \"" +
               std::string(name) + "\"");
    return {};
  }
  Routine routine;
  // The registered function builds the routine inside Guard and hands it out through the capture;
  // the scheduler then gets it with its name, by which StopRoutine can find it.
  gameObject_->runtime().Guard(*this, "StartRoutine", [&] { routine = info->start(*this); }, name);
  return gameObject_->runtime().scheduler().Start(*this, std::move(routine), std::string(name));
}

void Component::StopRoutine(std::string_view name) { gameObject_->runtime().scheduler().StopNamed(*this, name); }
void Component::StopRoutine(RoutineHandle handle) { gameObject_->runtime().scheduler().Stop(handle); }
void Component::StopAllRoutines() { gameObject_->runtime().scheduler().StopAll(*this); }

}  // namespace engine
