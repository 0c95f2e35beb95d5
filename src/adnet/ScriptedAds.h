// An advertising package for tests: the test sets what is ready and emits events, and
// every call the game makes is recorded in order ("SetUserConsent(true)", "ShowBanner()").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "adnet/AdNetwork.h"

namespace engine {
class Runtime;
}

namespace adnet {

class ScriptedAds final : public AdNetwork {
 public:
  /// Makes a ScriptedAds the runtime's package (through AdService) and returns it.
  static ScriptedAds& Install(engine::Runtime& runtime);

  // --- Script --------------------------------------------------------------------------------
  void SetInterstitialReady(bool ready) { interstitialReady_ = ready; }
  void SetRewardedReady(bool ready) { rewardedReady_ = ready; }
  /// Delivers an event to the callback of that kind at once, as a package does between
  /// frames: call it between steps. False when no callback of that kind is set.
  bool Emit(AdKind kind, AdEvent event, const std::string& errorText = {});

  // --- Record ----------------------------------------------------------------------------------
  const std::vector<std::string>& calls() const { return calls_; }
  size_t CountCalls(std::string_view call) const;
  void ClearCalls() { calls_.clear(); }

  // --- AdNetwork ----------------------------------------------------------------------------
  void SetUserConsent(bool consent) override;
  void SetTagForUnderAgeOfConsent(bool underAge) override;
  void SetLogging(bool enabled) override;
  void Initialize() override;
  void SetBannerCallback(AdCallback callback) override;
  void SetInterstitialCallback(AdCallback callback) override;
  void SetRewardedVideoCallback(AdCallback callback) override;
  void SetBannerAlignment(int flags) override;
  void ShowBanner() override;
  bool IsInterstitialReady() override;
  void ShowInterstitial() override;
  bool IsRewardedVideoReady() override;
  void ShowRewardedVideo() override;

 private:
  std::vector<std::string> calls_;
  AdCallback callbacks_[3];
  bool interstitialReady_ = false;
  bool rewardedReady_ = false;
};

}  // namespace adnet
