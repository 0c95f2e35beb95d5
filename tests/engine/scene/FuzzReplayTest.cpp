// Replays the fuzz inputs of the scene loader and the build list: the seed corpus, which
// must load, and every saved crash or hang, which must now end in a clean error or a
// clean load.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../../fuzz/FuzzFiles.h"
#include "../../../fuzz/build_list/BuildListFuzzInput.h"
#include "../../../fuzz/scene/SceneFuzzInput.h"

namespace {

using fuzzfiles::ReadFile;

TEST(SceneFuzzReplayTest, SeedsLoadAsASceneOrAPrefab) {
  std::vector<std::filesystem::path> seeds = fuzzfiles::Seeds("scene");
  ASSERT_FALSE(seeds.empty());
  for (const auto& seed : seeds) {
    fuzzscene::FuzzOutcome outcome = fuzzscene::RunSceneFuzzInput(ReadFile(seed));
    EXPECT_TRUE(outcome.sceneLoaded || outcome.prefabLoaded) << seed;
    // A seed that is a scene fails as a prefab, and the other way round; nothing else.
    EXPECT_EQ(outcome.errors.size(), 1u) << seed << ": " << (outcome.errors.empty() ? "" : outcome.errors.back());
  }
}

TEST(SceneFuzzReplayTest, SavedCrashesEndInACleanErrorOrLoad) {
  for (const auto& input : fuzzfiles::Finds("scene")) {
    SCOPED_TRACE(input.string());
    fuzzscene::FuzzOutcome outcome = fuzzscene::RunSceneFuzzInput(ReadFile(input));
    // Each load that failed said so in a line naming the input.
    size_t failures = (outcome.sceneLoaded ? 0 : 1) + (outcome.prefabLoaded ? 0 : 1);
    size_t reported = std::count_if(outcome.errors.begin(), outcome.errors.end(), [](const std::string& line) {
      return line.find("cannot load") != std::string::npos && line.find("Input") != std::string::npos;
    });
    EXPECT_EQ(reported, failures);
  }
}

TEST(BuildListFuzzReplayTest, SeedsLoadAndFindsEndInAPlainError) {
  ASSERT_FALSE(fuzzfiles::Seeds("build_list").empty());
  for (const auto& seed : fuzzfiles::Seeds("build_list")) {
    fuzzbuildlist::Outcome outcome = fuzzbuildlist::RunBuildListFuzzInput(ReadFile(seed));
    EXPECT_TRUE(outcome.list.has_value()) << seed << ": " << outcome.error;
  }
  for (const auto& find : fuzzfiles::Finds("build_list")) {
    fuzzbuildlist::Outcome outcome = fuzzbuildlist::RunBuildListFuzzInput(ReadFile(find));
    EXPECT_TRUE(outcome.sound) << find;
    EXPECT_TRUE(outcome.list || fuzzfiles::IsPlainMessage(outcome.error)) << find << ": " << outcome.error;
  }
}

}  // namespace
