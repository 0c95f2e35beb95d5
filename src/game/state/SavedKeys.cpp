/*
 * Builds gun key names and lists every key with its type in one table, made on the first call to
 * All() and shared afterwards.
 */
#include "game/state/SavedKeys.h"

namespace game {

std::string SavedKeys::Gun(int index) { return "Gun" + std::to_string(index); }

const std::array<SavedKey, 10 + SavedKeys::kGunCount>& SavedKeys::All() {
  // Ten named keys and six guns make 16 rows; raising kGunCount needs a new row too, or the last
  // entry has an empty name. Gun names are literals because a string_view into Gun()'s temporary
  // string would dangle.
  static const std::array<SavedKey, 10 + kGunCount> all = {{
      {TotalCash, SavedType::Int},
      {MissionCompleted, SavedType::Int},
      {"Gun0", SavedType::Int},
      {"Gun1", SavedType::Int},
      {"Gun2", SavedType::Int},
      {"Gun3", SavedType::Int},
      {"Gun4", SavedType::Int},
      {"Gun5", SavedType::Int},
      {Sound, SavedType::Float},
      {Music, SavedType::Float},
      {DailyReward, SavedType::Int},
      {Multiplier, SavedType::Int},
      {LastPlayTime, SavedType::Int},
      {UpdateDailyReward, SavedType::Int},
      {Reward1000, SavedType::Int},
      {DoubleCoins, SavedType::Int},
  }};
  return all;
}

}  // namespace game
