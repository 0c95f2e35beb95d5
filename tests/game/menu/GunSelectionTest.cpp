// The gun shop on the shipped menu scene: the start-up, browsing and its bounds,
// purchases, the choice of the gun for the next level, and the 1000-coin video offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CommitRecordingStore.h"
#include "MenuFixture.h"
#include "adnet/AdNetwork.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "game/GameHooks.h"
#include "game/state/SavedKeys.h"
#include "kit/AmmoPickup.h"
#include "kit/Hooks.h"
#include "kit/Weapon.h"
#include "kit/WeaponSet.h"

namespace game::menutest {
namespace {

using engine::Prefs;
using Names = std::vector<std::string>;

// Drives the shop through its buttons and checks each press in three places: the objects and texts
// on screen, the saved preferences, and the static choice that a level reads later. Browsing or
// selecting changes what is displayed, buying changes the saved coins and ownership, and only the
// shop's play button fixes the gun for the next level. OpenShop() has to run before the shop's
// state is read or its buttons pressed. Tests set coins or ownership directly in the preferences
// to reach a case quickly.
class GunSelectionTest : public MenuFixture {
 protected:
  void OpenShop() {
    Launch();
    Press("Home/Guns");
  }
  Names DisplayedGuns() { return ActiveChildren("Guns/GunDisplays"); }
  Names MissionPanelGuns() { return ActiveChildren("Missions/MissionGuns"); }
  // Returns all the active indices, so a comparison with one number also fails when no marker or
  // more than one is shown.
  std::vector<int> ActiveSelectors() {
    std::vector<int> active;
    for (size_t i = 0; i < shop().Selectors.size(); ++i)
      if (shop().Selectors[i]->activeSelf()) active.push_back(static_cast<int>(i));
    return active;
  }
  bool PlayShown() { return Object("Guns/PlayBtn").activeSelf(); }
  bool BuyShown() { return Object("Guns/BuyBtn").activeSelf(); }
};

TEST_F(GunSelectionTest, FreshInstallDisplaysGunZeroOwnedEverywhere) {
  OpenShop();
  // Nothing in the test grants gun 0; the start-up itself must have saved it as owned.
  EXPECT_EQ(Prefs::GetInt(SavedKeys::Gun(0)), 1);
  EXPECT_EQ(DisplayedGuns(), Names{"Gun0"});
  EXPECT_EQ(MissionPanelGuns(), Names{"Gun0"});
  EXPECT_EQ(ActiveSelectors(), std::vector<int>{0});
  EXPECT_TRUE(PlayShown());
  EXPECT_FALSE(BuyShown());
  EXPECT_EQ(TextAt("Guns/GunTitle"), shop().GunNames[0]);
  EXPECT_EQ(TextAt("Guns/GunPrice"), "0");
  EXPECT_FLOAT_EQ(shop().DamageS->value(), shop().Damage[0]);
  EXPECT_FLOAT_EQ(shop().RangeS->value(), shop().Range[0]);
  EXPECT_EQ(TextAt("Missions/MissionGun"), shop().GunNames[0]);
  EXPECT_EQ(TextAt("Missions/MissionDamage"), menu().GunsDamage[0]);
  EXPECT_TRUE(Object("Guns/GunDisplays").activeSelf()) << "the displays follow the shop's enabled state";
  shop().SetEnabled(false);
  EXPECT_FALSE(Object("Guns/GunDisplays").activeSelf());
  shop().SetEnabled(true);
  EXPECT_TRUE(Object("Guns/GunDisplays").activeSelf());
}

TEST_F(GunSelectionTest, BrowsingStopsAtBothEndsAndShowsBuyForGunsNotOwned) {
  OpenShop();
  Press("Guns/Prev");
  EXPECT_EQ(DisplayedGuns(), Names{"Gun0"}) << "Prev on gun 0 does nothing";

  Press("Guns/Next");
  EXPECT_EQ(DisplayedGuns(), Names{"Gun1"});
  EXPECT_EQ(shop().ActiveGun, 1);
  EXPECT_FALSE(PlayShown());
  EXPECT_TRUE(BuyShown());
  EXPECT_EQ(TextAt("Guns/GunTitle"), shop().GunNames[1]);
  EXPECT_EQ(TextAt("Guns/GunPrice"), std::to_string(shop().GunPrices[1]));
  EXPECT_FLOAT_EQ(shop().AccuracyS->value(), shop().Accuracy[1]);
  // Browsing also moves the mission panel's gun object and name, although the gun shown is not
  // owned.
  EXPECT_EQ(MissionPanelGuns(), Names{"Gun1"});
  EXPECT_EQ(TextAt("Missions/MissionGun"), shop().GunNames[1]);
  // Browsing leaves the selection marker and the damage text where they were.
  EXPECT_EQ(ActiveSelectors(), std::vector<int>{0});
  EXPECT_EQ(TextAt("Missions/MissionDamage"), menu().GunsDamage[0]);

  // From gun 1, four presses reach gun 5 and the other two go past the end. The Prev below then
  // has to show gun 4, which proves the index did not run on to 7.
  for (int i = 0; i < 6; ++i) Press("Guns/Next");
  EXPECT_EQ(DisplayedGuns(), Names{"Gun5"}) << "Next on the last gun does nothing";
  EXPECT_EQ(shop().ActiveGun, 5);
  Press("Guns/Prev");
  EXPECT_EQ(DisplayedGuns(), Names{"Gun4"});
  EXPECT_EQ(MissionPanelGuns(), Names{"Gun4"});

  // Written while gun 4 is on display, so stepping back to gun 3 must read the ownership afresh to
  // offer Play.
  Prefs::SetInt(SavedKeys::Gun(3), 1);
  Press("Guns/Prev");
  EXPECT_TRUE(PlayShown()) << "an owned gun shows its play button";
  EXPECT_FALSE(BuyShown());
}

TEST_F(GunSelectionTest, APurchaseNeedsTheWholePrice) {
  struct Case {
    int shortBy;
    bool bought;
  };
  // With exactly the price, the coins drop to 0 and the gun is owned; with one coin less, price -
  // 1 stays untouched and the notice opens.
  for (Case c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE(c.shortBy);
    // Clears the first pass's purchase; otherwise gun 2 would already be owned when the refusal is
    // tested.
    engine::Prefs::DeleteAll();
    OpenShop();
    Press("Guns/Selectors/Select2");
    int price = shop().GunPrices[2];
    ASSERT_GT(price, 0);
    Prefs::SetInt(SavedKeys::TotalCash, price - c.shortBy);
    Press("Guns/BuyBtn");
    EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), c.bought ? 0 : price - 1);
    EXPECT_EQ(Prefs::GetInt(SavedKeys::Gun(2)), c.bought ? 1 : 0);
    EXPECT_EQ(PlayShown(), c.bought);
    EXPECT_EQ(BuyShown(), !c.bought);
    EXPECT_EQ(Object("Guns/NotEnoughCoins").activeSelf(), !c.bought);
    // The preferences are read straight after the press, but the coin read-out is compared only
    // after a frame has run.
    harness().Step();
    EXPECT_EQ(TextAt("TopBar/TotalCash"), c.bought ? "0" : std::to_string(price - 1));
    if (!c.bought) {
      Press("Guns/NotEnoughCoins/Window/NoThanks");
      EXPECT_FALSE(Object("Guns/NotEnoughCoins").activeSelf());
    }
  }
}

TEST_F(GunSelectionTest, APurchaseSavesTheCoinsAndTheGunAsOneCommit) {
  auto recorder = std::make_unique<testsupport::CommitRecordingStore>();
  // The reference is taken before ownership moves to the runtime, and it stays usable only as long
  // as the runtime keeps this store.
  testsupport::CommitRecordingStore& store = *recorder;
  // Swapped in before the shop opens, so that everything saved from start-up on goes through the
  // recorder.
  harness().runtime().SetPrefs(std::move(recorder));
  OpenShop();
  Press("Guns/Selectors/Select2");
  Prefs::SetInt(SavedKeys::TotalCash, shop().GunPrices[2]);
  Press("Guns/BuyBtn");
  ASSERT_EQ(Prefs::GetInt(SavedKeys::Gun(2)), 1);
  // The whole commit is compared. If Gun2 stood in a commit without TotalCash, an interruption
  // between the two saves could keep one and lose the other.
  EXPECT_EQ(store.CommitOf(SavedKeys::Gun(2)), (testsupport::CommitRecordingStore::Commit{"TotalCash", "Gun2"}));
}

TEST_F(GunSelectionTest, APriceTextThatIsNoNumberBuysNothing) {
  OpenShop();
  Press("Guns/Next");
  // Far more than enough, so a refusal below can only come from the price text.
  Prefs::SetInt(SavedKeys::TotalCash, 100000);
  // The text must be a number as a whole: "2000 coins" may not pass as 2000, nor "0x10" as 0 or
  // 16, nor an empty text as a free gun.
  for (const char* price : {"2000 coins", "", "0x10"}) {
    shop().GunPrice->text = price;
    Press("Guns/BuyBtn");
    EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 100000) << price;
    EXPECT_EQ(Prefs::GetInt(SavedKeys::Gun(1)), 0);
  }
  // One fault for each of the three refused presses.
  EXPECT_EQ(Faults().size(), 3u);
}

TEST_F(GunSelectionTest, GunSelChoosesTheDisplayedGunForTheLevelsOfThisRun) {
  OpenShop();
  Prefs::SetInt(SavedKeys::Gun(3), 1);
  Press("Guns/Selectors/Select3");
  EXPECT_EQ(ActiveSelectors(), std::vector<int>{3});
  EXPECT_EQ(TextAt("Missions/MissionDamage"), menu().GunsDamage[3]);
  EXPECT_EQ(MissionPanelGuns(), Names{"Gun0"}) << "SelectGun leaves the mission panel's gun object";
  // Selecting only changes the display; the static choice keeps its old value until Play is
  // pressed.
  EXPECT_EQ(GunSelection::SelectedGun, 0);

  Press("Guns/PlayBtn");  // GunSel, then the loading sequence
  EXPECT_EQ(GunSelection::SelectedGun, 3);
  // The shop and the kit number their guns differently: shop gun 3 is kit weapon 5.
  EXPECT_EQ(GunSelection::SelectedKitWeapon(), 5);
  EXPECT_EQ(MissionPanelGuns(), Names{"Gun3"});

  harness().Run(3.5);
  ASSERT_EQ(harness().runtime().activeScene().name(), "Tutorial");
  LoadScene("MainMenu");
  harness().Step();
  // Back in the menu the shop shows gun 0 again, while the choice holds.
  EXPECT_EQ(DisplayedGuns(), Names{"Gun0"});
  EXPECT_EQ(shop().ActiveGun, 0);
  // SelectedGun is static and outlives the scene, while ActiveGun belongs to the shop and starts
  // again at 0 with the reloaded menu.
  EXPECT_EQ(GunSelection::SelectedGun, 3);
}

// A level stand-in with the kit's weapon set of eight weapons and two ammunition pickups.
std::string LevelWithWeapons() {
  // The weapon objects and the references to them are built side by side from the same id, so each
  // entry in the set's list finds its child.
  std::string weapons, refs;
  for (int i = 0; i < 8; ++i) {
    std::string id = "\"w" + std::to_string(i) + "\"";
    // Only entries after the first get a leading comma, which keeps the JSON valid. Each weapon
    // starts as carried, so the test can see the others being taken away.
    weapons += std::string(i ? "," : "") + R"({"id": )" + id + R"(, "name": "W)" + std::to_string(i) +
               R"(", "components": [{"type": "Weapon", "fields": {"carried": true}}]})";
    refs += std::string(i ? "," : "") + R"({"ref": )" + id + "}";
  }
  // The pickups start with weapons 2 and 7, neither of them the chosen 5, so both have to be
  // changed for the test to pass.
  return R"({"objects": [{"id": "set", "name": "Weapons", "components": [{"type": "WeaponSet", "fields":
             {"weapons": [)" + refs + R"(]}}], "children": [)" + weapons + R"(]},
           {"id": "a1", "name": "Ammo1", "components": [{"type": "AmmoPickup", "fields": {"weaponNumber": 2}}]},
           {"id": "a2", "name": "Ammo2", "components": [{"type": "AmmoPickup", "fields": {"weaponNumber": 7}}]}]})";
}

TEST_F(GunSelectionTest, TheLevelEquipsAndFeedsOnlyTheChosenGun) {
  // The game's hooks, as the game installs them at start-up, for this test only.
  struct InstalledHooks {
    InstalledHooks() { GameHooks::Install(); }
    // The hooks are global, so they are put back to their defaults on the way out. Being a
    // destructor, this also runs when an ASSERT leaves the test early.
    ~InstalledHooks() { kit::Hooks::Get() = kit::Hooks{}; }
  } hooks;
  OpenShop();
  // Has to be in place before Play is pressed, because the loading sequence then loads this scene
  // under the name Tutorial.
  harness().AddAsset("scenes/Tutorial.json", LevelWithWeapons());
  Prefs::SetInt(SavedKeys::Gun(3), 1);
  Press("Guns/Selectors/Select3");
  Press("Guns/PlayBtn");
  harness().Run(3.5);
  ASSERT_EQ(harness().runtime().activeScene().name(), "Tutorial") << harness().sceneError();
  harness().Step();

  auto* set = harness().runtime().FindObjectOfType<kit::WeaponSet>();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->firstWeapon, 5);
  EXPECT_EQ(set->currentIndex(), 5) << "the player starts holding the chosen gun";
  // All eight weapons began as carried; only index 5 may still be.
  for (int i = 0; i < set->count(); ++i) EXPECT_EQ(set->weaponAt(i)->carried, i == 5) << "weapon " << i;
  for (kit::AmmoPickup* pickup : harness().runtime().FindObjectsOfType<kit::AmmoPickup>())
    EXPECT_EQ(pickup->weaponNumber, 5) << pickup->name() << " feeds the chosen gun";
  // The message is built only when the check fails, and then the list has a first entry to print.
  EXPECT_TRUE(Faults().empty()) << Faults().front();
}

TEST_F(GunSelectionTest, TheThousandCoinOfferWaitsForAVideoThatPlaysToItsEnd) {
  OpenShop();
  Press("Guns/FreeCoins");  // no video is ready
  // The request is remembered even though no video could be shown; no coins are paid for it.
  EXPECT_EQ(Prefs::GetInt(SavedKeys::Reward1000), 1);
  EXPECT_EQ(ads().CountCalls("ShowRewardedVideo()"), 0u);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 0);

  ads().SetRewardedReady(true);
  // The offer is already pending from the first press, so this one must not add a second grant.
  Press("Guns/FreeCoins");
  EXPECT_EQ(ads().CountCalls("ShowRewardedVideo()"), 1u);
  // The coins are due on the Finish event, not on showing the video, so the test sends that event
  // itself.
  ads().Emit(adnet::AdKind::RewardedVideo, adnet::AdEvent::Finish);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 1000) << "one grant, paid once";
  EXPECT_EQ(Prefs::GetInt(SavedKeys::Reward1000), 0);
  harness().Step();
  EXPECT_EQ(TextAt("TopBar/TotalCash"), "1000");
}

}  // namespace
}  // namespace game::menutest
