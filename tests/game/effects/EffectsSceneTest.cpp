// Every effects component as a scene file gives it: registered names, fields and
// references read from the file, a button bound to DisableTargets pressed through the
// pointer path, and a faulty value reported with its place in the file.
#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "engine/core/ComponentType.h"
#include "engine/media/Light.h"
#include "engine/media/ParticleSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/effects/CompensateRotation.h"
#include "game/effects/Demo3SpeedControl.h"
#include "game/effects/DisableTargets.h"
#include "game/effects/MainScript.h"
#include "game/effects/MotionControl.h"
#include "game/effects/MouseLookCustom.h"
#include "game/effects/Radar.h"
#include "game/effects/RandomValues.h"
#include "game/effects/RotateUI.h"
#include "game/effects/SyncCameras.h"

namespace game {
namespace {

// Objects refer to each other by id, and some references point forward: the flier names "sparks"
// before that child is listed, so they can only be resolved once the objects are known. The
// button's onClick names its own object, a component type and a method, which is how a press
// reaches DisableTargets. The tests find objects by their names, as in "Flier/Sparks", so renaming
// one here breaks the lookups below.
constexpr const char* kScene = R"({"objects": [
  {"id": "flier", "name": "Flier", "transform": {"position": [0, 15, 0]}, "components": [
     {"type": "MotionControl", "fields": {"threshold": 2.5, "speed": 0.5, "DrawCurveInEditor": false,
                                          "burst": {"ref": "sparks", "component": "ParticleSystem"}}}],
   "children": [{"id": "sparks", "name": "Sparks", "components": [
     {"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}]},
  {"id": "control", "name": "Speed", "components": [
     {"type": "Demo3SpeedControl", "fields": {"motionControl": {"ref": "flier", "component": "MotionControl"}}}]},
  {"id": "orb", "name": "Orb", "transform": {"position": [0, 12, 0]}, "components": [
     {"type": "Light"}, {"type": "MeshRenderer"},
     {"type": "RandomValues", "fields": {"light": {"ref": "orb", "component": "Light"},
                                         "particle1": {"ref": "glow1", "component": "ParticleSystem"},
                                         "particle2": {"ref": "glow2", "component": "ParticleSystem"}}}],
   "children": [
     {"id": "glow1", "name": "Glow 1",
      "components": [{"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer"}]},
     {"id": "glow2", "name": "Glow 2",
      "components": [{"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer"}]}]},
  {"id": "camera", "name": "Camera", "transform": {"position": [4, 2, 9]}},
  {"id": "head", "name": "Head", "transform": {"position": [0, 30, 0]}, "components": [
     {"type": "MouseLookCustom", "fields": {"axes": "MouseY", "sensitivityX": 3, "sensitivityY": 4,
                                            "minimumY": -20, "maximumY": 25, "clickToRotate": true}},
     {"type": "SyncCameras", "fields": {"cam": {"ref": "camera", "component": "Transform"}}}]},
  {"id": "crate", "name": "Crate", "components": [
     {"type": "Animator", "fields": {"states": [{"name": "anim_idle"}, {"name": "anim_open"}, {"name": "anim_fall"}]}},
     {"type": "MainScript"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "radar", "name": "Radar", "components": [{"type": "Image"}, {"type": "Radar"}], "children": [
      {"id": "north", "name": "North", "components": [{"type": "Text"}, {"type": "CompensateRotation"}]}]},
    {"id": "needle", "name": "Needle", "components": [{"type": "Image"}, {"type": "RotateUI"}]},
    {"id": "blue", "name": "Blue", "transform": {"position": [-200, 0, 0]},
     "components": [{"type": "Image"}],
     "children": [{"id": "blue1", "name": "Blue 1", "components": [{"type": "Image"}]}]},
    {"id": "red", "name": "Red", "transform": {"position": [200, 0, 0]},
     "components": [{"type": "Image"}]},
    {"id": "toggle", "name": "Toggle", "transform": {"position": [0, -200, 0]}, "components": [
       {"type": "RectTransform", "fields": {"sizeDelta": [160, 40]}},
       {"type": "Image"},
       {"type": "Button", "fields": {"onClick": [{"target": {"ref": "toggle"}, "component": "DisableTargets",
                                                  "method": "Click"}]}},
       {"type": "DisableTargets", "fields": {"TargetBlue": {"ref": "blue", "component": "Image"},
                                             "TargetRed": {"ref": "red", "component": "Image"}}}],
     "children": [{"id": "label", "name": "Label",
                   "components": [{"type": "Text", "fields": {"text": "Disable targets"}}]}]}]}
]})";

TEST(EffectsSceneTest, EveryComponentLoadsFromASceneFileAndRuns) {
  // Looks each type up by its registered name first, so a missing registration is reported under
  // that name and not only as a scene that fails to load.
  for (const char* name : {"BezierRandomSpline", "MotionControl", "Demo3SpeedControl", "RandomValues", "RotateUI",
                           "Radar", "CompensateRotation", "DisableTargets", "SyncCameras", "MouseLookCustom",
                           "MainScript"})
    EXPECT_NE(engine::ComponentRegistry::Global().Find(name), nullptr) << name;

  engine::testing::Harness harness;
  // Has to be an ASSERT: the lines below dereference the found objects and components without
  // checking for null.
  ASSERT_TRUE(harness.LoadSceneFromString(kScene)) << harness.sceneError();
  harness.Step(3);

  auto& flier = *harness.FindObject("Flier")->GetComponent<MotionControl>();
  EXPECT_EQ(flier.threshold, 2.5f);
  EXPECT_EQ(flier.speed, 0.5f);
  EXPECT_FALSE(flier.DrawCurveInEditor);
  // The reference must lead to the very component on the child object, so pointers are compared.
  EXPECT_EQ(flier.burst.get(), harness.FindObject("Flier/Sparks")->GetComponent<engine::ParticleSystem>());
  EXPECT_EQ(flier.startPosition(), glm::vec3(0, 15, 0));
  // The start position keeps the value from the file while the object itself has moved on, which
  // shows that the fields were in place before the curve was built.
  EXPECT_NE(flier.transform().position(), glm::vec3(0, 15, 0)) << "flying";
  EXPECT_EQ(harness.FindObject("Speed")->GetComponent<Demo3SpeedControl>()->motionControl.get(), &flier);

  auto& orb = *harness.FindObject("Orb")->GetComponent<RandomValues>();
  // The colour differs from run to run, so it is compared with the one the component says it
  // picked and not with a constant.
  EXPECT_EQ(harness.FindObject("Orb")->GetComponent<engine::Light>()->color, orb.pickedColour());
  EXPECT_EQ(harness.FindObject("Orb/Glow 2")->GetComponent<engine::ParticleSystem>()->startColor, orb.pickedColour());

  // The five numbers and flags differ from one another where they could be confused, so two
  // swapped fields would be noticed. sensitivityX is still read from the file although the MouseY
  // setting does not use it.
  auto& look = *harness.FindObject("Head")->GetComponent<MouseLookCustom>();
  EXPECT_EQ(look.axes, MouseLookCustom::RotationAxes::MouseY);
  EXPECT_EQ(look.sensitivityX, 3.0f);
  EXPECT_EQ(look.sensitivityY, 4.0f);
  EXPECT_EQ(look.minimumY, -20.0f);
  EXPECT_EQ(look.maximumY, 25.0f);
  EXPECT_TRUE(look.clickToRotate);
  // SyncCameras on the same object takes x = 4 and z = 9 from the camera and keeps the head's own
  // height of 30.
  EXPECT_TRUE(effectstest::Near(look.transform().position(), {4, 30, 9}));

  // Three frames have turned the radar by -6°, which is -2° a frame. Changing the number of steps
  // above changes this value too.
  EXPECT_TRUE(effectstest::SameRotation(harness.FindObject("Canvas/Radar")->transform().localRotation(),
                                        engine::Transform::Euler({0, 0, -6})));
  // The label is a child of the turning radar, so its world up axis stays vertical only if
  // CompensateRotation cancels the parent's turn.
  EXPECT_TRUE(effectstest::Near(harness.FindObject("Canvas/Radar/North")->transform().up(), {0, 1, 0}));

  // TargetBlue refers to the parent "Blue", yet the image checked is its child: disabling has to
  // reach images below the target. For red the target's own image is checked.
  auto* blue = harness.FindObject("Canvas/Blue/Blue 1")->GetComponent<engine::Image>();
  auto* red = harness.FindObject("Canvas/Red")->GetComponent<engine::Image>();
  auto* label = harness.FindObject("Canvas/Toggle/Label")->GetComponent<engine::Text>();
  // The press goes through the pointer path, so it also relies on the toggle's RectTransform size
  // and on the button binding in the scene text.
  EXPECT_TRUE(harness.PressButton("Canvas/Toggle"));
  EXPECT_FALSE(blue->enabled());
  EXPECT_FALSE(red->enabled());
  // The label names what the next press will do, so it reads "Enable targets" while the targets
  // are off.
  EXPECT_EQ(label->text, "Enable targets");
  // The second press must undo the first, which shows that the component keeps a state and does
  // not simply disable again.
  EXPECT_TRUE(harness.PressButton("Canvas/Toggle"));
  EXPECT_TRUE(blue->enabled());
  EXPECT_EQ(label->text, "Disable targets");
}

// The message is put together from the scene name, the path to the value and the accepted values.
// The path counts from zero, so the first field of the first component of the first object is
// /objects/0/components/0/fields/axes.
TEST(EffectsSceneTest, AFaultyFieldNamesTheFileThePathAndWhatWasExpected) {
  engine::testing::Harness harness;
  // The second argument is the name the scene is reported under, and it opens the error message.
  EXPECT_FALSE(harness.LoadSceneFromString(R"({"objects": [
    {"id": 1, "name": "Head", "components": [{"type": "MouseLookCustom", "fields": {"axes": "Sideways"}}]}]})",
                                           "Looks"));
  const std::string& error = harness.sceneError();
  // rfind with position 0 can match only at the very beginning, so this is a prefix test: nothing
  // may come before the scene name.
  EXPECT_EQ(error.rfind("Looks: /objects/0/components/0/fields/axes: ", 0), 0u) << error;
  // The message lists the accepted names, so adding an axis choice or reordering the list changes
  // the text expected here.
  EXPECT_NE(error.find("MouseXAndY, MouseX, MouseY"), std::string::npos) << error;
}

}  // namespace
}  // namespace game
