// The advertising package as the game sees it: consent settings, initialisation, the
// three event callbacks, a banner, interstitials and rewarded videos with readiness
// checks. Every implementation delivers its events on the main thread between frames,
// never inside the call that caused them.
#pragma once

#include <functional>
#include <string>

namespace adnet {

/// What happened to an advert; the numbers are the package's event codes.
enum class AdEvent : int {
  LoadFailure = -1,
  Close = 0,
  Finish = 1,
  Click = 2,
  Loaded = 3,
  ShowSuccess = 4,
  ShowFailure = 5,
  Purchase = 6,
};

/// The package's own spelling of an event ("Close", "ShowFailure", ...); "Unknown" for
/// a code outside the list.
const char* AdEventName(AdEvent event);

/// The three kinds of advert, each with its own event callback.
enum class AdKind { Banner, Interstitial, RewardedVideo };
const char* AdKindName(AdKind kind);

/// Banner position as bit flags; one horizontal and one vertical flag combine
/// (AlignTop | AlignHorizontalCenter is 10).
enum BannerAlignment : int {
  AlignLeft = 1,
  AlignHorizontalCenter = 2,
  AlignRight = 4,
  AlignTop = 8,
  AlignVerticalCenter = 16,
  AlignBottom = 32,
};

/// Receives an event of one advert kind with its error text (empty unless it failed).
using AdCallback = std::function<void(AdEvent event, const std::string& errorText)>;

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // --- Set-up (before Initialize) ----------------------------------------------------------
  virtual void SetUserConsent(bool consent) = 0;
  virtual void SetTagForUnderAgeOfConsent(bool underAge) = 0;
  virtual void SetLogging(bool enabled) = 0;
  /// Takes the app key and choices from the package's own settings; a second call is harmless.
  virtual void Initialize() = 0;

  // --- Events: each setting replaces the previous callback ----------------------------------
  virtual void SetBannerCallback(AdCallback callback) = 0;
  virtual void SetInterstitialCallback(AdCallback callback) = 0;
  virtual void SetRewardedVideoCallback(AdCallback callback) = 0;

  // --- Adverts: every call returns at once -------------------------------------------------
  /// Applies to banners shown afterwards; flags from BannerAlignment.
  virtual void SetBannerAlignment(int flags) = 0;
  virtual void ShowBanner() = 0;
  virtual bool IsInterstitialReady() = 0;
  /// Shows over the game; a show without a ready advert ends in a ShowFailure event.
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedVideoReady() = 0;
  /// Finish comes only when the video has played to its end.
  virtual void ShowRewardedVideo() = 0;
};

}  // namespace adnet
