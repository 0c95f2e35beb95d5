// The renderer's choices that need no GPU: which lights light a frame, how a UI element
// moves while an Animation plays a clip on it, and where the adverts lie on screen and
// what a press on them does.
#include <gtest/gtest.h>

#include "adnet/AdNetwork.h"
#include "engine/media/Light.h"
#include "engine/testing/Harness.h"
#include "render/AdOverlayView.h"
#include "render/FrameLights.h"
#include "render/UiClipEffect.h"

namespace render {
namespace {

engine::Light& AddLight(engine::testing::Harness& harness, engine::LightType type, glm::vec3 position, float intensity) {
  engine::GameObject& object = harness.CreateObject("Light");
  object.transform().SetPosition(position);
  auto* light = object.AddComponent<engine::Light>();
  light->lightType = type;
  light->intensity = intensity;
  light->range = 5;
  return *light;
}

TEST(FrameLightsTest, TheStrongestSunAndTheLampsThatMatterMost) {
  engine::testing::Harness harness;
  std::vector<engine::Light*> lights;
  lights.push_back(&AddLight(harness, engine::LightType::Directional, {}, 0.5f));
  engine::Light& sun = AddLight(harness, engine::LightType::Directional, {}, 1.2f);
  sun.color = engine::Color(1, 0.5f, 0.25f);
  sun.transform().SetEulerAngles({90, 0, 0});  // straight down
  lights.push_back(&sun);
  for (int i = 0; i < 10; ++i) lights.push_back(&AddLight(harness, engine::LightType::Point, {100.0f + 10 * i, 0, 0}, 1));
  engine::Light& near = AddLight(harness, engine::LightType::Spot, {2, 0, 0}, 1);
  near.spotAngle = 60;
  lights.push_back(&near);
  engine::Light& off = AddLight(harness, engine::LightType::Point, {1, 0, 0}, 5);
  off.SetEnabled(false);
  lights.push_back(&off);

  FrameLights chosen = FrameLights::Choose(lights, {0, 0, 0});
  ASSERT_TRUE(chosen.hasSun);
  EXPECT_NEAR(chosen.sunDirection.y, -1, 1e-5f);
  EXPECT_NEAR(chosen.sunColor.r, 1.2f, 1e-5f);
  EXPECT_NEAR(chosen.sunColor.g, 0.6f, 1e-5f);
  ASSERT_EQ(chosen.local.size(), static_cast<size_t>(FrameLights::kMaxLocalLights));
  EXPECT_EQ(chosen.local[0].position, glm::vec3(2, 0, 0));  // the nearby spot first, the disabled lamp not at all
  EXPECT_NEAR(chosen.local[0].cosHalfAngle, std::cos(glm::radians(30.0f)), 1e-5f);
  EXPECT_EQ(chosen.local[1].position, glm::vec3(100, 0, 0));  // then the nearest of the far ones
  EXPECT_EQ(chosen.local[1].cosHalfAngle, -2);                // a point light lights every way
  EXPECT_EQ(chosen.local.back().position, glm::vec3(160, 0, 0));
}

TEST(UiClipEffectTest, ClipNamesChooseTheMotion) {
  UiClipEffect start = UiClipEffect::Evaluate("MessagePop", 0, 1.5f, false);
  UiClipEffect grown = UiClipEffect::Evaluate("MessagePop", 0.3f, 1.5f, false);
  EXPECT_LT(start.scale, 0.5f);           // a pop-up starts small
  EXPECT_NEAR(grown.scale, 1.0f, 1e-4f);  // and has grown after a fifth of a second
  EXPECT_GT(UiClipEffect::Evaluate("MessagePop", 1.5f, 1.5f, false).offset.y, grown.offset.y);  // rising
  EXPECT_FLOAT_EQ(UiClipEffect::Evaluate("FadeIn", 0.25f, 1, false).alpha, 0.25f);
  EXPECT_FLOAT_EQ(UiClipEffect::Evaluate("fade_out", 5, 1, false).alpha, 0.0f);  // ended: holds its last pose
  EXPECT_FLOAT_EQ(UiClipEffect::Evaluate("Spin", 0.5f, 2, true).angle, -90.0f);
  EXPECT_FLOAT_EQ(UiClipEffect::Evaluate("Spin", 2.5f, 2, true).angle, -90.0f);  // a loop wraps
  EXPECT_TRUE(UiClipEffect::Evaluate("Door_open", 0.5f, 1, false).identity());
}

TEST(AdOverlayViewTest, TheCloseControlClosesTheCardClicksAndTheRestIsBlocked) {
  glm::vec2 screen{1280, 720};
  AdOverlayView::Layout layout = AdOverlayView::ArrangeOverlay(screen);
  EXPECT_EQ(AdOverlayView::HitOverlay(screen, layout.close.center()), AdOverlayView::Hit::Close);
  EXPECT_EQ(AdOverlayView::HitOverlay(screen, layout.card.center()), AdOverlayView::Hit::Advert);
  EXPECT_EQ(AdOverlayView::HitOverlay(screen, {5, 5}), AdOverlayView::Hit::Nothing);
  // On a phone held upright the card still fits the screen.
  glm::vec2 phone{720, 1280};
  AdOverlayView::Layout narrow = AdOverlayView::ArrangeOverlay(phone);
  EXPECT_GE(narrow.card.min.x, 0);
  EXPECT_LE(narrow.card.max.x, phone.x);
  EXPECT_TRUE(narrow.card.Contains(narrow.close.min) && narrow.card.Contains(narrow.close.max));
}

TEST(AdOverlayViewTest, BannersSitWhereTheirAlignmentSays) {
  glm::vec2 screen{1280, 720};
  struct Case {
    int flags;
    bool left, right, top, bottom;
  };
  for (Case c : {Case{adnet::AlignBottom | adnet::AlignHorizontalCenter, false, false, false, true},
                 {adnet::AlignTop | adnet::AlignHorizontalCenter, false, false, true, false},
                 {adnet::AlignTop | adnet::AlignLeft, true, false, true, false},
                 {adnet::AlignBottom | adnet::AlignRight, false, true, false, true}}) {
    engine::Rect banner = AdOverlayView::ArrangeBanner(screen, c.flags);
    EXPECT_EQ(banner.min.x == 0, c.left) << c.flags;
    EXPECT_EQ(banner.max.x == screen.x, c.right) << c.flags;
    EXPECT_EQ(banner.max.y == screen.y, c.top) << c.flags;
    EXPECT_EQ(banner.min.y == 0, c.bottom) << c.flags;
    EXPECT_NEAR(banner.center().x, c.left ? banner.width() / 2 : c.right ? screen.x - banner.width() / 2 : 640, 1e-3f);
  }
}

}  // namespace
}  // namespace render
