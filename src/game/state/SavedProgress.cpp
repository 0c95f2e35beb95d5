/*
 * Reads and writes the player's progress straight in the preference store: start values, the
 * mission counter and the coin balance. The start functions fill in keys that are missing, so
 * running them again leaves existing progress alone, apart from the requested wipe and the first
 * gun, which is written each time. The unlock rule is split into a pure calculation and a wrapper
 * that loads and stores around it.
 */
#include "game/state/SavedProgress.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"

namespace game {

using engine::Prefs;

void SavedProgress::ApplyMenuStart(bool deleteAll) {
  // The wipe has to come first: the checks below then find no key and write all three start
  // values.
  if (deleteAll) Prefs::DeleteAll();
  if (!Prefs::HasKey(SavedKeys::MissionCompleted))
    Prefs::SetInt(SavedKeys::MissionCompleted, SavedKeys::kMissionCompletedStart);
  if (!Prefs::HasKey(SavedKeys::Sound)) Prefs::SetFloat(SavedKeys::Sound, SavedKeys::kVolumeStart);
  if (!Prefs::HasKey(SavedKeys::Music)) Prefs::SetFloat(SavedKeys::Music, SavedKeys::kVolumeStart);
}

void SavedProgress::ApplyGunShopStart() { Prefs::SetInt(SavedKeys::Gun(0), SavedKeys::kOwned); }

void SavedProgress::ApplyDailyRewardStart() {
  if (!Prefs::HasKey(SavedKeys::UpdateDailyReward))
    Prefs::SetInt(SavedKeys::UpdateDailyReward, SavedKeys::kUpdateDailyRewardStart);
  if (!Prefs::HasKey(SavedKeys::Multiplier)) Prefs::SetInt(SavedKeys::Multiplier, SavedKeys::kMultiplierStart);
}

int SavedProgress::UnlockedAfterCompleting(int levelIndex, int missionCompleted) {
  // 64 bits: levelIndex + 1 must not overflow for a stray index.
  bool unlocks = levelIndex <= SavedKeys::kLastUnlockingLevelIndex &&
                 static_cast<std::int64_t>(missionCompleted) <= static_cast<std::int64_t>(levelIndex) + 1;
  // With levelIndex 3, a stored 4 becomes 5, while a stored 5 (a replay) is above 3 + 1 and stays
  // 5.
  return unlocks ? missionCompleted + 1 : missionCompleted;
}

int SavedProgress::ApplyUnlockRule(int levelIndex) {
  int stored = Prefs::GetInt(SavedKeys::MissionCompleted);
  int unlocked = UnlockedAfterCompleting(levelIndex, stored);
  if (unlocked != stored) Prefs::SetInt(SavedKeys::MissionCompleted, unlocked);
  return unlocked;
}

int SavedProgress::AddCash(int amount) {
  // A balance pushed past 32 bits would wrap to a debt; it stops at the limits instead.
  std::int64_t sum = static_cast<std::int64_t>(Prefs::GetInt(SavedKeys::TotalCash)) + amount;
  sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  Prefs::SetInt(SavedKeys::TotalCash, static_cast<std::int32_t>(sum));
  return static_cast<int>(sum);
}

}  // namespace game
