/*
 * Turns strictly parsed JSON into an nlohmann tree and describes JSON values for messages. Parse
 * leaves the reading and refusing to SceneFile; ToJson then copies the tape value by value, so the
 * document holds its own data and needs nothing more from the parsed file.
 */
#include "engine/scene/JsonDocument.h"

#include "engine/scene/SceneFile.h"

namespace engine {

namespace {

using json = nlohmann::json;

json ToJson(const JsonValue& value) {
  switch (value.type()) {
    case JsonTape::Type::Null: return nullptr;
    case JsonTape::Type::Bool: return value.boolean();
    case JsonTape::Type::Integer: return value.integer();
    case JsonTape::Type::Unsigned: return value.natural();
    case JsonTape::Type::Float: return value.number();
    // The text is copied, because the tape may go away with the parsed file once Parse returns.
    case JsonTape::Type::String: return std::string(value.string());
    case JsonTape::Type::Array: {
      json array = json::array();
      for (JsonValue item : value.items()) array.push_back(ToJson(item));
      return array;
    }
    case JsonTape::Type::Object: {
      json object = json::object();
      // emplace would keep the first of two equal keys, but the reader has already refused
      // duplicates, so nothing is dropped here. The object sorts its keys, so the order in the
      // file is lost.
      for (JsonMember member : value.members()) object.emplace(std::string(member.key), ToJson(member.value));
      return object;
    }
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string file, std::string_view text) {
  // One strict reader for every file: the scene reader's, whose tape becomes a tree here.
  std::shared_ptr<const SceneFile> parsed = SceneFile::Parse(std::move(file), text);
  auto document = std::make_shared<JsonDocument>();
  document->file = parsed->file;
  document->root = ToJson(parsed->tape.root());
  return document;
}

std::string DescribeJsonValue(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      // Counted in bytes: a string of 50 plain letters shows its first 40, then "...", all inside
      // quotes.
      constexpr size_t kShown = 40;
      std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
      // Cutting may split a character; the replacement marks it.
      return json(shown).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return value.dump();
    case json::value_t::array: return "a list of " + std::to_string(value.size());
    case json::value_t::object: return value.empty() ? "an empty object" : "an object";
    default: return "a value of another kind";
  }
}

}  // namespace engine
