// The house adverts' settings file: the shipped file, defaults when it is missing, and a
// message naming the file, the JSON path and what was expected for each bad value.
#include "adnet/HouseAdsSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace adnet {
namespace {

// Returns the refusal's message, or "(no error)" when the text was accepted, so a value let
// through by mistake shows up as a readable mismatch. Exceptions of other types pass through and
// fail the test.
std::string ParseError(const std::string& text) {
  try {
    HouseAdsSettings::Parse(text, "house_ads.json");
  } catch (const SettingsError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(HouseAdsSettingsTest, ShippedFileLoads) {
  // Built from the source folder, so the test does not depend on the directory it is run from.
  HouseAdsSettings settings = HouseAdsSettings::Load(std::string(SP_SOURCE_DIR) + "/" + HouseAdsSettings::kDefaultPath);
  EXPECT_EQ(settings.appKey, "strikepoint-house");
  EXPECT_EQ(settings.interstitialFirstAfterSeconds, 60);
  EXPECT_EQ(settings.interstitialMinIntervalSeconds, 60);
  EXPECT_GT(settings.rewardedVideoSeconds, 0);
  // The loop below would pass on an empty list, so the number of adverts is checked first.
  ASSERT_GE(settings.adverts.size(), 2u);
  for (const HouseAdvert& advert : settings.adverts) EXPECT_FALSE(advert.title.empty() || advert.text.empty());
}

TEST(HouseAdsSettingsTest, MissingFileOrKeysKeepTheDefaults) {
  HouseAdsSettings defaults;
  // The folder itself does not exist, so the file cannot either; Load is expected to return
  // defaults here and not to throw.
  HouseAdsSettings missing = HouseAdsSettings::Load(::testing::TempDir() + "no-such-folder/house_ads.json");
  EXPECT_EQ(missing.appKey, defaults.appKey);
  EXPECT_EQ(missing.adverts.size(), defaults.adverts.size());

  // Sets one nested key only: it must be taken over while its neighbours keep their defaults. 4.5
  // is exact in binary, so comparing for equality works.
  HouseAdsSettings partial = HouseAdsSettings::Parse(R"({"rewardedVideo": {"lengthSeconds": 4.5}})", "x.json");
  EXPECT_EQ(partial.rewardedVideoSeconds, 4.5);
  EXPECT_EQ(partial.loadDelaySeconds, defaults.loadDelaySeconds);
  EXPECT_EQ(partial.interstitialMinIntervalSeconds, defaults.interstitialMinIntervalSeconds);
}

TEST(HouseAdsSettingsTest, BadValuesNameFilePathAndExpectation) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Numbers are tried beyond both ends: -1 and 1e9 seconds lie outside 0 to a day, and 0 is
  // refused for the video's length, whose lower bound is exclusive. List places count from 0, so
  // /adverts/1/text is the second advert's. A misspelt key such as minInterval is an error, not
  // ignored.
  const Case cases[] = {
      {R"({"interstitial": {"minIntervalSeconds": "soon"}})",
       R"(house_ads.json: /interstitial/minIntervalSeconds: expected a number of seconds from 0 to a day, found "soon")"},
      {R"({"loadDelaySeconds": -1})", "house_ads.json: /loadDelaySeconds: expected a number of seconds from 0 to a day, found -1"},
      {R"({"rewardedVideo": {"lengthSeconds": 0}})",
       "house_ads.json: /rewardedVideo/lengthSeconds: expected a number of seconds above 0, at most a day, found 0"},
      {R"({"appKey": ""})", R"(house_ads.json: /appKey: expected a text that is not empty, found "")"},
      {R"({"adverts": []})", "house_ads.json: /adverts: expected a list of at least one advert, found a list of 0"},
      {R"({"adverts": [{"title": "A", "text": "B"}, {"title": "C"}]})",
       "house_ads.json: /adverts/1/text: expected a text that is not empty (it is missing)"},
      {R"({"adverts": [{"title": "A", "text": 3}]})", "house_ads.json: /adverts/0/text: expected a text that is not empty, found 3"},
      {R"({"interstitial": {"minInterval": 30}})",
       "house_ads.json: /interstitial: expected only the known settings here (firstAfterSeconds, minIntervalSeconds), found \"minInterval\""},
      {R"({"rewardedVideo": 15})", "house_ads.json: /rewardedVideo: expected an object, found 15"},
      {R"([1, 2])", "house_ads.json: /: expected an object, found a list of 2"},
      {R"({"loadDelaySeconds": 1e9})", "house_ads.json: /loadDelaySeconds: expected a number of seconds from 0 to a day, found 1000000000.0"},
      {R"({"adverts": [{"title": "A", "text": [[[[[]]]]]}]})",
       "house_ads.json: /adverts/0/text: expected a text that is not empty, found a list of 1"},
      {R"({"appKey": "a", "appKey": "b"})", "house_ads.json: /appKey: expected each key once in an object; \"appKey\" is given twice"},
  };
  // Compares the whole message, so a change of wording in the settings code has to be made here
  // too.
  for (const Case& c : cases) EXPECT_EQ(ParseError(c.text), c.message) << c.text;

  // Refused by the parser, each with the place.
  const std::pair<std::string, std::string> broken[] = {
      {R"({"appKey": })", "house_ads.json: expected JSON; syntax error at line 1, column 12: expected a value"},
      {R"({"loadDelaySeconds": 1e309})", "house_ads.json: expected JSON; syntax error at line 1, column 22: expected a number within the range of a double"},
      {std::string(100'000, '[') + std::string(100'000, ']'), "house_ads.json: /0/0/0"},
      {"{\"appKey\": \"\xff\"}", "house_ads.json: expected JSON; syntax error at line 1, column 13: expected UTF-8 text in a string"},
  };
  // Only the start of each message is compared: rfind from position 0 can match nowhere else, so 0
  // means the error begins with the expected text. The list nested 100,000 deep would have a path
  // far longer than the size limit, so its message has to be cut short to pass.
  for (const auto& [text, message] : broken) {
    std::string error = ParseError(text);
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    EXPECT_LT(error.size(), 2000u) << "the message never holds the whole value";
  }
}

TEST(HouseAdsSettingsTest, LoadErrorsNameTheFileOnDisk) {
  std::string folder = ::testing::TempDir() + "house-ads-XXXXXX";
  // mkdtemp writes the unique name over the six X's in place, so the path below can only be built
  // after this call.
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  std::string path = folder + "/house_ads.json";
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // reads it.
  std::ofstream(path) << R"({"interstitial": {"firstAfterSeconds": null}})";

  try {
    HouseAdsSettings::Load(path);
    // Reached only when Load returns; without it, a bad value that was accepted would pass
    // unnoticed.
    ADD_FAILURE() << "a bad value loaded";
  } catch (const SettingsError& error) {
    // Load puts the full path in front, where Parse uses the name it is given.
    EXPECT_EQ(std::string(error.what()),
              path + ": /interstitial/firstAfterSeconds: expected a number of seconds from 0 to a day, found null");
  }
  std::filesystem::create_directory(folder + "/folder.json");
  // Reading /dev/zero never comes to an end, so Load has to refuse it by its kind before reading
  // the contents.
  const std::pair<std::string, std::string> refused[] = {
      {folder + "/folder.json", folder + "/folder.json is a folder, not a file"},
      {"/dev/zero", "/dev/zero is not a regular file (a device or a pipe)"},
  };
  for (const auto& [file, message] : refused) {
    try {
      HouseAdsSettings::Load(file);
      ADD_FAILURE() << file << " loaded";
    } catch (const SettingsError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
  // Replaces the earlier contents with one byte more than kMaxBytes.
  std::ofstream(path, std::ios::trunc) << std::string(HouseAdsSettings::kMaxBytes + 1, ' ');
  EXPECT_THROW(HouseAdsSettings::Load(path), SettingsError);
  // The EXPECT checks above carry on after a failure, so the folder is removed then as well.
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace adnet
