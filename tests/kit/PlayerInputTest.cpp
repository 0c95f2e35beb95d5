// A press that the UI takes is not a shot: with a free cursor, the mouse button pressed on
// a button, a toggle, a slider or an on-screen control fires nothing while it is held; on
// empty screen or the look pad it fires as before. A finger drives the mouse button too.
#include <gtest/gtest.h>

#include <string>

#include "KitWorld.h"
#include "engine/core/ComponentType.h"
#include "engine/input/Cursor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "kit/TouchControl.h"

namespace kit {
namespace {

class PlayerInputTest : public ::testing::Test {
 protected:
  PlayerInputTest() {
    world.Floor();
    player = &world.SpawnPlayer({0, 0, 0});
    hud = &world.harness.CreateObject("HUD");
    hud->AddComponent<engine::Canvas>();
    engine::Cursor::SetLockState(engine::CursorLockMode::None);

    Element("Button", {-600, 300}).AddComponent<engine::Button>();
    Element("Toggle", {-300, 300}).AddComponent<engine::Toggle>();
    Element("Slider", {0, 300}).AddComponent<engine::Slider>();
    // Its click closes it, as a panel's Continue does: the press was the UI's all the same.
    engine::GameObject& closing = Element("Closing", {300, 300});
    closing.AddComponent<engine::Button>()->onClick.AddListener(
        [&closing](const engine::MethodArg&) { closing.SetActive(false); });
    Element("Jump", {-600, -300}).AddComponent<TouchControl>()->control = TouchControlKind::Jump;
    Element("Fire", {-300, -300}).AddComponent<TouchControl>()->control = TouchControlKind::Fire;
    Element("Look", {300, -300}).AddComponent<TouchControl>()->control = TouchControlKind::LookPad;
    engine::Canvas::ForceUpdateCanvases();
  }
  // A 150-pixel square element at offset from the middle of the screen.
  engine::GameObject& Element(const char* name, glm::vec2 offset) {
    engine::GameObject& object = world.harness.CreateObject(name, &hud->transform());
    engine::RectTransform& rect = engine::RectTransform::Of(object);
    rect.sizeDelta = {150, 150};
    rect.anchoredPosition = offset;
    object.AddComponent<engine::Image>();
    return object;
  }
  glm::vec2 At(const std::string& name) {
    return name.empty() ? glm::vec2(40, 40) : world.harness.ScreenCenterOf("HUD/" + name);
  }

  testing::KitWorld world;
  Player* player = nullptr;
  engine::GameObject* hud = nullptr;
};

TEST_F(PlayerInputTest, AMousePressFiresOnlyWhereNoWidgetTakesIt) {
  struct Case {
    const char* target;  // "" for empty screen
    bool fires;
  };
  const Case cases[] = {{"Button", false}, {"Toggle", false}, {"Slider", false}, {"Jump", false},
                        {"Closing", false}, {"", true},        {"Look", true}};
  auto& mouse = world.harness.input();
  PlayerInput& input = player->input();
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.target ? c.target : "empty screen");
    mouse.MoveMouse(At(c.target));
    mouse.MouseDown(0);
    world.harness.Step(1);
    EXPECT_EQ(input.fire, c.fires);
    EXPECT_EQ(input.fireHold, c.fires);
    // Held and dragged off the widget: still the UI's press.
    mouse.MoveMouse(At(""));
    world.harness.Step(1);
    EXPECT_EQ(input.fireHold, c.fires);
    mouse.MouseUp(0);
    world.harness.Step(1);
    EXPECT_FALSE(input.fireHold);
  }
  // After a press the UI took, the next press on empty screen fires again.
  mouse.MoveMouse(At(""));
  mouse.MouseDown(0);
  world.harness.Step(1);
  EXPECT_TRUE(input.fire);
  mouse.MouseUp(0);
  world.harness.Step(1);
}

TEST_F(PlayerInputTest, AFingerOnAControlDoesWhatTheControlSaysAndNoMore) {
  auto& fingers = world.harness.input();
  PlayerInput& input = player->input();
  fingers.TouchDown(1, At("Jump"));
  world.harness.Step(1);
  EXPECT_TRUE(input.jump);
  EXPECT_FALSE(input.fire) << "the finger drives the mouse button, which the control took";
  EXPECT_FALSE(input.fireHold);
  fingers.TouchUp(1, At("Jump"));
  world.harness.Step(1);

  fingers.TouchDown(2, At("Fire"));
  world.harness.Step(1);
  EXPECT_TRUE(input.fire);
  EXPECT_TRUE(input.fireHold);
  world.harness.Step(1);
  EXPECT_TRUE(input.fireHold);
  fingers.TouchUp(2, At("Fire"));
  world.harness.Step(1);
  EXPECT_FALSE(input.fireHold);
}

TEST_F(PlayerInputTest, WithTheCursorLockedTheMouseIsAlwaysTheTrigger) {
  engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
  auto& mouse = world.harness.input();
  mouse.MoveMouse(At("Button"));
  mouse.MouseDown(0);
  world.harness.Step(1);
  EXPECT_TRUE(player->input().fire);
  EXPECT_TRUE(player->input().fireHold);
  mouse.MouseUp(0);
  world.harness.Step(1);
  engine::Cursor::SetLockState(engine::CursorLockMode::None);
}

}  // namespace
}  // namespace kit
