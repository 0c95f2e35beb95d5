// What the three parts of the QA runner share: the failure of a line, the words of a
// command read as numbers, paths and COMPONENT.MEMBER names, and quoting for messages.
#pragma once

#include <cfloat>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/NumberText.h"
#include "app/QaScript.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneLoadError.h"

namespace app::qa {

/// A line that failed: an expectation not met, or a command that cannot be carried out.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The game asked to quit: the run ends as the game would.
struct QuitRequested {};

[[noreturn]] inline void Fail(const std::string& message) { throw Failure(message); }

inline std::string Quote(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

inline void NeedWords(const QaLine& line, size_t least, size_t most, const char* usage) {
  if (line.words.size() < least || line.words.size() > most) Fail(std::string("expected ") + usage);
}

/// A whole number within [low, high], or the line fails saying what was wanted.
inline std::int64_t NeedWhole(const std::string& text, std::int64_t low, std::int64_t high, const std::string& what) {
  auto value = ParseWhole(text, low, high);
  if (!value) Fail("expected " + what + " from " + std::to_string(low) + " to " + std::to_string(high) + ", found " + Quote(text));
  return *value;
}

/// A decimal number within [low, high], or the line fails saying what was wanted.
inline double NeedDecimal(const std::string& text, double low, double high, const std::string& what) {
  auto value = ParseDecimal(text, low, high);
  if (!value) Fail("expected " + what + " from " + FormatNumber(low) + " to " + FormatNumber(high) + ", found " + Quote(text));
  return *value;
}

/// A number that fits a 32-bit float, or the line fails saying what was wanted.
inline float NeedFloat(const std::string& text, const std::string& what) {
  auto value = ParseDecimal(text, -FLT_MAX, FLT_MAX);
  if (!value) Fail("expected " + what + " (a number within 32-bit float range), found " + Quote(text));
  return static_cast<float>(*value);
}

/// "Slider.SetValue" into the component's type and the member's name.
inline std::pair<std::string, std::string> SplitMember(const std::string& target, const char* member) {
  size_t dot = target.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
    Fail(std::string("expected COMPONENT.") + member + ", found " + Quote(target));
  return {target.substr(0, dot), target.substr(dot + 1)};
}

/// The field of this name on the component's type (or a type it derives from).
inline const engine::FieldInfo& RequireField(const engine::Component& component, const std::string& typeName,
                                             const std::string& fieldName) {
  const engine::FieldInfo* found = nullptr;
  std::string known;
  for (const engine::FieldInfo* field : component.type().AllFields()) {
    if (field->name == fieldName) found = field;
    known += (known.empty() ? "" : ", ") + field->name;
  }
  if (found == nullptr)
    Fail(typeName + " has no field " + Quote(fieldName) + (known.empty() ? " (it has none)" : " (it has " + known + ")"));
  return *found;
}

/// A value word as a scene file writes it: JSON (read strictly), or else a plain text.
inline nlohmann::json ValueOf(const std::string& word) {
  try {
    return engine::JsonDocument::Parse("", word)->root;
  } catch (const engine::SceneLoadError&) {
    return word;
  }
}

/// "Canvas/Home/Start": the object's path from its scene root.
inline std::string PathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (engine::Transform* parent = object.transform().parent(); parent != nullptr; parent = parent->parent())
    path = parent->gameObject().name() + "/" + path;
  return path;
}

}  // namespace app::qa
