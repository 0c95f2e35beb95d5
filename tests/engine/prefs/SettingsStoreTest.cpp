// The settings store: typed keys with their defaults, values set for good and written to
// the file, values for one run laid over them, a file hand-edited or damaged in every way
// that matters (each fault one line naming the file and the key, the defaults kept, the
// unreadable file kept aside), and listeners that hear each change of a value in effect.
#include "engine/prefs/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "engine/testing/Harness.h"

namespace engine::prefstest {
namespace {

using nlohmann::json;
using Kind = SettingDefinition::Kind;
using Lines = std::vector<std::string>;

// Takes a settings store through definition, loading, setting, overriding and resetting, and reads
// the resulting file back from disk. The fixture's harness owns the runtime that holds the store,
// and a further harness gives a fresh store that knows nothing of the first. Describe has to run
// before Load or Parse, because a key without a definition is reported as unknown. Where saved
// values are checked, the file is compared as parsed JSON, so key order and spacing do not matter.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  // A file that could not be opened adds no characters, so the result is empty text, which
  // json::parse rejects with an exception.
  text << file.rdbuf();
  return text.str();
}

// A store with one key of each kind, as a game would describe them.
void Describe(SettingsStore& store) {
  store.Define({"invertY", Kind::Bool, false});
  SettingDefinition fov{"fieldOfView", Kind::Int, 70};
  fov.min = 60;
  // The upper end itself is valid: the hand-edited file's 100.0 is accepted, while 120 is refused.
  fov.max = 100;
  store.Define(fov);
  SettingDefinition look{"lookSensitivity", Kind::Float, 1.0};
  look.min = 0.01;
  look.max = 100;
  store.Define(look);
  SettingDefinition quality{"quality", Kind::Choice, "auto"};
  // The order counts, since messages list the choices as they stand here.
  quality.choices = {"auto", "low", "high"};
  store.Define(quality);
  SettingDefinition layout{"touchLayout", Kind::Object, json::object()};
  // Returns nullopt to accept a value, or else the words that follow "expected" in the problem
  // line.
  layout.check = [](const json& value) -> std::optional<std::string> {
    // The is_object test is needed because contains gives false for a list, so [1] would otherwise
    // pass as a layout without leftHanded. The contains test in turn guards the lookup, as a const
    // json must not be indexed with a missing key.
    if (value.is_object() && (!value.contains("leftHanded") || value["leftHanded"].is_boolean())) return std::nullopt;
    return std::string("a touch layout");
  };
  store.Define(layout);
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  SettingsStoreTest() { Describe(store()); }
  SettingsStore& store() { return harness.runtime().GetSystem<SettingsStore>(); }

  testing::Harness harness;
  ScratchDir dir;
};

TEST_F(SettingsStoreTest, ValuesSetForGoodAreWrittenAndReadBackTheNextRun) {
  EXPECT_EQ(store().GetInt("fieldOfView"), 70);
  EXPECT_EQ(store().GetChoice("quality"), "auto");
  // Load also sets the path that later calls of Set and Reset write to, even when no file is there
  // yet.
  store().Load(dir / "settings.json");
  EXPECT_TRUE(store().problems().empty()) << "a missing file is a first run";
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json")) << "nothing written before a change";

  ASSERT_TRUE(store().Set("fieldOfView", 90));
  ASSERT_TRUE(store().Set("invertY", true));
  ASSERT_TRUE(store().Set("lookSensitivity", 2.5));
  // Only the three keys that were set are in the file; quality and touchLayout stay out while they
  // have their defaults.
  EXPECT_EQ(json::parse(ReadFile(dir / "settings.json")),
            json::parse(R"({"lookSensitivity": 2.5, "invertY": true, "fieldOfView": 90})"));

  std::string expected;
  EXPECT_FALSE(store().Set("fieldOfView", 120, &expected));
  EXPECT_EQ(expected, "a whole number from 60 to 100");
  EXPECT_FALSE(store().Set("quality", "ultra", &expected));
  EXPECT_EQ(expected, R"(one of "auto", "low" or "high")");
  EXPECT_EQ(store().GetInt("fieldOfView"), 90) << "a refused value changes nothing";

  // The new harness has its own store, so the values checked below can only come from the file.
  testing::Harness nextRun;
  SettingsStore& again = nextRun.runtime().GetSystem<SettingsStore>();
  Describe(again);
  again.Load(dir / "settings.json");
  EXPECT_TRUE(again.problems().empty());
  EXPECT_EQ(again.GetInt("fieldOfView"), 90);
  EXPECT_TRUE(again.GetBool("invertY"));
  EXPECT_FLOAT_EQ(again.GetFloat("lookSensitivity"), 2.5f);
  // Reset takes the key out of the file instead of writing 70 there.
  again.Reset("fieldOfView");
  EXPECT_EQ(again.GetInt("fieldOfView"), 70);
  EXPECT_FALSE(json::parse(ReadFile(dir / "settings.json")).contains("fieldOfView"));
}

TEST_F(SettingsStoreTest, AValueForOneRunIsNotSavedAndGivesWayToTheNextSet) {
  store().Load(dir / "settings.json");
  store().Set("lookSensitivity", 2.0);
  ASSERT_TRUE(store().Override("lookSensitivity", 4.0));
  EXPECT_FLOAT_EQ(store().GetFloat("lookSensitivity"), 4.0f);
  EXPECT_TRUE(store().IsOverridden("lookSensitivity"));
  // Setting another key writes the file again while the override of 4.0 is active, which is when
  // it could slip in.
  store().Set("invertY", true);
  EXPECT_EQ(json::parse(ReadFile(dir / "settings.json"))["lookSensitivity"], 2.0) << "the file keeps the saved value";
  EXPECT_FLOAT_EQ(store().Effective()["lookSensitivity"].get<float>(), 4.0f);
  store().Set("lookSensitivity", 3.0);
  EXPECT_FALSE(store().IsOverridden("lookSensitivity"));
  EXPECT_FLOAT_EQ(store().GetFloat("lookSensitivity"), 3.0f);
}

TEST_F(SettingsStoreTest, AHandEditedFileKeepsWhatFitsAndSaysWhatDoesNot) {
  // Parse works on the text alone; the name passed with it begins each problem line.
  store().Parse(R"({"fieldOfView": 100.0, "invertY": "yes", "quality": "ultra", "lookSensitivity": 0,
                    "touchLayout": [1], "sensitivity": 2})",
                "settings.json");
  // The lines follow sorted key order, not the order in the text, so the unknown "sensitivity"
  // comes between quality and touchLayout.
  EXPECT_EQ(store().problems(),
            (Lines{R"(settings.json: /invertY: expected true or false, found "yes"; keeping the default)",
                   R"(settings.json: /lookSensitivity: expected a number from 0.01 to 100, found 0; keeping the default)",
                   R"(settings.json: /quality: expected one of "auto", "low" or "high", found "ultra"; keeping the default)",
                   R"(settings.json: unknown setting "sensitivity"; it is left out)",
                   R"(settings.json: /touchLayout: expected a touch layout, found a list of 1; keeping the default)"}));
  EXPECT_EQ(store().Get("fieldOfView"), json(100)) << "a whole number written with a point still reads as one";
  EXPECT_FALSE(store().GetBool("invertY"));
  EXPECT_EQ(store().GetChoice("quality"), "auto");
  // The five defined keys are all present, refused ones with their defaults, and the unknown key
  // is not.
  EXPECT_EQ(store().Effective().size(), 5u);
}

TEST_F(SettingsStoreTest, AFileThatIsNoSettingsGivesTheDefaultsAndIsKeptAsideBeforeTheFirstWrite) {
  struct Case {
    const char* text;
    const char* problemStart;
  };
  // The texts are an object cut short, valid JSON of the wrong kind, bytes that are no JSON, and a
  // repeated key. A plain nlohmann parse accepts the repeated key, so the store has to notice that
  // one itself.
  for (const Case& c : {Case{R"({"fieldOfView": 90,)", "settings.json"}, Case{"[90]", "settings.json: expected an object of settings"},
                        Case{"\x01\x02 not json", "settings.json"}, Case{R"({"invertY": true, "invertY": false})", "settings.json"}}) {
    SCOPED_TRACE(c.text);
    testing::Harness run;
    SettingsStore& settings = run.runtime().GetSystem<SettingsStore>();
    Describe(settings);
    std::string path = dir / "settings.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(path) << c.text;
    // The cases share one path, so the copy kept by the case before must go, or the check below
    // could read that one.
    std::filesystem::remove(path + ".unreadable");
    settings.Load(path);
    ASSERT_EQ(settings.problems().size(), 1u);
    // rfind from position 0 tests for a prefix. The / only joins strings, so the prefix is the
    // full path followed by the start of the message.
    EXPECT_EQ(settings.problems()[0].rfind(std::string(dir / c.problemStart), 0), 0u) << settings.problems()[0];
    EXPECT_NE(settings.problems()[0].find("using the default settings"), std::string::npos);
    EXPECT_EQ(settings.GetInt("fieldOfView"), 70);
    // This first write is what puts the unreadable file aside; only the new value is then in
    // settings.json.
    settings.Set("fieldOfView", 80);
    EXPECT_EQ(ReadFile(path + ".unreadable"), c.text) << "the player's file is not lost";
    EXPECT_EQ(json::parse(ReadFile(path)), json::parse(R"({"fieldOfView": 80})"));
  }

  testing::Harness run;
  SettingsStore& settings = run.runtime().GetSystem<SettingsStore>();
  Describe(settings);
  std::filesystem::create_directory(dir / "folder.json");
  settings.Load(dir / "folder.json");
  EXPECT_EQ(settings.problems(), (Lines{dir / "folder.json" + " is a folder, not a file; using the default settings"}));
}

TEST_F(SettingsStoreTest, ListenersHearEachChangeOfAValueInEffect) {
  Lines heard;
  // The listener reads the store from inside the call, so the new value must already be in effect
  // when it is told.
  int id = store().AddListener([&](const std::string& key) { heard.push_back(key + "=" + store().Get(key).dump()); });
  store().Set("fieldOfView", 80);
  store().Set("fieldOfView", 80);  // no change
  store().Override("fieldOfView", 90);
  store().Set("fieldOfView", 90);  // saved now, but in effect already
  // The override of 90 is gone by now, so this goes straight from the saved 90 to the default and
  // is heard once.
  store().Reset("fieldOfView");
  store().Parse(R"({"quality": "low"})", "settings.json");
  store().RemoveListener(id);
  store().Set("invertY", true);
  EXPECT_EQ(heard, (Lines{"fieldOfView=80", "fieldOfView=90", "fieldOfView=70", R"(quality="low")"}));
}

// The browser build keeps what the handler is given until the file reaches its storage:
// it must be the file's text after every write, and nothing when no file was written.
TEST_F(SettingsStoreTest, EachWriteHandsOnTheTextOfTheFile) {
  Lines written;
  store().OnWritten([&](const std::string& text) { written.push_back(text); });
  store().Load(dir / "settings.json");
  store().Set("fieldOfView", 80);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written.back(), ReadFile(dir / "settings.json"));
  store().Override("fieldOfView", 90);  // for this run only: no write
  // invertY already has its default, yet the reset still writes. That second text holds 80, which
  // shows that the override of 90 stayed out of the file.
  store().Reset("invertY");
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(json::parse(written.back()), json::parse(R"({"fieldOfView": 80})"));

  std::filesystem::create_directory(dir / "locked");
  // Loading moves the store to a new path and writes nothing, so the count of two still stands.
  store().Load(dir / "locked/settings.json");
  std::filesystem::create_directory(dir / "locked/settings.json.new");  // the write cannot open its file
  store().Set("fieldOfView", 85);
  EXPECT_FALSE(store().writeError().empty());
  EXPECT_EQ(written.size(), 2u) << "a failed write hands on nothing";
}

}  // namespace
}  // namespace engine::prefstest
