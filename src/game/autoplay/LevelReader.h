// Reads the level the bot plays into a BotView at the start of each frame: the player
// and its weapon from the kit, the counts and the objective from the mission controller,
// the zones, bombs and pickups that are live, and which enemies are in sight, by rays
// from the weapons to their bodies and heads.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/autoplay/BotView.h"

namespace engine {
class GameObject;
}
namespace kit {
class AmmoPickup;
class WeaponPickup;
}  // namespace kit

namespace game {

class BombManager;
class FlagManager;

/// Reads the current runtime's level into views. The level's zones, bombs and pickups are
/// gathered once per scene (the search walks every object); the rest is read every time.
class LevelReader {
 public:
  /// The level now; playing is false outside a level or while game time stands still.
  BotView Read();

 private:
  void Gather();

  engine::Ref<engine::GameObject> scene_;  // the first root of the scene gathered from
  std::vector<engine::Ref<FlagManager>> zones_;
  std::vector<engine::Ref<BombManager>> bombs_;
  std::vector<engine::Ref<kit::AmmoPickup>> ammo_;
  std::vector<engine::Ref<kit::WeaponPickup>> weapons_;
};

}  // namespace game
