// A small JSON file read whole into nlohmann-json: the build list, the settings and
// other files that code reads by key. Read as strictly as a scene (SceneFile): a key
// given twice in one object is a fault, not a silent overwrite.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/JsonTape.h"  // PointerToken

namespace engine {

// nlohmann-json's move checks its invariants in code that clang-tidy cannot see is noexcept.
struct JsonDocument {  // NOLINT(bugprone-exception-escape)
  /// The file as messages name it.
  std::string file;
  nlohmann::json root;

  /// Parses text; throws SceneLoadError naming file on a syntax error, a duplicate key
  /// or nesting deeper than JsonTape::kMaxDepth.
  static std::shared_ptr<const JsonDocument> Parse(std::string file, std::string_view text);
};

/// A short description of a value for messages: "\"abc\"", "12", "a list of 3", "an object".
std::string DescribeJsonValue(const nlohmann::json& value);

}  // namespace engine
