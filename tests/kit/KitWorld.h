// A headless world for the kit's tests: a harness whose assets are the project's own
// (so the shipped prefabs under assets/prefabs/kit are what the tests play with), the
// kit's hooks cleared before and after, and helpers that place prefab copies.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Prefab.h"
#include "engine/testing/Harness.h"

namespace kit {
class Enemy;
class Player;
}

namespace kit::testing {

/// Where the player's weapon list holds the shop's guns: the pistol (shop gun 0), the rifle, the sniper rifle.
inline constexpr int kPistol = 2, kRifle = 3, kSniper = 6;

class KitWorld {
 public:
  KitWorld();
  ~KitWorld();

  /// A shipped prefab, "kit/Enemy" say.
  const engine::Prefab& Prefab(const std::string& name);
  /// A live copy of a prefab standing at position, turned yawDegrees about the vertical.
  engine::GameObject& Spawn(const std::string& name, glm::vec3 position, float yawDegrees = 0);
  /// A floor 120 m across, with its top at y = 0.
  engine::GameObject& Floor();
  engine::GameObject& Wall(glm::vec3 position, glm::vec3 size, float yawDegrees = 0);
  Player& SpawnPlayer(glm::vec3 position, float yawDegrees = 0);
  /// An idle enemy that never slows the game down.
  Enemy& SpawnEnemy(glm::vec3 position, float yawDegrees = 0);

  engine::testing::Harness harness;
};

}  // namespace kit::testing
