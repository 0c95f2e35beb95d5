// The game's own levels played headlessly as a tester runs them: `strikepoint --headless
// --mission N --autoplay` wins every mission, each within its clock where it has one,
// with nobody at the controls a timed mission runs out of time and is lost, and what the
// bot earns never reaches the saved progress.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;

const std::string kGame = SP_BINARY_DIR "/strikepoint";
constexpr int kMissions = 29;
constexpr const char* kSeed = "7";
// Normal asks something late in the campaign, and the bot is meant to lose a run now and
// then: a mission counts as winnable when the bot wins it with one of these seeds (the
// first that wins ends the trial).
constexpr const char* kWinnableSeeds[] = {"7", "8", "9"};
// Coarser than a display's frame, to keep the runs quick: two physics steps a frame.
constexpr const char* kFrameSeconds = "0.04";
constexpr const char* kDisplayFrameSeconds = "0.016667";
// From the end of a mission to its result panel, which is when the run stops.
constexpr double kResultDelay = 2;
// A mission under the address sanitiser takes a few seconds; this only stops a hung run.
constexpr double kTimeoutSeconds = 300;

struct Result {
  bool found = false;
  int mission = 0;
  std::string outcome;
  int kills = 0, toKill = 0, headShots = 0;
  double seconds = 0;
  std::string clock;
  /// The countdown the level started with, in seconds; negative when it counted up.
  double limit = -1;
};

// Reads the run's result line, "result: mission 5, Mission Completed, kills 6/6, head shots 0,
// 83.4 s, clock 01 : 36 of 03 : 00" (the "of" part only for a level whose clock counts down).
Result ParseResult(const std::string& out) {
  Result result;
  size_t at = out.find("result: mission ");
  if (at == std::string::npos) return result;
  std::string line = out.substr(at, out.find('\n', at) - at);
  int mission = 0, consumed = 0;
  if (std::sscanf(line.c_str(), "result: mission %d, %n", &mission, &consumed) != 1) return result;
  size_t comma = line.find(',', static_cast<size_t>(consumed));
  if (comma == std::string::npos) return result;
  result.outcome = line.substr(static_cast<size_t>(consumed), comma - static_cast<size_t>(consumed));
  int minutes = 0, seconds = 0, limitMinutes = 0, limitSeconds = 0;
  int read = std::sscanf(line.c_str() + comma, ", kills %d/%d, head shots %d, %lf s, clock %d : %d of %d : %d", &result.kills,
                         &result.toKill, &result.headShots, &result.seconds, &minutes, &seconds, &limitMinutes, &limitSeconds);
  if (read < 6) return result;
  char clock[32];
  std::snprintf(clock, sizeof clock, "%02d : %02d", minutes, seconds);
  result.clock = clock;
  if (read == 8) result.limit = limitMinutes * 60.0 + limitSeconds;
  result.mission = mission;
  result.found = true;
  return result;
}

// The end of a run's output, for a failure message.
std::string Tail(const std::string& out) { return out.substr(out.size() > 4000 ? out.size() - 4000 : 0); }

class MissionRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    for (char& c : name)
      if (c == '/') c = '-';
    data_ = fs::temp_directory_path() / ("sp-autoplay-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(data_);
  }
  void TearDown() override { fs::remove_all(data_); }

  testsupport::ProgramResult Run(int mission, bool autoplay, const char* frameSeconds = kFrameSeconds,
                                 const char* difficulty = "normal", const char* seed = kSeed) {
    std::vector<std::string> arguments = {kGame, "--headless", "--mission", std::to_string(mission), "--seed", seed,
                                          "--dt", frameSeconds, "--data-dir", data_.string(), "--difficulty", difficulty};
    if (autoplay) arguments.push_back("--autoplay");
    return testsupport::RunProgram(arguments, {}, kTimeoutSeconds);
  }

  fs::path data_;
};

class AutoplayTest : public MissionRunTest, public ::testing::WithParamInterface<int> {};

// Every mission can be won on normal, at a display's frame rate, with one of a few fixed
// seeds; make balance measures how often over many seeds.
TEST_P(AutoplayTest, TheBotWinsTheMission) {
  int mission = GetParam();
  testsupport::ProgramResult run;
  Result result;
  for (const char* seed : kWinnableSeeds) {
    run = Run(mission, true, kDisplayFrameSeconds, "normal", seed);
    ASSERT_FALSE(run.timedOut) << "seed " << seed;
    result = ParseResult(run.out);
    if (result.outcome == "Mission Completed") break;
  }
  ASSERT_TRUE(result.found) << Tail(run.out) << run.err;
  EXPECT_EQ(result.mission, mission);
  EXPECT_EQ(result.outcome, "Mission Completed") << Tail(run.out);
  EXPECT_EQ(run.exitCode, 0);
  if (result.limit >= 0) {
    EXPECT_LE(result.seconds, result.limit + kResultDelay + 0.5) << "the clock had " << result.limit << " s";
  }
  EXPECT_EQ(run.out.find("exception in "), std::string::npos) << "a component step failed";
}

INSTANTIATE_TEST_SUITE_P(EveryMission, AutoplayTest, ::testing::Range(1, kMissions + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Mission" + std::to_string(info.param); });

TEST_F(MissionRunTest, WithNobodyAtTheControlsATimedMissionRunsOutOfTime) {
  // Nothing moves but the clock: long frames will do.
  testsupport::ProgramResult run = Run(5, false, "0.1");
  ASSERT_FALSE(run.timedOut);
  Result result = ParseResult(run.out);
  ASSERT_TRUE(result.found) << Tail(run.out) << run.err;
  EXPECT_EQ(result.outcome, "Mission Failed");
  EXPECT_EQ(result.clock, "00 : 00");
  ASSERT_GT(result.limit, 0) << "mission 5 is timed";
  EXPECT_NEAR(result.seconds, result.limit + kResultDelay, 0.5);
  EXPECT_EQ(result.kills, 0);
  EXPECT_NE(run.exitCode, 0);
  // What the player sees: the pop-up, then the failed panel freezing the game.
  size_t popUp = run.out.find("\"Mission Failed\"");
  size_t frozen = run.out.find("event: time scale 0");
  EXPECT_NE(popUp, std::string::npos);
  EXPECT_NE(frozen, std::string::npos);
  EXPECT_LT(popUp, frozen);
}

// Standing still in the open is no way to play: on the kill missions from mission 10 on,
// the enemies come and finish a player who does nothing within half a minute.
TEST_F(MissionRunTest, APlayerStandingStillDiesWithinHalfAMinuteFromMissionTen) {
  for (int mission : {10, 18}) {
    SCOPED_TRACE("mission " + std::to_string(mission));
    testsupport::ProgramResult run = Run(mission, false);
    ASSERT_FALSE(run.timedOut);
    Result result = ParseResult(run.out);
    ASSERT_TRUE(result.found) << Tail(run.out) << run.err;
    EXPECT_EQ(result.outcome, "Mission Failed");
    EXPECT_LE(result.seconds, 30 + kResultDelay + 0.5) << Tail(run.out);
    EXPECT_NE(run.out.find("hit points 0 of"), std::string::npos) << Tail(run.out);
  }
}

TEST_F(MissionRunTest, WhatTheBotEarnsIsNotSaved) {
  testsupport::ProgramResult won = Run(2, true);
  ASSERT_EQ(ParseResult(won.out).outcome, "Mission Completed") << Tail(won.out);
  // The same data folder, opened again as a player would: no coins, no unlocked mission.
  fs::path script = data_ / "check.qa";
  std::ofstream(script) << "expect pref TotalCash 0\nexpect pref MissionCompleted 1\n";
  testsupport::ProgramResult check =
      testsupport::RunProgram({kGame, "--headless", "--script", script.string(), "--data-dir", data_.string()}, {}, kTimeoutSeconds);
  EXPECT_EQ(check.exitCode, 0) << check.out;
}

TEST_F(MissionRunTest, TheCommandLineRefusesAMissionThatDoesNotExist) {
  for (const char* mission : {"0", "30", "two"}) {
    testsupport::ProgramResult run = testsupport::RunProgram({kGame, "--headless", "--mission", mission});
    EXPECT_EQ(run.exitCode, 2) << mission;
    EXPECT_NE(run.err.find("--mission needs a mission number from 1 to 29"), std::string::npos) << run.err;
  }
  testsupport::ProgramResult run = testsupport::RunProgram({kGame, "--headless", "--autoplay"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--autoplay needs --mission N"), std::string::npos) << run.err;
}

}  // namespace
