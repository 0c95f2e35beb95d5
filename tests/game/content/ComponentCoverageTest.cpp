// Every component of the game's layers is carried by a shipped scene or prefab, where a
// player meets it; the coverage check finds components however deep their object lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/MemoryAssetFolder.h"
#include "game/content/ComponentCoverage.h"

namespace game::contenttest {
namespace {

bool Lists(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(ComponentCoverageTest, EveryComponentIsCarriedByAShippedSceneOrPrefab) {
  engine::DirectoryAssetFolder folder(SP_SOURCE_DIR "/assets");
  std::vector<std::string> uncarried = UncarriedComponents(folder);
  std::string names;
  for (const std::string& name : uncarried) names += " " + name;
  EXPECT_TRUE(uncarried.empty()) << "carried by no scene or prefab:" << names;
}

TEST(ComponentCoverageTest, FindsComponentsInNestedObjectsInstanceChildrenAndPrefabsOfTheBuildList) {
  engine::MemoryAssetFolder folder;
  folder.Put("build.json", R"({"scenes": [{"index": 0, "name": "Menu"}]})");
  folder.Put("scenes/Menu.json", R"({"objects": [
      {"id": 1, "name": "Root", "children": [{"id": 2, "name": "Deep", "components": [{"type": "Doors"}]}]},
      {"id": 3, "prefab": "Bomb", "children": [{"id": 4, "name": "Extra", "components": [{"type": "Radar"}]}]}]})");
  folder.Put("prefabs/Bomb.json", R"({"root": {"id": 1, "name": "B", "components": [{"type": "TimeBomb"}]}})");
  // Not in the build list: what it carries does not count.
  folder.Put("scenes/Unlisted.json", R"({"objects": [{"id": 1, "name": "U", "components": [{"type": "MainScript"}]}]})");

  std::vector<std::string> uncarried = UncarriedComponents(folder);
  for (const char* carried : {"Doors", "Radar", "TimeBomb"}) EXPECT_FALSE(Lists(uncarried, carried)) << carried;
  for (const char* missing : {"MainScript", "autotext", "EdgeClimb", "Marker", "Animator"})
    EXPECT_TRUE(Lists(uncarried, missing)) << missing;
  // Allowed on purpose, abstract, or a test's own type: never reported.
  for (const char* skipped : {"Transform", "Collider", "MessageProbe"}) EXPECT_FALSE(Lists(uncarried, skipped)) << skipped;
  EXPECT_TRUE(std::is_sorted(uncarried.begin(), uncarried.end()));
}

}  // namespace
}  // namespace game::contenttest
