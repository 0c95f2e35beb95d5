// The level's HUD and panels in windows of every shape a player may have: 4:3, 16:9, 21:9,
// a phone held upright and sideways, and the 800x600 and 1100x400 windows. Whatever is
// shown lies inside the window, the HUD's parts and the panels' labels do not overlap, the
// pause button takes a press, and nothing of play is drawn over the pause or result panels.
// Each shape is drawn for real (SP_HUD_SHOTS=DIR keeps the frames as PNGs to look at).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DisplayBackend.h"
#include "ScreenshotFixture.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hud/Crosshair.h"
#include "game/hud/MessageChild.h"
#include "game/hud/MessageManager.h"
#include "game/mission/GameManager.h"
#include "game/settings/GameSettings.h"

namespace testsupport {
namespace {

struct Shape {
  const char* name;
  glm::ivec2 size;
};
constexpr Shape kShapes[] = {{"16:9", {1280, 720}}, {"4:3", {1024, 768}},        {"21:9", {1680, 720}},
                             {"800x600", {800, 600}}, {"1100x400", {1100, 400}}, {"phone upright", {390, 844}},
                             {"phone sideways", {844, 390}}};
// One window as large as the largest shape; each shape draws into its lower-left corner.
constexpr glm::ivec2 kWindow{1680, 844};

class HudShapesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DisplayBackend& backend = DisplayBackend::Get();
    if (!backend.available()) GTEST_SKIP() << backend.reason();
    WindowOptions options;
    options.size = kWindow;
    options.hidden = true;
    options.vsync = false;
    window_ = Window::Open(options);
    renderer_ = std::make_unique<Renderer>(SP_SOURCE_DIR "/assets", QualityLevel::Low);
  }

  /// A fresh run of the mission in a window of this shape, its first frames stepped.
  std::unique_ptr<engine::testing::Harness> Play(int mission, glm::ivec2 size) {
    auto harness = std::make_unique<engine::testing::Harness>();
    harness->input().ResizeScreen(size.x, size.y);
    StartMission(*harness, mission);
    harness->Step(5);
    return harness;
  }

  static engine::GameObject& Object(engine::testing::Harness& harness, const std::string& path) {
    engine::GameObject* found = harness.FindObject("Canvas/" + path);
    if (found == nullptr) throw std::runtime_error("no object Canvas/" + path);
    return *found;
  }
  static engine::Rect RectOf(engine::testing::Harness& harness, const std::string& path) {
    return engine::RectTransform::Of(Object(harness, path)).screenRect();
  }
  static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
  }

  /// Every graphic on screen lies inside the window.
  static void ExpectAllInside(engine::testing::Harness& harness, glm::ivec2 size) {
    for (engine::Graphic* graphic : harness.runtime().FindObjectsOfType<engine::Graphic>()) {
      if (!graphic->isActiveAndEnabled() || graphic->color.a <= 0) continue;
      if (auto* text = dynamic_cast<engine::Text*>(graphic); text != nullptr && text->text.empty()) continue;
      engine::Rect rect = engine::RectTransform::Of(graphic->gameObject()).screenRect();
      EXPECT_TRUE(rect.min.x >= -1 && rect.min.y >= -1 && rect.max.x <= size.x + 1 && rect.max.y <= size.y + 1)
          << graphic->gameObject().name() << " lies at " << rect.min.x << "," << rect.min.y << " to " << rect.max.x << ","
          << rect.max.y << " of " << size.x << "x" << size.y;
    }
  }

  /// No two of these (those shown) overlap.
  static void ExpectApart(engine::testing::Harness& harness, const std::vector<std::string>& paths) {
    for (size_t i = 0; i < paths.size(); ++i)
      for (size_t j = i + 1; j < paths.size(); ++j) {
        if (!Object(harness, paths[i]).activeInHierarchy() || !Object(harness, paths[j]).activeInHierarchy()) continue;
        EXPECT_FALSE(Overlap(RectOf(harness, paths[i]), RectOf(harness, paths[j]))) << paths[i] << " and " << paths[j];
      }
  }

  /// Draws the frame at this shape; the pixels of the lower-left corner are the picture.
  void Draw(engine::testing::Harness& harness, const Shape& shape, const std::string& what) {
    renderer_->Draw(harness.runtime(), shape.size, {});
    glm::ivec2 whole;
    std::vector<std::uint8_t> pixels = window_->ReadPixels(whole);
    frame_.assign(static_cast<size_t>(shape.size.x) * static_cast<size_t>(shape.size.y) * 4, 0);
    for (int y = 0; y < shape.size.y; ++y) {
      const std::uint8_t* row = &pixels[(static_cast<size_t>(whole.y - shape.size.y + y) * static_cast<size_t>(whole.x)) * 4];
      std::copy(row, row + static_cast<size_t>(shape.size.x) * 4, &frame_[static_cast<size_t>(y) * static_cast<size_t>(shape.size.x) * 4]);
    }
    frameSize_ = shape.size;
    if (const char* folder = std::getenv("SP_HUD_SHOTS")) {
      std::string file = std::string(shape.name) + " " + what + ".png";
      for (char& c : file)
        if (c == ' ' || c == ':') c = '_';
      Screenshot::WritePng((std::filesystem::path(folder) / file).string(), frame_, frameSize_);
    }
  }
  /// The mean luminance of the drawn frame between two distances from a UI point.
  float RingLuminance(glm::vec2 centre, float inner, float outer) const {
    float sum = 0;
    int count = 0;
    for (int y = std::max(0, static_cast<int>(centre.y - outer)); y < std::min(frameSize_.y, static_cast<int>(centre.y + outer) + 1); ++y)
      for (int x = std::max(0, static_cast<int>(centre.x - outer)); x < std::min(frameSize_.x, static_cast<int>(centre.x + outer) + 1); ++x) {
        float distance = std::hypot(static_cast<float>(x) + 0.5f - centre.x, static_cast<float>(y) + 0.5f - centre.y);
        if (distance < inner || distance > outer) continue;
        const std::uint8_t* p = &frame_[(static_cast<size_t>(frameSize_.y - 1 - y) * static_cast<size_t>(frameSize_.x) + static_cast<size_t>(x)) * 4];
        sum += Luminance({p[0], p[1], p[2]});
        ++count;
      }
    return count > 0 ? sum / static_cast<float>(count) : 0;
  }
  /// Pixels of the drawn frame inside a UI rectangle close to a colour.
  int PixelsNear(const engine::Rect& rect, engine::Color colour) const {
    int count = 0;
    for (int y = std::max(0, frameSize_.y - static_cast<int>(rect.max.y)); y < std::min(frameSize_.y, frameSize_.y - static_cast<int>(rect.min.y)); ++y)
      for (int x = std::max(0, static_cast<int>(rect.min.x)); x < std::min(frameSize_.x, static_cast<int>(rect.max.x)); ++x) {
        const std::uint8_t* p = &frame_[(static_cast<size_t>(y) * static_cast<size_t>(frameSize_.x) + static_cast<size_t>(x)) * 4];
        count += std::abs(p[0] - colour.r * 255) + std::abs(p[1] - colour.g * 255) + std::abs(p[2] - colour.b * 255) < 40;
      }
    return count;
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::uint8_t> frame_;
  glm::ivec2 frameSize_{0};
};

// The HUD's parts that share the screen while playing, with the briefing and a pop-up up.
const std::vector<std::string> kHudParts = {"Hud/CountersBack", "Hud/ClockBack",  "Hud/BombTimer",   "Hud/HealthBack",
                                            "Hud/AmmoBack",     "Play/Pause",     "Play/Hints",      "MiniMap",
                                            "Play/Briefing",    "Play/Messages"};

TEST_F(HudShapesTest, PlayingTheHudKeepsItsCornersAndThePauseButtonTakesAPress) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    auto harness = Play(2, shape.size);
    if (HasFatalFailure()) return;
    game::GameManager& mission = *game::GameManager::Instance;
    mission.ShowMessage("");
    game::MessageManager::instance->Message("Mission Completed");
    Object(*harness, "Hud/BombTimer").GetComponent<engine::Text>()->text = "01 : 30";
    harness->Step();
    ExpectAllInside(*harness, shape.size);
    ExpectApart(*harness, kHudParts);
    // The corner groups sit in their corners, whatever the shape, at the size the window
    // gives them held sideways (the canvas fits its whole 1920 x 1080 into an upright one).
    engine::Rect pause = RectOf(*harness, "Play/Pause"), counters = RectOf(*harness, "Hud/CountersBack");
    float scale = std::max(std::min(shape.size.x / 1920.0f, shape.size.y / 1080.0f), std::min(shape.size.y / 1920.0f, shape.size.x / 1080.0f));
    EXPECT_NEAR(shape.size.x - pause.max.x, 35 * scale, 2);
    EXPECT_NEAR(shape.size.y - pause.max.y, 12 * scale, 2);
    EXPECT_NEAR(counters.min.x, 20 * scale, 2);
    EXPECT_NEAR(RectOf(*harness, "Hud/HealthBack").min.y, 12 * scale, 2);
    // No text of play is too small to read, on the 390 points of a phone held upright too.
    for (engine::Text* text : harness->runtime().FindObjectsOfType<engine::Text>()) {
      if (!text->isActiveAndEnabled() || text->text.empty()) continue;
      float pixels = static_cast<float>(text->fontSize) * engine::RectTransform::Of(text->gameObject()).layout().scale.y;
      EXPECT_GE(pixels, 8) << text->gameObject().name() << " \"" << text->text << "\"";
    }
    // The crosshair's strokes are drawn lines, not dots too small to see.
    for (const auto& stroke : Object(*harness, "Hud/Crosshair").GetComponent<game::Crosshair>()->Strokes) {
      engine::Rect line = stroke->screenRect();
      EXPECT_GE(std::min(line.width(), line.height()), 1.4f) << "a crosshair stroke";
      EXPECT_GE(std::max(line.width(), line.height()), 5.0f) << "a crosshair stroke";
    }
    // The pop-up shows where its spawner is, in the upper third, clear of the crosshair.
    std::vector<game::MessageChild*> popups = harness->runtime().FindObjectsOfType<game::MessageChild>();
    ASSERT_EQ(popups.size(), 1u);
    engine::Rect popup = engine::RectTransform::Of(popups[0]->gameObject()).screenRect();
    engine::Rect spawner = RectOf(*harness, "Play/Messages");
    EXPECT_NEAR(popup.center().y, spawner.center().y, 1);
    EXPECT_NEAR(popup.height(), spawner.height(), 1);
    EXPECT_GE(popup.min.y, shape.size.y * 0.6f) << "the pop-up lies over the crosshair";
    EXPECT_GE(popup.center().y, shape.size.y * 2 / 3.0f) << "the pop-up lies below the upper third";
    // The pause button is drawn, and a press at its centre reaches it.
    auto* button = Object(*harness, "Play/Pause").GetComponent<engine::Button>();
    EXPECT_EQ(harness->runtime().GetSystem<engine::EventSystem>().PressTargetAt(pause.center()), button);
    Draw(*harness, shape, "playing");
    EXPECT_GT(PixelsNear(pause, {0.22f, 0.27f, 0.34f, 1}), pause.width() * pause.height() / 4) << "the pause button is not drawn";
    EXPECT_TRUE(harness->PressButton("Canvas/Play/Pause"));
    EXPECT_TRUE(Object(*harness, "Paused").activeInHierarchy());
  }
}

TEST_F(HudShapesTest, ThePauseAndResultPanelsFitAndNothingOfPlayLiesOverThem) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    auto harness = Play(1, shape.size);  // the tutorial: its message and pointing hands are up
    if (HasFatalFailure()) return;
    game::GameManager& mission = *game::GameManager::Instance;
    ASSERT_TRUE(Object(*harness, "Play/TutorialPanel").activeInHierarchy());
    // The map is drawn under its sweep before anything is marked on it (the enemy comes later).
    Draw(*harness, shape, "tutorial");
    engine::Rect map = RectOf(*harness, "MiniMap");
    EXPECT_LT(RingLuminance(map.center(), 0, map.width() * 0.4f), RingLuminance(map.center(), map.width() * 0.55f, map.width() * 0.6f) - 30)
        << "no map over the sky";
    mission.Pause();
    harness->Step();
    ExpectAllInside(*harness, shape.size);
    ExpectApart(*harness, {"Paused/Window/CoinsLabel", "Paused/Window/Cash"});
    EXPECT_FALSE(Object(*harness, "Play/TutorialPanel").activeInHierarchy()) << "the tutorial's message over the pause panel";
    Draw(*harness, shape, "paused");
    mission.Resume();
    harness->Step();
    EXPECT_TRUE(Object(*harness, "Play/TutorialPanel").activeInHierarchy()) << "back after the pause";

    // The end: the objective's briefing and the last pop-up are still up when the panel comes.
    mission.ShowMessage("");
    game::MessageManager::instance->Message("Mission Completed");
    mission.GameComplete();
    harness->Step();
    ExpectAllInside(*harness, shape.size);
    ExpectApart(*harness, {"Complete/Window/CoinsLabel", "Complete/Window/Cash"});
    for (const char* play : {"Play/Briefing", "Play/Messages", "Play/TutorialPanel"})
      EXPECT_FALSE(Object(*harness, play).activeInHierarchy()) << play << " over the complete panel";
    Draw(*harness, shape, "complete");
  }
}

TEST_F(HudShapesTest, TheTouchControlsFitPhonesHeldEitherWay) {
  for (const Shape& shape : {kShapes[5], kShapes[6], kShapes[4]}) {
    SCOPED_TRACE(shape.name);
    auto harness = std::make_unique<engine::testing::Harness>();
    harness->input().ResizeScreen(shape.size.x, shape.size.y);
    game::GameSettings::Store().Set(game::GameSettings::TouchControls, true);
    StartMission(*harness, 2);
    if (HasFatalFailure()) return;
    harness->Step(5);
    ASSERT_TRUE(Object(*harness, "Play/TouchControls").activeInHierarchy());
    ExpectAllInside(*harness, shape.size);
    std::vector<std::string> parts = kHudParts;
    for (const char* control : {"Fire", "Zoom", "Reload", "Jump", "Crouch", "NextWeapon", "AutoFire", "Run", "MoveStick/Base"})
      parts.push_back(std::string("Play/TouchControls/") + control);
    ExpectApart(*harness, parts);
    Draw(*harness, shape, "touch");
  }
}

// A touch button must read over a bright day and a dark night: its fill or its rim stands
// apart from what lies just outside it, at full opacity and at the faint one a player may set.
TEST_F(HudShapesTest, TheTouchButtonsStandOutOnADayMapAndANightMap) {
  const Shape shape = kShapes[0];
  std::map<std::string, float> fullContrast;
  for (int mission : {2, 18}) {
    for (float opacity : {1.0f, 0.4f}) {
      SCOPED_TRACE("mission " + std::to_string(mission) + ", opacity " + std::to_string(opacity));
      auto harness = std::make_unique<engine::testing::Harness>();
      harness->input().ResizeScreen(shape.size.x, shape.size.y);
      engine::SettingsStore& settings = game::GameSettings::Store();
      settings.Set(game::GameSettings::TouchControls, true);
      nlohmann::json layout = {{"controls", nlohmann::json::object()}};
      for (const char* control : {"Fire", "Jump", "NextWeapon", "Run"}) layout["controls"][control] = {{"opacity", opacity}};
      settings.Set(game::GameSettings::TouchLayout, layout);
      StartMission(*harness, mission);
      if (HasFatalFailure()) return;
      harness->Step(5);
      Draw(*harness, shape, "touch mission " + std::to_string(mission) + " opacity " + std::to_string(opacity));
      for (const char* control : {"Fire", "Jump", "NextWeapon", "Run"}) {
        engine::Rect button = RectOf(*harness, std::string("Play/TouchControls/") + control);
        float radius = button.width() / 2;
        float outside = RingLuminance(button.center(), radius * 1.08f, radius * 1.3f);
        float rim = RingLuminance(button.center(), radius * 0.9f, radius * 0.97f);
        float fill = RingLuminance(button.center(), radius * 0.62f, radius * 0.8f);  // clear of the label
        float contrast = std::max(std::abs(rim - outside), std::abs(fill - outside));
        EXPECT_GE(contrast, opacity < 1 ? 12.0f : 45.0f) << control << ": rim " << rim << ", fill " << fill << ", around " << outside;
        if (opacity < 1) EXPECT_LT(contrast, fullContrast[control]) << control << " is not fainter at the player's opacity";
        else fullContrast[control] = contrast;
      }
    }
  }
}

}  // namespace
}  // namespace testsupport
