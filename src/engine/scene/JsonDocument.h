// A parsed scene, prefab or build-list file: its name for messages and its JSON, read
// strictly (a key given twice in one object is a fault, not a silent overwrite).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonDocument {
  /// The file as messages name it.
  std::string file;
  nlohmann::json root;

  /// Parses text; throws SceneLoadError naming file on a syntax error, a duplicate key
  /// or nesting deeper than kMaxDepth.
  static std::shared_ptr<const JsonDocument> Parse(std::string file, std::string_view text);

  /// Deeper nesting than any scene needs; it keeps hostile files from exhausting the stack.
  static constexpr int kMaxDepth = 256;
};

/// One JSON pointer step for an object key, for messages: "/" and the key with ~ and /
/// escaped, control bytes shown as "?" and a key past 64 bytes cut short with "...".
std::string PointerToken(std::string_view key);
/// A short description of a value for messages: "\"abc\"", "12", "a list of 3", "an object".
std::string DescribeJsonValue(const nlohmann::json& value);

}  // namespace engine
