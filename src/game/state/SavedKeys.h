// Every key the game keeps in the preference store, in one place: its name, its type,
// and the start values that the starting operations write when a key is missing. A key
// without a start value reads 0 until it is first written.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

enum class SavedType { Int, Float };

struct SavedKey {
  std::string_view name;
  SavedType type;
};

class SavedKeys {
 public:
  // --- Names -----------------------------------------------------------------------------
  static constexpr std::string_view TotalCash = "TotalCash";                  // int: coin balance
  static constexpr std::string_view MissionCompleted = "MissionCompleted";    // int: missions unlocked
  static constexpr std::string_view Sound = "Sound";                          // float: effects volume
  static constexpr std::string_view Music = "Music";                          // float: music volume
  static constexpr std::string_view DailyReward = "DailyReward";              // int: slots claimed this cycle
  static constexpr std::string_view Multiplier = "Multiplier";                // int: timed daily factor
  static constexpr std::string_view LastPlayTime = "lastPlayTime";            // int: last daily claim
  static constexpr std::string_view UpdateDailyReward = "UpdateDailyReward";  // int: read by nothing
  static constexpr std::string_view Reward1000 = "Reward1000";                // int: 1000-coin grant pending
  static constexpr std::string_view DoubleCoins = "DoubleCoins";              // int: 500-coin grant pending

  /// The ownership key of a gun: "Gun" and the index in decimal, no leading zeros.
  static std::string Gun(int index);

  // --- Start values ------------------------------------------------------------------------
  static constexpr int kMissionCompletedStart = 1;
  static constexpr float kVolumeStart = 0.5f;  // "Sound" and "Music"
  static constexpr int kMultiplierStart = 1;
  static constexpr int kUpdateDailyRewardStart = 0;
  /// "Gun0" holds this from the gun shop's every start: gun 0 is always owned.
  static constexpr int kOwned = 1;

  // --- Ranges --------------------------------------------------------------------------------
  /// The shop of the shipped menu has guns 0 to 5.
  static constexpr int kGunCount = 6;
  /// "DailyReward" is deleted as soon as it exceeds this.
  static constexpr int kDailyRewardMax = 3;
  /// Completing the mission at this level index (0-based) is the last that unlocks one.
  static constexpr int kLastUnlockingLevelIndex = 27;
  /// So "MissionCompleted" never exceeds this.
  static constexpr int kMissionCompletedMax = kLastUnlockingLevelIndex + 2;

  /// Every key with its type, the gun keys of the shipped shop included.
  static const std::array<SavedKey, 10 + kGunCount>& All();
};

}  // namespace game
