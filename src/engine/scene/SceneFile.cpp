/*
 * Parses the text of a scene or prefab file into a shared, read-only SceneFile, and words single
 * JSON values for error messages.
 */
#include "engine/scene/SceneFile.h"

#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneLoadError.h"

namespace engine {

std::shared_ptr<const SceneFile> SceneFile::Parse(std::string file, std::string_view text) {
  auto parsed = std::make_shared<SceneFile>();
  // Stored before parsing, because the handler below needs the name and the argument has been
  // moved from by then.
  parsed->file = std::move(file);
  try {
    parsed->tape = JsonTape::Parse(text);
  } catch (const JsonParseError& error) {
    // A syntax error has no pointer: its place is a line and column.
    throw SceneLoadError(parsed->file, error.pointer(),
                         error.pointer().empty() ? "expected JSON; " + std::string(error.what()) : std::string(error.what()));
  }
  return parsed;
}

// Strings and floats are handed to the nlohmann::json overload, which does their quoting and
// number format; the other kinds are worded here.
std::string DescribeJsonValue(const JsonValue& value) {
  switch (value.type()) {
    case JsonTape::Type::Null: return "null";
    case JsonTape::Type::Bool: return value.boolean() ? "true" : "false";
    case JsonTape::Type::String: return DescribeJsonValue(nlohmann::json(std::string(value.string())));
    case JsonTape::Type::Integer: return std::to_string(value.integer());
    case JsonTape::Type::Unsigned: return std::to_string(value.natural());
    case JsonTape::Type::Float: return DescribeJsonValue(nlohmann::json(value.number()));  // 1e+39, 0.5
    case JsonTape::Type::Array: return "a list of " + std::to_string(value.size());
    case JsonTape::Type::Object: return value.empty() ? "an empty object" : "an object";
  }
  // Every case above returns, so only a type without a case gets here.
  return "a value of another kind";
}

}  // namespace engine
