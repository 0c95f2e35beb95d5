// Replays the fuzz inputs of settings.json and QA scripts: the seeds are read without a
// fault, and every saved find now ends in a clean result.
#include <gtest/gtest.h>

#include "../../fuzz/FuzzFiles.h"
#include "../../fuzz/qa_script/QaScriptFuzzInput.h"
#include "../../fuzz/settings/SettingsFuzzInput.h"

namespace {

using fuzzfiles::Finds;
using fuzzfiles::IsPlainMessage;
using fuzzfiles::ReadFile;
using fuzzfiles::Seeds;

// Runs stored inputs through the fuzz targets' own entry functions, so a replay takes the same
// path as fuzzing. Seeds must give no complaint at all, while finds may be refused as long as the
// outcome holds its checks and the message is plain. Seed lists must not be empty, because a loop
// over no files would pass unnoticed.
TEST(ReaderFuzzReplayTest, SettingsSeedsReadCleanAndFindsEndInPlainProblems) {
  ASSERT_FALSE(Seeds("settings").empty());
  for (const auto& seed : Seeds("settings")) {
    fuzzsettings::Outcome outcome = fuzzsettings::RunSettingsFuzzInput(ReadFile(seed));
    EXPECT_TRUE(outcome.problems.empty()) << seed << ": " << outcome.problems.front();
  }
  for (const auto& find : Finds("settings")) {
    fuzzsettings::Outcome outcome = fuzzsettings::RunSettingsFuzzInput(ReadFile(find));
    EXPECT_TRUE(outcome.inRange) << find;
    for (const std::string& problem : outcome.problems) EXPECT_TRUE(IsPlainMessage(problem)) << find << ": " << problem;
  }
}

TEST(ReaderFuzzReplayTest, QaScriptSeedsReadCleanAndFindsEndInAPlainError) {
  ASSERT_FALSE(Seeds("qa_script").empty());
  for (const auto& seed : Seeds("qa_script")) {
    fuzzqa::Outcome outcome = fuzzqa::RunQaScriptFuzzInput(ReadFile(seed));
    EXPECT_EQ(outcome.error, "") << seed;
    // An input that parsed to nothing would also have no error, so the line count shows the seed
    // was really read.
    EXPECT_GT(outcome.lines, 0u) << seed;
  }
  for (const auto& find : Finds("qa_script")) {
    fuzzqa::Outcome outcome = fuzzqa::RunQaScriptFuzzInput(ReadFile(find));
    EXPECT_TRUE(outcome.sound) << find;
    // A find may parse or be refused; only the wording of a refusal is judged.
    EXPECT_TRUE(outcome.error.empty() || IsPlainMessage(outcome.error)) << find << ": " << outcome.error;
  }
}

}  // namespace
