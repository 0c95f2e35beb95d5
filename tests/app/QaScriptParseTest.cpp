// How a QA script's text becomes lines of words, and the text it refuses before any
// message could quote it: bytes that are not UTF-8, control characters, endless lines.
#include "app/QaScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

using Words = std::vector<std::string>;

// Parses short script texts and checks either the numbered lines of words or the error left in the
// caller's string. Blank and comment lines give no entry but still count towards the numbers.
// Quotes keep spaces inside one word, and a backslash there escapes a quote or another backslash.
// The first fault ends the parse.
TEST(QaScriptParseTest, LinesBecomeWordsWithQuotesCommentsAndLineNumbers) {
  std::string error;
  QaScript script = QaScript::Parse("# a comment\r\n\r\npress  Canvas/Home\t\"Play now\"  # trailing\n"
                                    "expect text Title \"say \\\"hi\\\" \\\\ bye\"\nprint Écran/Titre ★\n",
                                    "s.qa", error);
  EXPECT_EQ(error, "");
  ASSERT_EQ(script.lines().size(), 3u);
  EXPECT_EQ(script.lines()[0].number, 3);
  EXPECT_EQ(script.lines()[0].words, (Words{"press", "Canvas/Home", "Play now"}));
  EXPECT_EQ(script.lines()[1].words, (Words{"expect", "text", "Title", "say \"hi\" \\ bye"}));
  EXPECT_EQ(script.lines()[2].words, (Words{"print", "Écran/Titre", "★"}));
  EXPECT_TRUE(script.Uses("print"));
  // Title appears only as an argument, and Uses looks for commands.
  EXPECT_FALSE(script.Uses("Title"));
}

TEST(QaScriptParseTest, TextThatIsNotAScriptLineIsRefusedWithItsPlace) {
  // A std::string, since one text contains a NUL that would end a C string; its length of 20 is
  // given for the same reason.
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"frames 1\nprint \"Canvas/Title\n", "s.qa:2: a quote is not closed: print \"Canvas/Title"},
      {"frames 1\nprint Canvas/Ti\xc3tle\n", "s.qa:2: column 16: byte 0xc3 is not text"},
      {std::string("print Canvas/Ti\0tle\n", 20), "s.qa:1: column 16: byte 0x00 is not text"},
      {"print \x1b[31mred\n", "s.qa:1: column 7: byte 0x1b is not text"},
      {"print \xc0\xaf\n", "s.qa:1: column 7: byte 0xc0 is not text"},          // an overlong "/"
      {"print \xed\xa0\x80\n", "s.qa:1: column 7: byte 0xed is not text"},      // a lone surrogate
      {"print \xf4\x90\x80\x80\n", "s.qa:1: column 7: byte 0xf4 is not text"},  // past U+10FFFF
      {"print " + std::string(5000, 'x') + "\n", "s.qa:1: the line is 5006 bytes long; a line holds at most 4096"},
  };
  for (const Case& c : cases) {
    std::string error;
    QaScript script = QaScript::Parse(c.text, "s.qa", error);
    EXPECT_THAT(error, ::testing::StartsWith(c.error));
    EXPECT_EQ(error.find('\0'), std::string::npos);
    EXPECT_LE(script.lines().size(), 1u) << "the lines before the fault are kept, none after";
  }
}

}  // namespace
}  // namespace app
