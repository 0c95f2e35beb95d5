// Environment buttons against mission selection on the shipped menu, and the
// typewriter text component.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/menu/EnvironmentSelection.h"
#include "game/menu/autotext.h"

namespace game::menutest {
namespace {

// Presses the menu's buttons as a player would and follows the choice from SceneToLoad to the
// scene that ends up active. Environment buttons and mission selection both write SceneToLoad, so
// the later press decides. The typewriter is tested twice: once in the menu scene, and once alone
// in a bare harness where the timing is checked character by character.
class EnvironmentSelectionTest : public MenuFixture {
 protected:
  void PlayAndWait() {
    // The order matters: the mission panel's play button comes before the gun panel's, which
    // starts the loading sequence. The 3.5 s run lets that sequence finish, so the active scene
    // can be read afterwards.
    Press("Missions/PlayBtn");
    Press("Guns/PlayBtn");
    harness().Run(3.5);
  }
};

// The mission panel's map buttons: OUTPOST chooses build index 1, HARBOUR 2.
TEST_F(EnvironmentSelectionTest, TheLastChoiceBeforePlayIsTheSceneThatLoads) {
  Launch();
  Press("Home/Play");
  EXPECT_EQ(Object("Missions/Outpost").GetComponent<EnvironmentSelection>()->SelectEnvironment, 1);
  Press("Missions/Harbour");
  EXPECT_EQ(menu().SceneToLoad, 2);
  PlayAndWait();
  EXPECT_EQ(harness().runtime().activeScene().buildIndex(), 2);
  EXPECT_EQ(MainMenuManager::CurrentMission, 1) << "the mission stays the selected one";
}

TEST_F(EnvironmentSelectionTest, AMissionSelectedAfterTheEnvironmentWins) {
  Launch();
  Press("Home/Play");
  Press("Missions/Harbour");
  // Selecting the mission overwrites the 2 that Harbour left in SceneToLoad with 3.
  PressMission(1);
  EXPECT_EQ(menu().SceneToLoad, 3);
  PlayAndWait();
  EXPECT_EQ(harness().runtime().activeScene().name(), "Tutorial");
}

// The home panel's radio line types the typewriter's sentence once the menu opens.
TEST_F(EnvironmentSelectionTest, TheHomeRadioLineTypesItsSentenceToTheEnd) {
  Launch();
  const std::string& sentence = Object("Home/RadioText").GetComponent<autotext>()->sentence();
  EXPECT_EQ(TextAt("Home/RadioText").substr(0, 1), "H");
  harness().Run(4.2);
  EXPECT_EQ(TextAt("Home/RadioText"), sentence);
}

TEST(TypewriterTest, TypesItsSentenceOntoTheTextATenthOfASecondPerCharacter) {
  engine::testing::Harness harness;
  // The second start text shows that typing appends to what is there: "> " becomes "> H" on the
  // first frame.
  for (const char* start : {"", "> "}) {
    SCOPED_TRACE(start);
    engine::GameObject& object = harness.CreateObject(std::string("Typed") + start);
    auto* text = object.AddComponent<engine::Text>();
    text->text = start;
    auto* typewriter = object.AddComponent<autotext>();
    const std::string& sentence = typewriter->sentence();
    // The times below depend on this length: one character on the first frame and 39 more at 0.1 s
    // each make 3.9 s.
    ASSERT_EQ(sentence.size(), 40u);
    harness.Step();
    EXPECT_EQ(text->text, start + sentence.substr(0, 1)) << "H on the first frame";
    // At 3.85 s, 38 further characters have followed the first, which gives 39; the last is due at
    // 3.9 s.
    harness.Run(3.85);
    EXPECT_EQ(text->text, start + sentence.substr(0, 39));
    harness.Run(0.1);
    EXPECT_EQ(text->text, start + sentence) << "whole after 3.9 s";
    harness.Run(1);
    EXPECT_EQ(text->text, start + sentence) << "and typed once";
  }
}

}  // namespace
}  // namespace game::menutest
