// The menu's screens in a real window: the shop with an owned gun, the mission list as it
// opens, the daily reward, the settings screen. Each frame is checked at the places a
// player looks; with SP_SCREENSHOT_DIR set, every frame is also kept there as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>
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
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/GunSelection.h"
#include "game/menu/MainMenuManager.h"
#include "game/state/SavedKeys.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/Window.h"

namespace render {
namespace {

// A phone held sideways; SP_SCREENSHOT_SIZE=WxH looks at another screen (2340x1080, 1920x1080).
glm::ivec2 ScreenSize() {
  int width = 1280, height = 720;
  if (const char* size = std::getenv("SP_SCREENSHOT_SIZE"); size != nullptr) std::sscanf(size, "%dx%d", &width, &height);
  return {width, height};
}
const int kWidth = ScreenSize().x;
const int kHeight = ScreenSize().y;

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

  /// An element's rectangle in pixels from the top-left corner, as an image viewer shows it.
  struct Box {
    int x0, y0, x1, y1;
  };
  Box BoxOf(const std::string& path) const {
    engine::GameObject* object = harness_.FindObject("Canvas/" + path);
    EXPECT_NE(object, nullptr) << path;
    if (object == nullptr) return {0, 0, 0, 0};
    engine::Rect rect = engine::RectTransform::Of(*object).screenRect();
    auto clampX = [](float x) { return std::clamp(static_cast<int>(x), 0, kWidth); };
    auto clampY = [](float y) { return std::clamp(static_cast<int>(y), 0, kHeight); };
    return {clampX(rect.min.x), clampY(kHeight - rect.max.y), clampX(rect.max.x), clampY(kHeight - rect.min.y)};
  }
  template <class Match>
  int Count(Box box, Match match) const {
    int count = 0;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) count += match(At(x, y)) ? 1 : 0;
    return count;
  }
  /// Distinct colours (to 16 levels a channel) in a box: a picture has many, a flat fill one.
  int Shades(Box box) const {
    std::set<int> seen;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x) {
        Pixel p = At(x, y);
        seen.insert((p.r / 16) * 256 + (p.g / 16) * 16 + p.b / 16);
      }
    return static_cast<int>(seen.size());
  }
  Pixel Mean(Box box) const {
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = box.y0; y < box.y1; ++y)
      for (int x = box.x0; x < box.x1; ++x, ++n) {
        Pixel p = At(x, y);
        r += p.r;
        g += p.g;
        b += p.b;
      }
    n = std::max(n, 1L);
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
  }

  engine::testing::Harness harness_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::uint8_t> pixels_;
  glm::ivec2 size_{0};
};

// The home panel lies over the outpost rendered from our models, not a flat colour.
TEST_F(MenuScreenshotTest, TheHomePanelLiesOverTheRenderedOutpost) {
  OpenMenu();
  harness_.input().MoveMouse({0, 0});
  Render("home");
  Box play = BoxOf("Home/Play");
  Box settings = BoxOf("Home/Settings");
  // Below the column of buttons, above the radio line: only the picture shows there (under
  // the veil a dusky ground of some 20 shades; a flat colour gives one or two).
  EXPECT_GT(Shades({play.x0, settings.y1 + 10, play.x1, settings.y1 + (settings.y1 - settings.y0)}), 10);
}

// The shop with an owned gun: its picture, not a blank rectangle, and OWNED where the price was.
TEST_F(MenuScreenshotTest, TheShopShowsAnOwnedGunsPictureAndOwnedInPlaceOfThePrice) {
  engine::Prefs::SetInt(game::SavedKeys::Gun(1), 1);
  OpenMenu();
  Press("Home/Guns");
  Press("Guns/Next");
  harness_.input().MoveMouse({0, 0});  // off every button
  Render("shop_owned");
  Box picture = BoxOf("Guns/GunDisplays/Gun1");
  EXPECT_GT(Shades(picture), 15) << "the gun's picture, shaded, not one flat colour";
  EXPECT_GT(Count(BoxOf("Guns/GunStatus"), [](Pixel p) { return p.g > 150 && p.r < 150 && p.b < 150; }), 30)
      << "OWNED in green";
  EXPECT_EQ(Count(BoxOf("Guns/GunPrice"), [](Pixel p) { return p.r > 200 && p.g > 150 && p.b < 100; }), 0)
      << "no price in gold";
  EXPECT_GT(Count(BoxOf("TopBar/CoinIcon"), [](Pixel p) { return p.r > 200 && p.g > 130 && p.b < 90; }), 100)
      << "the coin is a coin";
}

// The mission list as it opens on a fresh install: mission 1 selected at the left end, the
// list filled with tiles showing their maps, the locked ones with their locks.
TEST_F(MenuScreenshotTest, TheMissionListOpensFilledWithTheSelectedMissionInView) {
  OpenMenu();
  Press("Home/Play");
  harness_.input().MoveMouse({0, 0});
  Render("missions_open");
  Box first = BoxOf("Missions/MissionList/Viewport/Content/Mission01");
  Box list = BoxOf("Missions/MissionList");
  EXPECT_LT(first.x0 - list.x0, 40) << "the first tile starts at the list's left edge";
  Box frame{first.x0 - 6, first.y0 - 6, first.x0 - 1, first.y1};
  EXPECT_GT(Count(frame, [](Pixel p) { return p.r > 200 && p.g > 160 && p.b < 100; }), 50) << "its gold selection frame";
  // Tiles across the whole list, each with its map: the right end is not empty either.
  Box last{list.x1 - 160, list.y0 + 30, list.x1 - 20, list.y1 - 30};
  EXPECT_GT(Shades(last), 30);
  // The lock is light steel grey; the open mission's place for it shows only its map.
  auto steel = [](Pixel p) { return p.r > 150 && p.g > 150 && p.b > 150 && std::abs(p.r - p.b) < 24; };
  int lock = Count(BoxOf("Missions/MissionList/Viewport/Content/Mission02/Lock/Icon"), steel);
  EXPECT_GT(lock, 200) << "the lock shows";
  EXPECT_LT(Count(BoxOf("Missions/MissionList/Viewport/Content/Mission01/Lock/Icon"), steel), lock / 20)
      << "no lock on the open mission";
}

// The claim button's three states look different.
TEST_F(MenuScreenshotTest, TheClaimButtonDrawsEachOfItsThreeStatesDistinctly) {
  OpenMenu();
  Press("Home/DailyReward");
  harness_.input().MoveMouse({0, 0});
  auto* image = harness_.FindObject("Canvas/DailyRewardPanel/Window/ClaimButton")->GetComponent<engine::Image>();
  std::vector<Pixel> looks;
  for (const char* sprite : {"DailyClaim", "DailyClaimed", "DailyNotReady"}) {
    Render(std::string("claim_") + sprite);
    image->sprite = sprite;  // the next frame keeps it: the button's state is only read back
    renderer_->Draw(harness_.runtime(), window_->drawableSize(), {});
    pixels_ = window_->ReadPixels(size_);
    looks.push_back(Mean(BoxOf("DailyRewardPanel/Window/ClaimButton")));
  }
  EXPECT_GT(looks[0].r, looks[0].b + 80) << "claim: gold";
  EXPECT_GT(looks[1].g, looks[1].r + 40) << "claimed: green";
  EXPECT_LT(std::abs(looks[2].r - looks[2].b), 40) << "not ready: grey";
}

// The settings screen: every tab's rows drawn, each with its value in words.
TEST_F(MenuScreenshotTest, TheSettingsScreenShowsEachTabsSettingsAndTheirValues) {
  OpenMenu();
  Press("Home/Settings");
  harness_.input().MoveMouse({0, 0});
  Render("settings_general");
  EXPECT_GT(Count(BoxOf("Settings/GeneralPage/SoundSliderValue"), [](Pixel p) { return p.r > 200 && p.g > 150 && p.b < 100; }), 20)
      << "the sound volume's percentage";
  Press("Settings/Tabs/Controls");
  harness_.input().MoveMouse({0, 0});
  Render("settings_controls");
  EXPECT_GT(Count(BoxOf("Settings/ControlsPage/FieldOfViewValue"), [](Pixel p) { return p.r > 200 && p.g > 150 && p.b < 100; }), 20)
      << "the field of view in degrees";
  EXPECT_GT(Count(BoxOf("Settings/ControlsPage/LookSensitivity/Handle Slide Area/Handle"), [](Pixel p) { return p.r > 200 && p.g > 200; }),
            20)
      << "the slider's knob";
  Press("Settings/Tabs/Bindings");
  Render("settings_bindings");
  EXPECT_GT(Count(BoxOf("Settings/BindingsPage/JumpKey/Label"), [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 20)
      << "the key's name on its button";
  Press("Settings/Tabs/Accessibility");
  Render("settings_accessibility");
  Press("Settings/Tabs/Touch");
  Render("settings_touch");
  Press("Settings/TouchPage/EditLayout");
  harness_.input().MoveMouse({0, 0});
  Render("settings_touch_editor");
  EXPECT_GT(Shades(BoxOf("TouchPreview/Play/Backdrop")), 40) << "the controls over a picture of a level";
}

}  // namespace
}  // namespace render
