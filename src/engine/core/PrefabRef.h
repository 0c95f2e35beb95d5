// A component field that holds a template to copy (an explosion, a pop-up, a wreck).
// Scene files fill it with {"prefab": "Name"}; Instantiate takes it as a Prefab.
//
//   engine::Instantiate(explosionPrefab, transform().position());
#pragma once

#include <memory>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {

class PrefabRef {
 public:
  PrefabRef() = default;
  explicit PrefabRef(std::shared_ptr<const Prefab> prefab) : prefab_(std::move(prefab)) {}

  /// The template, or null when none is set.
  const Prefab* get() const { return prefab_.get(); }
  explicit operator bool() const { return prefab_ != nullptr; }
  /// The template; throws MissingReference when none is set, which abandons the step
  /// that tried to copy it.
  const Prefab& operator*() const {
    if (!prefab_) throw MissingReference("the template reference is not set");
    return *prefab_;
  }
  operator const Prefab&() const { return **this; }  // NOLINT: so Instantiate(ref) reads naturally
  const std::shared_ptr<const Prefab>& shared() const { return prefab_; }

  friend bool operator==(const PrefabRef& a, const PrefabRef& b) { return a.prefab_ == b.prefab_; }

 private:
  std::shared_ptr<const Prefab> prefab_;
};

}  // namespace engine
