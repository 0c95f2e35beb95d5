// The ad manager: registration and survival across scene loads, the package set-up, the
// three operations, every callback's log lines, and the grant flags that rewarded videos
// pay, also across a restart of the game and with the shipped house adverts.
#include "game/ads/AdsManagerKAVO.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../CommitRecordingStore.h"
#include "adnet/HouseAds.h"
#include "adnet/ScriptedAds.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/testing/FileSizeLimit.h"
#include "engine/testing/Harness.h"
#include "game/state/SavedKeys.h"

namespace game {
namespace {

using adnet::AdEvent;
using adnet::AdKind;
using engine::Prefs;
using Lines = std::vector<std::string>;

// Drives the ad manager against a scripted advertising package that records each call and emits
// events on demand, and later against the house adverts. The package is installed before
// AddManager runs, because the manager does its set-up as it wakes, inside AddComponent. Pending
// rewards are flags in the preferences: a test sets a flag, a rewarded video's Finish event turns
// it into TotalCash, and ShowFailure drops it. The restart test opens one SQLite file under three
// harnesses in turn, so flags and coins must outlast a run.
AdsManagerKAVO& AddManager(engine::testing::Harness& harness, const std::string& name = "AdsManager") {
  return *harness.CreateObject(name).AddComponent<AdsManagerKAVO>();
}

// Compared as a whole list, so a missing, extra or swapped call fails. Consent, the age tag and
// logging come before Initialize(), and the three callbacks are handed over after it.
const Lines kSetUp = {"SetUserConsent(true)", "SetTagForUnderAgeOfConsent(false)", "SetLogging(true)", "Initialize()",
                      "SetBannerCallback", "SetInterstitialCallback", "SetRewardedVideoCallback"};

// Leaves the manager out, so that each test decides what is in place before it wakes.
class AdsManagerTest : public ::testing::Test {
 protected:
  AdsManagerTest() : ads(adnet::ScriptedAds::Install(harness.runtime())) {}

  // Must stay declared before ads: members are initialised in declaration order, and the package
  // is installed into this harness's runtime.
  engine::testing::Harness harness;
  adnet::ScriptedAds& ads;
};

TEST_F(AdsManagerTest, WakeRegistersKeepsAcrossLoadsAndSetsUpThePackageInOrder) {
  // The instance handle is static, so this also checks that no manager from an earlier test in the
  // same process is still registered.
  EXPECT_FALSE(AdsManagerKAVO::instance);
  AdsManagerKAVO& manager = AddManager(harness);
  EXPECT_EQ(AdsManagerKAVO::instance.get(), &manager);
  EXPECT_EQ(ads.calls(), kSetUp);

  harness.runtime().ReplaceActiveScene("Level1", 1);
  // A frame passes before the check, so anything the scene change removes with a delay is gone by
  // then.
  harness.Step();
  EXPECT_EQ(AdsManagerKAVO::instance.get(), &manager) << "the manager survives the load";
  // The manager's object has moved out of the active scene into the kept one, which a replacement
  // of the active scene leaves alone.
  EXPECT_EQ(manager.gameObject().scene(), &harness.runtime().keptScene());
}

TEST_F(AdsManagerTest, SecondManagerThatWakesIsRemovedAndLeavesTheFirstRegistered) {
  AdsManagerKAVO& first = AddManager(harness);
  harness.runtime().ReplaceActiveScene("MainMenu", 0);  // back to the scene that holds one
  engine::GameObject& secondObject = harness.CreateObject("AdsManager");
  secondObject.AddComponent<AdsManagerKAVO>();
  // Checked before any frame passes: the second manager must not take over the registration even
  // for a moment.
  EXPECT_EQ(AdsManagerKAVO::instance.get(), &first);
  EXPECT_EQ(ads.CountCalls("Initialize()"), 2u) << "the set-up runs again, harmlessly";

  harness.Step();
  // Only the component is gone. The object that carried it is still there to be asked.
  EXPECT_EQ(secondObject.GetComponent<AdsManagerKAVO>(), nullptr);
  EXPECT_EQ(AdsManagerKAVO::instance.get(), &first);

  // The callbacks handed over by the removed one still reach the game.
  Prefs::SetInt(SavedKeys::Reward1000, 1);
  // The second manager handed its callbacks over last and its component no longer exists, so
  // paying here must not depend on the component being alive.
  ads.Emit(AdKind::RewardedVideo, AdEvent::Finish);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 1000);
}

TEST_F(AdsManagerTest, OperationsAreNamedMethodsAndBannerAlignmentIsSetOnce) {
  AdsManagerKAVO& manager = AddManager(harness);
  // Drops the recorded set-up calls, so the list compared below holds only what the operations
  // cause.
  ads.ClearCalls();
  const engine::ComponentType* type = engine::ComponentRegistry::Global().Find("AdsManagerKAVO");
  ASSERT_NE(type, nullptr);
  // A scene button names its method as text, so renaming one of these in the class without its
  // registration would leave the button with nothing to call.
  for (const char* name : {"ShowBanner", "ShowInterstitial", "ShowRewardVideo"})
    ASSERT_NE(type->FindMethod(name, engine::ArgKind::None), nullptr) << name;

  // As a scene button would: by name, through the registry.
  const engine::MethodInfo& showBanner = *type->FindMethod("ShowBanner", engine::ArgKind::None);
  harness.runtime().CallMethod(manager, showBanner, {}, "onClick");
  harness.runtime().CallMethod(manager, showBanner, {}, "onClick");
  // The first call sets the alignment and shows the banner, the second only shows it: three
  // entries for two calls.
  EXPECT_EQ(ads.calls(), (Lines{"SetBannerAlignment(10)", "ShowBanner()", "ShowBanner()"}));
}

TEST_F(AdsManagerTest, AdvertsShowOnlyWhenReadyAndOtherwiseOnlyLog) {
  AdsManagerKAVO& manager = AddManager(harness);
  ads.ClearCalls();
  manager.ShowInterstitial();
  // Set before the refused video to tell a refusal from a failure: a ShowFailure event would clear
  // this flag, while a video that was never ready has to leave it at 1.
  Prefs::SetInt(SavedKeys::DoubleCoins, 1);
  manager.ShowRewardVideo();
  // Each operation asks about readiness once, and no show call follows a negative answer.
  EXPECT_EQ(ads.calls(), (Lines{"IsInterstitialReady()", "IsRewardedVideoReady()"}));
  EXPECT_TRUE(harness.LogContains("[Kavo Ads] Interstitial ad has not been cached."));
  EXPECT_TRUE(harness.LogContains("[Kavo Ads] Reward video ad has not been cached."));
  EXPECT_EQ(Prefs::GetInt(SavedKeys::DoubleCoins), 1) << "the grant stays pending";

  ads.ClearCalls();
  harness.ClearLog();
  ads.SetInterstitialReady(true);
  ads.SetRewardedReady(true);
  manager.ShowInterstitial();
  manager.ShowRewardVideo();
  EXPECT_EQ(ads.calls(),
            (Lines{"IsInterstitialReady()", "ShowInterstitial()", "IsRewardedVideoReady()", "ShowRewardedVideo()"}));
  // Showing a ready advert writes nothing itself. The scripted package emits no event here, and
  // the other log lines come from the callbacks.
  EXPECT_TRUE(harness.logLines().empty());
}

TEST_F(AdsManagerTest, EveryCallbackLogsItsEventAndWhatHappened) {
  AddManager(harness);
  struct Case {
    AdKind kind;
    AdEvent event;
    const char* errorText;
    // The complete log expected for one event. The first line is the callback's prefix, the event
    // name, a line break and the error text, so with an empty text it still ends in the line
    // break.
    Lines lines;
  };
  const std::string banner = "[Kavo Ads] BannerdDelegate:";
  const std::string interstitial = "[Kavo Ads] InterstitialAdDelegate:";
  const std::string video = "[Kavo Ads] RewardVideoDelegate:";
  std::vector<Case> cases = {
      {AdKind::Banner, AdEvent::Close, "", {banner + "Close\n", "[Kavo Ads] Banner advertising has been closed."}},
      {AdKind::Banner, AdEvent::Click, "", {banner + "Click\n", "[Kavo Ads] Banner advertising has been clicked."}},
      {AdKind::Banner, AdEvent::ShowSuccess, "", {banner + "ShowSuccess\n", "[Kavo Ads] Banner advertising has been shown."}},
      {AdKind::Banner, AdEvent::ShowFailure, "no fill",
       {banner + "ShowFailure\nno fill", "[Kavo Ads] Banner advertising show failed, the error message:no fill"}},
      {AdKind::Interstitial, AdEvent::Close, "",
       {interstitial + "Close\n", "[Kavo Ads] Interstital advertising has been closed."}},
      {AdKind::Interstitial, AdEvent::Click, "",
       {interstitial + "Click\n", "[Kavo Ads] Interstital advertising has been clicked."}},
      {AdKind::Interstitial, AdEvent::ShowSuccess, "",
       {interstitial + "ShowSuccess\n", "[Kavo Ads] Interstital advertising has been shown."}},
      {AdKind::Interstitial, AdEvent::ShowFailure, "timeout",
       {interstitial + "ShowFailure\ntimeout", "[Kavo Ads] Interstital advertising show failed, the error message:timeout"}},
      {AdKind::RewardedVideo, AdEvent::Close, "",
       {video + "Close\n", "[Kavo Ads] Reward video advertising has been closed."}},
      {AdKind::RewardedVideo, AdEvent::Click, "",
       {video + "Click\n", "[Kavo Ads] Reward video advertising has been clicked."}},
      {AdKind::RewardedVideo, AdEvent::ShowSuccess, "",
       {video + "ShowSuccess\n", "[Kavo Ads] Reward video advertising has shown successful."}},
      {AdKind::RewardedVideo, AdEvent::ShowFailure, "gone",
       {video + "ShowFailure\ngone", "[Kavo Ads] Reward video advertising show failed, the error message:gone"}},
      {AdKind::RewardedVideo, AdEvent::Finish, "",
       {video + "Finish\n", "[Kavo Ads] Reward video advertising has been played finish, give rewards to the player."}},
  };
  // Events after which a callback logs only its first line.
  for (AdEvent quiet : {AdEvent::Loaded, AdEvent::Purchase, AdEvent::LoadFailure}) {
    std::string name = adnet::AdEventName(quiet);
    // A list of one line is the point: equality also fails if a callback adds a second line for
    // these events.
    cases.push_back({AdKind::Banner, quiet, "", {banner + name + "\n"}});
    cases.push_back({AdKind::Interstitial, quiet, "", {interstitial + name + "\n"}});
    cases.push_back({AdKind::RewardedVideo, quiet, "", {video + name + "\n"}});
  }
  // Finish has a second line for rewarded videos only, as there is no reward to announce for the
  // other two kinds.
  cases.push_back({AdKind::Banner, AdEvent::Finish, "", {banner + "Finish\n"}});
  cases.push_back({AdKind::Interstitial, AdEvent::Finish, "", {interstitial + "Finish\n"}});
  // An error text is still appended to the first line when the event has no message of its own.
  cases.push_back({AdKind::Interstitial, AdEvent::LoadFailure, "offline", {interstitial + "LoadFailure\noffline"}});

  for (const Case& c : cases) {
    // One manager and one log serve every case, so the log is emptied for the equality to cover
    // this event alone.
    harness.ClearLog();
    ASSERT_TRUE(ads.Emit(c.kind, c.event, c.errorText));
    EXPECT_EQ(harness.logLines(), c.lines) << adnet::AdKindName(c.kind) << " " << adnet::AdEventName(c.event);
  }
}

TEST_F(AdsManagerTest, RewardedVideoEventsSettleTheGrantFlags) {
  struct Case {
    const char* what;
    // The flags before the events. The fields after the event list are the coins and flags
    // expected once all of them have been emitted.
    int reward1000, doubleCoins;
    std::vector<AdEvent> events;
    int cash, reward1000After, doubleCoinsAfter;
  };
  // Worked through for the duplicated finish: with both flags at 1 the first Finish adds 1000 and
  // 500 and sets both to 0, so the second finds nothing pending and the total stays 1500. Close
  // leaves the flags as they were, which keeps the grant for a later video, while ShowFailure
  // clears them without paying.
  const Case cases[] = {
      {"one finish pays both", 1, 1, {AdEvent::ShowSuccess, AdEvent::Finish, AdEvent::Close}, 1500, 0, 0},
      {"the 1000-coin offer", 1, 0, {AdEvent::Finish}, 1000, 0, 0},
      {"the coin bonus", 0, 1, {AdEvent::Finish}, 500, 0, 0},
      {"nothing pending", 0, 0, {AdEvent::Finish}, 0, 0, 0},
      {"a duplicated finish pays once", 1, 1, {AdEvent::Finish, AdEvent::Finish}, 1500, 0, 0},
      {"show failure clears both", 1, 1, {AdEvent::ShowFailure}, 0, 0, 0},
      {"close pays nothing", 1, 1, {AdEvent::ShowSuccess, AdEvent::Close}, 0, 1, 1},
      {"click and load events pay nothing", 1, 1, {AdEvent::Click, AdEvent::Loaded, AdEvent::LoadFailure}, 0, 1, 1},
      {"finish after a failure pays nothing", 1, 1, {AdEvent::ShowFailure, AdEvent::Finish}, 0, 0, 0},
  };
  AddManager(harness);
  for (const Case& c : cases) {
    // The manager is shared by all cases, so coins and flags left by the previous one are wiped
    // before the new start values go in.
    Prefs::DeleteAll();
    Prefs::SetInt(SavedKeys::TotalCash, 0);
    Prefs::SetInt(SavedKeys::Reward1000, c.reward1000);
    Prefs::SetInt(SavedKeys::DoubleCoins, c.doubleCoins);
    // The same error text goes with every event, Finish included, so a grant must be settled by
    // the kind of event and not by whether a text is present.
    for (AdEvent event : c.events) ads.Emit(AdKind::RewardedVideo, event, "error");
    EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), c.cash) << c.what;
    EXPECT_EQ(Prefs::GetInt(SavedKeys::Reward1000), c.reward1000After) << c.what;
    EXPECT_EQ(Prefs::GetInt(SavedKeys::DoubleCoins), c.doubleCoinsAfter) << c.what;
  }
}

TEST_F(AdsManagerTest, AGrantIsSettledWithItsCoinsAsOneCommit) {
  using Commit = testsupport::CommitRecordingStore::Commit;
  auto recorder = std::make_unique<testsupport::CommitRecordingStore>();
  // Taken before the pointer is moved into the runtime, which owns the store from then on. The
  // reference is how the test still reads the commits.
  testsupport::CommitRecordingStore& store = *recorder;
  harness.runtime().SetPrefs(std::move(recorder));
  AddManager(harness);
  Prefs::SetInt(SavedKeys::Reward1000, 1);
  Prefs::SetInt(SavedKeys::DoubleCoins, 1);
  ads.Emit(AdKind::RewardedVideo, AdEvent::Finish);
  // Flags and coins have to reach the store together. Split into two commits, a stop between them
  // could either lose the coins or leave a flag that pays a second time.
  EXPECT_EQ(store.commits.back(), (Commit{"Reward1000", "DoubleCoins", "TotalCash"}));
  Prefs::SetInt(SavedKeys::Reward1000, 1);
  ads.Emit(AdKind::RewardedVideo, AdEvent::ShowFailure);
  // Only Reward1000 was pending this time, yet both flags are written: settling clears the pair
  // without looking at which was set. TotalCash is absent because a failure pays nothing.
  EXPECT_EQ(store.commits.back(), (Commit{"Reward1000", "DoubleCoins"}));
}

TEST_F(AdsManagerTest, GrantAskedWhileNoVideoWasReadyIsPaidByTheNextFinishedVideo) {
  AdsManagerKAVO& manager = AddManager(harness);
  Prefs::SetInt(SavedKeys::TotalCash, 40);
  Prefs::SetInt(SavedKeys::DoubleCoins, 1);  // the level's coin bonus, with no video ready
  manager.ShowRewardVideo();
  // Thirty frames with no video show that the pending grant does not lapse with time.
  harness.Step(30);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::DoubleCoins), 1);

  Prefs::SetInt(SavedKeys::Reward1000, 1);  // later, the shop's 1000-coin offer
  ads.SetRewardedReady(true);
  manager.ShowRewardVideo();
  ads.Emit(AdKind::RewardedVideo, AdEvent::Finish);
  // 40 + 1000 + 500: one finished video pays every pending grant, not just the one it was asked
  // for.
  EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 1540);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::Reward1000), 0);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::DoubleCoins), 0);
}

TEST(AdsManagerWithoutPackageTest, GameGoesOnWithoutAdverts) {
  // A plain harness instead of the fixture, whose constructor would install the scripted package.
  engine::testing::Harness harness;
  AdsManagerKAVO& manager = AddManager(harness);
  EXPECT_TRUE(harness.LogContains("warning: [Kavo Ads] No advertising package is installed; adverts are off."));
  manager.ShowBanner();
  manager.ShowInterstitial();
  manager.ShowRewardVideo();
  harness.Step();
  EXPECT_TRUE(harness.LogContains("[Kavo Ads] Interstitial ad has not been cached."));
  EXPECT_TRUE(harness.LogContains("[Kavo Ads] Reward video ad has not been cached."));
  EXPECT_EQ(AdsManagerKAVO::instance.get(), &manager);
}

// A folder of its own under the test temp folder, removed at the end.
class ScratchFolder {
 public:
  // mkdtemp writes the unique name over the six X characters in place, so the path is copied only
  // after the call. A constructor cannot use the ASSERT macros, which return from the function,
  // hence ADD_FAILURE.
  ScratchFolder() {
    std::string pattern = ::testing::TempDir() + "ads-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code error;
    // The overload with an error code reports file errors there instead of throwing, which would
    // end the program from a destructor.
    std::filesystem::remove_all(path_, error);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

TEST(AdsManagerRestartTest, PendingGrantSurvivesARestartAndIsPaidOnce) {
  ScratchFolder folder;
  const std::string store = folder.File("prefs.db");
  // One start of the game on the shared file. The store goes in first, so the manager wakes with
  // the saved preferences already in place.
  auto startGame = [&store](engine::testing::Harness& harness) -> adnet::ScriptedAds& {
    harness.runtime().SetPrefs(engine::OpenSqlitePrefStore(store, harness.runtime().logger()));
    adnet::ScriptedAds& ads = adnet::ScriptedAds::Install(harness.runtime());
    AddManager(harness);
    return ads;
  };
  {
    // Each block is one run. The harness is destroyed at the closing brace, before the next one
    // opens the same file.
    engine::testing::Harness harness;
    startGame(harness);
    Prefs::SetInt(SavedKeys::Reward1000, 1);
    AdsManagerKAVO::instance->ShowRewardVideo();  // nothing cached; the game is closed
    harness.Step();
  }
  {
    engine::testing::Harness harness;
    adnet::ScriptedAds& ads = startGame(harness);
    EXPECT_EQ(Prefs::GetInt(SavedKeys::Reward1000), 1);
    ads.SetRewardedReady(true);
    AdsManagerKAVO::instance->ShowRewardVideo();
    ads.Emit(AdKind::RewardedVideo, AdEvent::Finish);
    EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 1000);
  }
  {
    engine::testing::Harness harness;
    adnet::ScriptedAds& ads = startGame(harness);
    EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 1000) << "the payment was saved";
    EXPECT_EQ(Prefs::GetInt(SavedKeys::Reward1000), 0);
    // The flag was saved as 0 along with the payment, so this finish has nothing to settle.
    ads.Emit(AdKind::RewardedVideo, AdEvent::Finish);
    EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 1000) << "a finish after the restart pays nothing more";
  }
}

using engine::testing::FileSizeLimit;

TEST(AdsManagerRestartTest, StoreThatCannotBeWrittenKeepsTheGameRunning) {
  // Declared before the harness, so it is destroyed after it and the folder outlives the store
  // that has files in it.
  ScratchFolder folder;
  engine::testing::Harness harness;
  harness.runtime().SetPrefs(engine::OpenSqlitePrefStore(folder.File("prefs.db"), harness.runtime().logger()));
  adnet::ScriptedAds& ads = adnet::ScriptedAds::Install(harness.runtime());
  AddManager(harness);
  Prefs::SetInt(SavedKeys::Reward1000, 1);
  Prefs::SetInt(SavedKeys::DoubleCoins, 1);
  {
    // SQLite appends new commits to the write-ahead log. With files capped at the log's present
    // size, the commit made by the Finish event cannot be added. The cap lasts until the end of
    // this block.
    FileSizeLimit full(std::filesystem::file_size(folder.File("prefs.db-wal")));
    ads.Emit(AdKind::RewardedVideo, AdEvent::Finish);
    harness.Step(10);
  }
  // 1000 + 500, read back although the write failed: the values in memory have moved on without
  // the file.
  EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 1500) << "the coins are kept for the rest of the run";
  EXPECT_EQ(Prefs::GetInt(SavedKeys::Reward1000), 0);
  EXPECT_TRUE(harness.LogContains("error: ")) << "the store says it could not write";
}

// With the house adverts the game ships: the same grants through a real overlay.
TEST(AdsManagerHouseAdsTest, CoinBonusIsPaidOnlyForAVideoWatchedToTheEnd) {
  engine::testing::Harness harness;
  adnet::HouseAdsSettings settings;
  settings.loadDelaySeconds = 1;
  settings.rewardedVideoSeconds = 10;
  adnet::HouseAds& ads = adnet::HouseAds::Install(harness.runtime(), settings);
  AdsManagerKAVO& manager = AddManager(harness);
  EXPECT_TRUE(ads.initialized());
  EXPECT_TRUE(ads.userConsent());
  EXPECT_FALSE(ads.underAgeOfConsent());
  // Lets the one-second load delay pass. The rewarded video is then ready, while the interstitial
  // is still held back.
  harness.RunRealtime(1);

  manager.ShowInterstitial();  // too early in the run
  EXPECT_TRUE(harness.LogContains("[Kavo Ads] Interstitial ad has not been cached."));

  Prefs::SetInt(SavedKeys::DoubleCoins, 1);
  // Game time stands still from here on, so the video's countdown and events have to run on real
  // time.
  engine::Time::SetTimeScale(0);  // the mission-complete panel
  manager.ShowRewardVideo();
  ASSERT_TRUE(ads.overlay());
  EXPECT_FALSE(harness.LogContains("has shown successful")) << "no event inside the show call";
  harness.Step();
  EXPECT_TRUE(harness.LogContains("[Kavo Ads] Reward video advertising has shown successful."));
  harness.RunRealtime(4);
  // Four of the ten seconds have been watched, so a Close event comes without a Finish and the
  // flag stays at 1 for another try.
  ads.Close();  // the player gives up early
  harness.Step();
  EXPECT_TRUE(harness.LogContains("[Kavo Ads] Reward video advertising has been closed."));
  EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 0);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::DoubleCoins), 1);

  // The next video needs its own load delay before it can be shown.
  harness.RunRealtime(1);
  harness.ClearLog();
  manager.ShowRewardVideo();
  // The full length of the video, after which the overlay goes away without a call to Close.
  harness.RunRealtime(10);
  EXPECT_FALSE(ads.overlay());
  EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 500);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::DoubleCoins), 0);
  // Gives the index of the first equal line, or the number of lines when there is none.
  auto at = [&harness](const std::string& line) {
    const auto& lines = harness.logLines();
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  EXPECT_LT(at("[Kavo Ads] Reward video advertising has been played finish, give rewards to the player."),
            at("[Kavo Ads] Reward video advertising has been closed."));
  // Needed for the check above to mean anything: a missing close line would get the line count as
  // its index, and any finish line would count as earlier.
  EXPECT_LT(at("[Kavo Ads] Reward video advertising has been closed."), static_cast<long>(harness.logLines().size()));
}

}  // namespace
}  // namespace game
