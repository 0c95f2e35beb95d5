// Replays the scene loader's fuzz inputs: the seed corpus, which must load, and every
// saved crash or hang, which must now end in a clean error or a clean load.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../../fuzz/scene/SceneFuzzInput.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

TEST(SceneFuzzReplayTest, SeedsLoadAsASceneOrAPrefab) {
  std::vector<fs::path> seeds = FilesIn(SP_SOURCE_DIR "/fuzz/corpus/scene");
  ASSERT_FALSE(seeds.empty());
  for (const fs::path& seed : seeds) {
    fuzzscene::FuzzOutcome outcome = fuzzscene::RunSceneFuzzInput(ReadFile(seed));
    EXPECT_TRUE(outcome.sceneLoaded || outcome.prefabLoaded) << seed;
    // A seed that is a scene fails as a prefab, and the other way round; nothing else.
    EXPECT_EQ(outcome.errors.size(), 1u) << seed << ": " << (outcome.errors.empty() ? "" : outcome.errors.back());
  }
}

TEST(SceneFuzzReplayTest, SavedCrashesEndInACleanErrorOrLoad) {
  for (const fs::path& input : FilesIn(SP_SOURCE_DIR "/fuzz/regressions/scene")) {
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

}  // namespace
