// strikepoint --print-settings: every setting in effect as JSON, the file's values with
// the command line's over them for the run, and a hand edit gone wrong named on standard
// error while the output still lists the defaults.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kGame = SP_BINARY_DIR "/strikepoint";

TEST(PrintSettingsTest, PrintsTheFileWithTheCommandLineOverItAndNamesWhatItCannotUse) {
  fs::path data = fs::temp_directory_path() / ("sp-print-settings-" + std::to_string(getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  std::ofstream(data / "settings.json") << R"({"fieldOfView": 90, "invertY": "yes", "keyBindings": {"Jump": "j"}})";

  testsupport::ProgramResult run =
      testsupport::RunProgram({kGame, "--print-settings", "--data-dir", data.string(), "--sensitivity", "2.5"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json settings = json::parse(run.out);
  EXPECT_EQ(settings["fieldOfView"], 90);
  EXPECT_EQ(settings["invertY"], false) << "a wrong value keeps its default";
  EXPECT_EQ(settings["keyBindings"], json::parse(R"({"Jump": "j"})"));
  EXPECT_EQ(settings["lookSensitivity"], 2.5) << "the command line's value for this run";
  EXPECT_EQ(settings["difficulty"], "normal");
  EXPECT_NE(run.err.find("settings.json: /invertY: expected true or false"), std::string::npos) << run.err;
  EXPECT_EQ(json::parse(std::ifstream(data / "settings.json"))["fieldOfView"], 90) << "printing writes nothing";
  fs::remove_all(data);
}

}  // namespace
