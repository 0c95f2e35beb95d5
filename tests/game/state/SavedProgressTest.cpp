// Saved progress: the start values the starting operations write, what deleting every
// key brings back, the unlock rule at its bounds, and paying coins.
#include "game/state/SavedProgress.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/Prefs.h"
#include "engine/testing/Harness.h"
#include "game/state/SavedKeys.h"

namespace game {
namespace {

using engine::Prefs;

// The menu, the gun shop and the daily reward, starting in that order.
void StartMenuScene(bool deleteAll) {
  SavedProgress::ApplyMenuStart(deleteAll);
  SavedProgress::ApplyGunShopStart();
  SavedProgress::ApplyDailyRewardStart();
}

void ExpectStartValues() {
  EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 0);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::MissionCompleted), 1);
  EXPECT_EQ(Prefs::GetFloat(SavedKeys::Sound), 0.5f);
  EXPECT_EQ(Prefs::GetFloat(SavedKeys::Music), 0.5f);
  EXPECT_EQ(Prefs::GetInt("Gun0"), 1);
  for (int gun = 1; gun < SavedKeys::kGunCount; ++gun) EXPECT_FALSE(Prefs::HasKey(SavedKeys::Gun(gun))) << gun;
  EXPECT_EQ(Prefs::GetInt(SavedKeys::Multiplier), 1);
  EXPECT_TRUE(Prefs::HasKey(SavedKeys::UpdateDailyReward));
  EXPECT_EQ(Prefs::GetInt(SavedKeys::UpdateDailyReward), 0);
  // The next daily claim counts as the first ever, and no grant is pending.
  for (auto key : {SavedKeys::DailyReward, SavedKeys::LastPlayTime, SavedKeys::Reward1000, SavedKeys::DoubleCoins})
    EXPECT_FALSE(Prefs::HasKey(key)) << key;
}

TEST(SavedKeysTest, NamesAndTypesAreTheStoredOnes) {
  EXPECT_EQ(SavedKeys::Gun(0), "Gun0");
  EXPECT_EQ(SavedKeys::Gun(5), "Gun5");
  EXPECT_EQ(SavedKeys::Gun(12), "Gun12");
  EXPECT_EQ(SavedKeys::LastPlayTime, "lastPlayTime");

  int floats = 0;
  for (const SavedKey& key : SavedKeys::All()) {
    bool isVolume = key.name == SavedKeys::Sound || key.name == SavedKeys::Music;
    EXPECT_EQ(key.type == SavedType::Float, isVolume) << key.name;
    floats += key.type == SavedType::Float;
  }
  EXPECT_EQ(floats, 2);
}

TEST(SavedProgressTest, FreshStoreGetsTheStartValues) {
  engine::testing::Harness harness;
  for (const SavedKey& key : SavedKeys::All()) EXPECT_FALSE(Prefs::HasKey(key.name)) << key.name;
  StartMenuScene(false);
  ExpectStartValues();
}

TEST(SavedProgressTest, StartKeepsSavedValuesAndDeleteAllBringsBackTheStart) {
  engine::testing::Harness harness;
  StartMenuScene(false);
  Prefs::SetInt(SavedKeys::TotalCash, 2750);
  Prefs::SetInt(SavedKeys::MissionCompleted, 7);
  Prefs::SetFloat(SavedKeys::Sound, 0.2f);
  Prefs::SetFloat(SavedKeys::Music, 0.0f);
  Prefs::SetInt(SavedKeys::Gun(3), 1);
  Prefs::SetInt(SavedKeys::Multiplier, 3);
  Prefs::SetInt(SavedKeys::DailyReward, 2);
  Prefs::SetInt(SavedKeys::LastPlayTime, 1767196800);
  Prefs::SetInt(SavedKeys::Reward1000, 1);
  Prefs::SetInt(SavedKeys::DoubleCoins, 1);

  StartMenuScene(false);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::MissionCompleted), 7);
  EXPECT_EQ(Prefs::GetFloat(SavedKeys::Sound), 0.2f);
  EXPECT_EQ(Prefs::GetFloat(SavedKeys::Music), 0.0f) << "a volume of 0 is a saved value, not a missing one";
  EXPECT_EQ(Prefs::GetInt(SavedKeys::Multiplier), 3);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::Reward1000), 1);

  StartMenuScene(true);
  ExpectStartValues();
  StartMenuScene(true);  // every start while the flag is on
  ExpectStartValues();
}

struct UnlockCase {
  int levelIndex;
  int stored;
  int expected;
};

TEST(SavedProgressTest, UnlockRuleRaisesOnlyTheNewestMissionUpTo29) {
  const UnlockCase cases[] = {
      {0, 1, 2},     // the first mission unlocks the second
      {4, 5, 6},     // the newest unlocked mission
      {1, 5, 5},     // an earlier mission
      {0, 29, 29},   // an earlier mission, everything unlocked
      {26, 28, 28},  // an earlier mission near the end
      {27, 28, 29},  // the last mission that unlocks one
      {27, 29, 29},  // replayed once everything is unlocked
      {28, 29, 29},  // mission 29 never changes it
      {28, 28, 28},
      {35, 3, 3},    // nor any later one
      {INT_MAX, 0, 0},
  };
  for (const UnlockCase& c : cases) {
    EXPECT_EQ(SavedProgress::UnlockedAfterCompleting(c.levelIndex, c.stored), c.expected)
        << "level index " << c.levelIndex << ", stored " << c.stored;
  }
  // However missions are completed, the value moves by at most one and never passes 29.
  for (int levelIndex = 0; levelIndex < 40; ++levelIndex) {
    for (int stored = 1; stored <= SavedKeys::kMissionCompletedMax; ++stored) {
      int unlocked = SavedProgress::UnlockedAfterCompleting(levelIndex, stored);
      EXPECT_TRUE(unlocked == stored || unlocked == stored + 1);
      EXPECT_LE(unlocked, 29) << "level index " << levelIndex << ", stored " << stored;
    }
  }
}

TEST(SavedProgressTest, UnlockRuleWritesTheStoreOnlyWhenItRaises) {
  engine::testing::Harness harness;
  Prefs::SetInt(SavedKeys::MissionCompleted, 28);
  EXPECT_EQ(SavedProgress::ApplyUnlockRule(27), 29);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::MissionCompleted), 29);
  EXPECT_EQ(SavedProgress::ApplyUnlockRule(28), 29);
  EXPECT_EQ(SavedProgress::ApplyUnlockRule(3), 29);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::MissionCompleted), 29);
}

TEST(SavedProgressTest, AddCashReadsAddsAndWritesAndStopsAtTheLimit) {
  engine::testing::Harness harness;
  EXPECT_EQ(SavedProgress::AddCash(500), 500);
  EXPECT_EQ(SavedProgress::AddCash(1000), 1500);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 1500);

  Prefs::SetInt(SavedKeys::TotalCash, INT_MAX - 10);
  EXPECT_EQ(SavedProgress::AddCash(1000), INT_MAX) << "a huge balance must not wrap to a debt";
  EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), INT_MAX);
}

}  // namespace
}  // namespace game
