// What the shipped menu shows of what the player did: the daily reward's states, today's
// slot and the coins a claim pays; the shop's owned, equipped and missing coins and the
// tab that follows the arrows; the mission list filled, locked tiles, the wheel and the
// keys; a store link that cannot open.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/input/KeyCode.h"
#include "engine/media/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiNavigation.h"
#include "game/menu/CoinPopup.h"
#include "game/state/SavedKeys.h"

namespace game::menutest {
namespace {

using engine::Prefs;
// Checks that the menu tells the player the result of each action, by reading labels, active flags
// and positions in the shipped scene. A test usually puts coins or mission progress in the store,
// launches, opens one panel and acts on it by button, wheel or key. The helpers turn tiles, rows
// of markers and the coin pop-up into plain values to compare. Waiting takes two forms: short
// messages run out in real time, while the daily reward waits for the harness clock to be moved
// on.
constexpr const char* kWindow = "DailyRewardPanel/Window/";

// Builds a tile's path with a two-digit number: Tile(4, "/Selected") ends in "Mission04/Selected".
// The part below must bring its own slash. The buffer holds 63 characters and the tile itself
// takes 47, so up to 16 are left for it; a longer one would be cut off.
std::string Tile(int mission, const char* below = "") {
  char name[64];
  std::snprintf(name, sizeof name, "Missions/MissionList/Viewport/Content/Mission%02d%s", mission, below);
  return name;
}

class MenuFeedbackTest : public MenuFixture {
 protected:
  // Reads each object's own flag, not whether its parents are shown, so the answer does not depend
  // on which panel is open.
  std::vector<bool> ActiveFlags(const std::vector<engine::Ref<engine::GameObject>>& objects) {
    std::vector<bool> flags;
    for (const auto& object : objects) flags.push_back(object->activeSelf());
    return flags;
  }
  std::string CoinPopupText() {
    engine::GameObject& popup = Object("TopBar/CoinChange");
    // A hidden pop-up may still hold its last text; the fixed word keeps that from passing for a
    // new message.
    return popup.activeSelf() ? popup.GetComponent<engine::Text>()->text : "(hidden)";
  }
  void Tap(engine::KeyCode key) {
    harness().input().Tap(key);
    // The key takes effect in the frame that follows, so every tap needs its own step.
    harness().Step();
  }
};

TEST_F(MenuFeedbackTest, AClaimShowsItsStateTodaysSlotAndTheCoinsItPaid) {
  Launch();
  Press("Home/DailyReward");
  RewardSystem& daily = reward();
  EXPECT_EQ(TextAt(std::string(kWindow) + "ClaimButton/Label"), "CLAIM");
  EXPECT_EQ(ActiveFlags(daily.DayHighlights), (std::vector<bool>{true, false, false, false})) << "today: the first slot";
  EXPECT_EQ(CoinPopupText(), "(hidden)");

  Press(std::string(kWindow) + "ClaimButton");
  EXPECT_EQ(TextAt(std::string(kWindow) + "ClaimButton/Label"), "CLAIMED");
  EXPECT_EQ(ActiveFlags(daily.DayChecks), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(ActiveFlags(daily.DayHighlights), (std::vector<bool>{true, false, false, false}))
      << "still today's slot until the next claim is due";
  EXPECT_EQ(CoinPopupText(), "+100");
  // Looked up through the harness, because Object() puts "Canvas/" in front and the sound source
  // is outside the canvas.
  EXPECT_TRUE(harness().FindObject("Audio/Coin")->GetComponent<engine::AudioSource>()->isPlaying()) << "the coin sound";
  // The first pop-up has to be gone before the early claim below; otherwise its "+100" would look
  // like a second payment.
  harness().RunRealtime(2);
  EXPECT_EQ(CoinPopupText(), "(hidden)") << "the pop-up goes after a moment";

  Press(std::string(kWindow) + "ClaimButton");  // too early
  EXPECT_EQ(TextAt(std::string(kWindow) + "ClaimButton/Label"), "NOT YET");
  EXPECT_EQ(CoinPopupText(), "(hidden)") << "nothing paid, nothing shown";

  // Moves the clock on by the full wait between two claims. The button changes only in the next
  // frame, hence the step.
  harness().clock().Advance(std::chrono::seconds(daily.delaTimeForPrize));
  harness().Step();
  EXPECT_EQ(TextAt(std::string(kWindow) + "ClaimButton/Label"), "CLAIM");
  EXPECT_EQ(ActiveFlags(daily.DayHighlights), (std::vector<bool>{false, true, false, false})) << "the next slot is today's";
  Press(std::string(kWindow) + "ClaimButton");
  EXPECT_EQ(CoinPopupText(), "+200");
}

TEST_F(MenuFeedbackTest, TheShopSaysOwnedEquippedOrHowManyCoinsAreMissingAndItsTabFollowsTheArrows) {
  // Must be less than the price of gun 1, as the checks below count on a shortfall of price minus
  // 500. At a price of 800 the label would read "NEED 300 MORE".
  Prefs::SetInt(SavedKeys::TotalCash, 500);
  Launch();
  Press("Home/Guns");
  GunSelection& s = shop();
  // Looks the object up on each call, so it gives the state at that moment.
  auto priceShown = [&] { return Object("Guns/GunPrice").activeSelf(); };
  EXPECT_EQ(TextAt("Guns/GunStatus"), "EQUIPPED") << "gun 0 is owned and chosen";
  EXPECT_FALSE(priceShown());

  Press("Guns/Next");
  EXPECT_EQ(TextAt("Guns/GunStatus"), "");
  EXPECT_TRUE(priceShown());
  EXPECT_EQ(TextAt("Guns/GunPrice"), std::to_string(s.GunPrices[1]));
  EXPECT_EQ(TextAt("Guns/GunShortfall"), "NEED " + std::to_string(s.GunPrices[1] - 500) + " MORE");
  EXPECT_EQ(ActiveFlags(s.Tabs), (std::vector<bool>{false, true, false, false, false, false})) << "the tab follows";
  EXPECT_EQ(ActiveFlags(s.Selectors), (std::vector<bool>{true, false, false, false, false, false}))
      << "the shop's own marker stays where the last tab press left it";

  Press("Guns/BuyBtn");
  EXPECT_TRUE(Object("Guns/NotEnoughCoins").activeSelf());
  EXPECT_EQ(TextAt("Guns/NotEnoughCoins/Window/Missing"),
            "You need " + std::to_string(s.GunPrices[1] - 500) + " more coins.");
  Press("Guns/NotEnoughCoins/Window/NoThanks");

  // Exactly the price, the edge case: having just enough must count as affordable. The labels
  // follow in the next frame.
  Prefs::SetInt(SavedKeys::TotalCash, s.GunPrices[1]);
  harness().Step();
  EXPECT_EQ(TextAt("Guns/GunShortfall"), "") << "affordable now";
  Press("Guns/BuyBtn");
  EXPECT_EQ(TextAt("Guns/GunStatus"), "OWNED") << "owned, not the chosen gun";
  EXPECT_FALSE(priceShown());
  // A purchase shows in the same pop-up as a reward, with a minus sign and the full price.
  EXPECT_EQ(CoinPopupText(), "-" + std::to_string(s.GunPrices[1]));
}

TEST_F(MenuFeedbackTest, TheMissionListOpensFilledWithNumberedLockedTiles) {
  // The two ends of the list. Centring the first tile would leave a gap at the left, and centring
  // the last one a gap at the right, so these are the cases where the scroll position has to be
  // held back.
  for (int unlocked : {1, 29}) {
    SCOPED_TRACE(unlocked);
    Prefs::SetInt(SavedKeys::MissionCompleted, unlocked);
    Launch();
    Press("Home/Play");
    // One more frame after the panel opens, before positions are read.
    harness().Step();
    engine::ScrollRect& list = *menu().scrollRect;
    engine::Rect view = list.viewRect();
    engine::Rect content = list.content->screenRect();
    // The content's left edge must lie at or beyond the view's left edge, and likewise at the
    // right; half a unit is allowed for rounding.
    EXPECT_LE(content.min.x, view.min.x + 0.5f) << "no empty space at the left";
    EXPECT_GE(content.max.x, view.max.x - 0.5f) << "no empty space at the right";
    engine::Rect selected = engine::RectTransform::Of(Object(Tile(unlocked))).screenRect();
    EXPECT_GE(selected.min.x, view.min.x - 0.5f);
    EXPECT_LE(selected.max.x, view.max.x + 0.5f) << "the selected mission is in view";
    for (int mission : {1, 2, 29}) {
      EXPECT_EQ(TextAt(Tile(mission, "/Number/Text")), (mission < 10 ? "0" : "") + std::to_string(mission));
      // The tile equal to the unlocked count is still open. With 1 unlocked, missions 2 and 29
      // show a lock; with 29, none of the three does.
      EXPECT_EQ(Object(Tile(mission, "/Lock")).activeSelf(), mission > unlocked) << mission;
    }
  }
}

TEST_F(MenuFeedbackTest, AWheelNotchMovesTheListATileAndTheKeysMoveTheSelection) {
  Prefs::SetInt(SavedKeys::MissionCompleted, 3);
  Launch();
  Press("Home/Play");
  harness().Step();
  engine::ScrollRect& list = *menu().scrollRect;
  // The distance between the left edges of two neighbours, so it includes the gap between the
  // tiles.
  float tileStep = engine::RectTransform::Of(Object(Tile(2))).screenRect().min.x -
                   engine::RectTransform::Of(Object(Tile(1))).screenRect().min.x;
  float before = list.content->screenRect().min.x;
  // The pointer has to be over the list for the wheel to scroll it.
  harness().input().MoveMouse(list.viewRect().center());
  harness().input().Wheel({0, 1});  // away from the player: on down the list
  harness().Step();
  // Moving down the list shifts the content to the left, so the old edge minus the new one is
  // positive.
  EXPECT_GE(before - list.content->screenRect().min.x, tileStep - 0.5f) << "one notch, at least one tile";

  // The first arrow shows the focus on the selected mission; the next ones move the selection.
  Tap(engine::KeyCode::RightArrow);
  auto& navigation = harness().runtime().GetSystem<engine::UiNavigation>();
  ASSERT_NE(navigation.focused(), nullptr);
  EXPECT_EQ(navigation.focused()->name(), "Mission03");
  Tap(engine::KeyCode::RightArrow);
  // Selection may go one past the three unlocked missions; the play button is what stops a locked
  // one from being played.
  EXPECT_EQ(MainMenuManager::CurrentMission, 4);
  EXPECT_TRUE(Object(Tile(4, "/Selected")).activeSelf());
  EXPECT_FALSE(menu().PlayBtn->interactable) << "mission 4 is locked";
  Tap(engine::KeyCode::LeftArrow);
  Tap(engine::KeyCode::LeftArrow);
  // Two steps left, from 4 over 3 to 2. Mission 2 is unlocked, so the play button can be pressed
  // again below.
  EXPECT_EQ(MainMenuManager::CurrentMission, 2);
  // Down to the play button, and in: Enter presses it, as a gamepad's A would.
  for (int i = 0; i < 2; ++i) Tap(engine::KeyCode::DownArrow);
  // Stops here if the focus is elsewhere, since Enter would then press some other control.
  ASSERT_EQ(navigation.focused()->name(), "PlayBtn");
  Tap(engine::KeyCode::Return);
  EXPECT_EQ(ActivePanels(), std::vector<int>{MainMenuManager::kGunPanel});
  Tap(engine::KeyCode::Escape);
  EXPECT_EQ(ActivePanels(), std::vector<int>{MainMenuManager::kMissionPanel}) << "Escape is Back";
}

TEST_F(MenuFeedbackTest, AStoreLinkThatCannotOpenSaysSo) {
  Launch();
  // Replaces the fixture's opener after Launch and reports failure, as a device without a usable
  // browser would.
  harness().runtime().application().urlOpener = [](const std::string&) { return false; };
  Press("Home/RateUs");
  EXPECT_TRUE(Object("Notice").activeSelf());
  EXPECT_EQ(TextAt("Notice/Text"), "Could not open the store page");
  harness().RunRealtime(3.5);
  // The notice must be gone before the second half, or the last check could not tell an old notice
  // from a new one.
  EXPECT_FALSE(Object("Notice").activeSelf());

  harness().runtime().application().urlOpener = [](const std::string&) { return true; };
  Press("Home/MoreGames");
  EXPECT_FALSE(Object("Notice").activeSelf()) << "an opened page needs no word";
}

}  // namespace
}  // namespace game::menutest
