// The base of every component: its lifecycle steps and the services of the runtime it
// lives in (timed calls, waiting routines, messages).
//
// Lifecycle: Awake once, when the object is first active in the hierarchy; OnEnable after
// it and at every later enable; OnDisable when the component or its object stops being
// active. Those three run inside the call that caused them. Start runs once, in the next
// start phase (before the frame's fixed steps or before Update), then FixedUpdate, Update
// and LateUpdate every frame while enabled. OnDestroy at the end of the frame in which
// the component or its object was destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Runtime;
class Transform;

/// Identifies one started routine, to stop it later.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const ComponentType& type() const { return *type_; }
  /// The name of the component's object.
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  /// Runs OnEnable or OnDisable at once when the component's active state changes.
  void SetEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // --- Lifecycle steps ---------------------------------------------------------------
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // --- Timed calls by name (game time) -------------------------------------------------
  /// Calls the registered method after seconds of game time; an unknown name logs an error.
  void Invoke(std::string_view method, float seconds);
  /// As Invoke, then again every repeatSeconds.
  void InvokeRepeating(std::string_view method, float seconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // --- Waiting routines ------------------------------------------------------------------
  /// Runs the routine at once up to its first wait. Refused with a log line when the
  /// object is inactive. Routines end when their object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  /// Starts the routine registered under this name.
  RoutineHandle StartRoutine(std::string_view name);
  /// Stops every routine started by this name.
  void StopRoutine(std::string_view name);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 private:
  friend class GameObject;
  friend class Runtime;

  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
  // Lifecycle flags; the runtime keeps them consistent with its frame lists.
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool destroyed_ = false;  // Destroy was called; freed at the end of the frame
  // Indices in the runtime's frame lists, or -1; a component leaving nulls its slot, so
  // tearing down a large scene stays linear.
  int startSlot_ = -1;   // waiting to start
  int joinSlot_ = -1;    // started, enabled again, joining the frame steps
  int updateSlot_ = -1;  // in the frame steps
};

}  // namespace engine

// Component's templates and the classes every component uses.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
