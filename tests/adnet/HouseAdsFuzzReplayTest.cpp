// Replays the house adverts' settings fuzz inputs: the seeds load, and every saved find
// now ends in settings within their ranges or a plain error.
#include <gtest/gtest.h>

#include "../../fuzz/FuzzFiles.h"
#include "../../fuzz/house_ads/HouseAdsFuzzInput.h"

namespace {

TEST(HouseAdsFuzzReplayTest, SeedsLoadAndFindsEndCleanly) {
  ASSERT_FALSE(fuzzfiles::Seeds("house_ads").empty());
  for (const auto& seed : fuzzfiles::Seeds("house_ads")) {
    fuzzhouseads::Outcome outcome = fuzzhouseads::RunHouseAdsFuzzInput(fuzzfiles::ReadFile(seed));
    EXPECT_TRUE(outcome.settings.has_value()) << seed << ": " << outcome.error;
  }
  for (const auto& find : fuzzfiles::Finds("house_ads")) {
    fuzzhouseads::Outcome outcome = fuzzhouseads::RunHouseAdsFuzzInput(fuzzfiles::ReadFile(find));
    EXPECT_TRUE(outcome.inRange) << find;
    EXPECT_TRUE(outcome.settings || fuzzfiles::IsPlainMessage(outcome.error)) << find << ": " << outcome.error;
  }
}

}  // namespace
