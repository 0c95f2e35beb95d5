#include "kit/NavigationGrid.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kit {

SP_REGISTER_COMPONENT(NavigationGrid) {
  type.Field("boundsMin", &NavigationGrid::boundsMin);
  type.Field("boundsMax", &NavigationGrid::boundsMax);
  type.Field("cellSize", &NavigationGrid::cellSize);
  type.Field("agentRadius", &NavigationGrid::agentRadius);
  type.Field("agentHeight", &NavigationGrid::agentHeight);
  type.Field("maxStepHeight", &NavigationGrid::maxStepHeight);
  type.Field("maxSlopeDegrees", &NavigationGrid::maxSlopeDegrees);
  type.Field("obstacleMask", &NavigationGrid::obstacleMask);
  type.Field("groundMask", &NavigationGrid::groundMask);
  type.Field("searchesPerFrame", &NavigationGrid::searchesPerFrame);
  type.SinglePerObject();
}

namespace {

// A scene holds one grid; the last one enabled answers.
NavigationGrid* current = nullptr;
// Beyond this many cells a grid takes too long to bake and too much memory to keep:
// 2,000 x 2,000 cells is a kilometre square at half a metre.
constexpr long kMostCells = 4'000'000;

// What a level is built from: static solids. A rigidbody that is not kinematic moves
// (a crate knocked about), so it never shapes the grid.
bool Solid(const engine::Collider& collider) {
  const engine::Rigidbody* body = collider.attachedRigidbody();
  return body == nullptr || body->isKinematic;
}

}  // namespace

NavigationGrid* NavigationGrid::Current() { return current; }

void NavigationGrid::OnEnable() { current = this; }

void NavigationGrid::OnDisable() {
  if (current == this) current = nullptr;
}

void NavigationGrid::Start() {
  if (!grid_.baked()) Bake();
}

void NavigationGrid::Bake() {
  grid_.Clear();
  glm::vec3 size = boundsMax - boundsMin;
  if (!(cellSize > 0) || !(size.x > 0) || !(size.y > 0) || !(size.z > 0)) {
    engine::Log::Error("NavigationGrid \"" + name() + "\": nothing to bake (cellSize and the box's sides must be above 0)");
    return;
  }
  double cells = std::ceil(size.x / cellSize) * std::ceil(size.z / cellSize);
  if (cells > static_cast<double>(kMostCells)) {
    engine::Log::Error("NavigationGrid \"" + name() + "\": " + std::to_string(static_cast<long>(cells)) +
                       " cells is too many to bake (at most " + std::to_string(kMostCells) +
                       "); use a larger cellSize or a smaller box");
    return;
  }
  engine::Physics::SyncTransforms();

  float radius = std::max(agentRadius, 0.01f);
  float lowest = maxStepHeight + radius;  // steps below it do not stand in the way
  float highest = std::max(lowest, agentHeight - radius);
  int spheres = 1 + static_cast<int>(std::ceil((highest - lowest) / radius));
  float minimumUp = std::cos(engine::Mathf::Clamp(maxSlopeDegrees, 0.0f, 90.0f) * engine::Mathf::Deg2Rad) - 1e-4f;
  auto obstacles = static_cast<std::uint32_t>(obstacleMask), ground = static_cast<std::uint32_t>(groundMask);

  auto blocked = [&](const glm::vec3& centre, float sphereRadius) {
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(centre, sphereRadius, obstacles, engine::QueryTriggerInteraction::Ignore))
      if (Solid(*collider)) return true;
    return false;
  };
  auto fits = [&](const glm::vec3& floor) {
    // Most cells are open ground: one sphere round the whole agent clears them at once,
    // and only cells near something take the closer look of a column of spheres.
    if (spheres > 1 && !blocked(floor + glm::vec3(0, (lowest + highest) * 0.5f, 0), (highest - lowest) * 0.5f + radius))
      return true;
    for (int i = 0; i < spheres; ++i) {
      float t = spheres == 1 ? 0 : static_cast<float>(i) / static_cast<float>(spheres - 1);
      if (blocked(floor + glm::vec3(0, lowest + (highest - lowest) * t, 0), radius)) return false;
    }
    return true;
  };
  auto sample = [&](float x, float z) {
    WalkableGrid::Sample result;
    auto hits = engine::Physics::RaycastAll({x, boundsMax.y, z}, {0, -1, 0}, size.y, ground,
                                            engine::QueryTriggerInteraction::Ignore);
    // Nearest first means highest first; the lowest floor an agent fits on wins, so the
    // inside of a roofed building beats its roof.
    std::erase_if(hits, [&](const engine::RaycastHit& hit) { return !Solid(*hit.collider) || hit.normal.y < minimumUp; });
    for (size_t i = hits.size(); i-- > 0;) {
      // A floor with a low top over it (a kerb on the ground) is stood on at that top.
      size_t top = i;
      while (top > 0 && hits[top - 1].point.y - hits[top].point.y <= maxStepHeight) --top;
      if (!fits(hits[top].point)) {
        i = top;
        continue;
      }
      result.walkable = true;
      result.height = hits[top].point.y;
      break;
    }
    return result;
  };
  grid_.Bake(boundsMin, boundsMax, cellSize, maxStepHeight, sample);
}

// --- Queries ----------------------------------------------------------------------------------------

bool NavigationGrid::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
  return grid_.FindPath(from, to, corners);
}

bool NavigationGrid::IsWalkable(const glm::vec3& point) const { return grid_.IsWalkable(point); }

glm::vec3 NavigationGrid::NearestWalkable(const glm::vec3& point) const { return grid_.NearestWalkable(point); }

bool NavigationGrid::HasLineOfWalk(const glm::vec3& a, const glm::vec3& b) const { return grid_.HasLineOfWalk(a, b); }

bool NavigationGrid::ClaimSearch() {
  std::int64_t frame = engine::Time::frameCount();
  if (frame != claimFrame_) {
    claimFrame_ = frame;
    claimed_ = 0;
  }
  if (claimed_ >= searchesPerFrame) return false;
  ++claimed_;
  return true;
}

}  // namespace kit
