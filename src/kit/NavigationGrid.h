// The level's walkable ground for enemies and anything else that finds its way: placed
// once in a level scene, it bakes a WalkableGrid over its box from the static colliders
// when the level starts, and answers path queries from then on.
//
// Each cell's floor is the lowest upward-facing surface under its middle (no steeper
// than maxSlopeDegrees) above which an agent of agentRadius and agentHeight fits, found
// with a ray down the cell and a column of sphere overlaps over the floor, run against
// the static solids that one query of the physics world gathered. Only static solids
// count: triggers, moving rigidbodies and the people and pickups on the ignored layers
// never shape the grid.
//
// The grid is static while the level runs: an obstacle that moves or appears later (a
// vehicle blown into a wreck) is not baked in; call Bake again to take it in.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "kit/WalkableGrid.h"

namespace kit {

class NavigationGrid final : public engine::Component {
 public:
  /// The grid of the loaded scene, or null when the scene has none.
  static NavigationGrid* Current();

  void OnEnable() override;
  void OnDisable() override;
  /// Bakes when the level's first frame starts, once every object of the scene is in
  /// the physics world.
  void Start() override;

  // --- Baking -------------------------------------------------------------------------------
  /// Bakes the grid from the physics world as it stands now (moved transforms included).
  void Bake();
  bool baked() const { return grid_.baked(); }
  const WalkableGrid& grid() const { return grid_; }

  // --- Queries ------------------------------------------------------------------------------
  /// A* from `from` to `to` over walkable cells (8-neighbour, no corner cutting past
  /// blocked cells), string-pulled by line of sight on the grid into corners; `corners`
  /// gets the points to walk to in order (ground height), the last being `to` or, when
  /// `to` is not walkable, the nearest walkable point to it. False (corners empty) when
  /// no path exists.
  bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;
  bool IsWalkable(const glm::vec3& point) const;
  /// The walkable point nearest to point (within a few metres), or point itself when none.
  glm::vec3 NearestWalkable(const glm::vec3& point) const;
  /// A walker can go straight from a to b without leaving walkable ground.
  bool HasLineOfWalk(const glm::vec3& a, const glm::vec3& b) const;

  /// Rations path searches among the walkers that share this grid: true while fewer
  /// than searchesPerFrame searches were claimed this frame.
  bool ClaimSearch();

  // --- Fields ---------------------------------------------------------------------------------
  /// The world box baked; its bottom and top bound the floors found.
  glm::vec3 boundsMin{-50, -5, -50};
  glm::vec3 boundsMax{50, 20, 50};
  float cellSize = 0.5f;
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float maxStepHeight = 0.45f;
  float maxSlopeDegrees = 45;
  /// "Ignore Raycast", "Player", "Characters" and "NPCs": people and what they carry.
  static constexpr int kPeopleLayers = (1 << 2) | (1 << 8) | (1 << 11) | (1 << 13);
  /// Layers whose static colliders stand in the way: all but the people's.
  int obstacleMask = ~kPeopleLayers;
  /// Layers whose static colliders can be stood on; the same by default.
  int groundMask = ~kPeopleLayers;
  /// Path searches allowed per frame among every walker that claims them.
  int searchesPerFrame = 4;

 private:
  WalkableGrid grid_;
  std::int64_t claimFrame_ = -1;
  int claimed_ = 0;
};

}  // namespace kit
