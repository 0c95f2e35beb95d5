// The operations on saved progress that several parts of the game share: writing the
// start values, the unlock rule of mission completion, and paying coins. Each reads the
// store at the moment it runs and writes a change back at once; nothing is cached.
#pragma once

namespace game {

class SavedProgress {
 public:
  // --- Start values ------------------------------------------------------------------------
  /// The menu's start: with deleteAll every key goes first; then "MissionCompleted" 1,
  /// "Sound" 0.5 and "Music" 0.5, each only when missing.
  static void ApplyMenuStart(bool deleteAll);
  /// The gun shop's start: "Gun0" is written 1, every time.
  static void ApplyGunShopStart();
  /// The daily reward's start: "UpdateDailyReward" 0 and "Multiplier" 1, each only when missing.
  static void ApplyDailyRewardStart();

  // --- Unlocking -----------------------------------------------------------------------------
  /// "MissionCompleted" after completing the mission at levelIndex (0-based) with the
  /// stored value missionCompleted: one more when levelIndex is at most 27 and the value
  /// at most levelIndex + 1, else unchanged. Missions unlock one at a time, replays
  /// change nothing, and the value never passes 29.
  static int UnlockedAfterCompleting(int levelIndex, int missionCompleted);
  /// Applies the unlock rule to the stored "MissionCompleted"; returns the value now stored.
  static int ApplyUnlockRule(int levelIndex);

  // --- Coins -----------------------------------------------------------------------------------
  /// Adds amount to the stored "TotalCash" (held within 32 bits) and returns the new balance.
  static int AddCash(int amount);
};

}  // namespace game
