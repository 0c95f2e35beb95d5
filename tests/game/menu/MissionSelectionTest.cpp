// Mission selection on the shipped menu scene: labels and locks, the selected mission's
// details and the choice it writes, the scroll to the newest mission, the scene index of
// each mission, and the typewriter of the description.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/menu/ScrollRectExtensions.h"
#include "game/state/SavedKeys.h"

namespace game::menutest {
namespace {

using engine::Prefs;

// Sets up saved progress, launches the menu, presses mission buttons and compares the texts and
// highlights on screen with the menu manager's fields and its static choice, CurrentMission and
// AwardMissionSpec. MissionCompleted has to be written before Launch, because the labels, locks
// and first selection are checked as they stand after start-up. The tests count missions from 1,
// while the manager's lists and the argument of MissionSelection count from 0, so mission n is
// entry n - 1. The last case leaves the menu out and checks the scroll arithmetic on a small scene
// of its own.
constexpr const char* kContent = "Missions/MissionList/Viewport/Content/";

// Pads the number to two digits: mission 3 with "/Label" gives "Mission03/Label" under the content
// object. The text in below is appended as it is, so it must bring its own slash.
std::string MissionPath(int mission, const char* below = "") {
  char name[16];
  std::snprintf(name, sizeof name, "Mission%02d", mission);
  return std::string(kContent) + name + below;
}

class MissionSelectionTest : public MenuFixture {
 protected:
  const std::string& Label(int mission) { return TextAt(MissionPath(mission, "/Label")); }
  bool Highlighted(int mission) { return Object(MissionPath(mission, "/Selected")).activeSelf(); }
  bool PlayInteractable() { return menu().PlayBtn->interactable; }
  const std::string& Description() { return TextAt("Missions/MissionDesc"); }
  // at() throws for mission 0 or one past the list, where [] would read outside it. The reference
  // points into the menu's own list and is good only while that menu is loaded.
  const std::string& Detail(int mission) { return menu().MissionDetails.at(static_cast<size_t>(mission - 1)); }
};

TEST_F(MissionSelectionTest, FreshInstallUnlocksMissionOneAndSelectsIt) {
  Launch();
  EXPECT_EQ(Label(1), "LEVEL 01");
  for (int mission = 2; mission <= 29; ++mission) EXPECT_EQ(Label(mission), "LOCKED") << mission;
  EXPECT_TRUE(PlayInteractable());
  EXPECT_FALSE(Object("Missions/MessageBox").activeSelf());
  EXPECT_EQ(TextAt("Missions/MissionTitle"), "MISSION 1");
  EXPECT_EQ(TextAt("Missions/MissionCash"), std::to_string(menu().MissionAward[0]));
  EXPECT_TRUE(Highlighted(1));
  EXPECT_EQ(MainMenuManager::CurrentMission, 1);
  EXPECT_EQ(MainMenuManager::AwardMissionSpec, menu().MissionAward[0]);
  EXPECT_EQ(menu().SceneToLoad, 3);
}

TEST_F(MissionSelectionTest, WithFiveUnlockedTheListIsLabelledScrolledAndMissionFiveSelected) {
  Prefs::SetInt(SavedKeys::MissionCompleted, 5);
  Launch();
  Press("Home/Play");
  // The fixed "0" in the expected label suits one-digit missions only.
  for (int mission = 1; mission <= 5; ++mission) EXPECT_EQ(Label(mission), "LEVEL 0" + std::to_string(mission));
  EXPECT_EQ(Label(6), "LOCKED");
  EXPECT_EQ(TextAt("Missions/MissionTitle"), "MISSION 5");
  EXPECT_TRUE(Highlighted(5));
  EXPECT_FALSE(Highlighted(1));
  // Scrolled so that mission 5's button sits in the middle of the list, where a press reaches it.
  harness().Step();  // laid out
  engine::ScrollRect& list = *menu().scrollRect;
  // A button at x 0 would let a list that never scrolled pass the next check, so the position must
  // be above 0 first.
  float buttonX = Object(MissionPath(5)).transform().localPosition().x;
  EXPECT_GT(buttonX, 0);
  EXPECT_FLOAT_EQ(list.content->transform().localPosition().x, -buttonX);
  EXPECT_FLOAT_EQ(list.content->transform().localPosition().y, 0);
  EXPECT_NEAR(harness().ScreenCenterOf("Canvas/" + MissionPath(5)).x, list.viewRect().center().x, 0.5f);
  EXPECT_TRUE(harness().PressButton("Canvas/" + MissionPath(5)));
}

TEST_F(MissionSelectionTest, TheStartUpIndexIsHeldToTheMissionList) {
  for (int stored : {29, 35, 0, -3}) {
    SCOPED_TRACE(stored);
    Prefs::SetInt(SavedKeys::MissionCompleted, stored);
    Launch();
    // 35 is held to 29, the last mission, while 0 and -3 are raised to 1.
    int expected = stored >= 29 ? 29 : 1;
    EXPECT_EQ(MainMenuManager::CurrentMission, expected);
    EXPECT_TRUE(Highlighted(expected));
    // front() on an empty list would be undefined, but googletest evaluates the streamed message
    // only when the check fails, and then there is a fault to show.
    EXPECT_TRUE(Faults().empty()) << Faults().front();
  }
}

TEST_F(MissionSelectionTest, ALockedMissionShowsItsDetailsButCannotBePlayed) {
  Launch();
  Press("Home/Play");
  PressMission(3);
  EXPECT_FALSE(PlayInteractable());
  EXPECT_TRUE(Object("Missions/MessageBox").activeSelf());
  EXPECT_EQ(TextAt("Missions/MessageBox"), "Complete Previous Levels first!!!");
  EXPECT_EQ(TextAt("Missions/MissionTitle"), "MISSION 3");
  EXPECT_EQ(TextAt("Missions/MissionCash"), std::to_string(menu().MissionAward[2]));
  // Only the first character is there yet, since the typewriter has had no time to go on.
  EXPECT_EQ(Description(), Detail(3).substr(0, 1));
  EXPECT_EQ(MainMenuManager::CurrentMission, 3);
  EXPECT_EQ(MainMenuManager::AwardMissionSpec, menu().MissionAward[2]);
  EXPECT_TRUE(Highlighted(3));
  EXPECT_FALSE(Highlighted(1));
  EXPECT_FALSE(harness().PressButton("Canvas/Missions/PlayBtn"));
  // The refused press must not have moved the menu on to another panel.
  EXPECT_EQ(ActivePanels(), std::vector<int>{MainMenuManager::kMissionPanel});

  // The message stays until a playable mission is selected.
  menu().TempMissionSelectionforOnEnable();
  EXPECT_TRUE(Object("Missions/MessageBox").activeSelf());
  PressMission(1);
  EXPECT_TRUE(PlayInteractable());
  EXPECT_FALSE(Object("Missions/MessageBox").activeSelf());
}

TEST_F(MissionSelectionTest, EachMissionChoosesItsLevelSceneAndAwardsRiseWithTheMission) {
  Prefs::SetInt(SavedKeys::MissionCompleted, 29);
  Launch();
  Press("Home/Play");
  // The pairs sit on the edges of the ranges: mission 1 has scene 3 to itself, 2 and 9 share scene
  // 1, 10 and 29 share scene 2.
  const std::pair<int, int> scenes[] = {{1, 3}, {2, 1}, {9, 1}, {10, 2}, {29, 2}};
  for (auto [mission, scene] : scenes) {
    SCOPED_TRACE(mission);
    PressMission(mission);
    EXPECT_EQ(MainMenuManager::CurrentMission, mission);
    EXPECT_EQ(menu().SceneToLoad, scene);
    EXPECT_TRUE(PlayInteractable());
  }
  const std::vector<int> awards = menu().MissionAward;  // a copy: the menu goes with its scene
  ASSERT_EQ(awards.size(), 29u);
  ASSERT_EQ(menu().MissionDetails.size(), 29u);
  for (size_t i = 1; i < awards.size(); ++i) EXPECT_GT(awards[i], awards[i - 1]);

  // Mission 10 plays in Level2.
  PressMission(10);
  Press("Missions/PlayBtn");
  Press("Guns/PlayBtn");
  // Long enough for the loading screen to finish and the level to become the active scene.
  harness().Run(3.5);
  EXPECT_EQ(harness().runtime().activeScene().name(), "Level2");
  EXPECT_EQ(MainMenuManager::CurrentMission, 10);
  // The static choice outlives the menu scene, so the level can still read it; entry 9 is mission
  // 10's award.
  EXPECT_EQ(MainMenuManager::AwardMissionSpec, awards[9]);
}

TEST_F(MissionSelectionTest, TheDescriptionIsTypedOneCharacterEveryTenthOfASecond) {
  Prefs::SetInt(SavedKeys::MissionCompleted, 3);
  Launch();
  Press("Home/Play");
  PressMission(2);
  const std::string& detail = Detail(2);
  EXPECT_EQ(Description(), detail.substr(0, 1)) << "the first character in the frame of the selection";
  // The first character came at 0 s, so ten tenths bring the total to 11. The extra 0.01 s keeps
  // rounding in the frame times from losing the last one.
  harness().Run(0.1 * 10 + 0.01);
  EXPECT_EQ(Description(), detail.substr(0, 11));
  // A text of 50 characters, for example, has 39 left after the 11 shown, which takes 3.9 s more.
  // The margin from the run before still counts.
  harness().Run(0.1 * (static_cast<double>(detail.size()) - 11));
  EXPECT_EQ(Description(), detail) << "complete after (n - 1) tenths";

  // A new selection while typing starts over with its own text.
  PressMission(3);
  harness().Run(0.5);
  PressMission(1);
  EXPECT_EQ(Description(), Detail(1).substr(0, 1));
  // Three tenths add three characters to the first, which makes 4. Had mission 3's typing gone on,
  // its characters would be mixed in.
  harness().Run(0.3 + 0.01);
  EXPECT_EQ(Description(), Detail(1).substr(0, 4));

  // Mission 1 is still being typed at this point, so an empty text must both clear the description
  // and stop the earlier typing; half a second would show any character that still arrived.
  menu().MissionDetails[1] = "";
  PressMission(2);
  harness().Run(0.5);
  EXPECT_EQ(Description(), "");
}

TEST_F(MissionSelectionTest, ASelectionOutsideTheListsKeepsThePreviousAwardAndScene) {
  Prefs::SetInt(SavedKeys::MissionCompleted, 29);
  Launch();
  Press("Home/Play");
  PressMission(10);
  // Drops earlier log lines, so that the fault expected at the end can only come from this
  // selection.
  harness().ClearLog();
  // 40 counts from 0 and so means mission 41, past the 29 entries. Title and CurrentMission follow
  // it, while award and scene keep mission 10's values.
  menu().gameObject().SendMessage("MissionSelection", 40);  // as a button bound to 40 would
  EXPECT_EQ(TextAt("Missions/MissionTitle"), "MISSION 41");
  EXPECT_EQ(Description(), "");
  EXPECT_EQ(MainMenuManager::CurrentMission, 41);
  EXPECT_EQ(MainMenuManager::AwardMissionSpec, menu().MissionAward[9]);
  EXPECT_EQ(menu().SceneToLoad, 2);
  EXPECT_FALSE(Faults().empty()) << "the fault is logged";
}

TEST_F(MissionSelectionTest, TheSnapBringsAChildToTheViewportHorizontally) {
  engine::testing::Harness& h = harness();
  ASSERT_TRUE(h.LoadSceneFromString(R"({"objects": [{"id": "canvas", "name": "Canvas",
    "components": [{"type": "Canvas"}], "children": [
    {"id": "list", "name": "List", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [600, 200]}},
       {"type": "ScrollRect", "fields": {"content": {"ref": "content"}, "viewport": {"ref": "view"}}}],
     "children": [{"id": "view", "name": "Viewport", "components": [{"type": "RectTransform",
       "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "anchoredPosition": [30, 0]}}],
       "children": [{"id": "content", "name": "Content", "components": [{"type": "RectTransform",
         "fields": {"sizeDelta": [2000, 200]}}], "children": [
         {"id": "child", "name": "Child", "components": [{"type": "RectTransform",
           "fields": {"anchoredPosition": [120, 40], "sizeDelta": [100, 100]}}]}]}]}]}]}]})"))
      << h.sceneError();
  auto& list = *h.FindObject("Canvas/List")->GetComponent<engine::ScrollRect>();
  auto& child = engine::RectTransform::Of(*h.FindObject("Canvas/List/Viewport/Content/Child"));
  // The viewport's x of 30 and the child's x of 120 add up to 150, and the content has to move the
  // opposite way. The child's y of 40 is left out, so the list never shifts vertically.
  EXPECT_EQ(ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(list, child), glm::vec2(-150, 0));
  list.viewport->anchoredPosition = {0, 0};
  // No frame runs after the viewport is moved: the snap is worked out from the positions at the
  // time of the call.
  EXPECT_EQ(ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(list, child), glm::vec2(-120, 0))
      << "child x 120 in a viewport at x 0";
}

}  // namespace
}  // namespace game::menutest
