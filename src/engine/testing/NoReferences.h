// A field-reading context for tests of plain fields: any reference, component or
// template it is asked to resolve is a fault of the test. ReadField reads a field from
// JSON text, as a scene file would set it.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/ComponentType.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/FieldReadContext.h"
#include "engine/core/JsonTape.h"

namespace engine::testing {

class NoReferences final : public FieldReadContext {
 public:
  GameObject* ResolveObject(const JsonValue&) override { throw FieldError{"no references in this test"}; }
  void* ResolveComponent(const JsonValue&, const ComponentQuery&) override {
    throw FieldError{"no references in this test"};
  }
  std::shared_ptr<const Prefab> ResolvePrefab(const JsonValue&) override { throw FieldError{"no prefabs"}; }
};

/// Sets field of component from json (throws FieldError, or JsonParseError for text that
/// is no JSON).
inline void ReadField(const FieldInfo& field, Component& component, std::string_view json, FieldReadContext& context) {
  JsonTape tape = JsonTape::Parse(json);
  field.read(component, tape.root(), context);
}

}  // namespace engine::testing
