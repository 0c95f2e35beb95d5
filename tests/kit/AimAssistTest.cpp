// Aim assist: a stick or a finger that looks near an enemy's body is slowed and bent
// towards it, each by its own setting; the mouse never is; nothing turns the view while
// the player does not look; an enemy off to the side or a dead one gives no help.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KitWorld.h"
#include "engine/input/Cursor.h"
#include "kit/Enemy.h"
#include "kit/EnemyAI.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "kit/PlayerSettings.h"

namespace kit {
namespace {

enum class Device { Stick, Finger, Mouse };

class AimAssistTest : public ::testing::Test {
 protected:
  AimAssistTest() {
    world.Floor();
    player = &world.SpawnPlayer({0, 0, 0});
    player->input().mouseLookNeedsLockedCursor = false;
    world.harness.Step(2);
  }

  // This frame's look with the device turning left, away from an enemy ahead on the right,
  // from facing straight down +Z.
  float LookLeft(Device device) {
    player->transform().SetRotation(glm::quat(1, 0, 0, 0));
    auto& input = world.harness.input();
    switch (device) {
      case Device::Stick: input.ControllerAxis(engine::ControllerAxis::RightX, -0.6f); break;
      case Device::Finger: player->input().AddTouchLook({-8, 0}); break;
      case Device::Mouse: input.MoveMouseBy({-8, 0}); break;
    }
    world.harness.Step();
    float look = player->input().look.x;
    input.ControllerAxis(engine::ControllerAxis::RightX, 0);
    world.harness.Step();
    return look;
  }

  testing::KitWorld world;
  Player* player = nullptr;
};

TEST_F(AimAssistTest, FingerAndStickLookNearAnEnemySlowsAndBendsTowardsItButTheMouseNever) {
  struct Case {
    Device device;
    const char* name;
    bool touchSetting, padSetting;
    bool helped;
  };
  const Case cases[] = {{Device::Stick, "stick", true, true, true},   {Device::Finger, "finger", true, true, true},
                        {Device::Mouse, "mouse", true, true, false},  {Device::Stick, "stick, pad off", true, false, false},
                        {Device::Finger, "finger, touch off", false, true, false}};
  float alone[3];
  for (Device device : {Device::Stick, Device::Finger, Device::Mouse}) alone[static_cast<int>(device)] = LookLeft(device);
  world.SpawnEnemy({0.8f, 0, 20}, 180);
  world.harness.Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerSettings::Get().aimAssistTouch = c.touchSetting;
    PlayerSettings::Get().aimAssistGamepad = c.padSetting;
    float plain = alone[static_cast<int>(c.device)];
    ASSERT_LT(plain, 0);
    float near = LookLeft(c.device);
    if (c.helped) {
      EXPECT_LT(std::abs(near), std::abs(plain) * 0.7f) << "slowed, and pulled back towards the enemy";
    } else {
      EXPECT_FLOAT_EQ(near, plain);
    }
  }

  PlayerSettings::Get().aimAssistGamepad = true;
  world.harness.Step();
  EXPECT_EQ(player->input().look, glm::vec2(0)) << "no look, no turn";
}

TEST_F(AimAssistTest, AnEnemyOffToTheSideOrDeadGivesNoHelp) {
  float plain = LookLeft(Device::Stick);
  Enemy& aside = world.SpawnEnemy({15, 0, 20}, 180);
  world.harness.Step();
  EXPECT_FLOAT_EQ(LookLeft(Device::Stick), plain) << "37 degrees off the aiming mark";
  aside.transform().SetPosition({0.8f, 0, 20});
  world.harness.Step();
  ASSERT_NE(LookLeft(Device::Stick), plain);
  aside.GetComponent<EnemyAI>()->Kill();
  world.harness.Step();
  EXPECT_FLOAT_EQ(LookLeft(Device::Stick), plain) << "the dead need no aiming";
}

}  // namespace
}  // namespace kit
