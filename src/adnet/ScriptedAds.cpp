/*
 * Stands in for a real advertising package by writing each call into one ordered list and
 * answering readiness questions from flags the test has set. Showing an advert changes nothing but
 * that list: a callback runs only when the test calls Emit, which looks it up by advert kind.
 */
#include "adnet/ScriptedAds.h"

#include <algorithm>
#include <memory>

#include "adnet/AdService.h"
#include "engine/core/Runtime.h"

namespace adnet {

namespace {
const char* Text(bool value) { return value ? "true" : "false"; }
// The kind's numeric value is the slot in callbacks_, so it has to stay below that array's size of
// 3.
size_t Index(AdKind kind) { return static_cast<size_t>(kind); }
}  // namespace

ScriptedAds& ScriptedAds::Install(engine::Runtime& runtime) {
  auto ads = std::make_unique<ScriptedAds>();
  // Taken before the move, since ads no longer leads to the object once AdService has been given
  // it.
  ScriptedAds& installed = *ads;
  runtime.GetSystem<AdService>().Install(std::move(ads));
  return installed;
}

bool ScriptedAds::Emit(AdKind kind, AdEvent event, const std::string& errorText) {
  AdCallback callback = callbacks_[Index(kind)];  // a copy: it may be replaced while it runs
  if (!callback) return false;
  callback(event, errorText);
  return true;
}

// Compares whole entries, arguments included: "ShowBanner()" is counted, "ShowBanner" matches
// nothing. The callback setters are recorded without parentheses.
size_t ScriptedAds::CountCalls(std::string_view call) const {
  return static_cast<size_t>(std::count(calls_.begin(), calls_.end(), call));
}

void ScriptedAds::SetUserConsent(bool consent) { calls_.push_back(std::string("SetUserConsent(") + Text(consent) + ")"); }
void ScriptedAds::SetTagForUnderAgeOfConsent(bool underAge) {
  calls_.push_back(std::string("SetTagForUnderAgeOfConsent(") + Text(underAge) + ")");
}
void ScriptedAds::SetLogging(bool enabled) { calls_.push_back(std::string("SetLogging(") + Text(enabled) + ")"); }
void ScriptedAds::Initialize() { calls_.push_back("Initialize()"); }

void ScriptedAds::SetBannerCallback(AdCallback callback) {
  calls_.push_back("SetBannerCallback");
  callbacks_[Index(AdKind::Banner)] = std::move(callback);
}
void ScriptedAds::SetInterstitialCallback(AdCallback callback) {
  calls_.push_back("SetInterstitialCallback");
  callbacks_[Index(AdKind::Interstitial)] = std::move(callback);
}
void ScriptedAds::SetRewardedVideoCallback(AdCallback callback) {
  calls_.push_back("SetRewardedVideoCallback");
  callbacks_[Index(AdKind::RewardedVideo)] = std::move(callback);
}

void ScriptedAds::SetBannerAlignment(int flags) {
  calls_.push_back("SetBannerAlignment(" + std::to_string(flags) + ")");
}
void ScriptedAds::ShowBanner() { calls_.push_back("ShowBanner()"); }
bool ScriptedAds::IsInterstitialReady() {
  // Questions are recorded as well, so a game that polls adds an entry each time.
  calls_.push_back("IsInterstitialReady()");
  return interstitialReady_;
}
void ScriptedAds::ShowInterstitial() { calls_.push_back("ShowInterstitial()"); }
bool ScriptedAds::IsRewardedVideoReady() {
  calls_.push_back("IsRewardedVideoReady()");
  return rewardedReady_;
}
void ScriptedAds::ShowRewardedVideo() { calls_.push_back("ShowRewardedVideo()"); }

}  // namespace adnet
