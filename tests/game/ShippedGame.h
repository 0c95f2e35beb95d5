// The shipped game for a test's harness, as the front end has it: the project's asset
// folder, the game's kit hooks, and the cross-scene statics at their start values before
// and after the test.
#pragma once

#include <memory>

#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/testing/Harness.h"
#include "game/menu/GunSelection.h"
#include "game/menu/MainMenuManager.h"
#include "game/GameHooks.h"
#include "kit/Hooks.h"

namespace game::testsupport {

class ShippedGame {
 public:
  explicit ShippedGame(engine::testing::Harness& harness) {
    ResetStatics();
    GameHooks::Install();
    harness.runtime().GetSystem<engine::SceneLoadSystem>().SetAssetFolder(
        std::make_unique<engine::DirectoryAssetFolder>(SP_SOURCE_DIR "/assets"));
  }
  ~ShippedGame() {
    kit::Hooks::Get() = kit::Hooks{};
    ResetStatics();
  }
  ShippedGame(const ShippedGame&) = delete;
  ShippedGame& operator=(const ShippedGame&) = delete;

  static void ResetStatics() {
    MainMenuManager::CurrentMission = 0;
    MainMenuManager::AwardMissionSpec = 0;
    MainMenuManager::IsNext = false;
    GunSelection::SelectedGun = 0;
  }
};

}  // namespace game::testsupport
