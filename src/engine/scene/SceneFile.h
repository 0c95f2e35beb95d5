// A scene or prefab file, parsed: its name for messages and its values in one JsonTape.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/JsonTape.h"

namespace engine {

struct SceneFile {
  /// The file as messages name it.
  std::string file;
  JsonTape tape;

  /// Parses text; throws SceneLoadError naming file on a syntax error, a key given twice
  /// in one object or nesting deeper than JsonTape::kMaxDepth.
  static std::shared_ptr<const SceneFile> Parse(std::string file, std::string_view text);
};

/// A short description of a value for messages: "\"abc\"", "12", "a list of 3", "an object".
std::string DescribeJsonValue(const JsonValue& value);

}  // namespace engine
