// On-screen controls feed the player's input state through real finger events.
#include <gtest/gtest.h>

#include "KitWorld.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "kit/TouchControl.h"

namespace kit {
namespace {

// Drives on-screen controls with simulated fingers and reads the outcome from the player's input
// state. Control() hangs each one under the shared HUD canvas, and the canvas must be laid out
// before a control's place on the screen can be asked for. After that every check takes the same
// path: a finger event at or near the control's centre, a step so that a frame consumes it, then a
// look at PlayerInput.
class TouchControlTest : public ::testing::Test {
 protected:
  TouchControlTest() {
    world.Floor();
    player = &world.SpawnPlayer({0, 0, 0});
    hud = &world.harness.CreateObject("HUD");
    hud->AddComponent<engine::Canvas>();
  }
  // A 200-pixel square control, placed at offset from the middle of the screen.
  void Control(const char* name, TouchControlKind kind, glm::vec2 offset) {
    engine::GameObject& object = world.harness.CreateObject(name, &hud->transform());
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    rect.sizeDelta = {200, 200};
    rect.anchoredPosition = offset;
    object.AddComponent<engine::Image>();
    object.AddComponent<TouchControl>()->control = kind;
  }

  testing::KitWorld world;
  Player* player = nullptr;
  engine::GameObject* hud = nullptr;
};

TEST_F(TouchControlTest, ButtonsHoldToggleAndStickDeflects) {
  Control("Fire", TouchControlKind::Fire, {-400, 0});
  Control("Crouch", TouchControlKind::Crouch, {0, 0});
  Control("Stick", TouchControlKind::MoveStick, {400, 0});
  // No frame has run since the controls were made, so the layout is forced here; the
  // ScreenCenterOf calls below depend on it.
  engine::Canvas::ForceUpdateCanvases();
  auto& fingers = world.harness.input();
  PlayerInput& input = player->input();

  glm::vec2 fire = world.harness.ScreenCenterOf("HUD/Fire");
  fingers.TouchDown(1, fire);
  world.harness.Step(1);
  EXPECT_TRUE(input.fire);
  EXPECT_TRUE(input.fireHold);
  world.harness.Step(1);
  EXPECT_FALSE(input.fire) << "the press is one frame";
  EXPECT_TRUE(input.fireHold);
  fingers.TouchUp(1, fire);
  world.harness.Step(1);
  EXPECT_FALSE(input.fireHold);

  glm::vec2 crouch = world.harness.ScreenCenterOf("HUD/Crouch");
  fingers.TouchDown(2, crouch);
  // Down and up come with no step between them, so a tap shorter than a frame must still count.
  fingers.TouchUp(2, crouch);
  world.harness.Step(2);
  EXPECT_TRUE(input.crouchHold) << "a tap toggles crouching on";
  fingers.TouchDown(2, crouch);
  fingers.TouchUp(2, crouch);
  world.harness.Step(2);
  EXPECT_FALSE(input.crouchHold) << "and off";

  glm::vec2 stick = world.harness.ScreenCenterOf("HUD/Stick");
  fingers.TouchDown(3, stick);
  world.harness.Step(1);
  fingers.TouchMove(3, stick + glm::vec2(0, 40));
  world.harness.Step(1);
  // 40 pixels give half deflection, so with a linear response full deflection lies 80 pixels out,
  // within the control's 100 from centre to edge.
  EXPECT_NEAR(input.move.y, 0.5f, 0.02f);
  fingers.TouchUp(3, stick + glm::vec2(0, 40));
  world.harness.Step(1);
  EXPECT_EQ(input.move, glm::vec2(0));
}

}  // namespace
}  // namespace kit
