// Replays the preference store's fuzz inputs: on the seeds and on every saved find, the
// store takes a write and holds it after reopening, or says it cannot save.
#include <gtest/gtest.h>

#include "../../../fuzz/FuzzFiles.h"
#include "../../../fuzz/prefs_store/PrefStoreFuzzInput.h"

namespace {

TEST(PrefStoreFuzzReplayTest, EveryFileTakesAWriteOrSaysWhyNot) {
  ASSERT_FALSE(fuzzfiles::Seeds("prefs_store").empty());
  for (const auto& seed : fuzzfiles::Seeds("prefs_store")) {
    fuzzprefs::Outcome outcome = fuzzprefs::RunPrefStoreFuzzInput(fuzzfiles::ReadFile(seed));
    EXPECT_TRUE(outcome.saved) << seed << ": " << outcome.problem;
  }
  for (const auto& find : fuzzfiles::Finds("prefs_store")) {
    fuzzprefs::Outcome outcome = fuzzprefs::RunPrefStoreFuzzInput(fuzzfiles::ReadFile(find));
    EXPECT_TRUE(outcome.sound) << find;
  }
  std::filesystem::remove_all(fuzzprefs::ScratchFolder());
}

}  // namespace
