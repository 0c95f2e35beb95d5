// A field-reading context for tests of plain fields: any reference, component or
// template it is asked to resolve is a fault of the test.
#pragma once

#include <memory>

#include "engine/core/FieldReadContext.h"

namespace engine::testing {

class NoReferences final : public FieldReadContext {
 public:
  GameObject* ResolveObject(const nlohmann::json&) override { throw FieldError{"no references in this test"}; }
  void* ResolveComponent(const nlohmann::json&, const ComponentQuery&) override {
    throw FieldError{"no references in this test"};
  }
  std::shared_ptr<const Prefab> ResolvePrefab(const nlohmann::json&) override { throw FieldError{"no prefabs"}; }
};

}  // namespace engine::testing
