// QA scripts played by `strikepoint --headless --script`, as a tester runs them: every
// command against a small fixture scene, the failure line (script line, what was
// expected, what was found) for each kind of fault, plain frame runs, the data folder,
// and the command line's own refusals.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// Starts the strikepoint program as a child process and judges it from outside, by exit code,
// printed text and the files it leaves. The fixture gives each test a folder of its own; Play
// writes a script there and runs it headless against the small test assets, with the data folder
// inside the same place. Because that data folder stays between runs of one test, a second run
// sees what the first one saved. The tests expect exit code 0 for a passing run, 1 for a run that
// failed and 2 for a command line that was refused.
const std::string kGame = SP_BINARY_DIR "/strikepoint";
// The expected messages lean on this folder's contents: its build list holds 0 Fixture and 1
// Second, so adding or renaming a scene there changes the text that several rows look for.
const std::string kAssets = SP_SOURCE_DIR "/tests/e2e/assets";

// Owns the test's scratch folder. Scripts, copied assets and the data folder go inside it, so
// removing that one folder cleans up after the test.
class QaScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id plus test name keeps test processes running side by side out of each other's
    // files: process 4242 running AMissingScriptIsAFailureToo gets
    // sp-qa-4242-AMissingScriptIsAFailureToo.
    folder_ = fs::temp_directory_path() / ("sp-qa-" + std::to_string(getpid()) + "-" + test->name());
    // Process ids come round again, so a folder left by a killed run could carry this name. Old
    // preferences in it would upset checks that expect a key to be unset.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  // Runs after a failed ASSERT as well, since that only returns from the test body.
  void TearDown() override { fs::remove_all(folder_); }

  // Returns the path to hand to --script. A second call with the same name replaces the earlier
  // script, so a test that needs two scripts at once must name them apart.
  std::string WriteScript(const std::string& text, const std::string& name = "test.qa") {
    std::string path = (folder_ / name).string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before any child process opens it.
    std::ofstream(path) << text;
    return path;
  }

  // Each call overwrites test.qa but leaves the data folder as it was. The run gets RunProgram's
  // default limit of 60 seconds; a run killed at that limit reports exit code -1.
  testsupport::ProgramResult Play(const std::string& script) {
    return testsupport::RunProgram({kGame, "--headless", "--script", WriteScript(script), "--data-dir", (folder_ / "data").string(),
                                    "--assets", kAssets});
  }

  fs::path folder_;
};

TEST_F(QaScriptTest, APassingScriptPlaysEveryCommandAndSaysOk) {
  // A scene file named relative to the script is found beside it.
  fs::copy_file(kAssets + "/scenes/Second.json", folder_ / "fixture.json");
  // The script is one long session, so the order of its lines matters: the label is checked after
  // the press that changes it, and TotalCash reads 150 before the delete and 0 after it. The raw
  // string is broken once to splice in SP_SOURCE_DIR, which gives the scene command an absolute
  // path. The last scene is the copy beside the script: it takes its name, fixture, from the file,
  // while its banner still reads "Second scene".
  testsupport::ProgramResult run = Play(R"(# every command, against tests/e2e/assets
expect scene Fixture
expect text Canvas/Title "Ready"
expect active Canvas/Hidden false
expect active Canvas/Switch true
frames 2
wait 0.5
realtime 0.25
press Canvas/Switch
expect text Canvas/Switch/Label "Enable targets"
slide Canvas/Volume 0.25
print Canvas/Volume
print Speaker
toggle Canvas/AutoFire
print Canvas/AutoFire
call Canvas/Volume Slider.SetValue 0.75
print Canvas/Volume
expect field Canvas/Volume Slider.value 0.75
expect field Canvas/Title Text.text Ready
expect field Canvas/Title Text.raycastTarget false
expect absent Canvas/Hidden
expect absent Canvas/Nowhere
expect not text Canvas/Title "Go"
set Canvas/Title Text.text "Set by the script"
expect text Canvas/Title "Set by the script"
set Canvas/Title Text.fontSize 30
expect field Canvas/Title Text.fontSize 30
key space down
key "left shift" down
frames 1
key space up
axis Horizontal 0.5
prefs set TotalCash 150
prefs set Sound 0.5
expect pref TotalCash 150
expect pref Sound 0.5
prefs delete TotalCash
expect pref TotalCash 0
clock 2026-02-01T10:00:00Z
ads ready interstitial true
ads ready rewarded false
ads event interstitial Loaded
ads event rewarded ShowFailure "no fill"
expect log "InterstitialAdDelegate:Loaded"
scene Second
wait scene Second
expect scene Second
expect text Canvas/Banner "Second scene"
scene 0
expect scene Fixture
scene )" SP_SOURCE_DIR R"(/tests/e2e/assets/scenes/Second.json
expect text Canvas/Banner "Second scene"
scene fixture.json
expect scene fixture
expect text Canvas/Banner "Second scene"
)");
  // An ASSERT, because the output checks below say little about a run that stopped halfway; both
  // streams are shown to name the failing line.
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // Canvas/Volume is expected twice, with 0.25 from the slide command and 0.75 from the call to
  // SetValue, so both ways of moving the slider are covered. The search ignores the order of the
  // lines.
  for (const char* line : {"event: scene Fixture loaded", "Canvas/Volume: active true, value 0.25",
                           "Speaker: active true, volume 0.25 (playing)", "Canvas/AutoFire: active true, isOn true",
                           "Canvas/Volume: active true, value 0.75", "log: [Kavo Ads] InterstitialAdDelegate:Loaded",
                           "event: scene Second loaded"})
    EXPECT_NE(run.out.find(line), std::string::npos) << "missing: " << line << "\n" << run.out;
  // OK has to be a whole line and the very last one, so anything printed after it fails the test.
  EXPECT_TRUE(run.out.ends_with("\nOK\n")) << run.out;
}

TEST_F(QaScriptTest, FailuresNameTheLineWhatWasExpectedAndWhatWasFound) {
  // One faulty script line and a piece of the failure it must cause. The message is matched as a
  // substring, so a row may stop before a part that is long or likely to change.
  struct Case {
    const char* line;
    const char* message;
  };
  // The rows share one data folder, so no row may manage to save TotalCash before the one that
  // expects "no such key". Limits on count and on time are separate: 6000000 frames is below the
  // 10000000 allowed, but at 1/60 s each it makes 100000 s, more than the 86400 s in a day.
  const Case cases[] = {
      {"jump Canvas/Title", "jump Canvas/Title: unknown command \"jump\""},
      {"expect text Canvas/Title \"Go\"", "expected \"Go\", found \"Ready\""},
      {"expect text Canvas/Nowhere \"Go\"", "no object at Canvas/Nowhere in scene Fixture"},
      {"expect text Canvas/Switch \"Go\"", "Canvas/Switch has no Text"},
      {"expect active Canvas/Hidden true", "expected true, found false"},
      {"expect active Canvas/Title maybe", "expected true or false, found \"maybe\""},
      {"expect pref TotalCash 5", "expected 5, found no such key (reads 0)"},
      {"expect log \"no such line\"", "no log line so far contains \"no such line\""},
      {"expect scene Second", "expected Second, found Fixture"},
      {"expect colour Canvas/Title red", "expected expect text, not text, active, absent, pref, field, log or scene, found \"colour\""},
      {"expect absent Canvas/Title", "expected no active object at Canvas/Title, found one (Transform, RectTransform, Text)"},
      {"expect not text Canvas/Title \"Ready\"", "expected a text other than \"Ready\", found that one"},
      {"set Canvas/Title Text.colour red", "Text has no field \"colour\" (it has "},
      {"set Canvas/Title Text.fontSize big", "Text.fontSize (int) needs "},
      {"set Canvas/Title Slider.value 1", "Canvas/Title has no Slider"},
      {"set Canvas/Title Text.text", "expected set PATH COMPONENT.FIELD VALUE"},
      {"expect field Canvas/Title Text.text Go", "expected \"Go\", found \"Ready\""},
      {"expect field Canvas/Title Text.colour red", "Text has no field \"colour\" (it has "},
      {"expect field Canvas/Title Slider.value 1", "Canvas/Title has no Slider (it has Transform, RectTransform, Text)"},
      {"expect field Canvas/Title text Ready", "expected COMPONENT.FIELD, found \"text\""},
      {"autoplay", "the scene Fixture has no mission to play (no GameManager)"},
      {"wait scene Nowhere", "the build list has no scene \"Nowhere\" (it has 0 Fixture, 1 Second), so it cannot open"},
      {"autoplay soon", "expected a seed from 0 to 4294967295, found \"soon\""},
      {"press Canvas/Locked", "Canvas/Locked is not interactable"},
      {"press Canvas/Hidden", "Canvas/Hidden is not active, so nobody can press it"},
      {"press Canvas/Covered", "the button at Canvas/Covered is covered by Canvas/Cover"},
      {"press Canvas/Title", "Canvas/Title has no Button"},
      {"toggle Canvas/Switch", "Canvas/Switch has no Toggle"},
      {"slide Canvas/Volume loud", "expected a slider value (a number within 32-bit float range), found \"loud\""},
      {"frames many", "expected a whole number of frames from 0 to 10000000, found \"many\""},
      {"wait", "expected wait SECONDS"},
      {"wait -1", "expected seconds from 0 to 86400, found \"-1\""},
      // No value may make a run step past a day of game time or ten million frames.
      {"frames 9223372036854775807", "expected a whole number of frames from 0 to 10000000"},
      {"frames 6000000", "frames 6000000 at 0.0166666667 s a frame is 100000 s of game time; a run lasts at most a day"},
      {"wait 1e308", "expected seconds from 0 to 86400, found \"1e308\""},
      {"realtime 1e9", "expected seconds from 0 to 86400, found \"1e9\""},
      {"axis Horizontal 1e30", "expected an axis value from -1000000 to 1000000"},
      {"key jump down", "no key is named \"jump\""},
      {"key space sideways", "expected down or up, found \"sideways\""},
      {"call Canvas/Volume Slider.Explode", "Slider has no method \"Explode\" (it has SetValue)"},
      {"call Canvas/Volume Rigidbody.AddForce", "Canvas/Volume has no Rigidbody"},
      {"call Canvas/Volume Slider.SetValue", "SetValue needs an argument (float)"},
      {"call Canvas/Volume Slider.SetValue high", "SetValue takes float (a whole number within 32 bits"},
      {"call Canvas/Volume Slider.SetValue 1e39", "SetValue takes float (a whole number within 32 bits"},
      {"call Canvas/Volume SetValue", "expected COMPONENT.METHOD, found \"SetValue\""},
      {"prefs set TotalCash lots", "expected an integer or a float, found \"lots\""},
      {"prefs set TotalCash 9999999999", "expected a 32-bit integer from -2147483648 to 2147483647, found \"9999999999\""},
      {"prefs set Sound 1e39", "expected a float (a number within 32-bit float range), found \"1e39\""},
      {"prefs forget TotalCash", "expected prefs set or prefs delete, found \"forget\""},
      {"clock yesterday", "expected a UTC time such as 2026-01-31T08:00:00Z, found \"yesterday\""},
      {"clock 2026-02-30T10:00:00Z", "found \"2026-02-30T10:00:00Z\""},
      {"ads ready banner true", "expected interstitial or rewarded, found \"banner\""},
      {"ads event rewarded Exploded", "expected an advert event"},
      {"scene Nowhere", "no scene \"Nowhere\": the build list has 0 Fixture, 1 Second, and there is no such scene file"},
      {"scene 7", "no scene \"7\""},
      {"print", "expected print PATH"},
      {"print \"Canvas/Title", "a quote is not closed"},
  };
  // Each row gets a process of its own, because the first failure ends a script.
  for (const Case& c : cases) {
    // The failing line is the third; the print after it must never run.
    testsupport::ProgramResult run = Play(std::string("# case\nframes 1\n") + c.line + "\nprint Canvas/Title\n");
    // Adds the row's script line to every check that fails below; without it the report would not
    // tell which row went wrong.
    SCOPED_TRACE(c.line);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // The 3 counts the comment on the script's first line too, so this also holds the program to
    // numbering lines as an editor does.
    std::string failure = "FAIL " + (folder_ / "test.qa").string() + ":3: ";
    size_t at = run.out.find(failure);
    // The substr below needs a valid position. Failing here leaves the whole test, so the rows
    // after this one are not tried.
    ASSERT_NE(at, std::string::npos) << run.out;
    // Cuts out just the FAIL line, so the message must stand beside its location and not somewhere
    // else in the output. If the output ends without a newline, the count becomes huge and substr
    // stops at the end of the text.
    std::string line = run.out.substr(at, run.out.find('\n', at) - at);
    EXPECT_NE(line.find(c.message), std::string::npos) << line;
    EXPECT_EQ(run.out.find("Canvas/Title: active"), std::string::npos) << "a line after the failure ran";
    EXPECT_EQ(run.out.find("\nOK\n"), std::string::npos);
  }
}

// Play would create the script, so the command is spelled out here with a path that was never
// written. The failure carries no line number, as there is no line to blame.
TEST_F(QaScriptTest, AMissingScriptIsAFailureToo) {
  testsupport::ProgramResult run = testsupport::RunProgram(
      {kGame, "--headless", "--script", (folder_ / "absent.qa").string(), "--data-dir", (folder_ / "data").string(), "--assets", kAssets});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("FAIL cannot read the script " + (folder_ / "absent.qa").string()), std::string::npos) << run.out;
}

// The script has a single line, hence the :1: in the expected text. Play has no way to pass
// --scene, so this test also builds its own command.
TEST_F(QaScriptTest, AnAdvertEventThatNobodyListensForIsAFailure) {
  // The second scene has no ad manager to hand the package its callbacks.
  testsupport::ProgramResult run = testsupport::RunProgram({kGame, "--headless", "--script", WriteScript("ads event banner Loaded\n"),
                                                            "--data-dir", (folder_ / "data").string(), "--assets", kAssets, "--scene", "Second"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find(":1: ads event banner Loaded: nothing listens for Banner events yet (the game set no callback)"), std::string::npos)
      << run.out;
}

// The two runs are separate processes, so the values can only travel through the data folder.
TEST_F(QaScriptTest, WhatAScriptSavesIsThereForTheNextRun) {
  // An ASSERT, since the second run means nothing if the first did not save.
  ASSERT_EQ(Play("prefs set TotalCash 250\nprefs set Music 0.25\n").exitCode, 0);
  testsupport::ProgramResult second = Play("expect pref TotalCash 250\nexpect pref Music 0.25\n");
  EXPECT_EQ(second.exitCode, 0) << second.out;
  EXPECT_TRUE(fs::exists(folder_ / "data" / "prefs.db"));
}

// A disk that takes no more bytes (a file size limit of 0 stands in for it, which binds
// root too): what was saved shows, the player is told once, and nothing saved is lost.
TEST_F(QaScriptTest, AStoreThatCannotBeWrittenShowsItsProgressAndSaysSoOnScreen) {
  // Saved before the limit goes on, so that there is a stored value that could be lost.
  ASSERT_EQ(Play("prefs set TotalCash 250\n").exitCode, 0);
  // Declared outside the block so that the checks on it run after the limit and the signal
  // handling are back to normal.
  testsupport::ProgramResult run;
  {
    // Ignored signals stay ignored in the child: a write past the limit fails instead of killing it.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{}, full{};
    getrlimit(RLIMIT_FSIZE, &full);
    // Only the soft limit is lowered. With the hard limit kept, the process may raise the soft one
    // again without special rights.
    limit = full;
    limit.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &limit);
    run = Play(R"(expect pref TotalCash 250
prefs set TotalCash 300
frames 1
expect text SaveNotice/Canvas/Strip/Text "Progress cannot be saved right now; the game keeps trying."
wait 9
expect active SaveNotice/Canvas/Strip false
)");
    // Limits belong to the whole test process and pass to its children, so leaving this one in
    // place would spoil the run below and later tests.
    setrlimit(RLIMIT_FSIZE, &full);
    std::signal(SIGXFSZ, previous);
  }
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("error: prefs: progress cannot be saved"), std::string::npos) << run.out;
  // A fresh process with the old limit back must still read the 250 stored at the start.
  testsupport::ProgramResult after = Play("expect pref TotalCash 250\n");
  EXPECT_EQ(after.exitCode, 0) << after.out;
}

// Frames without a script: 5 steps of 0.05 s, a quarter of a second of game time. The step message
// is looked for in two places, on standard output behind "log: " and in the log file.
TEST_F(QaScriptTest, AHeadlessRunStepsItsFramesPrintsItsEventsAndWritesTheLog) {
  testsupport::ProgramResult run =
      testsupport::RunProgram({kGame, "--headless", "--frames", "5", "--dt", "0.05", "--seed", "7", "--data-dir", (folder_ / "data").string(),
                               "--assets", kAssets, "--scene", "Second"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("event: scene Second loaded"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("log: stepped 5 frames"), std::string::npos) << run.out;
  EXPECT_TRUE(run.err.empty()) << "headless runs print to standard output only: " << run.err;
  // Read after RunProgram has returned, when the child has ended and its log is complete.
  std::ifstream log(folder_ / "data" / "strikepoint.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("stepped 5 frames"), std::string::npos) << text.str();

  // Third is not in the build list. As in other headless runs, the error is expected on standard
  // output, with exit code 1.
  testsupport::ProgramResult missing =
      testsupport::RunProgram({kGame, "--headless", "--frames", "1", "--data-dir", (folder_ / "data").string(), "--assets", kAssets, "--scene", "Third"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("error: no scene \"Third\""), std::string::npos) << missing.out;
}

// A run that cannot do what it was asked fails with the reason: no first scene to open (no
// asset folder, a broken build list, a scene file that is a folder), a script that is no
// file, a scene the game asks for and cannot load.
TEST_F(QaScriptTest, EveryLoadFailureEndsTheRunWithTheReason) {
  // Copies an asset folder into the scratch folder so that a case can damage it without touching
  // the source tree. An empty buildList keeps the copied build.json; any other text replaces it
  // whole.
  auto assets = [this](const std::string& name, const std::string& buildList, const std::string& from = kAssets) {
    fs::path folder = folder_ / name;
    fs::copy(from, folder, fs::copy_options::recursive);
    if (!buildList.empty()) std::ofstream(folder / "build.json", std::ios::trunc) << buildList;
    return folder.string();
  };
  const std::string brokenList = assets("broken-list", "{\"scenes\": [{\"index\": 0}]}");
  const std::string folderScene = assets("folder-scene", "");
  // The file has to go first, because a folder cannot be created where a file of that name exists.
  fs::remove(fs::path(folderScene) / "scenes/Fixture.json");
  fs::create_directory(fs::path(folderScene) / "scenes/Fixture.json");
  // Copied from the game's own assets, as the script for this case walks through the menus to
  // reach the Tutorial scene.
  const std::string badLevel = assets("bad-level", "", SP_SOURCE_DIR "/assets");
  // The scene file is still there but its JSON breaks off, so the fault shows only when the game
  // tries to load it in the middle of a run.
  std::ofstream(fs::path(badLevel) / "scenes/Tutorial.json", std::ios::trunc) << "{\"objects\": [";
  fs::create_directory(folder_ / "script.qa");
  const std::string data = (folder_ / "data").string();
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"--headless", "--assets", (folder_ / "absent").string()}, "FAIL cannot open the first scene: "},
      {{"--headless", "--assets", brokenList}, "FAIL cannot open the first scene: "},
      {{"--headless", "--assets", folderScene}, "is a folder, not a file"},
      {{"--headless", "--script", (folder_ / "script.qa").string()}, "script.qa: it is a folder, not a file"},
      {{"--headless", "--script", "/dev/zero"}, "FAIL cannot read the script /dev/zero: it is not a regular file"},
      {{"--headless", "--assets", badLevel, "--script",
        WriteScript("frames 2\npress Canvas/Home/Play\npress Canvas/Missions/PlayBtn\npress Canvas/Guns/PlayBtn\nwait scene Tutorial\n")},
       ":5: wait scene Tutorial: the game could not load a scene: "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {kGame, "--data-dir", data};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // The empty map leaves the environment alone and is there only to reach the time limit.
    // Reading /dev/zero would never come to an end; such a run is killed after 20 seconds and its
    // exit code of -1 fails the check below.
    testsupport::ProgramResult run = testsupport::RunProgram(arguments, {}, 20);
    EXPECT_EQ(run.exitCode, 1) << c.message << "\n" << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
}

// These faults lie in the arguments themselves, so the rows name no data folder or assets. Exit
// code 2 tells a refusal apart from a run that started and failed.
TEST_F(QaScriptTest, TheCommandLineRefusesWhatItCannotDo) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  // As with the script commands, a frame count can be in range and still last too long: 9000000 is
  // under 10000000, but at 0.05 s a frame it comes to 450000 s.
  const Case cases[] = {
      {{"--dt", "0"}, "--dt needs seconds from 0.001 to 1, found \"0\""},
      {{"--dt", "1e-6"}, "--dt needs seconds from 0.001 to 1, found \"1e-6\""},
      {{"--dt", "1e-300"}, "--dt needs seconds from 0.001 to 1, found \"1e-300\""},
      {{"--frames", "ten"}, "--frames needs a whole number of frames from 0 to 10000000, found \"ten\""},
      {{"--frames", "9223372036854775807"}, "--frames needs a whole number of frames from 0 to 10000000"},
      {{"--frames", "9000000", "--dt", "0.05"}, "--frames 9000000 at 0.05 s a frame is 450000 s of game time; a run lasts at most a day"},
      {{"--mission", "30"}, "--mission needs a mission number from 1 to 29, found \"30\""},
      {{"--script", "x.qa", "--frames", "3"}, "--frames and --script do not go together"},
      {{"--headless", "--screenshot", "x.png"}, "--screenshot renders in a window"},
      {{"--size", "wide"}, "--size needs WIDTHxHEIGHT"},
      {{"--seed"}, "--seed needs a value"},
      {{"--teleport"}, "unknown option --teleport"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {kGame};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    testsupport::ProgramResult run = testsupport::RunProgram(arguments);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    // The program's name must come directly before the message, so a match deeper in some other
    // sentence does not count.
    EXPECT_NE(run.err.find(std::string("strikepoint: ") + c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: strikepoint"), std::string::npos);
  }
}

// Removes the variables that would lead to a display or choose a video driver, so the result is
// the same on a desktop as on a build machine. Without --headless the reason is expected on
// standard error, along with the command that works without a window.
TEST_F(QaScriptTest, TheWindowWithoutADisplaySaysHowToPlayInstead) {
  testsupport::ProgramResult run = testsupport::RunProgram(
      {kGame, "--data-dir", (folder_ / "data").string(), "--assets", kAssets},
      {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("there is no display to open a window on"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("strikepoint --headless"), std::string::npos) << run.err;
}

}  // namespace
