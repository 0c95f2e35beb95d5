// settings.json as a player (or a broken disk) leaves it: every key read, each bad value
// reported with the file, the key and what was expected while the rest still apply, and
// files that are no settings refused in a line that never quotes what they hold.
#include "app/FrontEndSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Feeds text to Parse and paths to Load, then checks the problems added to the caller's list and,
// for Parse, the settings returned. Parse hands back settings whatever the text: a bad value or
// unknown key costs only itself, while text that is not one object with unique keys costs
// everything and leaves the defaults. Expected messages are matched by their beginnings, so the
// tables may stop partway through a line.
TEST(FrontEndSettingsTest, EveryKeyIsReadAndMissingKeysKeepTheirDefaults) {
  std::vector<std::string> problems;
  FrontEndSettings read = FrontEndSettings::Parse(
      R"({"width": 1920, "height": 1080, "fullscreen": true, "vsync": false, "fpsCap": 144, "lookSensitivity": 2.5, "invertY": true})",
      "settings.json", problems);
  // front() would be invalid on an empty list, but gtest evaluates the streamed message only when
  // the expectation fails, and then there is an entry.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(read.width, 1920);
  EXPECT_EQ(read.height, 1080);
  EXPECT_TRUE(read.fullscreen);
  EXPECT_FALSE(read.vsync);
  EXPECT_EQ(read.fpsCap, 144);
  EXPECT_EQ(read.lookSensitivity, 2.5f);
  EXPECT_TRUE(read.invertY);

  // The list is reused without clearing, which works because the first read left it empty.
  FrontEndSettings partial = FrontEndSettings::Parse(R"({"invertY": true})", "settings.json", problems);
  EXPECT_TRUE(problems.empty());
  // Compared with a default-constructed object, so changing a default does not break the test.
  EXPECT_EQ(partial.width, FrontEndSettings{}.width);
  EXPECT_TRUE(partial.invertY);
}

TEST(FrontEndSettingsTest, ABadValueIsReportedAndKeepsItsDefaultWhileTheRestApply) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // Each case has one fault beside a good height. The widths cover a value below 64, a fraction,
  // text, a whole number far too large for an int, both ends of the 64-bit integers, and a nested
  // list that is described by its length. The last key holds an escaped NUL, which the message
  // must show escaped again.
  const Case cases[] = {
      {R"({"width": 10, "height": 900})", "settings.json: /width: expected a whole number from 64 to 16384, found 10; keeping the default"},
      {R"({"width": 800.5, "height": 900})", "settings.json: /width: expected a whole number from 64 to 16384, found 800.5"},
      {R"({"width": "wide", "height": 900})", R"(settings.json: /width: expected a whole number from 64 to 16384, found "wide")"},
      {R"({"width": 1e300, "height": 900})", "settings.json: /width: expected a whole number from 64 to 16384, found 1e+300"},
      {R"({"width": -9223372036854775808, "height": 900})", "settings.json: /width: expected a whole number from 64 to 16384"},
      {R"({"width": 18446744073709551615, "height": 900})", "settings.json: /width: expected a whole number from 64 to 16384"},
      {R"({"width": [[[[[[[[[[1]]]]]]]]]], "height": 900})", "settings.json: /width: expected a whole number from 64 to 16384, found a list of 1"},
      {R"({"fullscreen": 1, "height": 900})", "settings.json: /fullscreen: expected true or false, found 1"},
      {R"({"lookSensitivity": 0, "height": 900})", "settings.json: /lookSensitivity: expected a number from 0.01 to 100, found 0"},
      {R"({"widht": 800, "height": 900})", R"(settings.json: unknown setting "widht" (settings: width, height, fullscreen, vsync, fpsCap)"},
      {"{\"a\\u0000b\": 1, \"height\": 900}", R"(settings.json: unknown setting "a\u0000b")"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    FrontEndSettings read = FrontEndSettings::Parse(c.text, "settings.json", problems);
    // Fatal, because problems[0] is read next; exactly one also rules out a second complaint about
    // the same fault.
    ASSERT_EQ(problems.size(), 1u) << c.text;
    EXPECT_THAT(problems[0], StartsWith(c.problem));
    EXPECT_EQ(read.width, FrontEndSettings{}.width) << c.text;
    // Proves something only while the default height is not 900.
    EXPECT_EQ(read.height, 900) << "the other keys still apply: " << c.text;
  }
}

TEST(FrontEndSettingsTest, TextThatIsNoSettingsGivesTheDefaultsAndOneLine) {
  // 1e309 is past the largest double, about 1.8e308, so the parser itself refuses it, unlike the
  // 1e300 above, which costs one key. The 100,000 nested lists must be refused without exhausting
  // the stack. The byte 0xc3 opens a two-byte UTF-8 character, but a quote follows it.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"width": 1e309})", "settings.json: expected JSON; syntax error at line 1, column 11: expected a number within the range of a double"},
      {std::string(100'000, '[') + std::string(100'000, ']'), "settings.json: /0/0/0/0"},
      {R"({"width": 800, "width": 900})", "settings.json: /width: expected each key once in an object"},
      {"[1, 2]", "settings.json: expected an object of settings, found a list of 2"},
      {"", "settings.json: expected JSON; syntax error at line 1, column 1: expected a value"},
      {"{\"width\": \"\xc3\"}", "settings.json: expected JSON; syntax error at line 1, column 12: expected UTF-8 text in a string"},
  };
  for (const auto& [text, problem] : cases) {
    std::vector<std::string> problems;
    FrontEndSettings read = FrontEndSettings::Parse(text, "settings.json", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], StartsWith(problem));
    EXPECT_THAT(problems[0], HasSubstr("using the default window settings"));
    // The nested case is 200,000 bytes long, and its path alone grows by two characters a level,
    // so both need cutting short.
    EXPECT_LT(problems[0].size(), 2000u) << "the line never holds the whole text";
    EXPECT_EQ(read.width, FrontEndSettings{}.width);
  }
}

TEST(FrontEndSettingsTest, FilesThatCannotBeReadAreNamedWithTheReason) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / ("settings-" + std::to_string(getpid()));
  // Makes a folder with the file's name, and with it the parent that large.json is written into.
  std::filesystem::create_directories(folder / "settings.json");
  // One byte over the limit. The temporary stream closes at the end of the statement, so the full
  // size is on disk before Load looks.
  std::ofstream(folder / "large.json") << std::string(FrontEndSettings::kMaxBytes + 1, ' ');
  // /dev/zero never ends, so it has to be refused for its kind rather than read up to a limit.
  const std::pair<std::string, std::string> cases[] = {
      {(folder / "settings.json").string(), (folder / "settings.json").string() + " is a folder, not a file"},
      {"/dev/zero", "/dev/zero is not a regular file"},
      {(folder / "large.json").string(), (folder / "large.json").string() + " is 1.0 MB, more than the 1.0 MB"},
  };
  for (const auto& [path, problem] : cases) {
    std::vector<std::string> problems;
    FrontEndSettings::Load(path, problems);
    ASSERT_EQ(problems.size(), 1u) << path;
    EXPECT_THAT(problems[0], StartsWith(problem));
  }
  std::vector<std::string> none;
  FrontEndSettings::Load((folder / "absent.json").string(), none);
  EXPECT_TRUE(none.empty()) << "a missing file is the defaults, without a word";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace app
