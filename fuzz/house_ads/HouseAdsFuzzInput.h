// One fuzz input for the house adverts' settings file, shared by the libFuzzer target and
// the test that replays saved inputs: the bytes either give settings within their ranges
// or a SettingsError with a plain message; nothing else may happen.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "adnet/HouseAdsSettings.h"

namespace fuzzhouseads {

struct Outcome {
  std::optional<adnet::HouseAdsSettings> settings;
  std::string error;
  bool inRange = true;
};

inline Outcome RunHouseAdsFuzzInput(std::string_view data) {
  Outcome outcome;
  try {
    outcome.settings = adnet::HouseAdsSettings::Parse(data, "house_ads.json");
  } catch (const adnet::SettingsError& error) {
    outcome.error = error.what();
    return outcome;
  }
  const adnet::HouseAdsSettings& s = *outcome.settings;
  for (double seconds : {s.loadDelaySeconds, s.interstitialFirstAfterSeconds, s.interstitialMinIntervalSeconds, s.rewardedVideoSeconds})
    outcome.inRange = outcome.inRange && std::isfinite(seconds) && seconds >= 0 && seconds <= 86400;
  outcome.inRange = outcome.inRange && s.rewardedVideoSeconds > 0 && !s.adverts.empty() && !s.appKey.empty();
  return outcome;
}

}  // namespace fuzzhouseads
