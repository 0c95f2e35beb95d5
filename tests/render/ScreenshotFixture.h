// What the screenshot tests share: a hidden window and a renderer at a fixed quality, a
// harness whose scene they draw, and reading pixels back. A failed check keeps the frame it
// looked at as a PNG in the temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DisplayBackend.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/testing/Harness.h"
#include "game/GameHooks.h"
#include "game/menu/MissionLaunch.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/Window.h"

namespace testsupport {

using render::DisplayBackend;
using render::FrameOverlays;
using render::QualityLevel;
using render::Renderer;
using render::Screenshot;
using render::Window;
using render::WindowOptions;

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 360;

struct Pixel {
  int r, g, b;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DisplayBackend& backend = DisplayBackend::Get();
    if (!backend.available()) GTEST_SKIP() << backend.reason();
    WindowOptions options;
    options.size = {kWidth, kHeight};
    options.hidden = true;
    options.vsync = false;
    window_ = Window::Open(options);
    // Full resolution: the checks below look at single pixels.
    renderer_ = std::make_unique<Renderer>(SP_SOURCE_DIR "/assets", QualityLevel::High);
    harness_.input().ResizeScreen(kWidth, kHeight);
    harness_.Step();
  }

  // A failed check is easier to read from the picture: keep the frame it looked at.
  void TearDown() override {
    if (!HasFailure() || pixels_.empty()) return;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = (std::filesystem::temp_directory_path() / (std::string(test->name()) + ".png")).string();
    Screenshot::WritePng(path, pixels_, size_);
    std::printf("the frame checked is in %s\n", path.c_str());
  }

  void Load(const std::string& json) {
    ASSERT_TRUE(harness_.LoadSceneFromString(json)) << harness_.sceneError();
    harness_.Step(3);
  }

  void Render(const FrameOverlays& overlays = {}) { Render(harness_.runtime(), overlays); }
  void Render(engine::Runtime& runtime, const FrameOverlays& overlays = {}) {
    renderer_->Draw(runtime, window_->drawableSize(), overlays);
    pixels_ = window_->ReadPixels(size_);
    ASSERT_EQ(size_, glm::ivec2(kWidth, kHeight));
  }

  /// From the top-left corner, as an image viewer shows it.
  Pixel At(int x, int y) const {
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(size_.x) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }

  int CountIn(int x0, int y0, int x1, int y1, bool (*match)(Pixel)) const {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) count += match(At(x, y)) ? 1 : 0;
    return count;
  }

  engine::testing::Harness harness_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::uint8_t> pixels_;
  glm::ivec2 size_{0};
};

#define EXPECT_PIXEL_NEAR(pixel, red, green, blue, tolerance)                                              \
  do {                                                                                                     \
    Pixel p_ = (pixel);                                                                                    \
    EXPECT_TRUE(std::abs(p_.r - (red)) <= (tolerance) && std::abs(p_.g - (green)) <= (tolerance) &&        \
                std::abs(p_.b - (blue)) <= (tolerance))                                                    \
        << "found " << p_.r << "," << p_.g << "," << p_.b << ", expected " << (red) << "," << (green) << "," \
        << (blue);                                                                                         \
  } while (false)

// Starts a mission of the real game from the project's assets, as the menu starts it.
inline void StartMission(engine::testing::Harness& harness, int mission) {
  game::GameHooks::Install();
  auto& scenes = harness.runtime().GetSystem<engine::SceneLoadSystem>();
  scenes.SetAssetFolder(std::make_unique<engine::DirectoryAssetFolder>(SP_SOURCE_DIR "/assets"));
  std::string error;
  ASSERT_TRUE(game::LaunchMission(harness.runtime(), mission, harness.frameSeconds(), error)) << error;
}

inline float Luminance(Pixel p) { return 0.2126f * static_cast<float>(p.r) + 0.7152f * static_cast<float>(p.g) + 0.0722f * static_cast<float>(p.b); }


}  // namespace testsupport
