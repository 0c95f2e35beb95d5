// The offline advertising package the game ships with. Its adverts promote the game's
// own guns and missions, and no network is ever contacted.
//
// Adverts "load" a short while after initialisation and again after each one closes.
// An interstitial or a rewarded video shows as a full-screen overlay above every panel;
// the overlay is held here as data, which the renderer draws and tests and the headless
// runner read and act on (Close, Click). A rewarded video counts down its length: closed
// early it gives Close and no Finish, played to the end Finish and then Close. An
// interstitial can be closed only a few seconds after it appeared.
// Interstitials are paced: none early in a run, and a minimum gap after the last one
// closed, whatever happens between (pauses, restarts, scene loads): the package lives as
// long as the runtime.
//
// Time is unscaled (real) time, since result panels freeze the time scale at 0 while
// they show adverts. Events wait in a queue that Advance delivers; AdService runs it at
// the start of every frame, so no callback ever runs inside the call that caused it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "adnet/AdNetwork.h"
#include "adnet/HouseAdsSettings.h"

namespace engine {
class Runtime;
}

namespace adnet {

class HouseAds final : public AdNetwork {
 public:
  /// The full-screen advert being shown.
  struct Overlay {
    AdKind kind = AdKind::Interstitial;  // Interstitial or RewardedVideo
    std::string title;
    std::string text;
    /// The advert's sprite; "" for none.
    std::string picture;
    /// Seconds left of a rewarded video, and its whole length; 0 for an interstitial.
    double secondsRemaining = 0;
    double lengthSeconds = 0;
    /// Seconds until the close control appears; 0 once it has.
    double secondsUntilClosable = 0;
    /// The caption of the close control.
    std::string closeLabel;
  };
  /// The banner being shown.
  struct Banner {
    int alignment = 0;
    std::string title;
    std::string text;
  };

  explicit HouseAds(HouseAdsSettings settings);
  /// Makes a HouseAds the runtime's package (through AdService) and returns it.
  static HouseAds& Install(engine::Runtime& runtime, HouseAdsSettings settings);

  // --- AdNetwork ----------------------------------------------------------------------------
  void SetUserConsent(bool consent) override { userConsent_ = consent; }
  void SetTagForUnderAgeOfConsent(bool underAge) override { underAgeOfConsent_ = underAge; }
  void SetLogging(bool enabled) override { logging_ = enabled; }
  void Initialize() override;
  void SetBannerCallback(AdCallback callback) override { callbacks_[Index(AdKind::Banner)] = std::move(callback); }
  void SetInterstitialCallback(AdCallback callback) override {
    callbacks_[Index(AdKind::Interstitial)] = std::move(callback);
  }
  void SetRewardedVideoCallback(AdCallback callback) override {
    callbacks_[Index(AdKind::RewardedVideo)] = std::move(callback);
  }
  void SetBannerAlignment(int flags) override { bannerAlignment_ = flags; }
  void ShowBanner() override;
  bool IsInterstitialReady() override { return InterstitialUnreadyReason().empty(); }
  void ShowInterstitial() override;
  bool IsRewardedVideoReady() override { return RewardedVideoUnreadyReason().empty(); }
  void ShowRewardedVideo() override;

  // --- What the player sees ------------------------------------------------------------------
  const std::optional<Overlay>& overlay() const { return overlay_; }
  const std::optional<Banner>& banner() const { return banner_; }
  /// The overlay's close control; a rewarded video closed before its end earns nothing.
  /// False (and nothing closes) while the close control has not appeared yet.
  bool Close();
  /// A tap on the overlay: a Click event. Nothing is opened.
  void Click();

  // --- Driven once per frame -------------------------------------------------------------------
  /// Moves loads and the video's countdown on to this unscaled time, then delivers every
  /// queued event in order. Events that callbacks cause wait for the next call.
  void Advance(double unscaledSeconds);

  // --- State, for diagnostics ------------------------------------------------------------------
  const HouseAdsSettings& settings() const { return settings_; }
  bool initialized() const { return initialized_; }
  bool userConsent() const { return userConsent_; }
  bool underAgeOfConsent() const { return underAgeOfConsent_; }
  /// Why no interstitial may show now; empty when one is ready.
  std::string InterstitialUnreadyReason() const;
  std::string RewardedVideoUnreadyReason() const;

 private:
  struct QueuedEvent {
    AdKind kind;
    AdEvent event;
    std::string errorText;
  };

  static constexpr size_t Index(AdKind kind) { return static_cast<size_t>(kind); }
  void Queue(AdKind kind, AdEvent event, std::string errorText = {});
  void CloseOverlay();
  const HouseAdvert& NextAdvert();
  void Note(const std::string& line) const;

  HouseAdsSettings settings_;
  AdCallback callbacks_[3];
  std::vector<QueuedEvent> queue_;
  double now_ = 0;

  // Set-up
  bool userConsent_ = false;
  bool underAgeOfConsent_ = false;
  bool logging_ = false;
  bool initialized_ = false;

  // Loading: an advert is ready once its load time has passed.
  std::optional<double> interstitialLoadsAt_;
  std::optional<double> rewardedLoadsAt_;
  bool interstitialLoaded_ = false;
  bool rewardedLoaded_ = false;
  std::optional<double> lastInterstitialClosedAt_;

  // Showing
  std::optional<Overlay> overlay_;
  double videoEndsAt_ = 0;
  double closableAt_ = 0;
  std::optional<Banner> banner_;
  int bannerAlignment_ = AlignBottom | AlignHorizontalCenter;
  size_t nextAdvert_ = 0;
};

}  // namespace adnet
