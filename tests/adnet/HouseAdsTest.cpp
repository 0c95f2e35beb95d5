// The offline house adverts in a running game: loading, interstitial pacing, the rewarded
// video's countdown on real time, the overlay's controls, and events that arrive only
// between frames.
#include "adnet/HouseAds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adnet/AdService.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

namespace adnet {
namespace {

using Events = std::vector<std::string>;

// Drives house adverts inside a test harness and compares the events they report with an exact
// list. A recorder per advert kind appends "Kind.Event", plus ": reason" when there is an error
// text, to one shared list, so order and absence are checked as well. Events reach that list only
// when the harness runs a frame, so tests call, step and then compare. InitializeAndLoad must come
// before a show that should succeed; it uses up the first 2 s of real time and empties the list.
class HouseAdsTest : public ::testing::Test {
 protected:
  HouseAdsTest() : ads(HouseAds::Install(harness.runtime(), Settings())) {
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::RewardedVideo}) {
      // The kind is captured by value because the loop variable is gone by the time an event
      // arrives.
      AdCallback record = [this, kind](AdEvent event, const std::string& errorText) {
        events.push_back(std::string(AdKindName(kind)) + "." + AdEventName(event) +
                         (errorText.empty() ? "" : ": " + errorText));
      };
      if (kind == AdKind::Banner) ads.SetBannerCallback(record);
      if (kind == AdKind::Interstitial) ads.SetInterstitialCallback(record);
      if (kind == AdKind::RewardedVideo) ads.SetRewardedVideoCallback(record);
    }
  }

  // Loading takes 2 s but the first interstitial must wait 60, so one can be loaded and still not
  // ready. Two adverts are the fewest that can show turns being taken.
  static HouseAdsSettings Settings() {
    HouseAdsSettings settings;
    settings.loadDelaySeconds = 2;
    settings.interstitialFirstAfterSeconds = 60;
    settings.interstitialMinIntervalSeconds = 60;
    settings.rewardedVideoSeconds = 15;
    settings.adverts = {{"Rifle", "Buy the rifle", ""}, {"Mission 9", "Plant the bomb", ""}};
    return settings;
  }

  double Now() { return harness.runtime().time().unscaledTime; }
  // Takes a point on the unscaled clock, not a duration: at 59.9, RunUntil(60) runs the remaining
  // 0.1 s. Keep targets ahead of Now(), or the duration turns negative.
  void RunUntil(double unscaledSeconds) { harness.RunRealtime(unscaledSeconds - Now()); }
  // Initialises and waits until both kinds have loaded.
  void InitializeAndLoad() {
    ads.Initialize();
    harness.RunRealtime(2.0);
    ASSERT_EQ(events, (Events{"Interstitial.Loaded", "RewardedVideo.Loaded"}));
    events.clear();
  }

  // Must stay declared before ads: members are initialised in declaration order, and Install needs
  // the harness's runtime.
  engine::testing::Harness harness;
  HouseAds& ads;
  Events events;
};

TEST_F(HouseAdsTest, NothingIsReadyBeforeInitialisationAndLoading) {
  EXPECT_EQ(AdService::Current(), &ads);
  EXPECT_FALSE(ads.IsRewardedVideoReady());
  ads.ShowRewardedVideo();
  ads.ShowBanner();
  harness.Step();
  EXPECT_EQ(events, (Events{"RewardedVideo.ShowFailure: the advertising package is not initialised",
                            "Banner.ShowFailure: the advertising package is not initialised"}));
  EXPECT_FALSE(ads.overlay());

  events.clear();
  ads.Initialize();
  // 1.9 s stops just short of the 2 s load delay; the 0.1 s below completes it.
  harness.RunRealtime(1.9);
  EXPECT_FALSE(ads.IsRewardedVideoReady());
  EXPECT_EQ(ads.RewardedVideoUnreadyReason(), "no rewarded video has loaded yet");
  harness.RunRealtime(0.1);
  EXPECT_TRUE(ads.IsRewardedVideoReady());
  ads.Initialize();  // a second wake's set-up: no second load
  // Longer than the load delay, so a second load would have added its events to the list by now.
  harness.RunRealtime(3);
  EXPECT_EQ(events, (Events{"Interstitial.Loaded", "RewardedVideo.Loaded"}));
}

TEST_F(HouseAdsTest, InterstitialsWaitSixtySecondsIntoTheRunAndSixtyAfterTheLast) {
  InitializeAndLoad();
  RunUntil(59.9);
  EXPECT_FALSE(ads.IsInterstitialReady());
  EXPECT_EQ(ads.InterstitialUnreadyReason(), "no interstitial in the first 60 s of a run");
  RunUntil(60);
  ASSERT_TRUE(ads.IsInterstitialReady());

  ads.ShowInterstitial();
  ASSERT_TRUE(ads.overlay());
  EXPECT_EQ(ads.overlay()->kind, AdKind::Interstitial);
  EXPECT_EQ(ads.overlay()->title, "Rifle");
  EXPECT_EQ(ads.overlay()->closeLabel, "Close");
  EXPECT_FALSE(ads.IsInterstitialReady()) << "one is showing";
  EXPECT_FALSE(ads.IsRewardedVideoReady()) << "one is showing";
  RunUntil(75);
  ads.Click();
  ads.Close();
  double closedAt = Now();
  EXPECT_FALSE(ads.overlay());
  harness.Step();
  EXPECT_EQ(events, (Events{"Interstitial.ShowSuccess", "Interstitial.Click", "Interstitial.Close"}));

  // Shown at 60 and closed at about 75, the advert is now some 74 s past its showing yet still
  // blocks the next one, which proves the interval runs from the close.
  RunUntil(closedAt + 59.5);
  EXPECT_FALSE(ads.IsInterstitialReady());
  EXPECT_EQ(ads.InterstitialUnreadyReason(), "the last interstitial closed less than 60 s ago");
  ads.ShowInterstitial();  // shown anyway: refused, and the game goes on
  harness.Step();
  EXPECT_EQ(events.back(), "Interstitial.ShowFailure: the last interstitial closed less than 60 s ago");
  EXPECT_FALSE(ads.overlay());
  RunUntil(closedAt + 60);
  EXPECT_TRUE(ads.IsInterstitialReady());
  ads.ShowInterstitial();
  // The refused show above used up no turn; had it done so, "Rifle" would be back.
  EXPECT_EQ(ads.overlay()->title, "Mission 9") << "adverts take turns";
}

TEST_F(HouseAdsTest, RewardedVideoClosedEarlyGivesCloseAndNoFinish) {
  InitializeAndLoad();
  ads.ShowRewardedVideo();
  ASSERT_TRUE(ads.overlay());
  EXPECT_EQ(ads.overlay()->kind, AdKind::RewardedVideo);
  EXPECT_DOUBLE_EQ(ads.overlay()->secondsRemaining, 15);
  harness.RunRealtime(5);
  EXPECT_NEAR(ads.overlay()->secondsRemaining, 10, 1e-6);
  ads.Close();
  // Outlasts the 10 s left on the video, so a countdown still running after the close would betray
  // itself with a Finish. It also covers the next load.
  harness.RunRealtime(30);
  EXPECT_EQ(events, (Events{"RewardedVideo.ShowSuccess", "RewardedVideo.Close", "RewardedVideo.Loaded"}));
  EXPECT_TRUE(ads.IsRewardedVideoReady()) << "the next video loads after the close";
}

TEST_F(HouseAdsTest, RewardedVideoPlayedToItsEndOnRealTimeGivesFinishThenClose) {
  InitializeAndLoad();
  engine::Time::SetTimeScale(0);  // a result panel froze the game
  double gameTime = harness.runtime().time().time;
  ads.ShowRewardedVideo();
  harness.RunRealtime(14.9);
  ASSERT_TRUE(ads.overlay());
  EXPECT_EQ(events, (Events{"RewardedVideo.ShowSuccess"}));
  harness.RunRealtime(0.1);
  EXPECT_FALSE(ads.overlay());
  // No Loaded yet: the next video needs its own 2 s after the close.
  EXPECT_EQ(events, (Events{"RewardedVideo.ShowSuccess", "RewardedVideo.Finish", "RewardedVideo.Close"}));
  EXPECT_EQ(harness.runtime().time().time, gameTime) << "game time stood still all along";
}

TEST_F(HouseAdsTest, EventsArriveBetweenFramesNeverInsideTheCall) {
  InitializeAndLoad();
  ads.SetBannerAlignment(AlignTop | AlignHorizontalCenter);
  ads.ShowBanner();
  ads.ShowRewardedVideo();
  // The calls have already taken effect, as banner() shows below; only the notices wait for the
  // frame.
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(ads.banner());
  EXPECT_EQ(ads.banner()->alignment, 10);

  // A callback that asks for another advert sees its events on the following frame.
  ads.SetRewardedVideoCallback([this](AdEvent event, const std::string&) {
    events.push_back(std::string("RewardedVideo.") + AdEventName(event));
    if (event == AdEvent::ShowSuccess) ads.ShowRewardedVideo();
  });
  harness.Step();
  // The replacement callback receives an event queued before it was set, so the callback is chosen
  // at delivery.
  EXPECT_EQ(events, (Events{"Banner.ShowSuccess", "RewardedVideo.ShowSuccess"}));
  // The first video is still showing when the callback asks for another, so that request is
  // refused, and the refusal waits for this second step.
  harness.Step();
  EXPECT_EQ(events.back(), "RewardedVideo.ShowFailure");
}

TEST_F(HouseAdsTest, FailingCallbackIsLoggedAndLaterEventsStillArrive) {
  InitializeAndLoad();
  // The banner is asked for first, so this throw comes ahead of the video's event, which must
  // survive it.
  ads.SetBannerCallback([](AdEvent, const std::string&) { throw std::runtime_error("broken"); });
  ads.ShowBanner();
  ads.ShowRewardedVideo();
  harness.Step();
  EXPECT_TRUE(harness.LogContains("error: [House Ads] the Banner callback failed on ShowSuccess: broken"));
  EXPECT_EQ(events, (Events{"RewardedVideo.ShowSuccess"}));
}

}  // namespace
}  // namespace adnet
