// Missions started without a person at the menu, one after another (the attract mode and
// the soak run do this): each starts running, whatever the level before left behind.
#include "game/menu/MissionLaunch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/testing/Harness.h"
#include "game/GameHooks.h"

namespace game {
namespace {

TEST(MissionLaunchTest, AMissionLaunchedAfterAResultPanelFrozeTimeRuns) {
  engine::testing::Harness harness;
  GameHooks::Install();
  harness.runtime().GetSystem<engine::SceneLoadSystem>().SetAssetFolder(
      std::make_unique<engine::DirectoryAssetFolder>(SP_SOURCE_DIR "/assets"));
  std::string error;
  ASSERT_TRUE(LaunchMission(harness.runtime(), 2, harness.frameSeconds(), error)) << error;
  harness.runtime().time().timeScale = 0;  // as a result panel leaves the level
  ASSERT_TRUE(LaunchMission(harness.runtime(), 3, harness.frameSeconds(), error)) << error;
  EXPECT_EQ(harness.runtime().time().timeScale, 1);
  const double before = harness.runtime().time().time;
  harness.Step(3);
  EXPECT_GT(harness.runtime().time().time, before) << "the level's game time runs";
}

}  // namespace
}  // namespace game
