// The store links' addresses and the characters the typewriters type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "game/menu/StoreLinks.h"
#include "game/menu/TextCharacters.h"

namespace game {
namespace {

// Checks string functions on plain and awkward input: values to be encoded for a query, host names
// and ids to be built into a page address, and text to be cut into UTF-8 characters. A page that
// cannot be built comes back as nullopt with a log line, which the harness captures.
TEST(StoreLinksTest, QueryValuesAreEncodedAsFormsEncodeThem) {
  // A space becomes "+", so a real plus has to become %2B. Text beyond ASCII is encoded byte by
  // byte: the two bytes of an accented e give %C3%A9.
  const std::pair<const char*, const char*> cases[] = {
      {"Strikepoint Studio", "Strikepoint+Studio"},
      {"com.strikepoint.game", "com.strikepoint.game"},
      {"a-b_c.d~e", "a-b_c.d~e"},
      {"A&B=C#D?E/F+G%H", "A%26B%3DC%23D%3FE%2FF%2BG%25H"},
      {"caf\xC3\xA9 \"x\"", "caf%C3%A9+%22x%22"},
      {"\n\t", "%0A%09"},
  };
  for (auto [value, encoded] : cases) EXPECT_EQ(StoreLinks::EncodeQueryValue(value), encoded) << value;
}

TEST(StoreLinksTest, PagesAreBuiltOnlyFromAHostNameAndAnId) {
  engine::testing::Harness harness;  // captures the refusals' log lines
  EXPECT_EQ(StoreLinks::DeveloperPage("store.example", "Strikepoint Studio"),
            "https://store.example/store/apps/developer?id=Strikepoint+Studio");
  // A port after the host is allowed.
  EXPECT_EQ(StoreLinks::DetailsPage("store.example:8443", "com.strikepoint.game"),
            "https://store.example:8443/store/apps/details?id=com.strikepoint.game");
  for (const char* host : {"", "store example", "store.example/x", "store.example?x", "user@store.example",
                           "-store.example", "store..example", "store.example.", "store.example:", "store:99999x",
                           "https://store.example"}) {
    EXPECT_FALSE(StoreLinks::IsValidHost(host)) << host;
    EXPECT_EQ(StoreLinks::DetailsPage(host, "com.strikepoint.game"), std::nullopt) << host;
  }
  EXPECT_EQ(StoreLinks::DeveloperPage("store.example", ""), std::nullopt) << "an unset account";
  EXPECT_TRUE(harness.LogContains("StoreAccount is not set"));
  // One line for each of the 11 hosts: DetailsPage logs its refusal, IsValidHost stays silent, and
  // the empty account has a message of its own.
  EXPECT_EQ(harness.CountLogLines("is no host name"), 11u);
}

TEST(TextCharactersTest, SplitsIntoCharactersAndKeepsStrayBytes) {
  using Chars = std::vector<std::string>;
  EXPECT_EQ(TextCharacters::Split(""), Chars{});
  EXPECT_EQ(TextCharacters::Split("Hi!"), (Chars{"H", "i", "!"}));
  // Characters of one, two, three and four bytes, kept whole.
  EXPECT_EQ(TextCharacters::Split("d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC\xF0\x9F\x8E\xAF"),
            (Chars{"d", "\xC3\xA9", "j", "\xC3\xA0", " ", "\xE2\x82\xAC", "\xF0\x9F\x8E\xAF"}));
  // A cut or broken sequence: each byte stands alone, nothing is lost.
  EXPECT_EQ(TextCharacters::Split("a\xC3"), (Chars{"a", "\xC3"}));
  // E2 announces three bytes, but x cannot be the third, so the first two are split and x is kept.
  EXPECT_EQ(TextCharacters::Split("\xE2\x82x"), (Chars{"\xE2", "\x82", "x"}));
  // 80 can only continue a character, and FF does not occur in UTF-8.
  EXPECT_EQ(TextCharacters::Split("\x80\xFF"), (Chars{"\x80", "\xFF"}));
}

}  // namespace
}  // namespace game
