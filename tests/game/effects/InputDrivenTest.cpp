// The input-driven and following components: MouseLookCustom's axes, pitch limits and
// click-to-rotate, SyncCameras' ground-plane follow, and MainScript's keys.
#include <gtest/gtest.h>

#include <initializer_list>

#include "EffectsTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/media/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "game/effects/MainScript.h"
#include "game/effects/MouseLookCustom.h"
#include "game/effects/SyncCameras.h"

namespace game {
namespace {

using effectstest::Near;
using effectstest::SameRotation;
using engine::KeyCode;
using engine::Transform;
using engine::testing::Harness;
using Axes = MouseLookCustom::RotationAxes;

// The default "Mouse X" and "Mouse Y" axes read a tenth of the motion in pixels, so with
// the default sensitivity of 15 a pixel turns 1.5°.
class MouseLookTest : public ::testing::Test {
 protected:
  MouseLookCustom& MakeLooker(Axes axes = Axes::MouseXAndY, glm::vec3 euler = {0, 0, 0}) {
    engine::GameObject& head = harness.CreateObject("Head");
    head.transform().SetLocalEulerAngles(euler);
    auto& look = *head.AddComponent<MouseLookCustom>();
    look.axes = axes;
    // Lets the component go through its first frame without any mouse motion. Limits and
    // sensitivities that a test sets after this still count, because they are read as the frames
    // go by.
    harness.Step();  // before the first frame
    return look;
  }
  // All the motion lands in a single frame, so each call stands for one update of the look.
  void Move(glm::vec2 pixels) {
    input.MoveMouseBy(pixels);
    harness.Step();
  }
  static glm::quat Local(const MouseLookCustom& look) { return look.transform().localRotation(); }

  Harness harness;
  // A reference into the harness, which must therefore be declared first: members are initialised
  // in the order of declaration.
  engine::ScriptedInputSource& input = harness.input();
};

TEST_F(MouseLookTest, BothAxesTurnYawAndPitchWithPitchHeldWithinItsLimits) {
  MouseLookCustom& look = MakeLooker();
  Move({10, 20});
  EXPECT_FLOAT_EQ(look.pitchInput(), 30.0f);
  // 10 pixels × 0.1 × 15 = 15° of yaw, and 20 pixels give 30° of pitch. Moving the mouse up gives
  // a positive pitchInput but a negative x angle, hence the -30.
  EXPECT_TRUE(SameRotation(Local(look), Transform::Euler({-30, 15, 0})));

  Move({0, 1000});  // 1500° of input: held at the upper limit
  EXPECT_FLOAT_EQ(look.pitchInput(), 60.0f);
  EXPECT_TRUE(SameRotation(Local(look), Transform::Euler({-60, 15, 0})));
  Move({0, -20});  // and it comes straight back from the limit, not from 1530
  // The limit is applied to the stored value itself: 60 - 30 = 30. If only the rotation were
  // limited, the view would stay stuck until the excess had been unwound.
  EXPECT_FLOAT_EQ(look.pitchInput(), 30.0f);

  Move({0, -5000});
  EXPECT_FLOAT_EQ(look.pitchInput(), -60.0f);
  EXPECT_TRUE(SameRotation(Local(look), Transform::Euler({60, 15, 0})));

  for (int k = 0; k < 3; ++k) Move({100, 0});  // yaw is not limited: 15 + 3 × 150
  // 465° is the same turn as 105°. SameRotation compares orientations, so whole turns do not
  // matter.
  EXPECT_TRUE(SameRotation(Local(look), Transform::Euler({60, 465, 0})));
}

TEST_F(MouseLookTest, CustomLimitsBoundThePitchAndRollIsCleared) {
  MouseLookCustom& look = MakeLooker(Axes::MouseXAndY, {0, 0, 25});
  look.minimumY = -10;
  look.maximumY = 20;
  look.sensitivityY = 2;
  Move({0, 50});  // 5 units × 2°
  EXPECT_FLOAT_EQ(look.pitchInput(), 10.0f);
  // The 25° of roll set at the start is gone, because the rotation is rebuilt from pitch and yaw
  // with the roll at zero.
  EXPECT_TRUE(SameRotation(Local(look), Transform::Euler({-10, 0, 0})));
  Move({0, 100});
  EXPECT_FLOAT_EQ(look.pitchInput(), 20.0f);
  // 20 - 200 = -180, held at the lower limit of -10. The two limits are not symmetric, so swapping
  // or mirroring them would fail here.
  Move({0, -1000});
  EXPECT_FLOAT_EQ(look.pitchInput(), -10.0f);
  EXPECT_TRUE(SameRotation(Local(look), Transform::Euler({10, 0, 0})));
}

TEST_F(MouseLookTest, ClickToRotateIgnoresTheAxesUntilThePrimaryButtonIsHeld) {
  MouseLookCustom& look = MakeLooker();
  look.clickToRotate = true;
  Move({40, 40});
  EXPECT_FALSE(look.buttonHeld());
  EXPECT_TRUE(SameRotation(Local(look), glm::quat(1, 0, 0, 0)));
  EXPECT_EQ(look.pitchInput(), 0.0f);

  input.MouseDown(0);
  Move({10, 10});
  EXPECT_TRUE(look.buttonHeld());
  // Only the 10 pixels moved while the button was held count. Had the earlier 40 been saved up,
  // the angles would be 75° and not 15°.
  EXPECT_TRUE(SameRotation(Local(look), Transform::Euler({-15, 15, 0})));

  input.MouseUp(0);
  Move({40, 40});
  EXPECT_FALSE(look.buttonHeld());
  EXPECT_TRUE(SameRotation(Local(look), Transform::Euler({-15, 15, 0})));

  input.MouseDown(1);  // only the primary button counts
  Move({40, 40});
  EXPECT_TRUE(SameRotation(Local(look), Transform::Euler({-15, 15, 0})));
}

TEST_F(MouseLookTest, HorizontalOnlyTurnsAboutTheObjectsOwnUpAxis) {
  MouseLookCustom& look = MakeLooker(Axes::MouseX, {20, 0, 0});
  Move({10, 300});
  // The yaw is multiplied on the right, so it turns about the axis already tilted by 20°. The
  // reverse order would turn about the parent's vertical axis and give a different orientation.
  EXPECT_TRUE(SameRotation(Local(look), Transform::Euler({20, 0, 0}) * Transform::Euler({0, 15, 0})));
  EXPECT_EQ(look.pitchInput(), 0.0f) << "the vertical axis is not read";
}

TEST_F(MouseLookTest, VerticalOnlyKeepsTheHeadingAndClearsTheRoll) {
  MouseLookCustom& look = MakeLooker(Axes::MouseY, {0, 40, 10});
  Move({300, 10});
  EXPECT_FLOAT_EQ(look.pitchInput(), 15.0f);
  // The 300 pixels sideways leave the heading at 40. The 10 pixels upwards make 15° of pitch, and
  // the 10° of roll is dropped.
  EXPECT_TRUE(SameRotation(Local(look), Transform::Euler({-15, 40, 0})));
}

TEST_F(MouseLookTest, APhysicsBodyHasItsRotationFrozenBeforeTheFirstFrame) {
  engine::GameObject& head = harness.CreateObject("Head");
  auto* body = head.AddComponent<engine::Rigidbody>();
  body->useGravity = false;
  head.AddComponent<MouseLookCustom>();
  // Adding the component does not yet touch the body; the freeze comes during the step that
  // follows. Otherwise physics and the mouse would both be turning the object.
  EXPECT_FALSE(body->freezeRotation);
  harness.Step();
  EXPECT_TRUE(body->freezeRotation);
}

TEST(SyncCamerasTest, FollowsAcrossTheGroundAndCopiesTheHeadingOnly) {
  Harness harness;
  engine::GameObject& camera = harness.CreateObject("Main Camera");
  engine::GameObject& follower = harness.CreateObject("Minimap Camera");
  follower.transform().SetPosition({0, 40, 0});
  // Height 40 and pitch 90 belong to the follower and must survive each frame, while the camera
  // below is given a height, pitch and roll of its own that must not be copied.
  follower.transform().SetLocalEulerAngles({90, 0, 0});
  follower.AddComponent<SyncCameras>()->cam = &camera.transform();

  const glm::vec3 places[] = {{3, 7, -2}, {-50, -3, 12}, {0.5f, 100, 0.25f}};
  const float headings[] = {45, 200, 359};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    camera.transform().SetPosition(places[k]);
    camera.transform().SetLocalEulerAngles({15, headings[k], 5});
    // The camera is moved before the step and the follower has to match within that same frame.
    // For k = 1 it ends at (-50, 40, 12) with heading 200.
    harness.Step();
    EXPECT_TRUE(Near(follower.transform().position(), {places[k].x, 40, places[k].z}));
    EXPECT_TRUE(SameRotation(follower.transform().localRotation(), Transform::Euler({90, headings[k], 0})));
  }
}

class MainScriptTest : public ::testing::Test {
 protected:
  MainScriptTest() {
    engine::GameObject& crate = harness.CreateObject("Crate");
    animator = crate.AddComponent<engine::Animator>();
    animator->states = {{"anim_idle"}, {"anim_open"}, {"anim_fall"}, {"anim_spin"}};
    // None of the keys plays this state, so leaving it proves that a key had an effect and staying
    // in it proves that none did.
    animator->Play("anim_spin");
    crate.AddComponent<MainScript>();
    harness.Step();
  }
  void Tap(std::initializer_list<KeyCode> keys) {
    // The keys are tapped before one shared step, so a case with two keys has both going down in
    // the same frame.
    for (KeyCode key : keys) harness.input().Tap(key);
    harness.Step();
  }

  Harness harness;
  engine::Animator* animator = nullptr;
};

TEST_F(MainScriptTest, EachKeyPlaysItsStateAndTheLastCheckedKeyWins) {
  ASSERT_TRUE(animator->IsInState("anim_spin"));
  struct Case {
    std::initializer_list<KeyCode> keys;
    const char* state;
  };
  // The cases run in order on one animator that is not reset. UpArrow loses to both Space and
  // DownArrow when pressed together, whichever order they are listed in. The last case expects the
  // state left by the case before it.
  const Case cases[] = {
      {{KeyCode::Space}, "anim_open"},
      {{KeyCode::UpArrow}, "anim_idle"},
      {{KeyCode::DownArrow}, "anim_fall"},
      {{KeyCode::DownArrow, KeyCode::UpArrow}, "anim_fall"},
      {{KeyCode::Space, KeyCode::UpArrow}, "anim_open"},
      {{KeyCode::LeftArrow, KeyCode::Return}, "anim_open"},  // other keys change nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Tap(c.keys);
    EXPECT_TRUE(animator->IsInState(c.state)) << animator->currentStateName();
  }
}

TEST_F(MainScriptTest, HoldingAKeyPlaysItsStateOnceWhenItGoesDown) {
  harness.input().Press(KeyCode::Space);
  harness.Step();
  ASSERT_TRUE(animator->IsInState("anim_open"));
  // Leaves the key's state while the key is still down. If the script looked at held keys and not
  // at the moment of pressing, one of the five frames would bring anim_open back.
  animator->Play("anim_spin");
  harness.Step(5);
  EXPECT_TRUE(animator->IsInState("anim_spin"));
}

}  // namespace
}  // namespace game
