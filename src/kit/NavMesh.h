// The level's navigation mesh, for enemies, the bot and anything else that finds its
// way: placed once in a level scene, it builds a Recast/Detour mesh over its box from the
// static colliders when the level starts, answers path queries, moves the enemies as one
// crowd that steers round itself, and lets obstacles that appear in play (a vehicle blown
// into a wreck) cut the mesh through a tile cache.
//
// Only static solids shape the mesh: triggers, moving rigidbodies and the people and
// pickups on the ignored layers never do. Ramps, stairs within a step, roofs and
// platforms with room above them are all walkable, each on its own layer of the tiles.
//
// Queries reuse the mesh's own buffers and allocate nothing; they are not for concurrent
// use. A path is at most kMaxPathPolys polygons long.
//
// The browser build has no Recast/Detour: there the same interface is a half-metre grid
// of floors baked from the same solids, with one floor per cell seen from above (the
// lowest one an agent fits on), and the cell sizes and tiles fields unused
// (NavMeshWithoutDetour.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace kit {

class NavMesh final : public engine::Component {
 public:
  static constexpr int kMaxPathPolys = 256;

  /// The mesh of the loaded scene, or null when the scene has none.
  static NavMesh* Current();

  NavMesh();
  ~NavMesh() override;

  void OnEnable() override;
  void OnDisable() override;
  /// Builds when the level's first frame starts, once every object of the scene is in
  /// the physics world.
  void Start() override;
  /// Cuts in obstacles that came or went, then moves the crowd.
  void Update() override;

  // --- Building -------------------------------------------------------------------------------
  /// Builds the mesh from the physics world as it stands now. Every crowd agent and
  /// obstacle is dropped; generation() tells their owners to add them again.
  void Bake();
  bool baked() const;
  /// Counts the builds, so that agents and obstacles of an older mesh are known as such.
  int generation() const { return generation_; }
  /// Polygons of the built mesh, over every tile.
  int polygonCount() const;

  // --- Queries ----------------------------------------------------------------------------------
  /// The way from `from` to `to`: `corners` gets the points to walk to in order, the last
  /// being `to` or, when `to` is off the mesh, the nearest point on it. False (corners
  /// empty) when no way leads there.
  bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;
  /// The point stands on the mesh, within a step of its surface.
  bool IsWalkable(const glm::vec3& point) const;
  /// The point on the mesh nearest to point within a few metres, or point itself.
  glm::vec3 NearestWalkable(const glm::vec3& point) const;
  /// A walker can go straight from a to b without leaving the mesh.
  bool HasLineOfWalk(const glm::vec3& a, const glm::vec3& b) const;
  /// How far from point the nearest edge of the mesh (a wall, a drop) is, looked for
  /// within maxRadius; maxRadius when none is nearer, 0 off the mesh. wallNormal, when
  /// given, gets the direction from the wall towards point.
  float DistanceToWall(const glm::vec3& point, float maxRadius, glm::vec3* wallNormal = nullptr) const;

  /// Rations path searches among the walkers that share this mesh: true while fewer
  /// than searchesPerFrame searches were claimed this frame.
  bool ClaimSearch();

  // --- The crowd ----------------------------------------------------------------------------------
  /// Adds a walker standing at position; -1 when the crowd is full or position is off
  /// the mesh.
  int AddAgent(const glm::vec3& position, float radius, float height, float maxSpeed);
  void RemoveAgent(int agent);
  /// Sends the agent to target at speed; a target off the mesh is replaced by the
  /// nearest point on it. False when no point of the mesh is near.
  bool MoveAgent(int agent, const glm::vec3& target, float speed);
  /// Stops the agent where it is (it still stands in the others' way).
  void StopAgent(int agent);
  glm::vec3 AgentPosition(int agent) const;
  glm::vec3 AgentVelocity(int agent) const;
  /// The agent has a way to its target and has not reached it.
  bool AgentMoving(int agent) const;

  // --- Obstacles ---------------------------------------------------------------------------------
  /// A box turned yawDegrees about the vertical that the mesh is cut round from the next
  /// Update on; 0 when the cache has no room for it.
  std::uint32_t AddObstacle(const glm::vec3& centre, const glm::vec3& halfExtents, float yawDegrees);
  void RemoveObstacle(std::uint32_t obstacle);
  /// Cuts in every pending obstacle change now instead of over the next frames.
  void ApplyObstacles();

  // --- Fields ---------------------------------------------------------------------------------
  /// The world box built; its bottom and top bound the floors found.
  glm::vec3 boundsMin{-50, -5, -50};
  glm::vec3 boundsMax{50, 20, 50};
  /// Voxel sizes: across, and up.
  float cellSize = 0.3f;
  float cellHeight = 0.1f;
  /// Cells a tile side.
  int tileCells = 64;
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float maxStepHeight = 0.45f;
  float maxSlopeDegrees = 45;
  /// "Ignore Raycast", "Player", "Characters" and "NPCs": people and what they carry.
  static constexpr int kPeopleLayers = (1 << 2) | (1 << 8) | (1 << 11) | (1 << 13);
  /// Layers whose static colliders shape the mesh: all but the people's.
  int obstacleMask = ~kPeopleLayers;
  /// Path searches allowed per frame among every walker that claims them.
  int searchesPerFrame = 4;
  int maxAgents = 256;
  int maxObstacles = 64;

 private:
  struct Backend;
  std::unique_ptr<Backend> backend_;
  int generation_ = 0;
  std::int64_t claimFrame_ = -1;
  int claimed_ = 0;
};

}  // namespace kit
