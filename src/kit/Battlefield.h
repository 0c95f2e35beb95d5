// Who is fighting in the current runtime: the player and the enemies' minds register
// here while they are enabled, so enemies find the player and hear its shots without a
// search of the scene.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/System.h"

namespace engine {
class Runtime;
}

namespace kit {

class EnemyAI;
class Player;

class Battlefield final : public engine::System {
 public:
  explicit Battlefield(engine::Runtime& runtime);

  /// The current runtime's battlefield (created on first use).
  static Battlefield& Of();

  // --- Members -----------------------------------------------------------------------------
  /// The enabled player, or null.
  Player* player() const { return player_; }
  void Join(Player& player);
  void Leave(Player& player);
  void Join(EnemyAI& enemy);
  void Leave(EnemyAI& enemy);
  const std::vector<EnemyAI*>& enemies() const { return enemies_; }

  // --- Events ------------------------------------------------------------------------------
  /// A shot of the player at this point: every enemy within its hearing range hears it.
  void ReportPlayerShot(const glm::vec3& position);

 private:
  Player* player_ = nullptr;
  std::vector<EnemyAI*> enemies_;
};

}  // namespace kit
