// Toggles flipped by a click and from code, alone and in a group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiBuilder.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeImage;

// Every toggle made by MakeToggle reports into the one changes list, as its name plus " on" or "
// off". The tests can therefore check how many events fired and in what order across several
// toggles.
class ToggleTest : public ::testing::Test {
 protected:
  ToggleTest() { root = &MakeCanvas(harness, {800, 600}).gameObject(); }

  // The toggle lands at "Canvas/" plus its name, which is the path the tests click by. x counts
  // from the canvas centre, since the default anchors are in the middle.
  Toggle& MakeToggle(std::string name, float x, bool on) {
    Image& box = MakeImage(*root, name, {.position = {x, 0}, .size = {40, 40}});
    auto& toggle = *box.gameObject().AddComponent<Toggle>();
    toggle.graphic = &MakeImage(box.gameObject(), "Checkmark", {.size = {30, 30}});
    // Set before the listener is added and without notifying, so the starting state leaves no
    // entry in changes.
    toggle.SetIsOnWithoutNotify(on);
    toggle.onValueChanged.AddListener(
        [this, name](const MethodArg& value) { changes.push_back(name + (std::get<bool>(value) ? " on" : " off")); });
    return toggle;
  }

  testing::Harness harness;
  GameObject* root = nullptr;
  std::vector<std::string> changes;
};

TEST_F(ToggleTest, AClickFlipsItAndPassesTheNewState) {
  Toggle& autoFire = MakeToggle("AutoFire", 0, false);
  EXPECT_FALSE(autoFire.graphic->enabled());
  EXPECT_TRUE(harness.FlipToggle("Canvas/AutoFire"));
  EXPECT_TRUE(autoFire.isOn());
  EXPECT_TRUE(autoFire.graphic->enabled());  // the check mark shows
  EXPECT_TRUE(harness.ClickAt(harness.ScreenCenterOf("Canvas/AutoFire/Checkmark")));  // the mark passes clicks on
  EXPECT_FALSE(autoFire.isOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"AutoFire on", "AutoFire off"}));

  autoFire.interactable = false;
  EXPECT_FALSE(harness.FlipToggle("Canvas/AutoFire"));
  EXPECT_FALSE(autoFire.isOn());
}

TEST_F(ToggleTest, CodeSettingFiresOnlyOnAChange) {
  Toggle& toggle = MakeToggle("Sound", 0, true);
  // Only the last of these four calls fires. The toggle is already on here, and the silent switch
  // to off makes the SetIsOn(false) after it no change either.
  toggle.SetIsOn(true);
  toggle.SetIsOnWithoutNotify(false);
  toggle.SetIsOn(false);
  toggle.SetIsOn(true);
  EXPECT_EQ(changes, (std::vector<std::string>{"Sound on"}));
}

TEST_F(ToggleTest, AGroupKeepsOneOn) {
  auto& group = *harness.CreateObject("Tabs").AddComponent<ToggleGroup>();
  Toggle& guns = MakeToggle("Guns", -100, true);
  Toggle& maps = MakeToggle("Maps", 100, false);
  guns.SetGroup(&group);
  maps.SetGroup(&group);

  EXPECT_TRUE(harness.FlipToggle("Canvas/Maps"));
  EXPECT_TRUE(maps.isOn());
  EXPECT_FALSE(guns.isOn());
  // The toggle that loses its place reports before the one that takes it.
  EXPECT_EQ(changes, (std::vector<std::string>{"Guns off", "Maps on"}));

  // The flip returns true although the state stays: it tells that the press reached the toggle,
  // not that the value changed.
  EXPECT_TRUE(harness.FlipToggle("Canvas/Maps"));  // the last one on stays on
  EXPECT_TRUE(maps.isOn());
  EXPECT_EQ(changes.size(), 2u);

  group.allowSwitchOff = true;
  EXPECT_TRUE(harness.FlipToggle("Canvas/Maps"));
  EXPECT_FALSE(group.AnyTogglesOn());

  // A toggle that leaves the group no longer switches its old companions off.
  guns.SetIsOn(true);
  maps.SetGroup(nullptr);
  maps.SetIsOn(true);
  EXPECT_TRUE(guns.isOn());
  // Maps is on as well, but the group lists only its own members.
  EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{&guns});
}

}  // namespace
}  // namespace engine
