// The strict JSON reader that scene and prefab files go through: what it accepts reads
// exactly as a reference parser reads it, and what it refuses names the place.
#include "engine/core/JsonTape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/JsonDocument.h"

namespace engine {
namespace {

// The tape as a tree (JsonDocument builds it from the tape), to compare with
// nlohmann-json's own reading of the same text.
nlohmann::json Tree(const std::string& text) { return JsonDocument::Parse("test", text)->root; }

TEST(JsonTapeTest, ReadsWhatAReferenceParserReads) {
  // The long numbers sit on both sides of the 64-bit limits: 2^63 - 1 and 2^63, 2^64 - 1 and 2^64,
  // and the same for the negative end. The raw literals keep their backslashes, so the reader
  // itself must decode the escapes, while the plain literal after them holds the characters as
  // UTF-8 bytes.
  const std::vector<std::string> texts = {
      R"({"objects": [{"id": 1, "name": "A", "children": [{"id": "b", "name": "B"}]}, {"id": 2, "name": "C"}]})",
      R"([null, true, false, 0, -0, 12, -12, 1.5, -2.5e-3, 1E5, 0.1, 9223372036854775807, 9223372036854775808,
          18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809, 1e-400])",
      R"(["", "plain", "esc \" \\ \/ \b \f \n \r \t", "\u0041\u00e9\u20ac\ud83d\ude00", "caf\u00e9 \u00fcber",)"
      " \"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"]",
      R"({"": {}, "a": [], "b": [[], [[]], {}], "c": {"d": {"e": [1, {"f": 2}]}}})",
      " \n\t\r {\"spaced\" : [ 1 , 2 ] } \n",
      "\xEF\xBB\xBF{\"bom\": true}",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // The reference gets the text without its three-byte order mark, while Tree gets all of it, so
    // the reader must skip the mark itself.
    nlohmann::json expected = nlohmann::json::parse(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    // nlohmann-json compares numbers by value across its integer, unsigned and floating kinds, so
    // a match does not prove that both sides stored the same kind.
    EXPECT_EQ(Tree(text), expected);
  }
}

TEST(JsonTapeTest, ReadsEveryAssetFileAsAReferenceParserDoes) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SP_SOURCE_DIR "/assets")) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    // Binary mode keeps the bytes as they are on disk, without newline translation.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(Tree(text.str()), nlohmann::json::parse(text.str()));
    ++files;
  }
  // Without this check the test would pass on an empty directory, where the loop compares nothing.
  EXPECT_GT(files, 10);
}

TEST(JsonTapeTest, RefusesTextThatIsNotStrictJsonNamingThePlace) {
  struct Case {
    std::string text;
    std::string message;  // a part of it
    std::string pointer;
  };
  // One bracket more than the limit. The expected message spells the limit out as 256, so changing
  // kMaxDepth means changing that text too.
  std::string deep(JsonTape::kMaxDepth + 1, '[');
  // The object is left open after "k39": 39 and a comma, so that a case can append the last member
  // and the closing brace.
  std::string manyKeys = "{";
  for (int i = 0; i < 40; ++i) manyKeys += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  // Columns count from 1, and a text that ends too soon is reported just past its last character:
  // "[1, 2" has five characters, so the fault is at column 6. An empty pointer here means that the
  // error must carry none.
  const std::vector<Case> cases = {
      {"", "line 1, column 1: expected a value", ""},
      {"{\"a\": 1,\n  \"b\": }", "line 2, column 8: expected a value", ""},
      {"[1, 2", "line 1, column 6: expected ',' or ']'", ""},
      {"{\"a\" 1}", "expected ':'", ""},
      {"{a: 1}", "expected a key", ""},
      {"[1] [2]", "expected the end of the text", ""},
      {"[tru]", "expected a value", ""},
      {"[01]", "expected ',' or ']'", ""},
      {"[1.]", "digit after the decimal point", ""},
      {"[1e]", "digit in the exponent", ""},
      {"[-]", "expected a digit", ""},
      {"[1e400]", "within the range of a double", ""},
      {"[\"a\nb\"]", "control character", ""},
      {"[\"\\x\"]", "expected an escape", ""},
      {"[\"\\u12g4\"]", "four hex digits", ""},
      {"[\"\\udc00\"]", "high surrogate before a low one", ""},
      {"[\"\\ud800x\"]", "low surrogate", ""},
      {"[\"\\ud800\\u0041\"]", "low surrogate", ""},
      {"[\"unclosed]", "closing '\"'", ""},
      {"[\"\xff\"]", "UTF-8", ""},
      {"[\"\xc0\xaf\"]", "UTF-8", ""},              // an overlong '/'
      {"[\"\xed\xa0\x80\"]", "UTF-8", ""},          // a surrogate written out
      {"[\"\xf4\x90\x80\x80\"]", "UTF-8", ""},      // past U+10FFFF
      {"[\"\xe2\x82\"]", "UTF-8", ""},              // cut short
      {"{\"objects\": [{\"id\": 1, \"name\": \"A\", \"name\": \"B\"}]}", "\"name\" is given twice", "/objects/0/name"},
      {manyKeys + "\"k7\": 0}", "\"k7\" is given twice", "/k7"},  // past the keys compared one by one
      {deep, "at most 256 levels of nesting", "/0/0"},
  };
  for (const Case& fault : cases) {
    // The nesting and many-key texts are long, so only their first 80 characters go into a failure
    // message.
    SCOPED_TRACE(fault.text.substr(0, 80));
    try {
      JsonTape::Parse(fault.text);
      // Reached only when Parse did not throw, which makes accepting a bad text a failure of its
      // own.
      ADD_FAILURE() << "parsed";
    } catch (const JsonParseError& error) {
      EXPECT_NE(std::string(error.what()).find(fault.message), std::string::npos) << error.what();
      // Only the start is compared, because the pointer for the deep case has many levels. Every
      // string starts with an empty one, so the cases that expect no pointer need the exact check
      // below.
      EXPECT_TRUE(error.pointer().starts_with(fault.pointer)) << error.pointer();
      if (fault.pointer.empty()) {
        EXPECT_EQ(error.pointer(), "");
      }
    }
  }
}

TEST(JsonTapeTest, FindsMembersElementsAndPointers) {
  // The keys "c/d" and "e~f" contain the two characters that are special in a JSON Pointer. The
  // lookups below write them as "c~1d" and "e~0f".
  JsonTape tape = JsonTape::Parse(R"({"b": [10, {"c/d": 1, "e~f": [true]}], "a": {"x": null}, "n": 3})");
  JsonValue root = tape.root();
  ASSERT_TRUE(root.isObject());
  EXPECT_EQ(root.size(), 3u);
  std::vector<std::string> keys;
  for (JsonMember member : root.members()) keys.emplace_back(member.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "n"}));  // in file order

  EXPECT_EQ(root.Find("n")->integer(), 3);
  EXPECT_FALSE(root.Find("z"));
  EXPECT_FALSE(root.Find("b")->Find("c/d"));  // an array has no members
  EXPECT_EQ(root.Find("b")->At(0)->integer(), 10);
  EXPECT_FALSE(root.Find("b")->At(2));
  EXPECT_TRUE(root.AtPointer("/a/x")->isNull());
  EXPECT_EQ(root.AtPointer("/b/1/c~1d")->integer(), 1);
  EXPECT_TRUE(root.AtPointer("/b/1/e~0f/0")->boolean());
  EXPECT_EQ(root.AtPointer("")->size(), 3u);
  // In order: an index past the end, a token that is no index, a negative index, an unknown key, a
  // pointer without its leading slash, and a step into a number. Each gives an empty result and no
  // exception.
  for (const char* nothing : {"/b/2", "/b/x", "/b/-1", "/q", "b", "/n/0"}) EXPECT_FALSE(root.AtPointer(nothing)) << nothing;
  int elements = 0;
  // Either branch adds something, so a sum of 0 proves that the loop body did not run.
  for (JsonValue item : root.Find("a")->items()) elements += item.isNull() ? 1 : 2;
  EXPECT_EQ(elements, 0);  // an object has no elements
}

TEST(JsonTapeTest, PointerTokensAreShortAndPlainForMessages) {
  EXPECT_EQ(PointerToken("name"), "/name");
  // The tilde has to be escaped before or together with the slash. Otherwise the "~1" made from
  // the slash would itself turn into "~01".
  EXPECT_EQ(PointerToken("a/b~c"), "/a~1b~0c");
  EXPECT_EQ(PointerToken("bad\nkey"), "/bad?key");
  // A key of 100 characters is cut to its first 64, and the dots show that something was left out.
  EXPECT_EQ(PointerToken(std::string(100, 'k')), "/" + std::string(64, 'k') + "...");
}

}  // namespace
}  // namespace engine
