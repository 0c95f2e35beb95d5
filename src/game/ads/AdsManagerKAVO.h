// The game's only contact with the advertising package. One manager serves the whole
// run: the first to wake registers itself and survives scene loads; one that wakes later
// (a scene that holds another) is removed once its wake has finished. Every wake sets
// the package's consent options, initialises it and hands it the three event callbacks.
//
// Rewards are not tied to a request in memory: the requester writes a grant flag into
// the store before asking for a rewarded video, and the next video that plays to its
// end pays every pending grant. So a grant survives an advert that was not ready, a
// scene load and a restart of the game.
#pragma once

#include <string>

#include "adnet/AdNetwork.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class AdsManagerKAVO : public engine::Component {
 public:
  /// The registered manager; empty until one wakes, and when none lives.
  static engine::Ref<AdsManagerKAVO> instance;

  void Awake() override;

  // --- Operations (bound by name from scene buttons) ----------------------------------------
  /// Shows the banner, setting its alignment (top, centred) the first time.
  void ShowBanner();
  /// Shows an interstitial when one is ready; otherwise only logs.
  void ShowInterstitial();
  /// Shows a rewarded video when one is ready; otherwise only logs, and the caller's grant stays pending.
  void ShowRewardVideo();

  // --- Callbacks handed to the package ----------------------------------------------------------
  static void OnBannerEvent(adnet::AdEvent event, const std::string& errorText);
  static void OnInterstitialEvent(adnet::AdEvent event, const std::string& errorText);
  /// Pays every pending grant on Finish; clears them on ShowFailure.
  static void OnRewardVideoEvent(adnet::AdEvent event, const std::string& errorText);

 private:
  /// The package of the running game, or null when the runtime's owner installed none.
  static adnet::AdNetwork* Network();

  bool isTimes = false;  // the banner's alignment is still to be set
};

}  // namespace game
