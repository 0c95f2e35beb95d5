/*
 * Parses JSON text into a flat tape and looks values up in it. The parser makes one pass,
 * appending a node for each value and key in document order, with decoded string bytes gathered in
 * one shared buffer. A container's node comes before its contents, and its end index, filled in
 * once they are read, lets a reader step over the whole subtree. Faults leave as JsonParseError,
 * with a line and column for syntax or a pointer for repeated keys and excess depth. Find, At and
 * AtPointer then search the finished tape without building an index.
 */
#include "engine/core/JsonTape.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_set>

#include "engine/core/ParseNumber.h"

namespace engine {

// Recursive descent over the text, appending nodes in document order. Recursion is as
// deep as the nesting, which kMaxDepth bounds.
class JsonTapeParser {
 public:
  JsonTapeParser(std::string_view text, JsonTape& tape)
      : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), tape_(tape) {}

  void Run() {
    // A byte order mark is not JSON, but editors write one; it says nothing.
    if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
    // A compact file holds a value every 6 or 7 bytes, a written-out one every 11: room
    // enough that the tape is not copied as it grows. Pages of it never written cost nothing.
    tape_.nodes_.reserve(static_cast<size_t>(end_ - p_) / 4 + 16);
    tape_.strings_.reserve(static_cast<size_t>(end_ - p_) / 2);
    SkipSpace();
    Value();
    SkipSpace();
    // Rejects a second value or stray characters, such as the 1 left over in "01", since Number
    // stops after a leading zero.
    if (p_ != end_) Syntax("expected the end of the text after the value");
    if (tape_.nodes_.size() > std::numeric_limits<std::uint32_t>::max() ||
        tape_.strings_.size() > std::numeric_limits<std::uint32_t>::max())
      throw JsonParseError("", "expected JSON of at most 4 GB");
  }

 private:
  using Node = JsonTape::Node;
  using Type = JsonTape::Type;

  // An open container: its node, and for an object the key being read, for messages.
  struct Open {
    std::uint32_t node;
    // 0 means no key yet: node 0 is the root value, so a key's index is at least 1.
    std::uint32_t keyNode = 0;
    std::unique_ptr<std::unordered_set<std::string>> keys = nullptr;  // of a large object, to find repeats
  };
  // Up to this many members a new key is compared with the ones before it.
  static constexpr std::uint32_t kKeysScanned = 16;

  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // Returns an index and not a reference, because a later push may reallocate nodes_.
  std::uint32_t Push(Type type) {
    Node node{};
    node.type = type;
    tape_.nodes_.push_back(node);
    return static_cast<std::uint32_t>(tape_.nodes_.size() - 1);
  }
  // Marks the subtree as ending at the current tape size, so it must follow the pushing of the
  // contents. A scalar at node 5 gets end 6; a list at node 5 holding two numbers gets end 8.
  void Close(std::uint32_t node) { tape_.nodes_[node].end = static_cast<std::uint32_t>(tape_.nodes_.size()); }

  void Value() {
    if (p_ == end_) Syntax("expected a value, found the end of the text");
    switch (*p_) {
      case '{': Object(); return;
      case '[': Array(); return;
      case '"': String(); return;
      case 't': Literal("true", Type::Bool, true); return;
      case 'f': Literal("false", Type::Bool, false); return;
      case 'n': Literal("null", Type::Null, false); return;
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) {
          Number();
          return;
        }
        Syntax("expected a value: an object, a list, a string, a number, true, false or null");
    }
  }

  // Matches just the word itself; in "truex" the x is left for the caller, which rejects it as
  // neither a separator nor the end.
  void Literal(std::string_view word, Type type, bool value) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0)
      Syntax("expected a value: an object, a list, a string, a number, true, false or null");
    p_ += word.size();
    std::uint32_t node = Push(type);
    tape_.nodes_[node].boolean = value;
    Close(node);
  }

  void Enter(std::uint32_t node) {
    // open_ holds the containers around this one, so the recursion is bounded before the contents
    // are read.
    if (open_.size() >= static_cast<size_t>(JsonTape::kMaxDepth))
      throw JsonParseError(PointerOfOpen(), "expected at most " + std::to_string(JsonTape::kMaxDepth) + " levels of nesting");
    open_.push_back({node, 0, nullptr});
  }
  void Leave() { open_.pop_back(); }

  // A list or an object: its node, then each element (or member) that one() reads.
  template <class ReadOne>
  void Container(Type type, char close, const char* afterOne, ReadOne one) {
    std::uint32_t node = Push(type);
    Enter(node);
    ++p_;
    SkipSpace();
    std::uint32_t count = 0;
    // An empty container is settled here, so a closing bracket after a comma reaches one() and
    // fails: "[1,]" is a syntax error.
    if (p_ != end_ && *p_ == close) {
      ++p_;
    } else {
      for (;;) {
        tape_.nodes_[node].count = count;  // the index of the one being read, for messages
        one(node, count);
        ++count;
        SkipSpace();
        if (p_ != end_ && *p_ == ',') {
          ++p_;
          SkipSpace();
          continue;
        }
        if (p_ != end_ && *p_ == close) {
          ++p_;
          break;
        }
        Syntax(afterOne);
      }
    }
    tape_.nodes_[node].count = count;
    Leave();
    Close(node);
  }

  void Array() {
    Container(Type::Array, ']', "expected ',' or ']' after an element of a list", [this](std::uint32_t, std::uint32_t) { Value(); });
  }

  void Object() {
    Container(Type::Object, '}', "expected ',' or '}' after a member of an object", [this](std::uint32_t node, std::uint32_t count) {
      if (p_ == end_ || *p_ != '"') Syntax("expected a key: a string in double quotes");
      std::uint32_t key = String();
      // Set before the check, so that the message about a repeated key points to that key.
      open_.back().keyNode = key;
      CheckKeyOnce(node, key, count);
      SkipSpace();
      if (p_ == end_ || *p_ != ':') Syntax("expected ':' after a key");
      ++p_;
      SkipSpace();
      Value();
    });
  }

  // The view points into strings_ and is good until the next string is appended.
  std::string_view KeyText(std::uint32_t key) const {
    const Node& node = tape_.nodes_[key];
    return {tape_.strings_.data() + node.offset, node.count};
  }

  // count members come before the key at node key in the object at node object.
  void CheckKeyOnce(std::uint32_t object, std::uint32_t key, std::uint32_t count) {
    std::string_view text = KeyText(key);
    bool repeated = false;
    Open& open = open_.back();
    if (count < kKeysScanned) {
      // Keys and values alternate, and a value's end is the index of the next key. In
      // {"a":1,"b":[2,3],"c":4} the keys are nodes 1, 3 and 7: from 1 the walk reads nodes_[2].end
      // = 3, then nodes_[4].end = 7, which is the new key, and stops.
      for (std::uint32_t member = object + 1; member != key; member = tape_.nodes_[member + 1].end)
        if (KeyText(member) == text) repeated = true;
    } else {
      // The 17th member is the first to get here (count 16). The set is filled once with the 16
      // keys before it, and later keys cost one insertion instead of a scan.
      if (open.keys == nullptr) {
        open.keys = std::make_unique<std::unordered_set<std::string>>();
        for (std::uint32_t member = object + 1; member != key; member = tape_.nodes_[member + 1].end)
          open.keys->emplace(KeyText(member));
      }
      repeated = !open.keys->emplace(text).second;
    }
    if (repeated)
      throw JsonParseError(PointerOfOpen(), "expected each key once in an object; \"" + ShownKey(text) + "\" is given twice");
  }
  // The pointer of the value being read in each open container ("/objects/3/name").
  std::string PointerOfOpen() const {
    std::string pointer;
    for (const Open& open : open_) {
      const Node& node = tape_.nodes_[open.node];
      if (node.type == Type::Array) {
        pointer += '/';
        pointer += std::to_string(node.count);
      } else if (open.keyNode != 0) {
        pointer += PointerToken(KeyText(open.keyNode));
      }
    }
    return pointer;
  }

  // Appends a string node for the string at p_ (its opening quote) and returns it.
  std::uint32_t String() {
    std::uint32_t node = Push(Type::String);
    std::string& out = tape_.strings_;
    // The offset marks where the decoded bytes begin; the length follows once the closing quote is
    // found. Nothing else is appended to strings_ in between, so each string stays contiguous.
    tape_.nodes_[node].offset = static_cast<std::uint32_t>(out.size());
    ++p_;
    for (;;) {
      // The plain run up to the next quote, escape, control byte or non-ASCII byte.
      const char* run = p_;
      while (p_ != end_) {
        auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      out.append(run, p_);
      if (p_ == end_) Syntax("expected the closing '\"' of a string");
      auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        break;
      }
      if (c == '\\') {
        Escape(out);
      } else if (c < 0x20) {
        Syntax("expected a control character in a string to be escaped (\\n, \\t, \\u0000)");
      } else {
        Utf8(out);
      }
    }
    tape_.nodes_[node].count = static_cast<std::uint32_t>(out.size() - tape_.nodes_[node].offset);
    Close(node);
    return node;
  }

  void Escape(std::string& out) {
    ++p_;
    if (p_ == end_) Syntax("expected an escape after '\\'");
    char c = *p_++;
    switch (c) {
      case '"': out += '"'; return;
      case '\\': out += '\\'; return;
      case '/': out += '/'; return;
      case 'b': out += '\b'; return;
      case 'f': out += '\f'; return;
      case 'n': out += '\n'; return;
      case 'r': out += '\r'; return;
      case 't': out += '\t'; return;
      case 'u': break;
      // Steps back so the reported column is that of the unknown letter.
      default: --p_; Syntax("expected an escape: \\\", \\\\, \\/, \\b, \\f, \\n, \\r, \\t or \\u and four hex digits");
    }
    std::uint32_t code = Hex4();
    if (code >= 0xDC00 && code <= 0xDFFF) Syntax("expected a high surrogate before a low one (\\uD800 to \\uDBFF)");
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') Syntax("expected a low surrogate (\\uDC00 to \\uDFFF) after a high one");
      p_ += 2;
      std::uint32_t low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) Syntax("expected a low surrogate (\\uDC00 to \\uDFFF) after a high one");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    // Encodes the code point as UTF-8 in one to four bytes, with six bits in each trailing byte:
    // 0x20AC becomes E2 82 AC.
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::uint32_t Hex4() {
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
      if (p_ == end_) Syntax("expected four hex digits after \\u");
      char c = *p_;
      std::uint32_t digit = 0;
      if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
      else Syntax("expected four hex digits after \\u");
      code = code * 16 + digit;
      ++p_;
    }
    return code;
  }

  // One well-formed UTF-8 sequence (no overlong forms, surrogates or code points past
  // U+10FFFF), copied as it is.
  void Utf8(std::string& out) {
    auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    // True when byte i exists and lies in the range. The end test comes first, so a sequence cut
    // off by the end of the text is refused without reading past it, and the && chains below stop
    // at the first failing byte.
    auto trail = [&](std::ptrdiff_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
      return p_ + i < end_ && byte(i) >= low && byte(i) <= high;
    };
    unsigned char lead = byte(0);
    std::ptrdiff_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = trail(1) ? 2 : 0;
    } else if (lead == 0xE0) {
      // After E0, a second byte below A0 would be an overlong form of a shorter sequence.
      length = trail(1, 0xA0) && trail(2) ? 3 : 0;
    } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
      length = trail(1) && trail(2) ? 3 : 0;
    } else if (lead == 0xED) {
      // ED followed by A0 or more would encode a surrogate, D800 to DFFF.
      length = trail(1, 0x80, 0x9F) && trail(2) ? 3 : 0;
    } else if (lead == 0xF0) {
      // After F0, a second byte below 90 would spell a code point under 0x10000, which fits three
      // bytes.
      length = trail(1, 0x90) && trail(2) && trail(3) ? 4 : 0;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
      length = trail(1) && trail(2) && trail(3) ? 4 : 0;
    } else if (lead == 0xF4) {
      // F4 8F BF BF is U+10FFFF, so a second byte above 8F would go past the last code point.
      length = trail(1, 0x80, 0x8F) && trail(2) && trail(3) ? 4 : 0;
    }
    // Also reached by lead bytes that no branch takes: a stray trailing byte (80 to BF), C0, C1
    // and F5 to FF.
    if (length == 0) Syntax("expected UTF-8 text in a string");
    out.append(p_, p_ + length);
    p_ += length;
  }

  void Number() {
    const char* start = p_;
    bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || *p_ < '0' || *p_ > '9') Syntax("expected a digit in a number");
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    bool whole = true;
    if (p_ != end_ && *p_ == '.') {
      whole = false;
      ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') Syntax("expected a digit after the decimal point");
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      whole = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') Syntax("expected a digit in the exponent");
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
    }
    // Starts as Float and changes below if the digits fit an integer type; whatever stays Float is
    // converted at the end.
    std::uint32_t node = Push(Type::Float);
    Node& out = tape_.nodes_[node];
    if (whole) {
      // Within 64 bits a whole number stays whole; a wider one becomes a float, as JSON
      // readers commonly do.
      if (negative) {
        std::int64_t value = 0;
        if (std::from_chars(start, p_, value).ec == std::errc()) {
          out.type = Type::Integer;
          out.integer = value;
        }
      } else {
        std::uint64_t value = 0;
        if (std::from_chars(start, p_, value).ec == std::errc()) {
          // Up to 9223372036854775807 the value is an Integer, and from there to
          // 18446744073709551615 an Unsigned; 18446744073709551616 already fails from_chars and
          // stays Float.
          if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            out.type = Type::Integer;
            out.integer = static_cast<std::int64_t>(value);
          } else {
            out.type = Type::Unsigned;
            out.natural = value;
          }
        }
      }
    }
    if (out.type == Type::Float) {
      double value = 0;
      // The syntax is checked above, so a refusal means out of range: too small reads as
      // zero, too large is a fault, not infinity.
      if (!ParseNumber(std::string_view(start, static_cast<size_t>(p_ - start)), value)) {
        value = std::strtod(std::string(start, p_).c_str(), nullptr);
        if (std::isinf(value)) {
          // Back to the first character, so the message for 1e999 gives the column where the
          // number starts.
          p_ = start;
          Syntax("expected a number within the range of a double");
        }
      }
      out.number = value;
    }
    Close(node);
  }

  // Line and column are worked out from p_ when a fault occurs, so the parse itself keeps no
  // count. The column counts bytes, starting at 1.
  [[noreturn]] void Syntax(const char* expected) const {
    std::size_t line = 1 + static_cast<std::size_t>(std::count(begin_, p_, '\n'));
    const char* lineStart = p_;
    while (lineStart != begin_ && lineStart[-1] != '\n') --lineStart;
    std::size_t column = 1 + static_cast<std::size_t>(p_ - lineStart);
    throw JsonParseError("", "syntax error at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                                 expected);
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  JsonTape& tape_;
  // Innermost container last; serves the depth limit, the repeated-key check and the pointers in
  // messages.
  std::vector<Open> open_;
};

std::string ShownKey(std::string_view key) {
  // For messages: a key of any length or bytes is shown short and plain.
  constexpr size_t kShown = 64;
  const bool cut = key.size() > kShown;
  if (cut) key = key.substr(0, kShown);
  std::string shown;
  shown.reserve(key.size() + 3);
  // The cast keeps bytes of 0x80 and up from comparing as negative where char is signed; they pass
  // through unchanged.
  for (char c : key) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  return cut ? shown + "..." : shown;
}

// Escapes after shortening, so "a/b" gives "/a~1b". A key over 64 bytes ends in "...", so its
// token suits messages, not lookups.
std::string PointerToken(std::string_view key) {
  std::string token = "/";
  for (char c : ShownKey(key)) {
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      token += c;
    }
  }
  return token;
}

JsonTape JsonTape::Parse(std::string_view text) {
  JsonTape tape;
  JsonTapeParser parser(text, tape);
  parser.Run();
  return tape;
}

// Whole numbers beyond 2^53 may be rounded. The value must be a number, since the default branch
// reads the float field whatever the type.
double JsonValue::number() const {
  switch (type()) {
    case JsonTape::Type::Integer: return static_cast<double>(node().integer);
    case JsonTape::Type::Unsigned: return static_cast<double>(node().natural);
    default: return node().number;
  }
}

// Takes time linear in the number of members. The parser refuses repeated keys, so the first match
// is the only one.
std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
  for (JsonMember member : members())
    if (member.key == key) return member.value;
  return std::nullopt;
}

// Counts index down while stepping through the elements, which differ in node count and so cannot
// be addressed directly: index 2 passes two elements and returns the third.
std::optional<JsonValue> JsonValue::At(std::size_t index) const {
  for (JsonValue element : items())
    if (index-- == 0) return element;
  return std::nullopt;
}

// Follows a JSON pointer one token per turn; an empty pointer gives the value itself. For
// "/objects/3/name" it finds the member, then element 3 of that list, then that element's member.
// A step that leads nowhere, or into a scalar, gives nullopt.
std::optional<JsonValue> JsonValue::AtPointer(std::string_view pointer) const {
  JsonValue here = *this;
  while (!pointer.empty()) {
    if (pointer.front() != '/') return std::nullopt;
    pointer.remove_prefix(1);
    std::string_view raw = pointer.substr(0, pointer.find('/'));
    pointer.remove_prefix(raw.size());
    std::string token;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '~' && i + 1 < raw.size() && (raw[i + 1] == '0' || raw[i + 1] == '1')) {
        // Both characters are consumed together, so "~01" decodes to "~1" and not to "/".
        token += raw[++i] == '0' ? '~' : '/';
      } else {
        token += raw[i];
      }
    }
    std::optional<JsonValue> next;
    if (here.isObject()) {
      next = here.Find(token);
    } else if (here.isArray()) {
      std::size_t index = 0;
      auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), index);
      // The whole token must be an index: "3x" leaves end short of the token's end, and "-1" is
      // refused because the target is unsigned.
      if (ec == std::errc() && end == token.data() + token.size() && !token.empty()) next = here.At(index);
    }
    if (!next) return std::nullopt;
    here = *next;
  }
  return here;
}

}  // namespace engine
