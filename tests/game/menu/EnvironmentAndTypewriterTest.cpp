// Environment buttons against mission selection on the shipped menu, and the
// typewriter text component.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/EnvironmentSelection.h"
#include "game/menu/autotext.h"

namespace game::menutest {
namespace {

class EnvironmentSelectionTest : public MenuFixture {
 protected:
  // An environment button on the mission panel, below the mission list.
  void AddEnvironmentButton(int buildIndex) {
    engine::GameObject& panel = Object("Missions");
    engine::GameObject& object = harness().CreateObject("Environment", &panel.transform());
    auto& rect = engine::RectTransform::Of(object);
    rect.anchoredPosition = {0, -420};
    rect.sizeDelta = {200, 80};
    object.AddComponent<engine::Image>();
    object.AddComponent<engine::Button>();
    object.AddComponent<EnvironmentSelection>()->SelectEnvironment = buildIndex;
  }
  void PlayAndWait() {
    Press("Missions/PlayBtn");
    Press("Guns/PlayBtn");
    harness().Run(3.5);
  }
};

TEST_F(EnvironmentSelectionTest, TheLastChoiceBeforePlayIsTheSceneThatLoads) {
  Launch();
  Press("Home/Play");
  AddEnvironmentButton(2);
  Press("Missions/Environment");
  EXPECT_EQ(menu().SceneToLoad, 2);
  PlayAndWait();
  EXPECT_EQ(harness().runtime().activeScene().buildIndex(), 2);
  EXPECT_EQ(MainMenuManager::CurrentMission, 1) << "the mission stays the selected one";
}

TEST_F(EnvironmentSelectionTest, AMissionSelectedAfterTheEnvironmentWins) {
  Launch();
  Press("Home/Play");
  AddEnvironmentButton(2);
  Press("Missions/Environment");
  PressMission(1);
  EXPECT_EQ(menu().SceneToLoad, 3);
  PlayAndWait();
  EXPECT_EQ(harness().runtime().activeScene().name(), "Tutorial");
}

TEST(TypewriterTest, TypesItsSentenceOntoTheTextATenthOfASecondPerCharacter) {
  engine::testing::Harness harness;
  for (const char* start : {"", "> "}) {
    SCOPED_TRACE(start);
    engine::GameObject& object = harness.CreateObject(std::string("Typed") + start);
    auto* text = object.AddComponent<engine::Text>();
    text->text = start;
    auto* typewriter = object.AddComponent<autotext>();
    const std::string& sentence = typewriter->sentence();
    ASSERT_EQ(sentence.size(), 40u);
    harness.Step();
    EXPECT_EQ(text->text, start + sentence.substr(0, 1)) << "H on the first frame";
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
