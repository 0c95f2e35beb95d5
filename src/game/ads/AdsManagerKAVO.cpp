/*
 * Connects the game to whichever advertising package is current and turns its events into log
 * lines and coins. The first manager to wake registers itself in a shared static reference, and
 * each wake configures the package and then hands it the callbacks. The show methods look the
 * package up again on every call and do nothing beyond a log line when it is absent or has no
 * advert ready. Results come back through static callbacks that use no manager, only the saved
 * store: a rewarded video that finishes turns pending grant flags into cash.
 */
#include "game/ads/AdsManagerKAVO.h"

#include "adnet/AdService.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "game/state/CrossSceneState.h"
#include "game/state/SavedKeys.h"
#include "game/state/SavedProgress.h"

namespace game {

using adnet::AdEvent;
using engine::Log;
using engine::Prefs;

namespace {

constexpr int kBannerAlignment = adnet::AlignTop | adnet::AlignHorizontalCenter;
constexpr int kReward1000Coins = 1000;
// A fixed sum: nothing here multiplies a balance or a level's earnings.
constexpr int kDoubleCoinsCoins = 500;

// Runs before each callback's switch, so events that fall to a default case still leave a trace.
void LogEventLine(const char* prefix, AdEvent event, const std::string& errorText) {
  Log::Info(std::string(prefix) + adnet::AdEventName(event) + "\n" + errorText);
}

// Made once per run; every wake hands the same three to the package.
const adnet::AdCallback& BannerCallback() {
  // Points at a static member, so it holds no manager, and events still find their handler after
  // the component that registered it is gone.
  static const adnet::AdCallback callback = &AdsManagerKAVO::OnBannerEvent;
  return callback;
}
const adnet::AdCallback& InterstitialCallback() {
  static const adnet::AdCallback callback = &AdsManagerKAVO::OnInterstitialEvent;
  return callback;
}
const adnet::AdCallback& RewardVideoCallback() {
  static const adnet::AdCallback callback = &AdsManagerKAVO::OnRewardVideoEvent;
  return callback;
}

}  // namespace

engine::Ref<AdsManagerKAVO> AdsManagerKAVO::instance;

// Empties the static reference, so that the next Awake takes the registering branch again.
SP_CROSS_SCENE_STATE(AdsManagerKAVO) { AdsManagerKAVO::instance = nullptr; }

SP_REGISTER_COMPONENT(AdsManagerKAVO) {
  // Scene buttons find these methods by the quoted text, so changing a string here breaks the
  // buttons bound to it.
  type.Method("ShowBanner", &AdsManagerKAVO::ShowBanner);
  type.Method("ShowInterstitial", &AdsManagerKAVO::ShowInterstitial);
  type.Method("ShowRewardVideo", &AdsManagerKAVO::ShowRewardVideo);
  type.NoFrameSteps();
}

// The result is not kept and may be null, so each caller tests it before use.
adnet::AdNetwork* AdsManagerKAVO::Network() { return adnet::AdService::Current(); }

void AdsManagerKAVO::Awake() {
  if (!instance) {
    instance = this;
    // Keeps the whole object across scene loads, along with any other components on it.
    gameObject().runtime().DontDestroyOnLoad(gameObject());
  } else {
    // Only this component goes, at the end of the frame: its object may carry others.
    // The rest of the wake still runs; setting the package up again is harmless.
    engine::Destroy(this);
  }

  isTimes = true;

  adnet::AdNetwork* network = Network();
  if (network == nullptr) {
    // Without a package every advert reads as not cached and the game plays on.
    Log::Warning("[Kavo Ads] No advertising package is installed; adverts are off.");
    return;
  }
  // Consent, age tag and logging go in ahead of Initialize, so they are already set when the
  // package starts.
  network->SetUserConsent(true);
  network->SetTagForUnderAgeOfConsent(false);
  network->SetLogging(true);
  network->Initialize();
  network->SetBannerCallback(BannerCallback());
  network->SetInterstitialCallback(InterstitialCallback());
  network->SetRewardedVideoCallback(RewardVideoCallback());
}

void AdsManagerKAVO::ShowBanner() {
  adnet::AdNetwork* network = Network();
  if (network == nullptr) return;
  // Alignment is sent once per manager: the first call clears the flag and sets it, the second
  // goes straight to showing. With no package the return above comes first, so the flag stays set
  // for a later call.
  if (isTimes) {
    isTimes = false;
    network->SetBannerAlignment(kBannerAlignment);
  }
  network->ShowBanner();
}

void AdsManagerKAVO::ShowInterstitial() {
  adnet::AdNetwork* network = Network();
  // The null test must come first, since readiness is asked of the package itself; both cases end
  // in the same log line.
  if (network != nullptr && network->IsInterstitialReady()) {
    network->ShowInterstitial();
  } else {
    Log::Info("[Kavo Ads] Interstitial ad has not been cached.");
  }
}

void AdsManagerKAVO::ShowRewardVideo() {
  adnet::AdNetwork* network = Network();
  if (network != nullptr && network->IsRewardedVideoReady()) {
    network->ShowRewardedVideo();
  } else {
    Log::Info("[Kavo Ads] Reward video ad has not been cached.");
  }
}

// --- Callbacks ---------------------------------------------------------------------------------

void AdsManagerKAVO::OnBannerEvent(AdEvent event, const std::string& errorText) {
  LogEventLine("[Kavo Ads] BannerdDelegate:", event, errorText);
  switch (event) {
    case AdEvent::Close: Log::Info("[Kavo Ads] Banner advertising has been closed."); break;
    case AdEvent::Click: Log::Info("[Kavo Ads] Banner advertising has been clicked."); break;
    case AdEvent::ShowSuccess: Log::Info("[Kavo Ads] Banner advertising has been shown."); break;
    case AdEvent::ShowFailure:
      Log::Info("[Kavo Ads] Banner advertising show failed, the error message:" + errorText);
      break;
    default: break;
  }
}

void AdsManagerKAVO::OnInterstitialEvent(AdEvent event, const std::string& errorText) {
  LogEventLine("[Kavo Ads] InterstitialAdDelegate:", event, errorText);
  switch (event) {
    case AdEvent::Close: Log::Info("[Kavo Ads] Interstital advertising has been closed."); break;
    case AdEvent::Click: Log::Info("[Kavo Ads] Interstital advertising has been clicked."); break;
    case AdEvent::ShowSuccess: Log::Info("[Kavo Ads] Interstital advertising has been shown."); break;
    case AdEvent::ShowFailure:
      Log::Info("[Kavo Ads] Interstital advertising show failed, the error message:" + errorText);
      break;
    default: break;
  }
}

// Only Finish pays and only ShowFailure clears. A Close by itself touches no flag, so a grant
// still pending then waits for the next Finish.
void AdsManagerKAVO::OnRewardVideoEvent(AdEvent event, const std::string& errorText) {
  LogEventLine("[Kavo Ads] RewardVideoDelegate:", event, errorText);
  switch (event) {
    case AdEvent::Close: Log::Info("[Kavo Ads] Reward video advertising has been closed."); break;
    case AdEvent::Click: Log::Info("[Kavo Ads] Reward video advertising has been clicked."); break;
    case AdEvent::ShowSuccess: Log::Info("[Kavo Ads] Reward video advertising has shown successful."); break;
    case AdEvent::ShowFailure:
      Log::Info("[Kavo Ads] Reward video advertising show failed, the error message:" + errorText);
      {
        // A failed video settles every pending grant without paying, whoever asked.
        Prefs::Batch settle;
        Prefs::SetInt(SavedKeys::Reward1000, 0);
        Prefs::SetInt(SavedKeys::DoubleCoins, 0);
      }
      break;
    case AdEvent::Finish: {
      Log::Info("[Kavo Ads] Reward video advertising has been played finish, give rewards to the player.");
      // Each flag is cleared before its coins are added, so a repeated Finish pays nothing
      // more; both are saved with the coins, so a crash never clears a grant unpaid.
      Prefs::Batch pay;
      // The two grants are tested separately, so one video can pay both: with both flags at 1 it
      // adds 1000 + 500 = 1500 coins, and a second Finish then finds 0 and 0 and adds nothing.
      if (Prefs::GetInt(SavedKeys::Reward1000) == 1) {
        Prefs::SetInt(SavedKeys::Reward1000, 0);
        SavedProgress::AddCash(kReward1000Coins);
      }
      if (Prefs::GetInt(SavedKeys::DoubleCoins) == 1) {
        Prefs::SetInt(SavedKeys::DoubleCoins, 0);
        SavedProgress::AddCash(kDoubleCoinsCoins);
      }
      break;
    }
    default: break;
  }
}

}  // namespace game
