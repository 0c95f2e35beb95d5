// Weak handles between objects: the only way a component holds another object or
// component. A Ref reads as empty once its target has been destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"

namespace engine {

/// Thrown when an empty Ref is dereferenced; the runtime catches it at the component step.
class MissingReference : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit, like a pointer
  Ref(T* target) : target_(target) {  // NOLINT: implicit, like a pointer
    if (target_ != nullptr) token_ = target_->lifeToken();
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT

  /// The target, or null when it was never set or has been destroyed.
  T* get() const noexcept { return token_.expired() ? nullptr : target_; }
  explicit operator bool() const noexcept { return get() != nullptr; }

  /// Throws MissingReference when empty.
  T& operator*() const { return Deref(); }
  T* operator->() const { return &Deref(); }

  void reset() noexcept {
    target_ = nullptr;
    token_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) noexcept { return a.get() == b; }

 private:
  T& Deref() const {
    T* target = get();
    if (target == nullptr) {
      throw MissingReference(target_ == nullptr
                                 ? "the reference to a " + ShortTypeName<T>() + " is not set"
                                 : "the " + ShortTypeName<T>() + " has been destroyed but is still used");
    }
    return *target;
  }

  T* target_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace engine
