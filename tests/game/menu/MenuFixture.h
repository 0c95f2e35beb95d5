// The shared fixture of the menu tests: the real menu scene from assets/scenes, loaded
// through a test build list whose level scenes are one-object stand-ins, with scripted
// adverts, a URL opener that only records, and the cross-scene statics reset.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "adnet/ScriptedAds.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/menu/GunSelection.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/RewardSystem.h"

namespace game::menutest {

/// The build list of the tests: the menu and the three level scenes.
inline constexpr const char* kFullBuildList = R"({"scenes": [{"index": 0, "name": "MainMenu"},
  {"index": 1, "name": "Level1"}, {"index": 2, "name": "Level2"}, {"index": 3, "name": "Tutorial"}]})";

class MenuFixture : public ::testing::Test {
 protected:
  MenuFixture();
  ~MenuFixture() override;

  // --- Set-up before Launch ------------------------------------------------------------------
  /// The menu scene file as shipped.
  static const std::string& ShippedMenuScene();
  /// Keeps the store in a SQLite file in a fresh temporary folder, for this and every
  /// relaunch, and the settings in settings.json beside it.
  void UseSqliteStore();
  /// That folder; empty without it.
  const std::filesystem::path& storeDir() const { return storeDir_; }
  /// The build list and menu scene text used by the next Launch.
  std::string buildList = kFullBuildList;
  std::string menuScene = ShippedMenuScene();

  // --- Running ---------------------------------------------------------------------------------
  /// Loads "MainMenu" through the build list and steps until its components have started.
  void Launch();
  /// Ends the run and starts the game again on the same SQLite store, then launches.
  void Relaunch();
  /// Loads a build-list scene at the end of the next frame and steps past it.
  void LoadScene(std::string_view name);

  engine::testing::Harness& harness() { return *harness_; }
  adnet::ScriptedAds& ads() { return *ads_; }
  MainMenuManager& menu();
  GunSelection& shop();
  RewardSystem& reward();

  // --- Reading and pressing what the player sees ----------------------------------------------------
  /// Presses the button at a path under the canvas ("Home/Play"); fails the test when the
  /// press did not reach an interactable button.
  void Press(std::string_view canvasPath);
  /// Scrolls the mission list to mission n (1-based), then presses its button.
  void PressMission(int mission);
  engine::GameObject& Object(std::string_view canvasPath);
  const std::string& TextAt(std::string_view canvasPath);
  /// Indices of the active menu panels.
  std::vector<int> ActivePanels();
  /// Active children of the object at a path, by name.
  std::vector<std::string> ActiveChildren(std::string_view canvasPath);

  /// Log lines of faults that escaped a component step.
  std::vector<std::string> Faults() const;

 private:
  void Start();

  std::unique_ptr<engine::testing::Harness> harness_;
  adnet::ScriptedAds* ads_ = nullptr;
  std::filesystem::path storeDir_;
};

}  // namespace game::menutest
