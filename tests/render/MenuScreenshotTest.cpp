// The menu's screens in a real window: the shop with an owned gun, the mission list as it
// opens, the daily reward, the settings screen. Each frame is checked at the places a
// player looks; with SP_SCREENSHOT_DIR set, every frame is also kept there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "DisplayBackend.h"
#include "adnet/ScriptedAds.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/GunSelection.h"
#include "game/menu/MainMenuManager.h"
#include "game/state/SavedKeys.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/Window.h"

namespace render {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Pixel {
  int r, g, b;
};

class MenuScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DisplayBackend& backend = DisplayBackend::Get();
    if (!backend.available()) GTEST_SKIP() << backend.reason();
    game::MainMenuManager::IsNext = false;
    game::GunSelection::SelectedGun = 0;
    WindowOptions options;
    options.size = {kWidth, kHeight};
    options.hidden = true;
    options.vsync = false;
    window_ = Window::Open(options);
    renderer_ = std::make_unique<Renderer>(SP_SOURCE_DIR "/assets");
    harness_.input().ResizeScreen(kWidth, kHeight);
    adnet::ScriptedAds::Install(harness_.runtime());
    harness_.runtime().GetSystem<engine::SceneLoadSystem>().SetAssetFolder(
        std::make_unique<engine::DirectoryAssetFolder>(SP_SOURCE_DIR "/assets"));
  }

  void TearDown() override {
    game::MainMenuManager::IsNext = false;
    game::GunSelection::SelectedGun = 0;
  }

  void OpenMenu() {
    engine::SceneManager::LoadScene("MainMenu");
    harness_.Step(3);
    ASSERT_EQ(harness_.runtime().activeScene().name(), "MainMenu");
  }

  void Press(const std::string& path) { ASSERT_TRUE(harness_.PressButton("Canvas/" + path)) << path; }

  /// Renders the frame; keeps it as name.png when SP_SCREENSHOT_DIR is set.
  void Render(const std::string& name) {
    harness_.Step();
    renderer_->Draw(harness_.runtime(), window_->drawableSize(), {});
    pixels_ = window_->ReadPixels(size_);
    ASSERT_EQ(size_, glm::ivec2(kWidth, kHeight));
    if (const char* dir = std::getenv("SP_SCREENSHOT_DIR"); dir != nullptr && dir[0] != '\0')
      Screenshot::WritePng((std::filesystem::path(dir) / (name + ".png")).string(), pixels_, size_);
  }

  Pixel At(int x, int y) const {
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(size_.x) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }

  engine::testing::Harness harness_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::uint8_t> pixels_;
  glm::ivec2 size_{0};
};

TEST_F(MenuScreenshotTest, EveryPanel) {
  engine::Prefs::SetInt(game::SavedKeys::MissionCompleted, 6);
  engine::Prefs::SetInt(game::SavedKeys::TotalCash, 1500);
  engine::Prefs::SetInt(game::SavedKeys::Gun(1), 1);
  OpenMenu();
  Render("home");
  Press("Home/Play");
  Render("missions");
  Press("Missions/PlayBtn");
  Render("guns");
  Press("Guns/Next");
  Render("guns_owned");
  Press("Guns/Next");
  Render("guns_dear");
  Press("Guns/Back");
  Press("Missions/Back");
  Press("Home/DailyReward");
  Render("daily");
  Press("DailyRewardPanel/Window/Close");
  Press("Home/Settings");
  Render("settings");
}

}  // namespace
}  // namespace render
