#include "kit/NavigationGrid.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/LayerMask.h"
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
// Solids are filed in square buckets of this many cells a side.
constexpr int kBucketCells = 8;

// What a level is built from: static solids. A rigidbody that is not kinematic moves
// (a crate knocked about), so it never shapes the grid.
bool Solid(const engine::Collider& collider) {
  const engine::Rigidbody* body = collider.attachedRigidbody();
  return body == nullptr || body->isKinematic;
}

// The static solids over the grid, gathered with one query of the physics world and
// filed by where they stand, so that each cell's rays and overlaps test only the few
// near it, with the shapes' own tests (those the world's queries use) instead of a
// world query per cell: a query costs more in its search of the world than in its test.
class StaticSolids {
 public:
  struct Floor {
    float height;
    glm::vec3 normal;
  };

  StaticSolids(const glm::vec3& boundsMin, const glm::vec3& boundsMax, float cellSize, float reach,
               std::uint32_t obstacleMask, std::uint32_t groundMask)
      : boundsMin_(boundsMin), bucketSize_(cellSize * kBucketCells) {
    bucketsX_ = std::max(1, static_cast<int>(std::ceil((boundsMax.x - boundsMin.x) / bucketSize_)));
    bucketsZ_ = std::max(1, static_cast<int>(std::ceil((boundsMax.z - boundsMin.z) / bucketSize_)));
    buckets_.resize(static_cast<size_t>(bucketsX_) * static_cast<size_t>(bucketsZ_));
    glm::vec3 middle = (boundsMin + boundsMax) * 0.5f;
    float radius = glm::length(boundsMax - boundsMin) * 0.5f + reach;
    for (engine::Collider* collider : engine::Physics::OverlapSphere(middle, radius, obstacleMask | groundMask,
                                                                     engine::QueryTriggerInteraction::Ignore)) {
      if (!Solid(*collider)) continue;
      const engine::Transform& transform = collider->transform();
      Entry entry;
      entry.shape = collider->ScaledShape(transform.lossyScale());
      entry.rotation = transform.rotation();
      entry.inverse = glm::inverse(entry.rotation);
      entry.middle = transform.position() + entry.rotation * entry.shape.centre;
      entry.shape.centre = glm::vec3(0);
      std::uint32_t layer = engine::LayerMask::Bit(collider->gameObject().layer());
      entry.obstacle = (obstacleMask & layer) != 0;
      entry.ground = (groundMask & layer) != 0;
      glm::vec3 half = Extent(entry);
      entry.low = entry.middle - half;
      entry.high = entry.middle + half;
      File(static_cast<int>(solids_.size()), entry.low - glm::vec3(reach), entry.high + glm::vec3(reach));
      solids_.push_back(entry);
    }
  }

  /// Every upward face of ground met by a ray down the column at (x, z) from `top`,
  /// highest first.
  void Floors(float x, float z, float top, float bottom, std::vector<Floor>& floors) const {
    floors.clear();
    glm::vec3 origin(x, top, z), segment(0, bottom - top, 0);
    for (int index : Bucket(x, z)) {
      const Entry& solid = solids_[static_cast<size_t>(index)];
      if (!solid.ground || x < solid.low.x || x > solid.high.x || z < solid.low.z || z > solid.high.z) continue;
      float fraction;
      glm::vec3 normal;
      if (!solid.shape.Raycast(solid.inverse * (origin - solid.middle), solid.inverse * segment, fraction, normal))
        continue;
      floors.push_back({top + segment.y * fraction, solid.rotation * normal});
    }
    std::sort(floors.begin(), floors.end(), [](const Floor& a, const Floor& b) { return a.height > b.height; });
  }

  /// A sphere in the column of (x, z) touches an obstacle; its radius is at most the
  /// reach the solids were filed with.
  bool Blocked(const glm::vec3& centre, float radius) const {
    for (int index : Bucket(centre.x, centre.z)) {
      const Entry& solid = solids_[static_cast<size_t>(index)];
      if (!solid.obstacle || centre.x + radius < solid.low.x || centre.x - radius > solid.high.x ||
          centre.y + radius < solid.low.y || centre.y - radius > solid.high.y || centre.z + radius < solid.low.z ||
          centre.z - radius > solid.high.z)
        continue;
      if (Touches(solid, solid.inverse * (centre - solid.middle), radius)) return true;
    }
    return false;
  }

 private:
  struct Entry {
    engine::ColliderShape shape;  // about its own middle
    glm::vec3 middle{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::quat inverse{1, 0, 0, 0};
    glm::vec3 low{0}, high{0};  // world bounds
    bool obstacle = false;
    bool ground = false;
  };

  // Half the size of the world box round a solid.
  static glm::vec3 Extent(const Entry& solid) {
    const engine::ColliderShape& shape = solid.shape;
    glm::mat3 turn = glm::mat3_cast(solid.rotation);
    switch (shape.kind) {
      case engine::ColliderShape::Kind::Box: {
        glm::vec3 half(0);
        for (int axis = 0; axis < 3; ++axis) half += glm::abs(turn[axis]) * shape.halfExtents[axis];
        return half;
      }
      case engine::ColliderShape::Kind::Sphere: return glm::vec3(shape.radius);
      case engine::ColliderShape::Kind::Capsule: {
        float halfSegment = std::max(0.0f, shape.height * 0.5f - shape.radius);
        return glm::abs(turn[shape.axis]) * halfSegment + glm::vec3(shape.radius);
      }
    }
    return glm::vec3(0);
  }

  // A sphere at `point` (relative to the solid's middle, in its unrotated frame) touches it.
  static bool Touches(const Entry& solid, const glm::vec3& point, float radius) {
    const engine::ColliderShape& shape = solid.shape;
    glm::vec3 nearest(0);
    float reach = radius;
    switch (shape.kind) {
      case engine::ColliderShape::Kind::Box: nearest = glm::clamp(point, -shape.halfExtents, shape.halfExtents); break;
      case engine::ColliderShape::Kind::Sphere: reach += shape.radius; break;
      case engine::ColliderShape::Kind::Capsule: {
        float halfSegment = std::max(0.0f, shape.height * 0.5f - shape.radius);
        nearest[shape.axis] = std::clamp(point[shape.axis], -halfSegment, halfSegment);
        reach += shape.radius;
        break;
      }
    }
    glm::vec3 offset = point - nearest;
    return glm::dot(offset, offset) <= reach * reach;
  }

  void File(int index, const glm::vec3& low, const glm::vec3& high) {
    int x0 = BucketX(low.x), x1 = BucketX(high.x), z0 = BucketZ(low.z), z1 = BucketZ(high.z);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) buckets_[static_cast<size_t>(z * bucketsX_ + x)].push_back(index);
  }
  int BucketX(float x) const {
    return std::clamp(static_cast<int>(std::floor((x - boundsMin_.x) / bucketSize_)), 0, bucketsX_ - 1);
  }
  int BucketZ(float z) const {
    return std::clamp(static_cast<int>(std::floor((z - boundsMin_.z) / bucketSize_)), 0, bucketsZ_ - 1);
  }
  const std::vector<int>& Bucket(float x, float z) const {
    return buckets_[static_cast<size_t>(BucketZ(z) * bucketsX_ + BucketX(x))];
  }

  glm::vec3 boundsMin_;
  float bucketSize_;
  int bucketsX_ = 1, bucketsZ_ = 1;
  std::vector<Entry> solids_;
  std::vector<std::vector<int>> buckets_;
};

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
  StaticSolids solids(boundsMin, boundsMax, cellSize, radius, static_cast<std::uint32_t>(obstacleMask),
                      static_cast<std::uint32_t>(groundMask));

  auto fits = [&](const glm::vec3& floor) {
    for (int i = 0; i < spheres; ++i) {
      float t = spheres == 1 ? 0 : static_cast<float>(i) / static_cast<float>(spheres - 1);
      if (solids.Blocked(floor + glm::vec3(0, lowest + (highest - lowest) * t, 0), radius)) return false;
    }
    return true;
  };
  std::vector<StaticSolids::Floor> floors;
  auto sample = [&](float x, float z) {
    WalkableGrid::Sample result;
    solids.Floors(x, z, boundsMax.y, boundsMin.y, floors);
    std::erase_if(floors, [&](const StaticSolids::Floor& floor) { return floor.normal.y < minimumUp; });
    // The lowest floor an agent fits on wins, so the inside of a roofed building beats
    // its roof.
    for (size_t i = floors.size(); i-- > 0;) {
      // A floor with a low top over it (a kerb on the ground) is stood on at that top.
      size_t top = i;
      while (top > 0 && floors[top - 1].height - floors[top].height <= maxStepHeight) --top;
      if (!fits({x, floors[top].height, z})) {
        i = top;
        continue;
      }
      result.walkable = true;
      result.height = floors[top].height;
      break;
    }
    return result;
  };
  grid_.Bake(boundsMin, boundsMax, cellSize, maxStepHeight, sample);
  if (grid_.walkableCount() == 0)
    engine::Log::Warning("NavigationGrid \"" + name() + "\": no walkable ground in its box; does the box hold the floor?");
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
