// A JSON text parsed strictly into one flat array of nodes (a tape), which scene and
// prefab files are read from. No value is allocated on its own: the nodes and the text of
// the strings sit in two buffers, so a file of thousands of objects parses in one pass
// and is freed at once. Strict: RFC 8259 with UTF-8 checked, a key given twice in one
// object and nesting deeper than kMaxDepth are faults, each message says where.
//
//   JsonTape tape = JsonTape::Parse(text);            // throws JsonParseError
//   for (auto [key, value] : tape.root().members()) ...
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class JsonValue;

/// A text that is not JSON, or that nests too deep or repeats a key. pointer names the
/// place for the last two (empty for a syntax error, whose message has line and column).
class JsonParseError : public std::runtime_error {
 public:
  JsonParseError(std::string pointer, const std::string& message)
      : std::runtime_error(message), pointer_(std::move(pointer)) {}
  const std::string& pointer() const { return pointer_; }

 private:
  std::string pointer_;
};

class JsonTape {
 public:
  enum class Type : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

  /// Deeper nesting than any scene needs; it keeps hostile files from exhausting the stack.
  static constexpr int kMaxDepth = 256;

  /// Parses a whole text (a leading UTF-8 byte order mark is skipped); throws JsonParseError.
  static JsonTape Parse(std::string_view text);

  /// The value of the whole text.
  JsonValue root() const;

 private:
  friend class JsonValue;
  friend class JsonTapeParser;

  // An object's members are a key node (a string) followed by its value's nodes.
  struct Node {
    Type type;
    bool boolean;
    std::uint32_t end;    // index of the node after this value (its subtree for containers)
    std::uint32_t count;  // elements or members of a container; bytes of a string
    union {
      std::int64_t integer;
      std::uint64_t natural;
      double number;
      std::uint32_t offset;  // a string's first byte in strings_
    };
  };

  std::vector<Node> nodes_;
  std::string strings_;
};

/// A value inside a tape; cheap to copy, valid while the tape lives.
class JsonValue {
 public:
  JsonValue(const JsonTape& tape, std::uint32_t index) : tape_(&tape), index_(index) {}

  // --- Kind ------------------------------------------------------------------------------------
  JsonTape::Type type() const { return node().type; }
  bool isNull() const { return type() == JsonTape::Type::Null; }
  bool isBool() const { return type() == JsonTape::Type::Bool; }
  /// A whole number: written without fraction or exponent and within 64 bits.
  bool isInteger() const { return type() == JsonTape::Type::Integer || type() == JsonTape::Type::Unsigned; }
  /// A whole number above the largest signed 64-bit value.
  bool isUnsigned() const { return type() == JsonTape::Type::Unsigned; }
  bool isNumber() const { return isInteger() || type() == JsonTape::Type::Float; }
  bool isString() const { return type() == JsonTape::Type::String; }
  bool isArray() const { return type() == JsonTape::Type::Array; }
  bool isObject() const { return type() == JsonTape::Type::Object; }

  // --- Values (each for its own kind only) -------------------------------------------------------
  bool boolean() const { return node().boolean; }
  /// An integer's value (isInteger() and not isUnsigned()).
  std::int64_t integer() const { return node().integer; }
  /// An unsigned integer's value (isUnsigned()).
  std::uint64_t natural() const { return node().natural; }
  /// Any number as a double.
  double number() const;
  std::string_view string() const { return {tape_->strings_.data() + node().offset, node().count}; }

  // --- Containers ----------------------------------------------------------------------------
  /// Elements of an array, members of an object, 0 otherwise.
  std::size_t size() const { return isArray() || isObject() ? node().count : 0; }
  bool empty() const { return size() == 0; }

  template <bool Members>
  class Iterator;
  template <bool Members>
  struct Range;
  /// An array's elements (none for any other value).
  Range<false> items() const;
  /// An object's members, as JsonMember (none for any other value).
  Range<true> members() const;

  /// The member of an object with this key; empty when there is none or this is no object.
  std::optional<JsonValue> Find(std::string_view key) const;
  /// The element at index of an array (walks the elements before it); empty past the end.
  std::optional<JsonValue> At(std::size_t index) const;
  /// The value at a JSON pointer below this one ("/2/ref"); empty when it names nothing.
  std::optional<JsonValue> AtPointer(std::string_view pointer) const;

 private:
  const JsonTape::Node& node() const { return tape_->nodes_[index_]; }
  static std::uint32_t EndOf(const JsonTape& tape, std::uint32_t index) { return tape.nodes_[index].end; }
  template <bool Members>
  Range<Members> children(JsonTape::Type container) const;

  const JsonTape* tape_;
  std::uint32_t index_;
};

/// A member of an object: its key and its value.
struct JsonMember {
  std::string_view key;
  JsonValue value;
};

/// Walks an array's elements (JsonValue) or an object's members (JsonMember), in file order.
template <bool Members>
class JsonValue::Iterator {
 public:
  Iterator(const JsonTape* tape, std::uint32_t index) : tape_(tape), index_(index) {}
  auto operator*() const {
    if constexpr (Members) return JsonMember{JsonValue(*tape_, index_).string(), JsonValue(*tape_, index_ + 1)};
    else return JsonValue(*tape_, index_);
  }
  Iterator& operator++() {
    // A member is a key node and its value; the next one starts after the value.
    index_ = JsonValue::EndOf(*tape_, Members ? index_ + 1 : index_);
    return *this;
  }
  bool operator!=(const Iterator& other) const { return index_ != other.index_; }

 private:
  const JsonTape* tape_;
  std::uint32_t index_;
};

template <bool Members>
struct JsonValue::Range {
  Iterator<Members> first, last;
  Iterator<Members> begin() const { return first; }
  Iterator<Members> end() const { return last; }
};

template <bool Members>
JsonValue::Range<Members> JsonValue::children(JsonTape::Type container) const {
  // A container's first child follows it; the range is empty for any other value.
  std::uint32_t first = type() == container ? index_ + 1 : node().end;
  return {{tape_, first}, {tape_, node().end}};
}
inline JsonValue::Range<false> JsonValue::items() const { return children<false>(JsonTape::Type::Array); }
inline JsonValue::Range<true> JsonValue::members() const { return children<true>(JsonTape::Type::Object); }

inline JsonValue JsonTape::root() const { return {*this, 0}; }

/// One JSON pointer step for an object key, for messages: "/" and the key with ~ and /
/// escaped, control bytes shown as "?" and a key past 64 bytes cut short with "...".
std::string PointerToken(std::string_view key);
/// A key as a message shows it: cut short, control bytes as '?'.
std::string ShownKey(std::string_view key);

}  // namespace engine
