// What the renderer reads: material instances, lights, cameras, Camera::main and the
// scene's render settings.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/MediaRegistry.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/RenderSettings.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Components are added to objects in a fresh harness and read back either directly or through the
// lookups a renderer would use: the current media registry, Camera::main and
// RenderSettings::Active. Those lookups must follow enabling, object activation and tags at once,
// since no frame is stepped between a change and its check. Scene settings arrive as JSON text
// instead, which also covers the defaults of omitted fields and the error text for values that are
// refused.
TEST(MaterialTest, EachRendererOwnsItsMaterialAndItsNamedColours) {
  testing::Harness harness;
  auto& orb = *harness.CreateObject("Orb").AddComponent<MeshRenderer>();
  auto& lamp = *harness.CreateObject("Lamp").AddComponent<MeshRenderer>();
  EXPECT_EQ(orb.material.color(), Color::White());
  EXPECT_EQ(orb.material.emissionColor(), Color::Black());

  Color picked{0.9f, 0.2f, 0.4f, 1};
  orb.material.SetColor(picked);
  // Red becomes 0.9 * 40 = 36 and alpha 40, so the alpha check below holds only if components
  // above 1 are stored without clamping.
  orb.material.SetColor("_EmissionColor", {picked.r * 40, picked.g * 40, picked.b * 40, 40});
  EXPECT_EQ(orb.material.GetColor("_Color"), picked);
  EXPECT_FLOAT_EQ(orb.material.emissionColor().a, 40.0f);
  EXPECT_EQ(lamp.material.color(), Color::White());  // an instance per renderer

  // Reading a property that was never set yields the clear colour instead of failing; HasProperty
  // is the way to tell the two apart.
  EXPECT_FALSE(orb.material.HasProperty("_Tint"));
  EXPECT_EQ(orb.material.GetColor("_Tint"), Color::Clear());
  EXPECT_EQ(MediaRegistry::Current().renderers().size(), 2u);
}

TEST(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  testing::Harness harness;
  EXPECT_EQ(Camera::main(), nullptr);
  // Enabled and created first but untagged, so it must not win over the tagged camera made after
  // it.
  auto& minimap = *harness.CreateObject("MapCamera").AddComponent<Camera>();
  GameObject& playerObject = harness.CreateObject("PlayerCamera");
  playerObject.SetTag("MainCamera");
  auto& player = *playerObject.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &player);
  player.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // The tag changes after the camera was added, so main has to look at current tags, not at those
  // present when the camera was registered.
  minimap.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &minimap);
  // An object holds at most one camera: the second AddComponent gives null.
  EXPECT_EQ(harness.CreateObject("Twice").AddComponent<Camera>()->gameObject().AddComponent<Camera>(), nullptr);
}

TEST(CameraTest, WorldPointsProjectOntoTheScreen) {
  testing::Harness harness;
  harness.input().ResizeScreen(800, 600);
  harness.Step();
  auto& camera = *harness.CreateObject("Camera").AddComponent<Camera>();
  // The angle is vertical. At 90 degrees the half height of the view equals the depth, so at depth
  // 5 the top edge is at y = 1 + 5 = 6 and the right edge at x = 5 * 4 / 3.
  camera.fieldOfView = 90;
  camera.transform().SetPosition({0, 1, 0});
  EXPECT_EQ(camera.WorldToScreenPoint({0, 1, 10}), glm::vec3(400, 300, 10));
  glm::vec3 upRight = camera.WorldToViewportPoint({5 * 4.0f / 3, 6, 5});  // the top-right corner: tan 45 = 1, aspect 4:3
  EXPECT_NEAR(upRight.x, 1.0f, 1e-5f);
  EXPECT_NEAR(upRight.y, 1.0f, 1e-5f);
  camera.transform().SetEulerAngles({0, 90, 0});  // now facing +X
  EXPECT_NEAR(camera.WorldToViewportPoint({10, 1, 0}).z, 10.0f, 1e-4f);
  EXPECT_LT(camera.WorldToViewportPoint({-10, 1, 0}).z, 0.0f);  // behind
}

TEST(LightTest, KeepsItsSettingsAndIsListedWhileEnabled) {
  testing::Harness harness;
  auto& light = *harness.CreateObject("Lamp").AddComponent<Light>();
  light.lightType = LightType::Spot;
  light.color = {1, 0, 0, 1};
  EXPECT_EQ(MediaRegistry::Current().lights(), std::vector<Light*>{&light});
  // The light itself stays enabled; its object going inactive is enough to drop it from the list.
  light.gameObject().SetActive(false);
  EXPECT_TRUE(MediaRegistry::Current().lights().empty());
}

TEST(RenderSettingsTest, TheFirstEnabledSettingsOfTheSceneAreActive) {
  testing::Harness harness;
  EXPECT_EQ(RenderSettings::Active(), nullptr);  // no settings: the renderer's day
  ASSERT_TRUE(harness.LoadSceneFromString(R"({"objects": [
    {"id": 1, "name": "Night", "components": [{"type": "RenderSettings", "fields": {
       "skyColor": [0.01, 0.02, 0.06], "horizonColor": [0.05, 0.07, 0.12], "groundColor": [0.02, 0.02, 0.03],
       "fogColor": [0.04, 0.05, 0.09], "fogDensity": 0.015, "ambientIntensity": 0.3, "starBrightness": 0.8}}]},
    {"id": 2, "name": "Spare", "components": [{"type": "RenderSettings"}]}]})"))
      << harness.sceneError();
  const RenderSettings* night = RenderSettings::Active();
  ASSERT_NE(night, nullptr);
  EXPECT_EQ(night->gameObject().name(), "Night");
  EXPECT_EQ(night->skyColor, Color(0.01f, 0.02f, 0.06f));
  EXPECT_EQ(night->fogColor, Color(0.04f, 0.05f, 0.09f));
  EXPECT_FLOAT_EQ(night->fogDensity(), 0.015f);
  EXPECT_FLOAT_EQ(night->ambientIntensity(), 0.3f);
  EXPECT_FLOAT_EQ(night->starBrightness(), 0.8f);

  // With the first settings out of play, the next enabled ones take over without a reload.
  harness.FindObject("Night")->SetActive(false);
  const RenderSettings* spare = RenderSettings::Active();
  ASSERT_NE(spare, nullptr);
  EXPECT_EQ(spare->skyColor, RenderSettings::kDaySky);  // unset fields keep the day's look
  EXPECT_FLOAT_EQ(spare->fogDensity(), 0.0f);
  EXPECT_FLOAT_EQ(spare->ambientIntensity(), 1.0f);
  const_cast<RenderSettings*>(spare)->SetEnabled(false);
  EXPECT_EQ(RenderSettings::Active(), nullptr);
}

TEST(RenderSettingsTest, ValuesOutOfRangeAreSceneFaults) {
  struct Case {
    const char* fields;
    const char* expected;
  };
  for (Case c : {Case{R"({"fogDensity": -0.1})", "a fog density of 0 or more per metre"},
                 {R"({"ambientIntensity": -1})", "an ambient intensity of 0 or more"},
                 {R"({"starBrightness": 2})", "a star brightness from 0 to 1"},
                 {R"({"skyColor": "blue"})", "an array of 3 or 4 numbers"}}) {
    // A new harness for each case keeps one case's objects and error text out of the next.
    testing::Harness harness;
    std::string scene = std::string(R"({"objects": [{"id": 1, "name": "Look", "components": [{"type": "RenderSettings", "fields": )") +
                        c.fields + "}]}]}";
    EXPECT_FALSE(harness.LoadSceneFromString(scene)) << c.fields;
    // Only part of the message is matched, so the wording around the expected phrase may change
    // freely.
    EXPECT_NE(harness.sceneError().find(c.expected), std::string::npos) << harness.sceneError();
  }
}

}  // namespace
}  // namespace engine
