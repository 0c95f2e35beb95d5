// The base of everything a Ref can point at: scene objects and their components.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class Object {
 public:
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// A number unique to this object within the process.
  std::uint64_t instanceId() const { return instanceId_; }

  /// Shared with every Ref to this object; it expires when the object is freed.
  const std::shared_ptr<void>& lifeToken() const { return lifeToken_; }

 protected:
  Object();

 private:
  std::shared_ptr<void> lifeToken_;
  std::uint64_t instanceId_;
};

}  // namespace engine
