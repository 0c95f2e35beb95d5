// Frames of a real window, read back and checked at a few pixels: a lit mesh, UI text and
// a fill bar; emission and particles; widget looks and masks; the sky and fog, and the
// scene's own settings for them; the
// adverts' overlay above every panel; and the game writing a screenshot itself. The
// window comes from SDL's offscreen driver or an Xvfb the test starts, and the test is
// skipped (saying why) only where neither can run.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "DisplayBackend.h"
#include "ScreenshotFixture.h"
#include "adnet/HouseAds.h"
#include "e2e/RunProgram.h"
#include "engine/core/DebugLines.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/RenderSettings.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameHooks.h"
#include "game/hud/AmmoManager.h"
#include "game/hud/KillsScript.h"
#include "game/menu/MissionLaunch.h"
#include "game/mission/LevelTimer.h"
#include "render/AdOverlayView.h"
#include "render/MinimapView.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/Window.h"

namespace render {
namespace {

using testsupport::Pixel;
using testsupport::ReadFile;
using testsupport::StartMission;
using testsupport::Luminance;
using ScreenshotTest = testsupport::ScreenshotTest;
using testsupport::kWidth;
using testsupport::kHeight;

TEST_F(ScreenshotTest, ALitMeshUiTextAndAFillBar) {
  Load(ReadFile(SP_SOURCE_DIR "/tests/render/scenes/Screenshot.json"));
  Render();
  std::set<int> colours;
  for (size_t i = 0; i < pixels_.size(); i += 4) colours.insert(pixels_[i] << 16 | pixels_[i + 1] << 8 | pixels_[i + 2]);
  EXPECT_GT(colours.size(), 10u) << "the frame is nearly uniform";

  Pixel lit = At(320, 180);
  EXPECT_GT(lit.r, 150);
  EXPECT_LT(lit.g, 60);
  EXPECT_LT(lit.b, 60);
  EXPECT_PIXEL_NEAR(At(630, 120), 26, 26, 77, 3);  // the camera's background, right of the box
  // The bar: 400 pixels centred, 30 to 70 up from the bottom; its left half filled.
  EXPECT_PIXEL_NEAR(At(170, 310), 0, 255, 0, 3);
  EXPECT_PIXEL_NEAR(At(470, 310), 51, 51, 51, 3);
  // The score's letters: white strokes in the top-left corner, with gaps between them.
  int white = CountIn(10, 10, 310, 70, [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; });
  EXPECT_GT(white, 300);
  EXPECT_LT(white, 300 * 60 / 2);

  // The sun lights the box's face: without it only the sky's ambient light is left.
  harness_.FindObject("Sun")->GetComponent<engine::Light>()->SetEnabled(false);
  Render();
  EXPECT_LT(At(320, 180).r, lit.r - 40);
}

TEST_F(ScreenshotTest, EmissionGlowsInTheDarkAndParticlesShow) {
  Load(R"({"objects": [
    {"id": 1, "name": "Camera", "transform": {"position": [0, 0, -6]},
     "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
    {"id": 2, "name": "Glow", "transform": {"position": [1.5, 0, 0]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "material": {"color": [0, 0, 0], "emissionColor": [0, 1, 0]}}}]},
    {"id": 3, "name": "Sparks", "transform": {"position": [-2, 0, 0]},
     "components": [{"type": "ParticleSystem", "fields": {"burstCount": 40, "emissionRate": 0, "startSpeed": 0, "startLifetime": 10,
                     "startSize": 0.6, "shapeRadius": 0.6, "startColor": [1, 0.5, 0, 1]}}]},
    {"id": 4, "name": "Bulb", "transform": {"position": [0, 1.8, 0]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "material": {"color": [0, 0, 0], "emissionColor": [0, 0, 3]}}}]},
    {"id": 5, "name": "Night", "components": [{"type": "RenderSettings", "fields": {"ambientIntensity": 0.25}}]}]})");
  Render();
  // The sphere, 1.5 m right at 6 m: its emission through the tone curve, and a little of
  // the sky in its gloss.
  EXPECT_PIXEL_NEAR(At(320 + 96, 180), 16, 240, 24, 16);
  // Brighter than white, the bulb glows past its edge (26 pixels from its centre here);
  // the green sphere, only as bright as white, does not.
  Pixel halo = At(320 + 40, 86);
  EXPECT_GT(halo.b, 40) << "no glow around the bulb";
  EXPECT_LT(halo.r + halo.g, 10);
  EXPECT_LT(At(320 + 96 + 40, 180).g, 10);
  int orange = CountIn(0, 90, 320, 270, [](Pixel p) { return p.r > 180 && p.g > 60 && p.g < 170 && p.b < 40; });
  EXPECT_GT(orange, 100) << "no particles drawn";
}

TEST_F(ScreenshotTest, WidgetsShowTheirStateAndMasksClip) {
  Load(R"({"objects": [{"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": 2, "name": "Enabled", "components": [
       {"type": "RectTransform", "fields": {"anchoredPosition": [-200, 0], "sizeDelta": [100, 100]}}, {"type": "Image"}, {"type": "Button"}]},
    {"id": 3, "name": "Disabled", "components": [
       {"type": "RectTransform", "fields": {"anchoredPosition": [0, 0], "sizeDelta": [100, 100]}}, {"type": "Image"},
       {"type": "Button", "fields": {"interactable": false}}]},
    {"id": 4, "name": "Viewport", "components": [
       {"type": "RectTransform", "fields": {"anchoredPosition": [200, 0], "sizeDelta": [100, 50]}}, {"type": "RectMask2D"}],
     "children": [{"id": 5, "name": "Content", "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}}, {"type": "Image", "fields": {"color": [1, 0, 0]}}]}]}]}]})");
  Render();
  EXPECT_PIXEL_NEAR(At(120, 180), 255, 255, 255, 2);
  Pixel disabled = At(320, 180);  // tinted grey and half transparent over the dark backdrop
  EXPECT_GT(disabled.r, 80);
  EXPECT_LT(disabled.r, 140);
  EXPECT_PIXEL_NEAR(At(520, 180), 255, 0, 0, 2);  // inside the viewport
  EXPECT_LT(At(520, 180 - 40).r, 60);              // the content goes on beyond it, clipped
  EXPECT_LT(At(520 + 70, 180).r, 60);
}

TEST_F(ScreenshotTest, TheSkyFadesToTheHorizonAndFogVeilsFarMeshes) {
  Load(R"({"objects": [
    {"id": 1, "name": "Camera", "transform": {"position": [0, 0, 0]},
     "components": [{"type": "Camera", "fields": {"clearFlags": "Skybox", "farClipPlane": 1000}}]},
    {"id": 2, "name": "Near", "transform": {"position": [-2, 0, 8]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "material": {"color": [0, 0, 0], "emissionColor": [1, 0, 1]}}}]},
    {"id": 3, "name": "Far", "transform": {"position": [400, 0, 900], "scale": [200, 200, 200]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "material": {"color": [0, 0, 0], "emissionColor": [1, 0, 1]}}}]}]})");
  Render();
  Pixel zenith = At(320, 2), horizon = At(100, 181);
  EXPECT_GT(zenith.b, zenith.r + 60) << "the sky is not blue overhead";
  EXPECT_GT(horizon.r + horizon.g + horizon.b, zenith.r + zenith.g + zenith.b) << "the horizon is not paler";
  EXPECT_PIXEL_NEAR(At(240, 180), 240, 16, 240, 16);  // the near box keeps its colour
  Pixel far = At(460, 180);
  EXPECT_GT(far.g, 120) << "the far box is not fogged";  // magenta turned towards the pale horizon
}

TEST_F(ScreenshotTest, TheScenesSettingsChooseItsSkyStarsFogAndAmbient) {
  Load(R"({"objects": [
    {"id": 1, "name": "Camera", "transform": {"rotation": [-90, 0, 0]},
     "components": [{"type": "Camera", "fields": {"clearFlags": "Skybox", "farClipPlane": 300}}]},
    {"id": 2, "name": "Look", "components": [{"type": "RenderSettings", "fields": {
       "skyColor": [0.05, 0.1, 0.3], "horizonColor": [0.1, 0.1, 0.15], "groundColor": [0.1, 0.1, 0.1],
       "fogColor": [0.6, 0.2, 0.1], "fogDensity": 0.05}}]},
    {"id": 3, "name": "Near", "transform": {"position": [-1, 0, 4]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box"}}]},
    {"id": 4, "name": "Far", "transform": {"position": [30, 0, 80], "scale": [20, 20, 20]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "material": {"emissionColor": [0, 1, 0]}}}]}]})");
  auto* look = harness_.FindObject("Look")->GetComponent<engine::RenderSettings>();
  auto bright = [](Pixel p) { return p.r + p.g + p.b > 450; };
  Render();
  EXPECT_PIXEL_NEAR(At(320, 180), 13, 26, 77, 3);  // straight up: the scene's own zenith
  EXPECT_EQ(CountIn(0, 0, kWidth, kHeight, bright), 0);
  look->SetStarBrightness(1);
  Render();
  EXPECT_GT(CountIn(0, 0, kWidth, kHeight, bright), 40) << "no stars";

  // Level: the far box is lost in the scene's fog, the near one lit by the sky alone.
  harness_.FindObject("Camera")->transform().SetEulerAngles({0, 0, 0});
  Render();
  EXPECT_PIXEL_NEAR(At(320 + 75, 180), 153, 51, 26, 6);
  Pixel ambient = At(320 - 80, 180);
  EXPECT_GT(ambient.b, 15);
  look->SetAmbientIntensity(0.25f);
  Render();
  // A quarter of the light in linear light: about 0.53 of it on screen.
  EXPECT_LT(At(320 - 80, 180).b, ambient.b * 0.6f) << "the ambient light did not dim";

  // Disabled, the settings give way to the day.
  look->SetEnabled(false);
  Render();
  Pixel horizonSky = At(10, 150);
  EXPECT_GT(horizonSky.b, 180) << "no day sky without settings";
  EXPECT_GT(At(320 + 75, 180).g, horizonSky.g + 10) << "the far box is still in the night's fog";
}

TEST_F(ScreenshotTest, AnAdvertOverlayDrawsAboveEveryPanel) {
  Load(R"({"objects": [{"id": 1, "name": "Canvas", "components": [{"type": "Canvas", "fields": {"sortingOrder": 100}}], "children": [
    {"id": 2, "name": "Panel", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}, {"type": "Image"}]}]}]})");
  adnet::HouseAdsSettings settings;
  settings.loadDelaySeconds = 0;
  settings.interstitialFirstAfterSeconds = 0;
  adnet::HouseAds ads(settings);
  ads.Initialize();
  ads.Advance(1);
  ads.ShowInterstitial();
  ASSERT_TRUE(ads.overlay().has_value());
  FrameOverlays overlays;
  overlays.ads = &ads;
  Render(overlays);
  EXPECT_PIXEL_NEAR(At(320, 150), 28, 34, 46, 3);  // the card
  Pixel dimmed = At(4, 4);                         // the white panel, dimmed around the card
  EXPECT_LT(dimmed.r, 90);
  EXPECT_GT(dimmed.r, 40);
  AdOverlayView::Layout layout = AdOverlayView::ArrangeOverlay({kWidth, kHeight});
  glm::vec2 close = layout.close.center();
  EXPECT_PIXEL_NEAR(At(static_cast<int>(close.x) - 30, kHeight - 1 - static_cast<int>(close.y)), 250, 190, 60, 3);
  ads.Close();
  Render(overlays);
  EXPECT_PIXEL_NEAR(At(320, 150), 255, 255, 255, 1);
}

TEST_F(ScreenshotTest, DebugLinesAndColliderOutlinesShowOnlyWithTheOverlay) {
  Load(R"({"objects": [
    {"id": 1, "name": "Camera", "transform": {"position": [0, 0, -6]},
     "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
    {"id": 2, "name": "Trigger", "transform": {"position": [0, 0, 0]},
     "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}}]}]})");
  auto lit = [this](int x0, int y0, int x1, int y1, bool (*match)(Pixel)) { return CountIn(x0, y0, x1, y1, match); };
  auto red = [](Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; };
  auto green = [](Pixel p) { return p.g > 200 && p.r < 120; };
  engine::Debug::DrawLine({-3, 1.5f, 0}, {3, 1.5f, 0}, engine::Color(1, 0, 0), 5);
  Render();
  EXPECT_EQ(lit(0, 0, kWidth, kHeight, red), 0);
  EXPECT_EQ(lit(0, 0, kWidth, kHeight, green), 0);
  FrameOverlays overlays;
  overlays.debug = true;
  Render(overlays);
  EXPECT_GT(lit(0, 60, kWidth, 120, red), 150) << "the debug line is missing";
  EXPECT_GT(lit(200, 90, 440, 270, green), 100) << "the trigger's outline is missing";
  // A line for one frame is gone once the next frame has started; a timed one stays.
  engine::Debug::DrawLine({-3, -1.5f, 0}, {3, -1.5f, 0}, engine::Color(1, 0, 0));
  harness_.Step();
  Render(overlays);
  EXPECT_EQ(lit(0, 240, kWidth, 300, red), 0);
  EXPECT_GT(lit(0, 60, kWidth, 120, red), 150);
}

TEST_F(ScreenshotTest, TheMiniMapCentresOnThePlayerAndTurnsWithThem) {
  Load(R"({"objects": [
    {"id": 1, "name": "Player", "tag": "Player"},
    {"id": 2, "name": "Ahead", "transform": {"position": [0, 0, 20]},
     "components": [{"type": "Marker", "fields": {"color": [1, 0, 0, 1]}}]},
    {"id": 3, "name": "Behind", "transform": {"position": [0, 0, -200]},
     "components": [{"type": "Marker", "fields": {"color": [0, 1, 0, 1]}}]},
    {"id": 4, "name": "Dead", "transform": {"position": [10, 0, 0]},
     "components": [{"type": "Marker", "fields": {"color": [0, 0, 1, 1], "active": false}}]}]})");
  Render();
  // The map at this size: 45 pixels across its radius, centred at (583, 87) from the top left.
  MinimapView::Layout map = MinimapView::Arrange({kWidth, kHeight});
  ASSERT_EQ(map.centre, glm::vec2(583, 273));
  ASSERT_EQ(map.radius, 45);
  EXPECT_PIXEL_NEAR(At(583, 87 - 22), 255, 0, 0, 20);  // half way to the rim, straight ahead
  Pixel arrow = At(583, 87 + 42);                      // on the rim behind
  EXPECT_GT(arrow.g, 200);
  EXPECT_LT(arrow.r, 80);
  EXPECT_LT(At(583 + 11, 87).b, 100) << "a marker whose flag is cleared still shows";
  EXPECT_EQ(renderer_->minimapMarks(), 2);
  // The player turns to face +X: what was ahead now lies to the left.
  harness_.FindObject("Player")->transform().SetEulerAngles({0, 90, 0});
  Render();
  EXPECT_PIXEL_NEAR(At(583 - 22, 87), 255, 0, 0, 20);
  EXPECT_LT(At(583, 87 - 22).r, 100);
}

// Each map as its first mission opens it: the scene lit under its own sky, the HUD on top.
TEST_F(ScreenshotTest, EachMapShowsItsLitSceneUnderItsOwnSkyWithTheHud) {
  struct Map {
    int mission;
    const char* scene;
  };
  std::map<std::string, float> brightness;
  for (Map map : {Map{1, "Tutorial"}, Map{2, "Level1"}, Map{10, "Level2"}}) {
    SCOPED_TRACE(map.scene);
    engine::testing::Harness harness;
    harness.input().ResizeScreen(kWidth, kHeight);
    StartMission(harness, map.mission);
    if (HasFatalFailure()) return;
    ASSERT_EQ(harness.runtime().activeScene().name(), map.scene);
    harness.Step(30);
    const engine::RenderSettings* look = engine::RenderSettings::Active();
    ASSERT_NE(look, nullptr) << "the map has no RenderSettings";
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    Render(harness.runtime());

    // Lit geometry across the middle of the view: many shades, not one flat colour.
    std::vector<float> middle;
    for (int y = kHeight * 2 / 5; y < kHeight * 3 / 5; y += 2)
      for (int x = kWidth / 5; x < kWidth * 4 / 5; x += 2) middle.push_back(Luminance(At(x, y)));
    std::sort(middle.begin(), middle.end());
    float spread = middle[middle.size() * 9 / 10] - middle[middle.size() / 10];
    EXPECT_GT(spread, 5) << "the middle of the view is flat";
    float total = 0;
    for (int y = 0; y < kHeight; y += 4)
      for (int x = 0; x < kWidth; x += 4) total += Luminance(At(x, y));
    brightness[map.scene] = total;

    // The HUD's counters and clock, each drawn in its own colour inside its rectangle.
    std::vector<const engine::Text*> texts;
    if (auto* kills = game::KillsScript::instance.get()) texts.push_back(kills->KillsText.get());
    if (auto* clock = game::LevelTimer::instance.get()) texts.push_back(clock->TimerText.get());
    EXPECT_FALSE(texts.empty()) << "no kill counter and no clock";
    for (const engine::Text* text : texts) {
      if (text == nullptr || !text->gameObject().activeInHierarchy() || text->text.empty()) continue;
      SCOPED_TRACE(text->gameObject().name() + " \"" + text->text + "\"");
      engine::Rect rect = engine::RectTransform::Of(text->gameObject()).screenRect();
      int x0 = std::clamp(static_cast<int>(rect.min.x), 0, kWidth), x1 = std::clamp(static_cast<int>(rect.max.x), 0, kWidth);
      int y0 = std::clamp(kHeight - static_cast<int>(rect.max.y), 0, kHeight), y1 = std::clamp(kHeight - static_cast<int>(rect.min.y), 0, kHeight);
      int inked = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          Pixel p = At(x, y);
          inked += std::abs(p.r - static_cast<int>(text->color.r * 255)) + std::abs(p.g - static_cast<int>(text->color.g * 255)) +
                           std::abs(p.b - static_cast<int>(text->color.b * 255)) < 60;
        }
      EXPECT_GT(inked, 4) << "no letters drawn";
    }
    // The mini-map's ring in its corner.
    MinimapView::Layout mapView = MinimapView::Locate(harness.runtime(), {kWidth, kHeight});
    Pixel rim = At(static_cast<int>(mapView.centre.x + mapView.radius - 1), kHeight - 1 - static_cast<int>(mapView.centre.y));
    EXPECT_GT(rim.g, rim.r + 20) << "no mini-map";

    // Straight up, the sky is the map's own zenith (stars aside: the median of a patch).
    camera->transform().SetEulerAngles({-90, 0, 0});
    Render(harness.runtime());
    std::vector<int> red, green, blue;
    for (int y = kHeight / 2 - 20; y < kHeight / 2 + 20; ++y)
      for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x) {
        red.push_back(At(x, y).r);
        green.push_back(At(x, y).g);
        blue.push_back(At(x, y).b);
      }
    for (auto* channel : {&red, &green, &blue}) std::nth_element(channel->begin(), channel->begin() + channel->size() / 2, channel->end());
    Pixel zenith{red[red.size() / 2], green[green.size() / 2], blue[blue.size() / 2]};
    EXPECT_PIXEL_NEAR(zenith, static_cast<int>(look->skyColor.r * 255), static_cast<int>(look->skyColor.g * 255),
                      static_cast<int>(look->skyColor.b * 255), 8);
  }
  EXPECT_LT(brightness["Level2"], brightness["Level1"] * 0.6f) << "the harbour by night is not darker than the outpost by day";
}

// The game itself, as `make play` runs it, under Xvfb where it is installed.
TEST(ScreenshotProgramTest, TheGameWritesTheLastFrameAsAPng) {
  DisplayBackend& backend = DisplayBackend::Get();
  std::map<std::string, std::optional<std::string>> environment;
  std::string display = backend.xvfbDisplay();
  if (!display.empty()) {
    environment = {{"DISPLAY", display}, {"SDL_VIDEODRIVER", "x11"}, {"WAYLAND_DISPLAY", std::nullopt}};
  } else if (backend.available()) {
    environment = backend.childEnvironment();
  } else {
    GTEST_SKIP() << backend.reason();
  }
  // SDL unloads Mesa as the game exits, and what the driver kept can then not be named to
  // LeakSanitizer; the in-process tests above check the same window and renderer code for leaks.
  environment["ASAN_OPTIONS"] = "detect_leaks=0";
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("sp-shot-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string png = (folder / "frame.png").string();
  testsupport::ProgramResult run = testsupport::RunProgram(
      {SP_BINARY_DIR "/strikepoint", "--screenshot", png, "--frames", "3", "--data-dir", folder.string(), "--scene",
       SP_SOURCE_DIR "/tests/render/scenes/Screenshot.json"},
      environment);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  int width = 0, height = 0, channels = 0;
  unsigned char* image = stbi_load(png.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(image, nullptr) << "no PNG at " << png << ": " << run.err;
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 720);
  const unsigned char* centre = image + (360 * 1280 + 640) * 3;
  EXPECT_GT(centre[0], 150);
  EXPECT_LT(centre[1], 60);
  stbi_image_free(image);
  EXPECT_NE(run.err.find("wrote " + png), std::string::npos) << run.err;
  EXPECT_TRUE(std::filesystem::exists(folder / "strikepoint.log"));
  std::filesystem::remove_all(folder);
}

TEST(WindowedProgramTest, TheWindowTakesItsSettingsAndNamesTheirFaults) {
  DisplayBackend& backend = DisplayBackend::Get();
  if (!backend.available()) GTEST_SKIP() << backend.reason();
  std::map<std::string, std::optional<std::string>> environment = backend.childEnvironment();
  environment["ASAN_OPTIONS"] = "detect_leaks=0";  // as above: Mesa is unloaded at exit
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("sp-window-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "settings.json") << R"({"width": 800, "height": 600, "lookSensitivity": "fast", "colour": 1})";
  testsupport::ProgramResult run = testsupport::RunProgram(
      {SP_BINARY_DIR "/strikepoint", "--frames", "3", "--data-dir", folder.string(), "--scene", SP_SOURCE_DIR "/tests/render/scenes/Screenshot.json"},
      environment);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  std::string log = ReadFile((folder / "strikepoint.log").string());
  std::string settings = (folder / "settings.json").string();
  EXPECT_NE(log.find("window 800x600: "), std::string::npos) << log;
  EXPECT_NE(log.find(settings + ": /lookSensitivity: expected a number from 0.01 to 100, found \"fast\"; keeping the default"), std::string::npos) << log;
  EXPECT_NE(log.find(settings + ": unknown setting \"colour\""), std::string::npos) << log;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace render
