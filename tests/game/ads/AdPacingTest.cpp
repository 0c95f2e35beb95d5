// The shipped house adverts over the shipped level: a pause shows no interstitial in the
// first minute of the run, nor within a minute of the last one closing, however the
// player pauses, restarts the level or goes back to the menu and plays again; an
// interstitial can be closed only after its first seconds.
#include <gtest/gtest.h>

#include <string>

#include "adnet/HouseAds.h"
#include "adnet/HouseAdsSettings.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Harness.h"
#include "game/ShippedGame.h"
#include "game/menu/MissionLaunch.h"

namespace game {
namespace {

class AdPacingTest : public ::testing::Test {
 protected:
  AdPacingTest()
      : ads_(&adnet::HouseAds::Install(harness_.runtime(), adnet::HouseAdsSettings::Load(
                                                               SP_SOURCE_DIR "/" + std::string(adnet::HouseAdsSettings::kDefaultPath)))) {}

  void Play(int mission) {
    std::string error;
    ASSERT_TRUE(LaunchMission(harness_.runtime(), mission, harness_.frameSeconds(), error)) << error;
    harness_.Step(2);
  }
  void Press(const std::string& path) { ASSERT_TRUE(harness_.PressButton("Canvas/" + path)) << path; }
  double Now() { return harness_.runtime().time().unscaledTime; }
  /// Waits (paused, so the level stands still) until this unscaled time.
  void WaitUntil(double seconds) { harness_.RunRealtime(seconds - Now()); }
  /// A pause: true when an interstitial came with it. The pause panel is up either way.
  bool PauseShowsAnAdvert() {
    Press("Play/Pause");
    EXPECT_TRUE(harness_.FindObject("Canvas/Paused")->activeSelf());
    return ads_->overlay().has_value();
  }

  engine::testing::Harness harness_;
  testsupport::ShippedGame game_{harness_};
  adnet::HouseAds* ads_;
};

TEST_F(AdPacingTest, PausesRestartsAndSceneLoadsKeepAMinuteBeforeTheFirstAndAfterEachAdvert) {
  Play(2);
  EXPECT_FALSE(PauseShowsAnAdvert()) << "the first minute of the run";
  WaitUntil(61);
  Press("Paused/Window/Resume");
  ASSERT_TRUE(PauseShowsAnAdvert());
  EXPECT_EQ(ads_->overlay()->kind, adnet::AdKind::Interstitial);
  EXPECT_FALSE(ads_->overlay()->picture.empty()) << "house adverts show a gun or a map";

  // Its close control appears after five seconds.
  harness_.RunRealtime(1);
  EXPECT_GT(ads_->overlay()->secondsUntilClosable, 3.5);
  EXPECT_FALSE(ads_->Close());
  EXPECT_TRUE(ads_->overlay().has_value());
  harness_.RunRealtime(4.1);
  EXPECT_EQ(ads_->overlay()->secondsUntilClosable, 0);
  ASSERT_TRUE(ads_->Close());
  double closedAt = Now();

  Press("Paused/Window/Resume");
  WaitUntil(closedAt + 20);
  EXPECT_FALSE(PauseShowsAnAdvert()) << "a pause soon after";
  Press("Paused/Window/Restart");
  harness_.Step(2);
  WaitUntil(closedAt + 40);
  EXPECT_FALSE(PauseShowsAnAdvert()) << "after a restart";
  Press("Paused/Window/Home");
  harness_.Step(2);
  ASSERT_EQ(harness_.runtime().activeScene().name(), "MainMenu");
  Play(3);
  WaitUntil(closedAt + 59.5);
  EXPECT_FALSE(PauseShowsAnAdvert()) << "after going through the menu";
  Press("Paused/Window/Resume");
  WaitUntil(closedAt + 60.5);
  EXPECT_TRUE(PauseShowsAnAdvert()) << "a minute after the last one closed";
}

}  // namespace
}  // namespace game
