// The look, frame by frame in a real window: textured models the right way round, a
// skinned model in its clip's pose, shadows on high and none on low, texture detail where
// flat colour has none, the view model's sight at the screen's centre when aimed, faulty
// textures named, a renderer made again drawing the same frame, and each map: its detail
// and shadows by quality, and an enemy at 40 m that stands out of the night.
#include <stb_image_write.h>

#include <glm/gtc/constants.hpp>
#include <utility>
#include <vector>

#include "engine/media/GltfWriter.h"
#include "ScreenshotFixture.h"
#include "engine/core/Runtime.h"
#include "engine/media/Animator.h"
#include "engine/media/Camera.h"
#include "engine/media/MediaRegistry.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/Model.h"
#include "engine/media/ModelLibrary.h"
#include "engine/media/ModelRenderer.h"
#include "engine/media/QualitySettings.h"
#include "kit/Enemy.h"
#include "render/Gl.h"

namespace render {
namespace {

using testsupport::GltfWriter;
using testsupport::kHeight;
using testsupport::kWidth;
using testsupport::Luminance;
using testsupport::Pixel;

// A PNG of these pixels, rows from the top.
std::string Png(int width, int height, const std::vector<std::uint8_t>& rgba) {
  std::string out;
  stbi_write_png_to_func([](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size)); },
                         &out, width, height, 4, rgba.data(), width * 4);
  return out;
}

// A texture red on its left half and blue on its right, as an image viewer shows it.
std::string HalvesPng() {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x < 4 ? 230 : 20), 20, static_cast<std::uint8_t>(x < 4 ? 20 : 230), 255});
  return Png(8, 8, rgba);
}

// Grey noise: every texel its own shade.
std::string NoisePng() {
  std::vector<std::uint8_t> rgba;
  std::uint32_t state = 12345;
  for (int i = 0; i < 64 * 64; ++i) {
    state = state * 1664525u + 1013904223u;
    auto v = static_cast<std::uint8_t>(60 + (state >> 24) % 160);
    rgba.insert(rgba.end(), {v, v, v, 255});
  }
  return Png(64, 64, rgba);
}

// The harbour's night sky, for a scene whose sun is put out: lamps show against the dark.
constexpr const char* kNightSky = R"(, {"id": "night", "name": "Night", "components": [{"type": "RenderSettings", "fields": {
    "skyColor": [0.02, 0.03, 0.08, 1], "horizonColor": [0.1, 0.12, 0.2, 1], "groundColor": [0.07, 0.07, 0.09, 1],
    "fogColor": [0.07, 0.09, 0.15, 1], "ambientIntensity": 4}}]})";

class LookTest : public testsupport::ScreenshotTest {
 protected:
  // A camera at z = -3 looking along +Z at the origin, under a sun from behind it.
  std::string Scene(const std::string& objects, const std::string& camera = R"("position": [0, 0, -3])") {
    return R"({"objects": [
      {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "transform": {)" + camera + R"(},
       "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
      {"id": "sun", "name": "Sun", "transform": {"rotation": [35, 10, 0]},
       "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 1}}]})" + objects + "]}";
  }

  // Pixels of the frame in 3x3 blocks of one colour, as a share of the region.
  double FlatShare(int x0, int y0, int x1, int y1) const {
    int flat = 0, blocks = 0;
    for (int y = y0; y + 3 <= y1; y += 3)
      for (int x = x0; x + 3 <= x1; x += 3) {
        ++blocks;
        Pixel first = At(x, y);
        bool same = true;
        for (int dy = 0; dy < 3 && same; ++dy)
          for (int dx = 0; dx < 3 && same; ++dx) {
            Pixel p = At(x + dx, y + dy);
            same = p.r == first.r && p.g == first.g && p.b == first.b;
          }
        flat += same ? 1 : 0;
      }
    return blocks > 0 ? static_cast<double>(flat) / blocks : 0;
  }

  // Where a world point shows, in pixels from the top-left.
  glm::ivec2 ScreenOf(glm::vec3 world) {
    glm::vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    return {static_cast<int>(screen.x), kHeight - 1 - static_cast<int>(screen.y)};
  }
};

TEST_F(LookTest, AModelShowsItsTextureTheRightWayRoundAndHidesItsBack) {
  GltfWriter writer;
  writer.Node("Sign", {0, 0, 0}, writer.Quad("Sign", 2, writer.Material("Paint", {1, 1, 1, 1}, "../textures/halves.png")));
  harness_.AddAsset("models/Sign.glb", writer.Bytes());
  harness_.AddAsset("textures/halves.png", HalvesPng());
  // Its front faces +Z in the file as in the engine: turned round, it faces the camera.
  Load(Scene(R"(, {"id": "sign", "name": "Sign", "transform": {"rotation": [0, 180, 0]},
                 "components": [{"type": "ModelRenderer", "fields": {"model": "Sign"}}]})"));
  Render();
  Pixel left = At(kWidth / 2 - 60, kHeight / 2), right = At(kWidth / 2 + 60, kHeight / 2);
  EXPECT_GT(left.r, left.b + 80) << "the left half is not red: the model is mirrored";
  EXPECT_GT(right.b, right.r + 80) << "the right half is not blue";
  // From behind, a one-sided model shows nothing.
  harness_.FindObject("Sign")->transform().SetEulerAngles({0, 0, 0});
  Render();
  EXPECT_LT(Luminance(At(kWidth / 2 - 60, kHeight / 2)) + Luminance(At(kWidth / 2 + 60, kHeight / 2)), 10);
}

// A leg of three joints' worth: hip to knee to foot, the lower half on the knee.
std::string Leg() {
  GltfWriter writer;
  int hip = writer.Node("Hip", {0, 1, 0});
  int knee = writer.Node("Knee", {0, -0.5f, 0}, -1, hip);
  const float w = 0.08f;
  int positions = writer.Floats({-w, 1, 0, w, 1, 0, -w, 0.5f, 0, w, 0.5f, 0, -w, 0, 0, w, 0, 0}, "VEC3");
  int normals = writer.Floats({0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1}, "VEC3");
  int joints = writer.Joints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  int weights = writer.Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
  int material = writer.Material("Leg", {1, 1, 1, 1});
  writer.json()["materials"][0]["doubleSided"] = true;
  writer.json()["materials"][0]["emissiveFactor"] = {0.8, 0.8, 0.8};
  int mesh = writer.Mesh("Leg", {{"POSITION", positions}, {"NORMAL", normals}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}},
                         writer.Indices({0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5}), material);
  int body = writer.Node("Body", {0, 0, 0}, mesh);
  writer.json()["nodes"][static_cast<size_t>(body)]["skin"] = writer.Skin({hip, knee}, {{0, 1, 0}, {0, 0.5f, 0}});
  // A quarter turn about the file's Z: the foot swings towards the file's +X.
  float s = std::sin(glm::quarter_pi<float>()), c = std::cos(glm::quarter_pi<float>());
  writer.Clip("Kick", knee, "rotation", {0, 0.5f}, {0, 0, 0, 1, 0, 0, s, c});
  return writer.Bytes();
}

TEST_F(LookTest, ASkinnedModelTakesItsClipsPose) {
  harness_.AddAsset("models/Leg.glb", Leg());
  Load(Scene(R"(, {"id": "leg", "name": "Leg", "transform": {"position": [0, -0.5, 0]}, "components": [
      {"type": "ModelRenderer", "fields": {"model": "Leg"}},
      {"type": "Animator", "fields": {"states": [{"name": "Stand"}, {"name": "Kick", "length": 0.5, "loop": false}]}}]})"));
  auto lit = [](Pixel p) { return Luminance(p) > 120; };
  glm::ivec2 foot = ScreenOf({0, -0.4f, 0}), kicked = ScreenOf({-0.4f, 0, 0});
  Render();
  EXPECT_TRUE(lit(At(foot.x, foot.y))) << "the leg does not reach down";
  EXPECT_FALSE(lit(At(kicked.x, kicked.y)));
  harness_.FindObject("Leg")->GetComponent<engine::Animator>()->Play("Kick");
  harness_.Run(0.6);
  Render();
  // Kicked out to the engine's -X: the file's +X, mirrored.
  EXPECT_FALSE(lit(At(foot.x, foot.y))) << "the clip did not move the foot";
  EXPECT_TRUE(lit(At(kicked.x, kicked.y))) << "the foot is not out to the side";
}

TEST_F(LookTest, TheSunCastsShadowsOnHighAndNoneOnLow) {
  Load(R"({"objects": [
    {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 6, -6], "rotation": [45, 0, 0]},
     "components": [{"type": "Camera"}]},
    {"id": "sun", "name": "Sun", "transform": {"rotation": [90, 0, 0]},
     "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 1}}]},
    {"id": "ground", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [20, 1, 20]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "castShadows": false}}]},
    {"id": "roof", "name": "Roof", "transform": {"position": [0, 2, 0], "scale": [2, 0.2, 2]},
     "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box"}}]}]})");
  // Straight down from the sun: the roof's shadow on the ground beneath it, seen past its edge.
  glm::ivec2 under = ScreenOf({0, 0, -0.8f}), open = ScreenOf({3, 0, -0.8f});
  for (QualityLevel level : {QualityLevel::High, QualityLevel::Medium, QualityLevel::Low}) {
    SCOPED_TRACE(RenderQuality::Name(level));
    renderer_->SetQuality(level);
    Render();
    float shade = Luminance(At(under.x, under.y)) / std::max(Luminance(At(open.x, open.y)), 1.0f);
    if (level == QualityLevel::Low) {
      EXPECT_GT(shade, 0.95f) << "a shadow on low";
      EXPECT_EQ(renderer_->sceneStats().shadowCasters, 0);
    } else {
      EXPECT_LT(shade, 0.7f) << "no shadow under the roof";
    }
  }
}

TEST_F(LookTest, ATexturedSurfaceHasDetailWhereAFlatColourHasNone) {
  harness_.AddAsset("textures/noise.png", NoisePng());
  Load(Scene(R"(, {"id": "wall", "name": "Wall", "transform": {"position": [0, 0, 1], "scale": [8, 8, 1]},
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "material": {"name": "noise", "tiling": 0.5}}}]})"));
  Render();
  EXPECT_LT(FlatShare(0, 0, kWidth, kHeight), 0.15);
  harness_.FindObject("Wall")->GetComponent<engine::MeshRenderer>()->material.name.clear();
  Render();
  EXPECT_GT(FlatShare(0, 0, kWidth, kHeight), 0.5) << "the metric does not see flat colour";
}

// A map's ground is one large box, lit by the lamps near each of its parts; drawn in pieces
// for that, its texture runs on across them as across the whole.
TEST_F(LookTest, ALargeBoxIsLitByEachLampNearItAndKeepsItsTextureWhole) {
  harness_.AddAsset("textures/halves.png", HalvesPng());
  auto scene = [](const std::string& more, const std::string& material = R"({"name": "halves", "tiling": 3})") {
    return R"({"objects": [
      {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 30, 0], "rotation": [90, 0, 0]},
       "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}}]},
      {"id": "ground", "name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [48, 1, 48]},
       "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "castShadows": false, "material": )" + material + "}}]}" + more + "]}";
  };
  // Under a sun alone, as the same box drawn whole (lamps lit per vertex keep it whole).
  Load(scene(R"(, {"id": "sun", "name": "Sun", "transform": {"rotation": [90, 0, 0]},
                   "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 1}}]})"));
  RenderQuality pieces = RenderQuality::For(QualityLevel::High), whole = pieces;
  whole.pixelLights = false;
  renderer_->SetQuality(whole);
  Render();
  std::vector<std::uint8_t> wholeFrame = pixels_;
  ASSERT_EQ(renderer_->sceneStats().meshesDrawn, 1);
  renderer_->SetQuality(pieces);
  Render();
  ASSERT_GT(renderer_->sceneStats().meshesDrawn, 1);
  int differing = 0;
  for (size_t p = 0; p < pixels_.size(); p += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(pixels_[p + c] - wholeFrame[p + c]) > 8) {
        ++differing;
        break;
      }
  EXPECT_LT(differing, kWidth * kHeight / 500) << "the texture breaks where the pieces meet";

  // By night, six lamps over the one box, more than a surface takes: each lights its pool.
  std::string lamps = kNightSky;
  const glm::vec3 at[] = {{-16, 1, -8}, {0, 1, -8}, {16, 1, -8}, {-16, 1, 8}, {0, 1, 8}, {16, 1, 8}};
  for (size_t i = 0; i < std::size(at); ++i)
    lamps += R"(, {"id": "lamp)" + std::to_string(i) + R"(", "name": "Lamp", "transform": {"position": [)" + std::to_string(at[i].x) + ", 1, " +
             std::to_string(at[i].z) + R"(]}, "components": [{"type": "Light", "fields": {"type": "Point", "range": 7, "intensity": 2}}]})";
  Load(scene(lamps, R"({"color": [0.8, 0.8, 0.8]})"));
  Render();
  ASSERT_EQ(renderer_->sceneStats().localLights, 6);
  float dark = std::max(Luminance(At(ScreenOf({8, 0, 0}).x, ScreenOf({8, 0, 0}).y)), Luminance(At(ScreenOf({-8, 0, 0}).x, ScreenOf({-8, 0, 0}).y)));
  for (glm::vec3 lamp : at) {
    SCOPED_TRACE(testing::Message() << lamp.x << ", " << lamp.z);
    glm::ivec2 under = ScreenOf({lamp.x + 1, 0, lamp.z + 1});
    EXPECT_GT(Luminance(At(under.x, under.y)), dark + 60) << "no pool under the lamp";
  }
}

TEST_F(LookTest, AimingBringsTheViewModelsSightToTheScreensCentre) {
  // A dark gun low and right, its sight a bright post on top, as a view model is authored.
  GltfWriter writer;
  int gun = writer.Node("Gun", {-0.12f, -0.1f, 0.35f}, writer.Quad("Body", 0.06f, writer.Material("Gun", {0.05f, 0.05f, 0.05f, 1})));
  int post = writer.Material("Post", {0, 0, 0, 1});
  writer.json()["materials"][static_cast<size_t>(post)]["emissiveFactor"] = {0, 1, 0};
  for (auto& material : writer.json()["materials"]) material["doubleSided"] = true;
  writer.Node("Sight", {0, 0.05f, 0}, writer.Quad("Post", 0.012f, post), gun);
  harness_.AddAsset("models/Gun_View.glb", writer.Bytes());
  // A wall just past the near plane, nearer than the gun, which must not sink into it.
  Load(Scene(R"(, {"id": "wall", "name": "Wall", "transform": {"position": [0, 0, 0.36], "scale": [4, 4, 0.1]},
                   "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "material": {"color": [0.6, 0.1, 0.1]}}}]},
                  {"id": "view", "name": "ViewCamera", "transform": {"position": [0, 0, 0]},
                   "components": [{"type": "Camera", "fields": {"clearFlags": "DepthOnly", "depth": 1, "cullingMask": 512,
                                   "fieldOfView": 50, "nearClipPlane": 0.01}}],
                   "children": [{"id": "gun", "name": "Gun", "layer": "ViewModel",
                                 "components": [{"type": "ModelRenderer", "fields": {"model": "Gun_View"}}]}]})",
             R"("position": [0, 0, 0])"));
  engine::Camera::main()->cullingMask = ~(1 << 9);
  auto green = [](Pixel p) { return p.g > 150 && p.r < 90; };
  Render();
  EXPECT_FALSE(green(At(kWidth / 2, kHeight / 2))) << "the sight is centred before aiming";
  EXPECT_GT(CountIn(0, 0, kWidth, kHeight, green), 20) << "the view model is hidden by the wall";

  // Aiming: the gun moves so that its sight lies on the view's axis.
  auto model = engine::ModelLibrary::Current().Load("Gun_View");
  engine::Transform& held = harness_.FindObject("ViewCamera/Gun")->transform();
  glm::vec3 sight = glm::vec3(held.localToWorldMatrix() * model->RestMatrix(model->FindNode("Sight"))[3]);
  held.SetLocalPosition(-glm::vec3(sight.x, sight.y, 0));
  Render();
  EXPECT_TRUE(green(At(kWidth / 2, kHeight / 2))) << "the sight is not at the centre";
}

TEST_F(LookTest, AFaultyTextureIsReportedByFileAndTheSurfaceKeepsItsColour) {
  std::string png = NoisePng();
  harness_.AddAsset("textures/broken.png", png.substr(0, png.size() / 2));
  Load(Scene(R"(, {"id": "wall", "name": "Wall", "transform": {"position": [0, 0, 1], "scale": [8, 8, 1]},
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "material": {"name": "broken", "color": [0.1, 0.8, 0.1]}}}]},
                {"id": "plain", "name": "Plain", "transform": {"position": [0, 0, 0.5], "scale": [0.5, 0.5, 0.5]},
                 "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "material": {"name": "nowhere"}}}]})"));
  Render();
  Render();
  EXPECT_EQ(harness_.CountLogLines("texture textures/broken.png: the picture is damaged"), 1u);
  EXPECT_EQ(harness_.CountLogLines("material \"nowhere\": no texture textures/nowhere.png"), 1u);
  Pixel wall = At(40, 40);
  EXPECT_GT(wall.g, wall.r + 60) << "the surface lost its colour";
}

TEST_F(LookTest, ARendererMadeAgainDrawsTheSameFrame) {
  GltfWriter writer;
  writer.Node("Sign", {0, 0, 0}, writer.Quad("Sign", 2, writer.Material("Paint", {1, 1, 1, 1}, "../textures/halves.png")));
  harness_.AddAsset("models/Sign.glb", writer.Bytes());
  harness_.AddAsset("textures/halves.png", HalvesPng());
  harness_.AddAsset("textures/noise.png", NoisePng());
  Load(Scene(R"(, {"id": "sign", "name": "Sign", "transform": {"rotation": [0, 180, 0]},
                   "components": [{"type": "ModelRenderer", "fields": {"model": "Sign"}}]},
                  {"id": "floor", "name": "Floor", "transform": {"position": [0, -1.2, 0], "scale": [10, 0.2, 10]},
                   "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "material": {"name": "noise"}}}]},
                  {"id": "smoke", "name": "Smoke", "transform": {"position": [1.2, 0.5, -0.5]},
                   "components": [{"type": "ParticleSystem", "fields": {"burstCount": 20, "emissionRate": 0, "startSpeed": 0, "startLifetime": 10,
                                   "startSize": 0.5, "shapeRadius": 0.3}},
                                  {"type": "ParticleSystemRenderer", "fields": {"sprite": "Smoke"}}]},
                  {"id": "mark", "name": "Mark", "transform": {"position": [-0.6, -0.4, -0.01]},
                   "components": [{"type": "Decal", "fields": {"color": [0, 0, 0, 1], "size": 0.4}}]})"));
  Render();
  glm::ivec2 mark = ScreenOf({-0.6f, -0.4f, 0});
  EXPECT_LT(Luminance(At(mark.x, mark.y)), 30) << "the decal is missing";
  std::vector<std::uint8_t> first = pixels_;
  // A lost context takes every GPU object with it: the renderer is made anew from the CPU's copies.
  renderer_.reset();
  renderer_ = std::make_unique<Renderer>(SP_SOURCE_DIR "/assets", QualityLevel::High);
  Render();
  int differing = 0;
  for (size_t i = 0; i < pixels_.size(); ++i) differing += std::abs(pixels_[i] - first[i]) > 2 ? 1 : 0;
  EXPECT_EQ(differing, 0);
}

// Each map as its first mission opens it, at low and at high.
TEST_F(LookTest, EachMapHasDetailAndShadowsByQuality) {
  struct Map {
    int mission;
    const char* scene;
  };
  for (Map map : {Map{1, "Tutorial"}, Map{2, "Level1"}, Map{10, "Level2"}}) {
    SCOPED_TRACE(map.scene);
    engine::testing::Harness harness;
    harness.input().ResizeScreen(kWidth, kHeight);
    testsupport::StartMission(harness, map.mission);
    if (HasFatalFailure()) return;
    harness.Step(30);
    // The 3D view: the middle band, clear of the HUD's corners.
    const int x0 = kWidth / 5, x1 = kWidth * 4 / 5, y0 = kHeight / 4, y1 = kHeight * 3 / 4;
    bool textured = false;
    auto& registry = harness.runtime().GetSystem<engine::MediaRegistry>();
    for (const engine::MeshRenderer* mesh : registry.renderers()) textured = textured || !mesh->material.name.empty();
    textured = textured || !registry.modelRenderers().empty();
    for (QualityLevel level : {QualityLevel::Low, QualityLevel::High}) {
      SCOPED_TRACE(RenderQuality::Name(level));
      RenderQuality quality = RenderQuality::For(level);
      renderer_->SetQuality(quality);
      Render(harness.runtime());
      std::vector<std::uint8_t> shaded = pixels_;
      // Flat colour is measured once the map's surfaces are textured.
      if (textured) {
        EXPECT_LT(FlatShare(x0, y0, x1, y1), 0.15) << "flat colour in the view";
      }
      // The same frame without the shadow map: on high the shadows were there, on low they never are.
      quality.shadowTileSize = 0;
      renderer_->SetQuality(quality);
      Render(harness.runtime());
      int darker = 0;
      for (size_t i = 0; i < pixels_.size(); i += 4) darker += shaded[i + 1] + 12 < pixels_[i + 1] ? 1 : 0;
      if (level == QualityLevel::High) {
        EXPECT_GT(darker, kWidth * kHeight / 1000) << "no shadows on high";
      } else {
        EXPECT_EQ(darker, 0) << "shadows on low";
      }
    }
  }
}

TEST_F(LookTest, AnEnemyFortyMetresAwayStandsOutOfTheNight) {
  engine::testing::Harness harness;
  harness.input().ResizeScreen(kWidth, kHeight);
  testsupport::StartMission(harness, 10);
  if (HasFatalFailure()) return;
  harness.Step(30);
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  // One of the map's enemies, stood on the ground 40 m along the player's view, facing them.
  kit::Enemy* enemy = nullptr;
  harness.runtime().ForEachObject(
      [&](engine::GameObject& object) {
        if (enemy == nullptr) enemy = object.GetComponent<kit::Enemy>();
      },
      false);
  ASSERT_NE(enemy, nullptr);
  glm::vec3 eye = camera->transform().position();
  glm::vec3 ahead = glm::normalize(glm::vec3(camera->transform().forward().x, 0, camera->transform().forward().z));
  engine::Transform& body = enemy->transform();
  body.SetPosition(glm::vec3(eye.x, 0, eye.z) + ahead * 40.0f);
  body.SetForward(-ahead);
  camera->transform().SetForward(glm::normalize(body.position() + glm::vec3(0, 1.0f, 0) - eye));
  Render(harness.runtime());
  std::vector<std::uint8_t> with = pixels_;
  enemy->gameObject().SetActive(false);
  Render(harness.runtime());
  // Where the enemy stands, how far its pixels are from what lies behind it.
  int count = 0;
  double contrast = 0;
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    Pixel a{with[i], with[i + 1], with[i + 2]}, b{pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    float difference = std::abs(Luminance(a) - Luminance(b)) + std::abs(a.r - b.r) * 0.3f + std::abs(a.b - b.b) * 0.3f;
    if (difference < 6) continue;
    ++count;
    contrast += difference;
  }
  ASSERT_GT(count, 15) << "the enemy covers almost nothing";
  EXPECT_GT(contrast / count, 30) << "the enemy does not stand out: " << count << " pixels";
}

TEST_F(LookTest, CopiesOfOneMeshInOneSurfaceGoDownInOneDrawEachInItsPlace) {
  // A row of eight boxes: six red, then two blue.
  std::string boxes;
  for (int i = 0; i < 8; ++i)
    boxes += R"(, {"id": "box)" + std::to_string(i) + R"(", "name": "Box", "transform": {"position": [)" + std::to_string(i - 3.5f) +
             R"(, 0, 2], "scale": [0.5, 0.5, 0.5]}, "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "material": {"color": )" +
             (i < 6 ? "[0.9, 0.1, 0.1, 1]" : "[0.1, 0.1, 0.9, 1]") + "}}}]}";
  Load(Scene(boxes, R"("position": [0, 0, -5])"));
  renderer_->SetQuality(RenderQuality::For(QualityLevel::Low));
  Render();
  EXPECT_EQ(renderer_->sceneStats().meshesDrawn, 8);
  EXPECT_EQ(renderer_->sceneStats().drawCalls, 2) << "a draw for the red boxes and one for the blue";
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    glm::ivec2 at = ScreenOf({static_cast<float>(i) - 3.5f, 0, 1.75f});
    Pixel p = At(at.x, at.y);
    if (i < 6) EXPECT_GT(p.r, p.b + 40);
    else EXPECT_GT(p.b, p.r + 40);
  }
}

TEST_F(LookTest, AModelsBrightSurfaceGlowsFromWhereItIs) {
  // A lamp: a dark post with a pair of small bulbs brighter than white, high on either
  // side, both in the bulbs' one material (as a vehicle's headlamps are).
  GltfWriter writer;
  int post = writer.Node("Post", {0, 0, 0}, writer.Quad("Post", 1, writer.Material("Post", {0.05f, 0.05f, 0.05f, 1})));
  int bulb = writer.Material("Bulb", {1, 1, 1, 1});
  writer.json()["materials"][static_cast<size_t>(bulb)]["emissiveFactor"] = {3, 2.5, 1.5};
  std::vector<float> corners;
  for (float x : {-0.8f, 0.8f})
    for (auto [dx, dy] : {std::pair{-0.1f, -0.1f}, {0.1f, -0.1f}, {0.1f, 0.1f}, {-0.1f, 0.1f}}) corners.insert(corners.end(), {x + dx, dy, 0});
  std::vector<float> normals;
  for (int i = 0; i < 8; ++i) normals.insert(normals.end(), {0, 0, 1});
  int pair = writer.Mesh("Bulbs", {{"POSITION", writer.Floats(corners, "VEC3")}, {"NORMAL", writer.Floats(normals, "VEC3")}},
                         writer.Indices({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), bulb);
  writer.Node("Bulbs", {0, 0.8f, 0}, pair, post);
  for (auto& material : writer.json()["materials"]) material["doubleSided"] = true;
  harness_.AddAsset("models/Lamp.glb", writer.Bytes());
  Load(Scene(R"(, {"id": "lamp", "name": "Lamp", "components": [{"type": "ModelRenderer", "fields": {"model": "Lamp"}}]})" + std::string(kNightSky)));
  harness_.FindObject("Sun")->SetActive(false);
  Render();
  EXPECT_EQ(renderer_->sceneStats().glows, 2) << "a glow for each bulb";
  for (float x : {-0.8f, 0.8f}) {
    SCOPED_TRACE(x);
    glm::ivec2 bulbAt = ScreenOf({x, 0.8f, 0}), beside = ScreenOf({x, 1.0f, 0});
    Pixel halo = At(beside.x, beside.y);
    EXPECT_GT(Luminance(halo), 40) << "no glow round the bulb";
    EXPECT_GT(halo.r, halo.b) << "the glow is not the bulb's colour";
    EXPECT_GT(Luminance(At(bulbAt.x, bulbAt.y)), 200);
  }
  glm::ivec2 between = ScreenOf({0, 0.9f, 0}), away = ScreenOf({-1.2f, -0.8f, 0});
  EXPECT_LT(Luminance(At(between.x, between.y)), 4) << "the glow spreads from between the bulbs, not from each";
  EXPECT_LT(Luminance(At(away.x, away.y)), 4) << "the glow spreads from the model's centre, not the bulbs";

  // By day the sun and the sky outshine the bulbs: they shine, but nothing glows round them.
  harness_.FindObject("Sun")->SetActive(true);
  harness_.FindObject("Night")->SetActive(false);
  Render();
  EXPECT_EQ(renderer_->sceneStats().glows, 0);
  for (float x : {-0.8f, 0.8f}) {
    glm::ivec2 bulbAt = ScreenOf({x, 0.8f, 0}), beside = ScreenOf({x, 1.0f, 0});
    EXPECT_LT(Luminance(At(beside.x, beside.y)), 4) << "a glow by day at " << x;
    EXPECT_GT(Luminance(At(bulbAt.x, bulbAt.y)), 200);
  }
}

// Phones and browsers give OpenGL ES 3.0 alone: there every quality level's shaders build
// and draw the night map's frame as desktop OpenGL draws it.
TEST_F(LookTest, OpenGlEsDrawsTheFrameDesktopGlDraws) {
  engine::testing::Harness harness;
  harness.input().ResizeScreen(kWidth, kHeight);
  testsupport::StartMission(harness, 10);
  if (HasFatalFailure()) return;
  harness.Step(30);
  const QualityLevel levels[] = {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High};
  std::vector<std::vector<std::uint8_t>> desktop;
  for (QualityLevel level : levels) {
    renderer_->SetQuality(level);
    Render(harness.runtime());
    desktop.push_back(pixels_);
  }
  renderer_.reset();
  window_.reset();
  WindowOptions options;
  options.size = {kWidth, kHeight};
  options.hidden = true;
  options.vsync = false;
  options.gles = true;
  window_ = Window::Open(options);
  ASSERT_TRUE(window_->gles());
  renderer_ = std::make_unique<Renderer>(SP_SOURCE_DIR "/assets", QualityLevel::Low);
  for (size_t i = 0; i < std::size(levels); ++i) {
    SCOPED_TRACE(RenderQuality::Name(levels[i]));
    renderer_->SetQuality(levels[i]);
    Render(harness.runtime());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    int differing = 0;
    for (size_t p = 0; p < pixels_.size(); p += 4)
      for (size_t c = 0; c < 3; ++c)
        if (std::abs(pixels_[p + c] - desktop[i][p + c]) > 8) {
          ++differing;
          break;
        }
    EXPECT_LT(differing, kWidth * kHeight / 200) << "pixels unlike desktop OpenGL's";
  }
}

// The settings screen's choices as the renderer takes them: the level, a share of its
// resolution, a shorter view, fewer lamps and no glows.
TEST_F(LookTest, ThePlayersQualitySettingsReachTheFrame) {
  std::string lamps;
  for (int i = 0; i < 6; ++i)
    lamps += R"(, {"id": "lamp)" + std::to_string(i) + R"(", "name": "Lamp", "transform": {"position": [)" + std::to_string(i - 3) +
             R"(, 0, -1]}, "components": [{"type": "Light", "fields": {"type": "Point", "range": 5}}]})";
  Load(Scene(R"(, {"id": "near", "name": "Near", "transform": {"position": [0, 0, 2], "scale": [0.5, 0.5, 0.5]},
                   "components": [{"type": "MeshRenderer", "fields": {"mesh": "Sphere", "material": {"emissionColor": [3, 3, 3, 1]}}}]},
                  {"id": "far", "name": "Far", "transform": {"position": [0, 0, 700], "scale": [200, 200, 1]},
                   "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box", "material": {"color": [1, 1, 1]}}}]})" + lamps + kNightSky));
  harness_.FindObject("Sun")->SetActive(false);
  ASSERT_EQ(engine::Camera::main()->farClipPlane, 1000);
  auto& settings = harness_.runtime().GetSystem<engine::QualitySettings>();
  settings.SetLevel("high");
  renderer_->SetQuality(RenderQuality::From(settings));
  Render();
  EXPECT_EQ(renderer_->sceneStats().meshesCulled, 0);
  EXPECT_GT(renderer_->sceneStats().glows, 0);
  EXPECT_EQ(renderer_->sceneStats().localLights, 6);

  settings.SetLevel("medium");
  settings.resolutionScale = 0.5f;
  settings.drawDistance = 0.5f;
  settings.localLights = 2;
  settings.glows = false;
  RenderQuality quality = RenderQuality::From(settings);
  EXPECT_EQ(quality.level, QualityLevel::Medium);
  EXPECT_FLOAT_EQ(quality.resolutionScale, RenderQuality::For(QualityLevel::Medium).resolutionScale * 0.5f);
  renderer_->SetQuality(quality);
  Render();
  EXPECT_EQ(renderer_->sceneStats().meshesDrawn, 1) << "the wall beyond half the distance is drawn";
  EXPECT_EQ(renderer_->sceneStats().glows, 0);
  EXPECT_EQ(renderer_->sceneStats().localLights, 2);
}

}  // namespace
}  // namespace render
