// Reads the level the bot plays into a BotView at the start of each frame: the player
// and its weapon from the kit, the counts and the objective from the mission controller,
// the zones, bombs and pickups that are live, and which enemies are in sight, by rays
// from the weapons to their bodies and heads (cast when the bot first asks).
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/autoplay/BotView.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
namespace kit {
class AmmoPickup;
class Enemy;
class WeaponPickup;
}  // namespace kit

namespace game {

class BombManager;
class FlagManager;
class GameManager;
class TutorialManager;

/// Reads the current runtime's level into views. The level's zones, bombs and pickups are
/// gathered once per scene (the search walks every object); the rest is read every time.
class LevelReader final : public BotSight {
 public:
  /// The level now, into view; playing is false outside a level or while game time
  /// stands still.
  void Read(BotView& view);
  /// The level's tutorial coach, or null; found with the zones.
  TutorialManager* tutorial() const { return tutorial_.get(); }
  /// How many scenes have been gathered from: it changes when a new level is read.
  int scenesGathered() const { return scenesGathered_; }
  /// The ray from the weapons to a point of an enemy of the last view read.
  bool Sees(const BotEnemy& enemy, const glm::vec3& point) const override;
  /// Nothing solid lies on the line between the two points (characters do not count).
  bool Clear(const glm::vec3& from, const glm::vec3& to) const;

 private:
  /// The colliders a shot at an enemy's head or body aims for (either may be missing).
  struct EnemyBody {
    engine::Ref<kit::Enemy> enemy;
    engine::Ref<engine::Collider> head;
    engine::Ref<engine::Collider> body;
    unsigned readAt = 0;  // the enemy read it was last listed in
  };

  void Gather();
  void ReadEnemies(const GameManager& mission, BotView& view);
  EnemyBody& BodyOf(kit::Enemy& enemy);

  engine::Ref<engine::GameObject> scene_;  // the first root of the scene gathered from
  int scenesGathered_ = 0;
  engine::Ref<TutorialManager> tutorial_;
  std::vector<engine::Ref<FlagManager>> zones_;
  std::vector<engine::Ref<BombManager>> bombs_;
  std::vector<engine::Ref<kit::AmmoPickup>> ammo_;
  std::vector<engine::Ref<kit::WeaponPickup>> weapons_;
  std::unordered_map<const kit::Enemy*, EnemyBody> bodies_;  // found as each enemy is first seen
  unsigned enemyReads_ = 0;
  glm::vec3 aimOrigin_{0};  // of the last view read
};

}  // namespace game
