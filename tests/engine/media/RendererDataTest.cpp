// What the renderer reads: material instances, lights, cameras and Camera::main.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/MediaRegistry.h"
#include "engine/media/MeshRenderer.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

TEST(MaterialTest, EachRendererOwnsItsMaterialAndItsNamedColours) {
  testing::Harness harness;
  auto& orb = *harness.CreateObject("Orb").AddComponent<MeshRenderer>();
  auto& lamp = *harness.CreateObject("Lamp").AddComponent<MeshRenderer>();
  EXPECT_EQ(orb.material.color(), Color::White());
  EXPECT_EQ(orb.material.emissionColor(), Color::Black());

  Color picked{0.9f, 0.2f, 0.4f, 1};
  orb.material.SetColor(picked);
  orb.material.SetColor("_EmissionColor", {picked.r * 40, picked.g * 40, picked.b * 40, 40});
  EXPECT_EQ(orb.material.GetColor("_Color"), picked);
  EXPECT_FLOAT_EQ(orb.material.emissionColor().a, 40.0f);
  EXPECT_EQ(lamp.material.color(), Color::White());  // an instance per renderer

  EXPECT_FALSE(orb.material.HasProperty("_Tint"));
  EXPECT_EQ(orb.material.GetColor("_Tint"), Color::Clear());
  EXPECT_EQ(MediaRegistry::Current().renderers().size(), 2u);
}

TEST(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  testing::Harness harness;
  EXPECT_EQ(Camera::main(), nullptr);
  auto& minimap = *harness.CreateObject("MapCamera").AddComponent<Camera>();
  GameObject& playerObject = harness.CreateObject("PlayerCamera");
  playerObject.SetTag("MainCamera");
  auto& player = *playerObject.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &player);
  player.SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  minimap.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), &minimap);
  EXPECT_EQ(harness.CreateObject("Twice").AddComponent<Camera>()->gameObject().AddComponent<Camera>(), nullptr);
}

TEST(CameraTest, WorldPointsProjectOntoTheScreen) {
  testing::Harness harness;
  harness.input().ResizeScreen(800, 600);
  harness.Step();
  auto& camera = *harness.CreateObject("Camera").AddComponent<Camera>();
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
  light.gameObject().SetActive(false);
  EXPECT_TRUE(MediaRegistry::Current().lights().empty());
}

}  // namespace
}  // namespace engine
