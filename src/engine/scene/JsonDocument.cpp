#include "engine/scene/JsonDocument.h"

#include <vector>

#include "engine/scene/SceneLoadError.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Builds the document from parse events as nlohmann's own DOM parser does, and also
// refuses duplicate keys and excessive depth, naming the place by JSON pointer.
class StrictDomBuilder final : public nlohmann::json_sax<json> {
 public:
  explicit StrictDomBuilder(json& root) : root_(root) {}

  std::string fault;         // set when building stopped on a fault of ours
  std::string faultPointer;  // where
  std::string syntaxError;   // set when the parser reported one

  bool null() override { return Add(nullptr); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(number_integer_t value) override { return Add(value); }
  bool number_unsigned(number_unsigned_t value) override { return Add(value); }
  bool number_float(number_float_t value, const string_t&) override { return Add(value); }
  bool string(string_t& value) override { return Add(std::move(value)); }
  bool binary(binary_t& value) override { return Add(json::binary(std::move(value))); }

  bool start_object(std::size_t) override { return OpenContainer(json::object()); }
  bool start_array(std::size_t) override { return OpenContainer(json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& key) override {
    auto& object = open_.back().value->get_ref<json::object_t&>();
    // try_emplace leaves key alone when it is already there, for the message.
    auto [slot, inserted] = object.try_emplace(std::move(key), nullptr);
    if (!inserted) {
      faultPointer = PointerOf(open_.size() - 1) + PointerToken(key);
      fault = "expected each key once in an object; \"" + key + "\" is given twice";
      return false;
    }
    open_.back().key = &slot->first;
    open_.back().slot = &slot->second;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    std::string what = error.what();
    // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1, ..."
    size_t bracket = what.find("] ");
    syntaxError = bracket == std::string::npos ? what : what.substr(bracket + 2);
    // "last read" quotes the raw input, which may hold bytes a log line should not, and
    // as much of it as the token took: a message keeps a short, plain quote of it.
    for (char& c : syntaxError)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    constexpr size_t kQuoted = 200;
    if (size_t quote = syntaxError.find("last read: '"); quote != std::string::npos && syntaxError.size() > quote + kQuoted)
      syntaxError = syntaxError.substr(0, quote + kQuoted) + "...'";
    return false;
  }

 private:
  struct Level {
    json* value;
    const std::string* key;  // for objects: the key being read (in the object)
    json* slot;              // for objects: where that key's value goes
  };

  // Places a value in the open container (or as the root) and returns where it went.
  json* Place(json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Level& top = open_.back();
    if (top.value->is_array()) {
      auto& array = top.value->get_ref<json::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    *top.slot = std::move(value);
    return top.slot;
  }

  template <class V>
  bool Add(V&& value) {
    Place(json(std::forward<V>(value)));
    return true;
  }

  bool OpenContainer(json&& container) {
    if (static_cast<int>(open_.size()) >= JsonDocument::kMaxDepth) {
      faultPointer = PointerOf(open_.size());
      fault = "expected at most " + std::to_string(JsonDocument::kMaxDepth) + " levels of nesting";
      return false;
    }
    // Safe to keep: a container's parent gains no elements until the container closes.
    open_.push_back({Place(std::move(container)), nullptr, nullptr});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  // The pointer of the element being read inside each of the first `depth` open containers.
  std::string PointerOf(size_t depth) const {
    std::string pointer;
    for (size_t i = 0; i < depth && i < open_.size(); ++i) {
      const Level& level = open_[i];
      pointer += level.value->is_array() ? "/" + std::to_string(level.value->size() - 1)
                                         : PointerToken(level.key ? *level.key : std::string());
    }
    return pointer;
  }

  json& root_;
  std::vector<Level> open_;
};

}  // namespace

std::shared_ptr<const JsonDocument> JsonDocument::Parse(std::string file, std::string_view text) {
  auto document = std::make_shared<JsonDocument>();
  document->file = std::move(file);
  StrictDomBuilder builder(document->root);
  bool ok = json::sax_parse(text.data(), text.data() + text.size(), &builder);
  if (!ok) {
    if (!builder.fault.empty()) throw SceneLoadError(document->file, builder.faultPointer, builder.fault);
    throw SceneLoadError(document->file, "", "expected JSON; " + (builder.syntaxError.empty() ? "it is not valid" : builder.syntaxError));
  }
  return document;
}

std::string PointerToken(std::string_view key) {
  // For messages: a key of any length or bytes is shown short and plain.
  constexpr size_t kShown = 64;
  const bool cut = key.size() > kShown;
  if (cut) key = key.substr(0, kShown);
  std::string token = "/";
  token.reserve(key.size() + 4);
  for (char c : key) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      token += '?';
      continue;
    }
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      token += c;
    }
  }
  return cut ? token + "..." : token;
}

std::string DescribeJsonValue(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      constexpr size_t kShown = 40;
      std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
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
