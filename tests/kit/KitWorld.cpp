/*
 * Sets up a world that loads prefabs from the source tree's assets folder and places copies of
 * them for tests. The helpers all go through Spawn, which gets the prefab by name and instantiates
 * it, then adjust the copy. A missing prefab throws, so the test fails with its name.
 */
#include "KitWorld.h"

#include <memory>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/JsonPrefab.h"
#include "engine/scene/SceneLoadSystem.h"
#include "kit/Enemy.h"
#include "kit/Hooks.h"
#include "kit/Player.h"

namespace kit::testing {

KitWorld::KitWorld() {
  Hooks::Get() = Hooks{};
  harness.runtime().GetSystem<engine::SceneLoadSystem>().SetAssetFolder(
      std::make_unique<engine::DirectoryAssetFolder>(SP_SOURCE_DIR "/assets"));
}

// Runs before the harness member is destroyed, so hooks that captured a test's fixture are gone by
// the time the world is torn down.
KitWorld::~KitWorld() { Hooks::Get() = Hooks{}; }

const engine::Prefab& KitWorld::Prefab(const std::string& name) {
  auto prefab = harness.runtime().GetSystem<engine::SceneLoadSystem>().prefabs().Get(name);
  if (!prefab) throw std::runtime_error("no prefab " + name);
  return *prefab;
}

engine::GameObject& KitWorld::Spawn(const std::string& name, glm::vec3 position, float yawDegrees) {
  return engine::Instantiate(Prefab(name), position, engine::Transform::Euler({0, yawDegrees, 0}));
}

engine::GameObject& KitWorld::Floor() {
  engine::GameObject& floor = Spawn("kit/Floor", {0, 0, 0});
  auto* box = floor.GetComponent<engine::BoxCollider>();
  box->SetEnabled(false);
  box->size = {120, 1, 120};
  box->SetEnabled(true);
  return floor;
}

engine::GameObject& KitWorld::Wall(glm::vec3 position, glm::vec3 size, float yawDegrees) {
  engine::GameObject& wall = Spawn("kit/Wall", position, yawDegrees);
  auto* box = wall.GetComponent<engine::BoxCollider>();
  box->SetEnabled(false);  // re-enabled so the world takes the new size at once
  box->size = size;
  // Lifts the box by half its height so that position is the wall's foot: 1.2 m high at y = 0, it
  // spans 0 to 1.2.
  box->center = {0, size.y * 0.5f, 0};
  box->SetEnabled(true);
  return wall;
}

Player& KitWorld::SpawnPlayer(glm::vec3 position, float yawDegrees) {
  return *Spawn("kit/Player", position, yawDegrees).GetComponent<Player>();
}

Enemy& KitWorld::SpawnEnemy(glm::vec3 position, float yawDegrees) {
  Enemy& enemy = *Spawn("kit/Enemy", position, yawDegrees).GetComponent<Enemy>();
  // Otherwise a kill could change the time scale by chance and upset tests that count frames or
  // seconds.
  enemy.slowMotionChance = 0;
  return enemy;
}

}  // namespace kit::testing
