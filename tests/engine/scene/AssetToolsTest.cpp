// The checks behind the command line: every scene and prefab of an asset folder, and
// the listing of registered component types.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "SceneTestTypes.h"
#include "engine/scene/AssetCheck.h"
#include "engine/scene/AssetReferences.h"
#include "engine/scene/ComponentListing.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/MemoryAssetFolder.h"
#include "engine/testing/Harness.h"

namespace engine::scenetest {
namespace {

// One folder mixes sound and faulty files, so the test shows that a bad file does not stop the
// check from reaching the files after it. The harness supplies the runtime that the files are
// checked against, and that runtime must end up as empty as it began.
TEST(AssetCheckTest, ReportsEveryFaultyFileAndWakesNothing) {
  testing::Harness harness;
  MemoryAssetFolder folder;
  // The build list decides which scene files are looked for: "Gone" is listed here but never put
  // in the folder, so it must come back as a missing file.
  folder.Put("build.json", R"({"scenes": [{"index": 0, "name": "Menu"}, {"index": 1, "name": "Level"},
                                          {"index": 2, "name": "Gone"}]})");
  // Menu names prefabs in two ways, as a placed object and as the value of a component field. Both
  // resolve, with "Ui/Popup" standing for prefabs/Ui/Popup.json, so Menu adds no fault.
  folder.Put("scenes/Menu.json", R"({"objects": [{"id": 1, "prefab": "Good"},
      {"id": 2, "name": "M", "components": [{"type": "SceneProbe", "fields": {"spawn": {"prefab": "Ui/Popup"}}}]}]})");
  folder.Put("scenes/Level.json", R"({"objects": [{"id": 1, "name": "L", "components": [{"type": "Wheel"}]}]})");
  folder.Put("prefabs/Good.json", R"({"root": {"id": 1, "name": "G", "components": [{"type": "SceneProbe"}]}})");
  folder.Put("prefabs/Ui/Popup.json", R"({"root": {"id": 1, "name": "P"}})");
  // The number 1 is not accepted as true. No scene uses Bad, so its fault can only come from
  // checking the prefabs in their own right.
  folder.Put("prefabs/Bad.json", R"({"root": {"id": 1, "name": "B", "active": 1}})");

  std::vector<std::string> faults = CheckAssets(harness.runtime(), folder);
  // The comparison is ordered: scenes come first in build order, then prefabs.
  EXPECT_EQ(faults, (std::vector<std::string>{
                        "scenes/Level.json: /objects/0/components/0/type: expected a registered component type; \"Wheel\" is unknown",
                        "scenes/Gone.json: no such file",
                        "prefabs/Bad.json: /root/active: expected true or false; found 1"}));
  EXPECT_TRUE(StepLog().empty());
  EXPECT_EQ(harness.runtime().objectCount(), 0u);

  // Without build.json there is no scene list, and that one missing file is the whole report.
  MemoryAssetFolder empty;
  EXPECT_EQ(CheckAssets(harness.runtime(), empty), (std::vector<std::string>{"build.json: no such file"}));
}

// A catalogue of a few names, as the renderer and the sound bank would give them.
class ListedAssets final : public AssetCatalog {
 public:
  // Names must match exactly, and a kind other than these three gets false. An animation clip is
  // therefore never provided here, whatever its name.
  bool Provides(AssetKind kind, const std::string& name) const override {
    return (kind == AssetKind::Sprite && name == "Coin") || (kind == AssetKind::Sound && name == "Shot") ||
           (kind == AssetKind::Mesh && name == "Crate");
  }
  std::string Sources(AssetKind kind) const override { return std::string("a listed ") + AssetKindName(kind); }
};

// The data pairs names that resolve with names that don't, so both the faults and the totals can
// be checked from one run.
TEST(AssetCheckTest, ReportsEveryNamedAssetNothingProvidesWithItsFileAndPathAndCountsWhatItChecked) {
  testing::Harness harness;
  MemoryAssetFolder folder;
  folder.Put("build.json", R"({"scenes": [{"index": 0, "name": "Menu"}]})");
  folder.Put("scenes/Menu.json", R"({"objects": [
      {"id": 1, "name": "Icon", "components": [{"type": "Image", "fields": {"sprite": "Coin"}},
                                               {"type": "AudioSource", "fields": {"clip": {"name": "Shot", "length": 1}}}]},
      {"id": 2, "name": "Sign", "children": [{"id": 3, "name": "Picture", "components": [
          {"type": "Image", "fields": {"sprite": "Poster"}}, {"type": "Image", "fields": {"sprite": ""}}]}]},
      {"id": 4, "prefab": "Box", "overrides": [{"component": "MeshRenderer", "fields": {"meshName": "Barrel"}}]}]})");
  folder.Put("prefabs/Box.json", R"({"root": {"id": 1, "name": "Box", "components": [
      {"type": "MeshRenderer", "fields": {"mesh": "Named", "meshName": "Crate"}},
      {"type": "Animation", "fields": {"clip": "Spin", "clips": [{"name": "Spin", "length": 1}]}},
      {"type": "AudioSource", "fields": {"clip": {"name": "Thud", "length": 0.2}}}]}})");
  folder.Put("prefabs/Sign.json", R"({"root": {"id": 1, "name": "Sign", "components": [
      {"type": "Animation", "fields": {"clip": "Wave", "clips": [{"name": "Spin", "length": 1}]}}]}})");

  ListedAssets listed;
  AssetCheckResult result = CheckAssetFolder(harness.runtime(), folder, &listed);
  // Path numbers are zero-based array positions, not ids: the object with id 4 is third in the
  // list and appears as /objects/2. The empty sprite name gives no fault, and neither does "Spin"
  // in Box, because the component's own clips list holds it.
  EXPECT_EQ(result.faults,
            (std::vector<std::string>{
                R"(scenes/Menu.json: /objects/1/children/0/components/0/fields/sprite: no sprite "Poster" (expected a listed sprite))",
                R"(scenes/Menu.json: /objects/2/overrides/0/fields/meshName: no mesh "Barrel" (expected a listed mesh))",
                R"(prefabs/Box.json: /root/components/2/fields/clip/name: no sound "Thud" (expected a listed sound))",
                R"(prefabs/Sign.json: /root/components/0/fields/clip: no animation clip "Wave" (expected a listed animation clip))"}));
  // Faulty names count too: Coin and Poster make 2 sprites, while the empty name adds none. Box
  // being placed in Menu does not count its Crate and Thud again.
  EXPECT_EQ(result.Summary(), "checked 1 scene, 2 prefabs, 2 sprites, 2 meshes, 2 sounds and 1 animation clip");
  EXPECT_EQ(CheckAssets(harness.runtime(), folder), std::vector<std::string>{}) << "without a catalogue only loading counts";
}

TEST(DirectoryAssetFolderTest, ReadsAndListsInsideItsFolderOnly) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time from sharing, and deleting, each
  // other's folder.
  fs::path root = fs::temp_directory_path() / ("sp-scene-assets-" + std::to_string(::getpid()));
  fs::create_directories(root / "prefabs/Ui");
  // Each temporary stream closes at the end of its statement, so the contents are on disk before
  // the folder reads them.
  std::ofstream(root / "prefabs/Ui/Popup.json") << "{}";
  std::ofstream(root / "prefabs/notes.txt") << "not a prefab";
  std::ofstream(root / "secret.json") << "{}";
  DirectoryAssetFolder folder(root.string() + "/");

  std::string error;
  EXPECT_EQ(folder.Read("prefabs/Ui/Popup.json", error), "{}");
  EXPECT_EQ(folder.Read("prefabs/Gone.json", error), std::nullopt);
  // This must directly follow the read of Gone.json, since the later reads are handed the same
  // string.
  EXPECT_EQ(error, "no such file");
  // The file secret.json does exist at that spot, so an empty result means the ".." path was
  // refused, not that nothing was found.
  EXPECT_EQ(folder.Read("prefabs/../secret.json", error), std::nullopt);
  EXPECT_EQ(folder.Read("/etc/passwd", error), std::nullopt);
  // Listing goes into subfolders, skips notes.txt and returns paths that can be passed straight to
  // Read.
  EXPECT_EQ(folder.List("prefabs"), (std::vector<std::string>{"prefabs/Ui/Popup.json"}));
  // The folder was opened with a trailing slash, yet the description has just one slash before the
  // file name. The file need not exist.
  EXPECT_EQ(folder.Describe("build.json"), root.string() + "/build.json");
  fs::remove_all(root);
}

TEST(ComponentListingTest, ListsFieldsWithTypesAndDefaultsAndMethodNames) {
  nlohmann::json listing = nlohmann::json::parse(ListComponents());
  const auto& components = listing.at("components");
  // EXPECT_NE does not stop the lambda, so the end iterator is tested again before it is
  // dereferenced. A missing type yields a null value, on which a later at() throws and ends the
  // test.
  auto find = [&](const std::string& name) {
    auto found = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.at("name") == name; });
    EXPECT_NE(found, components.end()) << name;
    return found == components.end() ? nlohmann::json() : *found;
  };
  nlohmann::json probe = find("SceneProbe");
  auto field = [&](const nlohmann::json& type, const std::string& name) {
    for (const auto& f : type.at("fields"))
      if (f.at("name") == name) return f;
    ADD_FAILURE() << "no field " << name;
    return nlohmann::json();
  };
  EXPECT_EQ(field(probe, "speed"), nlohmann::json::parse(R"({"name": "speed", "type": "float", "default": 1.5})"));
  EXPECT_EQ(field(probe, "label"), nlohmann::json::parse(R"({"name": "label", "type": "string", "default": "probe"})"));
  EXPECT_EQ(field(probe, "mode").at("type"), "enum Mode {Idle, Patrol, Attack}");
  EXPECT_EQ(field(probe, "mode").at("default"), "Idle");
  EXPECT_EQ(field(probe, "peer"), nlohmann::json::parse(R"({"name": "peer", "type": "ref<SceneProbe>", "default": null})"));
  EXPECT_EQ(field(probe, "targets").at("type"), "list<ref<GameObject>>");
  EXPECT_EQ(field(probe, "spawn").at("type"), "prefab");
  EXPECT_EQ(field(probe, "onFire"), nlohmann::json::parse(R"({"name": "onFire", "type": "event", "default": []})"));
  // JSON arrays compare in order, so moving a method within the listing fails this even if the set
  // of names is unchanged.
  EXPECT_EQ(probe.at("methods"), nlohmann::json::parse(R"(["Hit", "Say", "SetCount", "SetSpeed", "SetFlag", "Link"])"));

  // A derived type lists its base's fields first.
  nlohmann::json shooter = find("SceneShooter");
  EXPECT_EQ(shooter.at("fields").front().at("name"), "flag");
  EXPECT_EQ(shooter.at("fields").back(), nlohmann::json::parse(R"({"name": "rounds", "type": "int", "default": 30})"));
  // A type without fields still carries the key, with an empty array rather than null.
  EXPECT_EQ(find("SceneMarker").at("fields"), nlohmann::json::array());
}

}  // namespace
}  // namespace engine::scenetest
