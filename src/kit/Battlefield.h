// Who is fighting in the current runtime: the player and the enemies' minds register
// here while they are enabled, so enemies find the player and hear its shots without a
// search of the scene. Every shot is reported here too, for the effects that show and
// sound where it went (ShotEffects, when the scene has one).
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
class ShotEffects;

/// What a shot ended on.
enum class ShotEnd { Nothing, Surface, Body, Head, Player };

/// One shot's way, for its effects.
struct ShotTrace {
  /// The muzzle, or the eye for the player's shots.
  glm::vec3 from{0};
  /// Where it ended: the point struck, or its reach when it struck nothing.
  glm::vec3 to{0};
  /// The struck surface's normal.
  glm::vec3 normal{0, 1, 0};
  ShotEnd end = ShotEnd::Nothing;
  bool byPlayer = false;
  /// Shows a tracer along its way.
  bool tracer = false;
};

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
  /// A footstep of the player at position, at a run or a walk: the enemies near enough hear it.
  void ReportPlayerStep(const glm::vec3& position, bool running);
  /// Any shot's way and end, passed to the scene's shot effects.
  void ReportShot(const ShotTrace& trace);
  /// The effects that hear of every shot (one per scene; null to leave).
  void SetEffects(ShotEffects* effects) { effects_ = effects; }
  ShotEffects* effects() const { return effects_; }

 private:
  Player* player_ = nullptr;
  ShotEffects* effects_ = nullptr;
  std::vector<EnemyAI*> enemies_;
};

}  // namespace kit
