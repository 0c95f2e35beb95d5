// The settings of the offline house adverts: the app key, how long adverts take to
// "load", how interstitials are paced, how long a rewarded video runs, and the adverts
// themselves. They are read from a JSON file (assets/adnet/house_ads.json); a missing
// file means the defaults below.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace adnet {

/// A settings file that cannot be used; the message names the file, the JSON path and
/// what was expected there.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One promotion of the game's own guns or missions.
struct HouseAdvert {
  std::string title;
  std::string text;
  /// The sprite shown with it (a gun, a map); "" for none.
  std::string picture;
};

struct HouseAdsSettings {
  /// Where the game keeps the file, relative to the folder that holds assets/.
  static constexpr const char* kDefaultPath = "assets/adnet/house_ads.json";
  /// Far more than any settings file needs.
  static constexpr std::size_t kMaxBytes = 1 << 20;

  /// The settings in text, read strictly (see engine::JsonDocument); fileName only names
  /// the source in error messages. Keys left out keep their defaults; an unknown key is an
  /// error, as it is most likely a typo.
  static HouseAdsSettings Parse(std::string_view text, const std::string& fileName);
  /// The settings in the file at path, or the defaults when there is no such file.
  static HouseAdsSettings Load(const std::string& path);

  std::string appKey = "strikepoint-house";
  double loadDelaySeconds = 2;
  /// No interstitial in the first seconds of a run, and none this soon after the last one closed.
  double interstitialFirstAfterSeconds = 60;
  double interstitialMinIntervalSeconds = 60;
  /// An interstitial's close control appears this long after it was shown (the file's
  /// "interstitialCloseDelaySeconds"; the game's file sets 5).
  double interstitialClosableAfterSeconds = 0;
  double rewardedVideoSeconds = 15;
  /// Shown in turn, by banners, interstitials and rewarded videos alike; never empty.
  std::vector<HouseAdvert> adverts = {{"Strikepoint", "Six guns and 29 missions: take the fight to them.", ""}};
};

}  // namespace adnet
