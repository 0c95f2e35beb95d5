// The navigation mesh in a build without Recast/Detour: the browser's, for which no source
// of the library can be had (Debian ships it compiled for the machine only). Behind the
// same interface it is a grid of half-metre cells seen from above, one floor per cell,
// baked from the static colliders; A* over the cells, the path string-pulled into
// corners; a crowd that walks those paths and keeps its walkers apart; and obstacles
// that block the cells under them while they stand.
//
// Contents: the solids a bake reads · the grid · building · queries · the crowd ·
// obstacles.
#include "kit/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kit/NavMeshObstacle.h"

namespace kit {

namespace {

// Half a metre: fine enough for a doorway and an agent's 0.4 m radius, coarse enough that
// a 200 m map bakes in a few tens of milliseconds. (cellSize is the mesh builder's voxel.)
constexpr float kCell = 0.5f;
// 2,000 x 2,000 cells is a kilometre square.
constexpr long kMostCells = 4'000'000;
// Solids are filed in square buckets of this many cells a side.
constexpr int kBucketCells = 8;
constexpr float kDiagonal = 1.41421356f;
// A point stands on a cell's floor from a step under it to a jump and a head over it.
constexpr float kStandAbove = 2.5f;
// Searches start and end this far at most from the points asked for.
constexpr float kSnapAcross = 4;
// A walker whose goal lies on ground it cannot reach walks to the nearest cell it can
// reach within this distance of the goal.
constexpr float kPartialReach = 8;
// Cells a search may close before it gives up: a way across a 200 m map with walls
// closes a few thousand.
constexpr int kMostClosed = 60'000;

constexpr int kStepX[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kStepZ[8] = {0, 0, 1, -1, 1, -1, 1, -1};

// The crowd's steering.
constexpr float kAcceleration = 24;
constexpr float kCornerReached = 0.2f;
constexpr float kArrived = 0.1f;
constexpr float kSlowDown = 0.6f;
// Walkers keep this much more than their radii apart, and look this far ahead for one
// coming their way, which they pass by keeping to their right.
constexpr float kPersonalSpace = 0.25f;
constexpr float kLookAhead = 2.5f;
// A walker that has made no headway for this long plans its way again.
constexpr float kStuckSeconds = 1;
// One step of a long frame moves less than a cell.
constexpr float kLongestStep = 0.1f;

float Octile(int dx, int dz) {
  dx = std::abs(dx);
  dz = std::abs(dz);
  return static_cast<float>(std::max(dx, dz)) + (kDiagonal - 1) * static_cast<float>(std::min(dx, dz));
}

using engine::FlatLength;

// --- The solids a bake reads ----------------------------------------------------------------

// What a level is built from: static solids. A rigidbody that is not kinematic moves (a
// crate knocked about), so it never shapes the grid.
bool Solid(const engine::Collider& collider) {
  const engine::Rigidbody* body = collider.attachedRigidbody();
  return body == nullptr || body->isKinematic;
}

// The static solids over the grid, gathered with one query of the physics world and
// filed by where they stand, so that each cell's ray and overlaps test only the few near
// it with the shapes' own tests: a world query costs more in its search than in its test.
class StaticSolids {
 public:
  struct Floor {
    float height;
    glm::vec3 normal;
  };

  StaticSolids(const glm::vec3& boundsMin, const glm::vec3& boundsMax, float reach, std::uint32_t mask)
      : boundsMin_(boundsMin), bucketSize_(kCell * kBucketCells) {
    bucketsX_ = std::max(1, static_cast<int>(std::ceil((boundsMax.x - boundsMin.x) / bucketSize_)));
    bucketsZ_ = std::max(1, static_cast<int>(std::ceil((boundsMax.z - boundsMin.z) / bucketSize_)));
    buckets_.resize(static_cast<size_t>(bucketsX_) * static_cast<size_t>(bucketsZ_));
    glm::vec3 middle = (boundsMin + boundsMax) * 0.5f;
    float radius = glm::length(boundsMax - boundsMin) * 0.5f + reach;
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(middle, radius, mask, engine::QueryTriggerInteraction::Ignore)) {
      // Obstacles block their cells afterwards, so that they can go again.
      if (!Solid(*collider) || collider->GetComponent<NavMeshObstacle>() != nullptr) continue;
      const engine::Transform& transform = collider->transform();
      Entry entry;
      entry.shape = collider->ScaledShape(transform.lossyScale());
      entry.rotation = transform.rotation();
      entry.inverse = glm::inverse(entry.rotation);
      entry.middle = transform.position() + entry.rotation * entry.shape.centre;
      entry.shape.centre = glm::vec3(0);
      glm::vec3 half = Extent(entry);
      entry.low = entry.middle - half;
      entry.high = entry.middle + half;
      File(static_cast<int>(solids_.size()), entry.low - glm::vec3(reach), entry.high + glm::vec3(reach));
      solids_.push_back(entry);
    }
  }

  /// Every face met by a ray down the column at (x, z) from `top`, highest first.
  void Floors(float x, float z, float top, float bottom, std::vector<Floor>& floors) const {
    floors.clear();
    glm::vec3 origin(x, top, z), segment(0, bottom - top, 0);
    for (int index : Bucket(x, z)) {
      const Entry& solid = solids_[static_cast<size_t>(index)];
      if (x < solid.low.x || x > solid.high.x || z < solid.low.z || z > solid.high.z) continue;
      float fraction;
      glm::vec3 normal;
      if (!solid.shape.Raycast(solid.inverse * (origin - solid.middle), solid.inverse * segment, fraction, normal))
        continue;
      floors.push_back({top + segment.y * fraction, solid.rotation * normal});
    }
    std::sort(floors.begin(), floors.end(), [](const Floor& a, const Floor& b) { return a.height > b.height; });
  }

  /// A sphere in the column of (x, z) touches a solid; its radius is at most the reach
  /// the solids were filed with.
  bool Blocked(const glm::vec3& centre, float radius) const {
    for (int index : Bucket(centre.x, centre.z)) {
      const Entry& solid = solids_[static_cast<size_t>(index)];
      if (centre.x + radius < solid.low.x || centre.x - radius > solid.high.x || centre.y + radius < solid.low.y ||
          centre.y - radius > solid.high.y || centre.z + radius < solid.low.z || centre.z - radius > solid.high.z)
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

// --- The grid --------------------------------------------------------------------------------

// Cells touch their eight neighbours. A move between two cells is allowed when both are
// walkable and their floors differ by no more than a step; a diagonal move also needs
// both cells it passes between, so paths never cut a blocked corner. Connected cells
// share a region, so a search between two regions fails at once.
struct NavMesh::Backend {
  static constexpr std::uint32_t kNoRegion = 0xFFFFFFFFu;

  int width = 0, depth = 0;
  float originX = 0, originZ = 0;
  float step = 0.45f;
  std::vector<float> height;
  std::vector<std::uint8_t> floor;    // 1 where the bake found ground an agent fits on
  std::vector<std::uint8_t> blocked;  // obstacles standing on the cell
  std::vector<std::uint32_t> region;
  std::vector<std::uint8_t> moves;  // a bit for each of the eight moves CanMove allows

  // Search buffers, kept between searches. A node counts only when its stamp is the
  // current search's, so nothing is cleared between searches.
  struct Node {
    std::uint32_t reached = 0;
    std::uint32_t closed = 0;
    float cost = 0;
    int cameFrom = -1;
  };
  struct OpenEntry {
    float estimate;  // cost so far plus the heuristic
    float cost;
    int cell;
  };
  mutable std::vector<Node> nodes;
  mutable std::vector<OpenEntry> open;
  mutable std::vector<int> cellPath;
  mutable std::uint32_t search = 0;
  std::vector<int> pending;  // region labelling's flood

  struct Agent {
    bool active = false;
    glm::vec3 position{0}, velocity{0}, target{0};
    float radius = 0.4f, speed = 0;
    bool hasTarget = false, failed = false, needsPath = false;
    int pathEpoch = -1;
    std::vector<glm::vec3> corners;
    size_t next = 0;
    float stuck = 0;
  };
  std::vector<Agent> agents;

  struct Obstacle {
    std::uint32_t id = 0;
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // the cells it blocks
    std::vector<int> cells;  // those under its turned box
    bool blocking = false, removed = false;
  };
  std::vector<Obstacle> obstacles;
  std::uint32_t nextObstacle = 1;
  bool obstaclesPending = false;
  // Counts the changes of blocked cells, so walkers know to plan again.
  int epoch = 0;

  bool Walkable(int cell) const { return region[static_cast<size_t>(cell)] != kNoRegion; }
  int X(int cell) const { return cell % width; }
  int Z(int cell) const { return cell / width; }

  int CellAt(const glm::vec3& point) const {
    float gx = (point.x - originX) / kCell, gz = (point.z - originZ) / kCell;
    if (!(gx >= 0 && gz >= 0 && gx < static_cast<float>(width) && gz < static_cast<float>(depth))) return -1;
    return std::min(static_cast<int>(gz), depth - 1) * width + std::min(static_cast<int>(gx), width - 1);
  }

  glm::vec3 Middle(int cell) const {
    return {originX + (static_cast<float>(X(cell)) + 0.5f) * kCell, height[static_cast<size_t>(cell)],
            originZ + (static_cast<float>(Z(cell)) + 0.5f) * kCell};
  }

  bool Stands(int cell, float y) const {
    float top = height[static_cast<size_t>(cell)];
    return y >= top - (step + 0.1f) && y <= top + kStandAbove;
  }

  bool CanStep(int from, int to) const {
    return floor[static_cast<size_t>(from)] && floor[static_cast<size_t>(to)] && !blocked[static_cast<size_t>(from)] &&
           !blocked[static_cast<size_t>(to)] &&
           std::abs(height[static_cast<size_t>(from)] - height[static_cast<size_t>(to)]) <= step;
  }

  bool CanMove(int from, int to, int dx, int dz) const {
    if (dx == 0 || dz == 0) return CanStep(from, to);
    int alongX = from + dx, alongZ = from + dz * width;
    return CanStep(from, to) && CanStep(from, alongX) && CanStep(from, alongZ) && CanStep(alongX, to) &&
           CanStep(alongZ, to);
  }

  /// The moves of every cell in the box of cells, and the regions of the whole grid.
  void Connect(int x0, int z0, int x1, int z1) {
    x0 = std::max(0, x0), z0 = std::max(0, z0), x1 = std::min(width - 1, x1), z1 = std::min(depth - 1, z1);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        int cell = z * width + x;
        std::uint8_t bits = 0;
        for (int i = 0; i < 8; ++i) {
          int nx = x + kStepX[i], nz = z + kStepZ[i];
          if (nx >= 0 && nz >= 0 && nx < width && nz < depth && CanMove(cell, nz * width + nx, kStepX[i], kStepZ[i]))
            bits |= static_cast<std::uint8_t>(1u << i);
        }
        moves[static_cast<size_t>(cell)] = bits;
      }
    }
    // Diagonal moves need both straight moves round them, so straight moves alone decide
    // which cells connect.
    std::fill(region.begin(), region.end(), kNoRegion);
    std::uint32_t next = 0;
    for (int seed = 0; seed < width * depth; ++seed) {
      if (!floor[static_cast<size_t>(seed)] || blocked[static_cast<size_t>(seed)] || Walkable(seed)) continue;
      pending.assign(1, seed);
      region[static_cast<size_t>(seed)] = next;
      while (!pending.empty()) {
        int cell = pending.back();
        pending.pop_back();
        for (int i = 0; i < 4; ++i) {
          if ((moves[static_cast<size_t>(cell)] & (1u << i)) == 0) continue;
          int neighbour = cell + kStepX[i] + kStepZ[i] * width;
          if (Walkable(neighbour)) continue;
          region[static_cast<size_t>(neighbour)] = next;
          pending.push_back(neighbour);
        }
      }
      ++next;
    }
  }

  /// The walkable cell nearest to point within searchRadius, cells the point could stand
  /// on first; within `onlyRegion` when given; -1 when none.
  int NearestCell(const glm::vec3& point, float searchRadius, std::uint32_t onlyRegion = kNoRegion) const {
    int own = CellAt(point);
    bool inRegion = own >= 0 && Walkable(own) && (onlyRegion == kNoRegion || region[static_cast<size_t>(own)] == onlyRegion);
    if (inRegion && Stands(own, point.y)) return own;
    float gx = (point.x - originX) / kCell, gz = (point.z - originZ) / kCell;
    int reach = static_cast<int>(std::ceil(searchRadius / kCell));
    int x0 = std::max(0, static_cast<int>(std::floor(gx)) - reach), x1 = std::min(width - 1, static_cast<int>(gx) + reach);
    int z0 = std::max(0, static_cast<int>(std::floor(gz)) - reach), z1 = std::min(depth - 1, static_cast<int>(gz) + reach);
    // A cell the point could stand on wins over a nearer one it could not (the top of a
    // box it is inside, a floor far below).
    int best = -1;
    float bestScore = std::numeric_limits<float>::infinity(), limit = searchRadius * searchRadius;
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        int cell = z * width + x;
        if (!Walkable(cell) || (onlyRegion != kNoRegion && region[static_cast<size_t>(cell)] != onlyRegion)) continue;
        glm::vec3 middle = Middle(cell);
        float flat = (middle.x - point.x) * (middle.x - point.x) + (middle.z - point.z) * (middle.z - point.z);
        if (flat > limit) continue;
        float score = flat;
        if (!Stands(cell, point.y)) score += 1e6f + (middle.y - point.y) * (middle.y - point.y);
        if (score < bestScore) {
          bestScore = score;
          best = cell;
        }
      }
    }
    return best;
  }

  /// The floor's height under point, between the middles of the cells round it that are
  /// a step from its own, so that a walker goes up a ramp smoothly.
  float FloorHeight(const glm::vec3& point, int cell) const {
    float own = height[static_cast<size_t>(cell)];
    float gx = (point.x - originX) / kCell - 0.5f, gz = (point.z - originZ) / kCell - 0.5f;
    int x0 = static_cast<int>(std::floor(gx)), z0 = static_cast<int>(std::floor(gz));
    float tx = gx - static_cast<float>(x0), tz = gz - static_cast<float>(z0);
    float sum = 0, weights = 0;
    for (int k = 0; k < 4; ++k) {
      int x = x0 + (k & 1), z = z0 + (k >> 1);
      if (x < 0 || z < 0 || x >= width || z >= depth) continue;
      int near = z * width + x;
      float h = height[static_cast<size_t>(near)];
      if (!floor[static_cast<size_t>(near)] || std::abs(h - own) > step) h = own;
      float weight = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? tz : 1 - tz);
      sum += h * weight;
      weights += weight;
    }
    return weights > 0 ? sum / weights : own;
  }

  bool LineOfWalk(const glm::vec3& a, const glm::vec3& b) const {
    int cell = CellAt(a), last = CellAt(b);
    if (cell < 0 || last < 0 || !Walkable(cell)) return false;
    // Every cell the segment crosses (Amanatides and Woo), in cell units.
    float ax = (a.x - originX) / kCell, az = (a.z - originZ) / kCell;
    float dx = (b.x - a.x) / kCell, dz = (b.z - a.z) / kCell;
    int x = X(cell), z = Z(cell);
    int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
    constexpr float kNever = std::numeric_limits<float>::infinity();
    float deltaX = dx != 0 ? std::abs(1 / dx) : kNever, deltaZ = dz != 0 ? std::abs(1 / dz) : kNever;
    float nextX = dx != 0 ? (dx > 0 ? std::floor(ax) + 1 - ax : ax - std::floor(ax)) * deltaX : kNever;
    float nextZ = dz != 0 ? (dz > 0 ? std::floor(az) + 1 - az : az - std::floor(az)) * deltaZ : kNever;
    for (int guard = 0; cell != last && guard < width + depth + 2; ++guard) {
      int moveX = 0, moveZ = 0;
      // Through a corner (within rounding) is a diagonal move, which needs both cells beside it.
      if (std::abs(nextX - nextZ) < 1e-5f) {
        moveX = stepX;
        moveZ = stepZ;
        nextX += deltaX;
        nextZ += deltaZ;
      } else if (nextX < nextZ) {
        moveX = stepX;
        nextX += deltaX;
      } else {
        moveZ = stepZ;
        nextZ += deltaZ;
      }
      int nx = x + moveX, nz = z + moveZ;
      if (nx < 0 || nz < 0 || nx >= width || nz >= depth) return false;
      int next = nz * width + nx;
      if (!CanMove(cell, next, moveX, moveZ)) return false;
      cell = next;
      x = nx;
      z = nz;
    }
    return cell == last;
  }

  /// A* from start to goal into cellPath. The heuristic is weighted a little over the
  /// true distance: searches run straight at the goal instead of widening over every
  /// path of equal length, and the paths are at most a fifth longer, which string
  /// pulling mostly takes back.
  bool Search(int start, int goal) const {
    if (++search == 0) {  // the stamps wrapped round: start them afresh
      std::fill(nodes.begin(), nodes.end(), Node{});
      search = 1;
    }
    const std::uint32_t now = search;
    int goalX = X(goal), goalZ = Z(goal);
    open.clear();
    cellPath.clear();
    constexpr float kGreed = 1.2f;
    auto later = [](const OpenEntry& a, const OpenEntry& b) {
      // Among equal estimates the one further along first: paths on open ground stay straight.
      return a.estimate != b.estimate ? a.estimate > b.estimate : a.cost < b.cost;
    };
    auto reach = [&](int cell, int parent, float cost) {
      Node& node = nodes[static_cast<size_t>(cell)];
      if (node.reached == now && node.cost <= cost) return;
      node.reached = now;
      node.cost = cost;
      node.cameFrom = parent;
      open.push_back({cost + kGreed * Octile(goalX - X(cell), goalZ - Z(cell)), cost, cell});
      std::push_heap(open.begin(), open.end(), later);
    };
    reach(start, -1, 0);
    int closed = 0;
    bool found = false;
    while (!open.empty() && closed < kMostClosed) {
      std::pop_heap(open.begin(), open.end(), later);
      OpenEntry entry = open.back();
      open.pop_back();
      Node& node = nodes[static_cast<size_t>(entry.cell)];
      if (node.closed == now || entry.cost > node.cost) continue;  // a stale entry
      node.closed = now;
      ++closed;
      if (entry.cell == goal) {
        found = true;
        break;
      }
      unsigned bits = moves[static_cast<size_t>(entry.cell)];
      for (int i = 0; i < 8; ++i) {
        if ((bits & (1u << i)) == 0) continue;
        int neighbour = entry.cell + kStepX[i] + kStepZ[i] * width;
        if (nodes[static_cast<size_t>(neighbour)].closed != now)
          reach(neighbour, entry.cell, entry.cost + (i < 4 ? 1.0f : kDiagonal));
      }
    }
    if (!found) return false;
    for (int cell = goal; cell != -1; cell = nodes[static_cast<size_t>(cell)].cameFrom) cellPath.push_back(cell);
    std::reverse(cellPath.begin(), cellPath.end());
    return true;
  }

  /// From each corner, on to the furthest point of the cell path still in a line of
  /// walk. Only the path's turns (and its end) are tried as the next corner.
  void PullString(const glm::vec3& from, int start, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
    glm::vec3 anchor = from;
    if (CellAt(from) != start || !LineOfWalk(from, Middle(start))) {
      anchor = Middle(start);  // off the walkable ground: onto it first
      corners.push_back(anchor);
    }
    int count = static_cast<int>(cellPath.size());
    auto point = [&](int i) { return i == count - 1 ? to : Middle(cellPath[static_cast<size_t>(i)]); };
    auto turns = [&](int i) {
      if (i <= 0 || i >= count - 1) return true;
      int a = cellPath[static_cast<size_t>(i - 1)], b = cellPath[static_cast<size_t>(i)],
          c = cellPath[static_cast<size_t>(i + 1)];
      return b - a != c - b;
    };
    int anchorIndex = 0;
    while (anchorIndex < count - 1) {
      int reached = anchorIndex;
      for (int i = anchorIndex + 1; i < count; ++i) {
        if (!turns(i)) continue;
        if (!LineOfWalk(anchor, point(i))) break;
        reached = i;
      }
      if (reached == anchorIndex) {
        // Not even the next turn is in line: the furthest cell before it that is. The next
        // cell always is, as the search moved there.
        reached = anchorIndex + 1;
        for (int i = anchorIndex + 2; i < count && !turns(i - 1); ++i) {
          if (!LineOfWalk(anchor, point(i))) break;
          reached = i;
        }
      }
      anchorIndex = reached;
      anchor = point(reached);
      corners.push_back(anchor);
    }
    if (corners.empty()) corners.push_back(to);  // already on the goal's cell
  }

  /// The way between two walkable cells into corners, ending at `to` on the goal's floor.
  bool Path(const glm::vec3& from, int start, int goal, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (region[static_cast<size_t>(start)] != region[static_cast<size_t>(goal)] || !Search(start, goal)) return false;
    glm::vec3 end = goal == CellAt(to) ? glm::vec3(to.x, height[static_cast<size_t>(goal)], to.z) : Middle(goal);
    PullString(from, start, end, corners);
    return true;
  }

  /// Moves an agent from `from` by `move` as far as the cells allow, sliding along what
  /// stops it; an agent on a blocked cell (an obstacle came down on it) may leave it.
  glm::vec3 Constrain(const glm::vec3& from, const glm::vec3& move) const {
    int own = CellAt(from);
    if (own < 0) return from;
    auto allowed = [&](const glm::vec3& to) {
      int cell = CellAt(to);
      if (cell < 0) return false;
      if (cell == own) return true;
      if (!Walkable(own)) return Walkable(cell);
      int dx = X(cell) - X(own), dz = Z(cell) - Z(own);
      return std::abs(dx) <= 1 && std::abs(dz) <= 1 && CanMove(own, cell, dx, dz);
    };
    for (const glm::vec3& tried : {move, glm::vec3(move.x, 0, 0), glm::vec3(0, 0, move.z)}) {
      glm::vec3 to = from + glm::vec3(tried.x, 0, tried.z);
      if ((tried.x != 0 || tried.z != 0) && allowed(to)) {
        int cell = CellAt(to);
        to.y = Walkable(cell) ? FloorHeight(to, cell) : from.y;
        return to;
      }
    }
    return from;
  }

  Agent* Find(int agent) {
    if (agent < 0 || agent >= static_cast<int>(agents.size()) || !agents[static_cast<size_t>(agent)].active) return nullptr;
    return &agents[static_cast<size_t>(agent)];
  }
  const Agent* Find(int agent) const { return const_cast<Backend*>(this)->Find(agent); }

  void Steer(Agent& agent, float dt);
};

// --- Building ----------------------------------------------------------------------------------

NavMesh::NavMesh() = default;
// A mesh destroyed while enabled is no longer the level's.
NavMesh::~NavMesh() { NavMesh::OnDisable(); }

void NavMesh::Start() {
  if (!baked()) Bake();
}

bool NavMesh::baked() const { return backend_ != nullptr; }

int NavMesh::polygonCount() const {
  if (!baked()) return 0;
  return static_cast<int>(std::count_if(backend_->region.begin(), backend_->region.end(),
                                        [](std::uint32_t r) { return r != Backend::kNoRegion; }));
}

void NavMesh::Bake() {
  backend_.reset();
  ++generation_;
  glm::vec3 size = boundsMax - boundsMin;
  if (!(size.x > 0) || !(size.y > 0) || !(size.z > 0)) {
    engine::Log::Error("NavMesh \"" + name() + "\": nothing to build (the box's sides must be above 0)");
    return;
  }
  double cells = std::ceil(size.x / kCell) * std::ceil(size.z / kCell);
  if (cells > static_cast<double>(kMostCells)) {
    engine::Log::Error("NavMesh \"" + name() + "\": " + std::to_string(static_cast<long>(cells)) +
                       " cells is too many (at most " + std::to_string(kMostCells) + "); use a smaller box");
    return;
  }
  engine::Physics::SyncTransforms();

  auto grid = std::make_unique<Backend>();
  Backend& g = *grid;
  g.width = static_cast<int>(std::ceil(size.x / kCell));
  g.depth = static_cast<int>(std::ceil(size.z / kCell));
  g.originX = boundsMin.x;
  g.originZ = boundsMin.z;
  g.step = maxStepHeight;
  size_t count = static_cast<size_t>(g.width) * static_cast<size_t>(g.depth);
  g.height.assign(count, 0);
  g.floor.assign(count, 0);
  g.blocked.assign(count, 0);
  g.region.assign(count, Backend::kNoRegion);
  g.moves.assign(count, 0);
  g.nodes.assign(count, Backend::Node{});
  g.open.reserve(4096);
  g.cellPath.reserve(1024);

  // Each cell's floor is the lowest upward face under its middle, no steeper than
  // maxSlopeDegrees, over which a column of spheres of the agents' radius up to their
  // height touches no solid.
  float radius = std::max(agentRadius, 0.01f);
  float lowest = maxStepHeight + radius;  // what is under a step does not stand in the way
  float highest = std::max(lowest, agentHeight - radius);
  int spheres = 1 + static_cast<int>(std::ceil((highest - lowest) / radius));
  float minimumUp = std::cos(engine::Mathf::Clamp(maxSlopeDegrees, 0.0f, 90.0f) * engine::Mathf::Deg2Rad) - 1e-4f;
  StaticSolids solids(boundsMin, boundsMax, radius, static_cast<std::uint32_t>(obstacleMask));
  auto fits = [&](const glm::vec3& at) {
    for (int i = 0; i < spheres; ++i) {
      float t = spheres == 1 ? 0 : static_cast<float>(i) / static_cast<float>(spheres - 1);
      if (solids.Blocked(at + glm::vec3(0, lowest + (highest - lowest) * t, 0), radius)) return false;
    }
    return true;
  };
  std::vector<StaticSolids::Floor> floors;
  // The highest floor under each cell, whether an agent fits on it or not; none at all
  // is a drop into nothing.
  std::vector<float> topFloor(count, -std::numeric_limits<float>::infinity());
  for (int cell = 0; cell < static_cast<int>(count); ++cell) {
    glm::vec3 middle = g.Middle(cell);
    solids.Floors(middle.x, middle.z, boundsMax.y, boundsMin.y, floors);
    std::erase_if(floors, [&](const StaticSolids::Floor& f) { return f.normal.y < minimumUp; });
    if (!floors.empty()) topFloor[static_cast<size_t>(cell)] = floors.front().height;
    // The lowest floor an agent fits on wins, so the inside of a roofed building beats its roof.
    for (size_t i = floors.size(); i-- > 0;) {
      // A floor with a low top over it (a kerb on the ground) is stood on at that top.
      size_t top = i;
      while (top > 0 && floors[top - 1].height - floors[top].height <= maxStepHeight) --top;
      if (!fits({middle.x, floors[top].height, middle.z})) {
        i = top;
        continue;
      }
      g.floor[static_cast<size_t>(cell)] = 1;
      g.height[static_cast<size_t>(cell)] = floors[top].height;
      break;
    }
  }
  // The spheres keep walkers off walls; a drop keeps them back as much: a cell beside one
  // (a neighbour whose floor, or highest floor where none fits, is more than a step
  // below) is left out. So the top of a crate too small to stand on with room to spare
  // is no floor.
  std::vector<int> edges;
  for (int cell = 0; cell < static_cast<int>(count); ++cell) {
    if (!g.floor[static_cast<size_t>(cell)]) continue;
    for (int i = 0; i < 8; ++i) {
      int x = g.X(cell) + kStepX[i], z = g.Z(cell) + kStepZ[i];
      if (x < 0 || z < 0 || x >= g.width || z >= g.depth) continue;
      size_t near = static_cast<size_t>(z * g.width + x);
      float below = g.floor[near] ? g.height[near] : topFloor[near];
      if (below < g.height[static_cast<size_t>(cell)] - maxStepHeight) {
        edges.push_back(cell);
        break;
      }
    }
  }
  for (int cell : edges) g.floor[static_cast<size_t>(cell)] = 0;
  g.Connect(0, 0, g.width - 1, g.depth - 1);
  backend_ = std::move(grid);
  for (NavMeshObstacle* obstacle : NavMeshObstacle::Enabled()) obstacle->CutInto(*this);
  ApplyObstacles();
  if (polygonCount() == 0)
    engine::Log::Warning("NavMesh \"" + name() + "\": no walkable ground in its box; does the box hold the floor?");
}

// --- Queries ------------------------------------------------------------------------------------

bool NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
  corners.clear();
  if (!baked()) return false;
  const Backend& g = *backend_;
  int start = g.NearestCell(from, kSnapAcross), goal = g.NearestCell(to, kSnapAcross);
  return start >= 0 && goal >= 0 && g.Path(from, start, goal, to, corners);
}

bool NavMesh::IsWalkable(const glm::vec3& point) const {
  if (!baked()) return false;
  int cell = backend_->CellAt(point);
  return cell >= 0 && backend_->Walkable(cell) && backend_->Stands(cell, point.y);
}

glm::vec3 NavMesh::NearestWalkable(const glm::vec3& point) const {
  if (!baked()) return point;
  const Backend& g = *backend_;
  int cell = g.NearestCell(point, kSnapAcross);
  if (cell < 0) return point;
  if (cell == g.CellAt(point)) return {point.x, g.FloorHeight(point, cell), point.z};
  return g.Middle(cell);
}

bool NavMesh::HasLineOfWalk(const glm::vec3& a, const glm::vec3& b) const {
  return baked() && backend_->LineOfWalk(a, b);
}

float NavMesh::DistanceToWall(const glm::vec3& point, float maxRadius, glm::vec3* wallNormal) const {
  if (!baked()) return 0;
  const Backend& g = *backend_;
  int own = g.CellAt(point);
  if (own < 0 || !g.Walkable(own)) return 0;
  // The nearest cell that is not the point's ground (a wall, a drop, the grid's edge)
  // within maxRadius, measured to that cell's nearest side.
  int reach = static_cast<int>(std::ceil(maxRadius / kCell)) + 1;
  std::uint32_t ground = g.region[static_cast<size_t>(own)];
  float best = maxRadius;
  glm::vec3 normal(0);
  for (int z = g.Z(own) - reach; z <= g.Z(own) + reach; ++z) {
    for (int x = g.X(own) - reach; x <= g.X(own) + reach; ++x) {
      bool inside = x >= 0 && z >= 0 && x < g.width && z < g.depth;
      if (inside && g.region[static_cast<size_t>(z * g.width + x)] == ground) continue;
      float lowX = g.originX + static_cast<float>(x) * kCell, lowZ = g.originZ + static_cast<float>(z) * kCell;
      glm::vec3 nearest(std::clamp(point.x, lowX, lowX + kCell), point.y, std::clamp(point.z, lowZ, lowZ + kCell));
      float distance = FlatLength(point - nearest);
      if (distance < best) {
        best = distance;
        normal = distance > 0 ? (point - nearest) / distance : glm::vec3(0);
      }
    }
  }
  if (wallNormal != nullptr) *wallNormal = normal;
  return best;
}

// --- The crowd -----------------------------------------------------------------------------------

int NavMesh::AddAgent(const glm::vec3& position, float radius, float, float maxSpeed) {
  if (!baked()) return -1;
  Backend& g = *backend_;
  int cell = g.NearestCell(position, 1);
  if (cell < 0) return -1;
  auto free = std::find_if(g.agents.begin(), g.agents.end(), [](const Backend::Agent& a) { return !a.active; });
  if (free == g.agents.end()) {
    if (static_cast<int>(g.agents.size()) >= maxAgents) return -1;
    free = g.agents.emplace(g.agents.end());
    free->corners.reserve(32);
  }
  Backend::Agent& agent = *free;
  agent.active = true;
  agent.position = cell == g.CellAt(position) ? glm::vec3(position.x, g.FloorHeight(position, cell), position.z) : g.Middle(cell);
  agent.velocity = glm::vec3(0);
  agent.radius = radius;
  agent.speed = maxSpeed;
  agent.hasTarget = agent.failed = agent.needsPath = false;
  agent.corners.clear();
  agent.stuck = 0;
  return static_cast<int>(free - g.agents.begin());
}

void NavMesh::RemoveAgent(int agent) {
  if (!baked()) return;
  if (Backend::Agent* a = backend_->Find(agent)) a->active = false;
}

bool NavMesh::MoveAgent(int agent, const glm::vec3& target, float speed) {
  if (!baked()) return false;
  Backend::Agent* a = backend_->Find(agent);
  if (a == nullptr || backend_->NearestCell(target, kSnapAcross) < 0) return false;
  a->target = target;
  a->speed = speed;
  a->hasTarget = a->needsPath = true;
  a->failed = false;
  a->stuck = 0;
  return true;
}

void NavMesh::StopAgent(int agent) {
  if (!baked()) return;
  if (Backend::Agent* a = backend_->Find(agent)) {
    a->hasTarget = a->needsPath = false;
    a->corners.clear();
  }
}

glm::vec3 NavMesh::AgentPosition(int agent) const {
  if (!baked()) return glm::vec3(0);
  const Backend::Agent* a = backend_->Find(agent);
  return a == nullptr ? glm::vec3(0) : a->position;
}

glm::vec3 NavMesh::AgentVelocity(int agent) const {
  if (!baked()) return glm::vec3(0);
  const Backend::Agent* a = backend_->Find(agent);
  return a == nullptr ? glm::vec3(0) : a->velocity;
}

bool NavMesh::AgentMoving(int agent) const {
  if (!baked()) return false;
  const Backend::Agent* a = backend_->Find(agent);
  return a != nullptr && a->hasTarget && !a->failed;
}

void NavMesh::Backend::Steer(Agent& agent, float dt) {
  glm::vec3 wanted(0);
  if (agent.hasTarget && !agent.failed && agent.next < agent.corners.size()) {
    glm::vec3 to = agent.corners[agent.next] - agent.position;
    float distance = FlatLength(to);
    bool last = agent.next + 1 == agent.corners.size();
    if (last && distance < kArrived) {
      agent.hasTarget = false;  // arrived
    } else {
      if (!last && distance < kCornerReached) {
        ++agent.next;
        to = agent.corners[agent.next] - agent.position;
        distance = FlatLength(to);
      }
      float speed = last ? agent.speed * std::min(1.0f, distance / kSlowDown) : agent.speed;
      if (distance > 1e-4f) wanted = glm::vec3(to.x, 0, to.z) * (speed / distance);
    }
  }
  // Keep apart from the others, and step to the right of one coming the other way.
  float wantedSpeed = FlatLength(wanted);
  glm::vec3 heading = wantedSpeed > 1e-3f ? wanted / wantedSpeed : glm::vec3(0);
  glm::vec3 away(0);
  for (const Agent& other : agents) {
    if (&other == &agent || !other.active) continue;
    glm::vec3 offset = agent.position - other.position;
    offset.y = 0;
    float distance = FlatLength(offset);
    float apart = agent.radius + other.radius + kPersonalSpace;
    if (distance < apart && distance > 1e-4f) away += offset / distance * ((apart - distance) / apart) * agent.speed * 2.0f;
    if (wantedSpeed > 0 && distance < kLookAhead && distance > 1e-4f) {
      float ahead = -glm::dot(offset, heading);
      float closing = glm::dot(agent.velocity - other.velocity, -offset / distance);
      float across = std::abs(offset.x * heading.z - offset.z * heading.x);
      if (ahead > 0 && closing > 0 && across < agent.radius + other.radius + kPersonalSpace) {
        glm::vec3 right(-heading.z, 0, heading.x);
        away += right * (wantedSpeed * (1 - distance / kLookAhead));
      }
    }
  }
  glm::vec3 goal = wanted + away;
  float limit = std::max(agent.speed, 0.5f);
  if (FlatLength(goal) > limit) goal *= limit / FlatLength(goal);
  glm::vec3 change = goal - agent.velocity;
  float most = kAcceleration * dt;
  if (FlatLength(change) > most) change *= most / FlatLength(change);
  glm::vec3 velocity = agent.velocity + change;
  glm::vec3 before = agent.position;
  agent.position = Constrain(agent.position, velocity * dt);
  agent.velocity = (agent.position - before) / dt;
  agent.velocity.y = 0;
  // No headway towards the next corner: pushed aside round a wall's end, or held up.
  if (agent.hasTarget && wantedSpeed > 0.2f && glm::dot(agent.velocity, heading) < wantedSpeed * 0.25f) {
    agent.stuck += dt;
    if (agent.stuck > kStuckSeconds) {
      agent.stuck = 0;
      agent.needsPath = true;
    }
  } else {
    agent.stuck = 0;
  }
}

void NavMesh::Update() {
  if (!baked()) return;
  ApplyObstacles();
  float dt = std::min(engine::Time::deltaTime(), kLongestStep);
  if (!(dt > 0)) return;
  Backend& g = *backend_;
  // Ways are planned within the searches this frame allows, the oldest wants first.
  for (Backend::Agent& agent : g.agents) {
    if (!agent.active || !agent.hasTarget || (!agent.needsPath && agent.pathEpoch == g.epoch)) continue;
    if (!ClaimSearch()) break;
    agent.needsPath = false;
    agent.pathEpoch = g.epoch;
    agent.next = 0;
    int start = g.NearestCell(agent.position, kSnapAcross), goal = g.NearestCell(agent.target, kSnapAcross);
    // A goal it cannot reach (a player on a roof): the nearest ground it can.
    if (start >= 0 && goal >= 0 && g.region[static_cast<size_t>(start)] != g.region[static_cast<size_t>(goal)])
      goal = g.NearestCell(agent.target, kPartialReach, g.region[static_cast<size_t>(start)]);
    agent.failed = start < 0 || goal < 0 || !g.Path(agent.position, start, goal, agent.target, agent.corners);
  }
  for (Backend::Agent& agent : g.agents)
    if (agent.active) g.Steer(agent, dt);
  // Walkers that still overlap are pushed apart, each half the way.
  for (size_t i = 0; i < g.agents.size(); ++i) {
    Backend::Agent& a = g.agents[i];
    if (!a.active) continue;
    for (size_t j = i + 1; j < g.agents.size(); ++j) {
      Backend::Agent& b = g.agents[j];
      if (!b.active) continue;
      glm::vec3 offset = a.position - b.position;
      offset.y = 0;
      float distance = FlatLength(offset), apart = a.radius + b.radius;
      if (distance >= apart) continue;
      glm::vec3 push = distance > 1e-4f ? offset / distance : glm::vec3(1, 0, 0);
      push *= (apart - distance) * 0.5f;
      a.position = g.Constrain(a.position, push);
      b.position = g.Constrain(b.position, -push);
    }
  }
}

// --- Obstacles ------------------------------------------------------------------------------------

std::uint32_t NavMesh::AddObstacle(const glm::vec3& centre, const glm::vec3& halfExtents, float yawDegrees) {
  if (!baked()) return 0;
  Backend& g = *backend_;
  if (std::count_if(g.obstacles.begin(), g.obstacles.end(), [](const auto& o) { return !o.removed; }) >= maxObstacles)
    return 0;
  // The cells whose middles lie in the box turned about the vertical.
  float yaw = yawDegrees * engine::Mathf::Deg2Rad, c = std::cos(yaw), s = std::sin(yaw);
  float reachX = std::abs(c) * halfExtents.x + std::abs(s) * halfExtents.z;
  float reachZ = std::abs(s) * halfExtents.x + std::abs(c) * halfExtents.z;
  Backend::Obstacle obstacle;
  obstacle.id = g.nextObstacle++;
  if (g.nextObstacle == 0) g.nextObstacle = 1;
  obstacle.x0 = std::max(0, static_cast<int>(std::floor((centre.x - reachX - g.originX) / kCell)));
  obstacle.z0 = std::max(0, static_cast<int>(std::floor((centre.z - reachZ - g.originZ) / kCell)));
  obstacle.x1 = std::min(g.width - 1, static_cast<int>(std::floor((centre.x + reachX - g.originX) / kCell)));
  obstacle.z1 = std::min(g.depth - 1, static_cast<int>(std::floor((centre.z + reachZ - g.originZ) / kCell)));
  // A cell is under it when its middle is inside the turned box and its floor is between
  // the box's top and a head's height under its bottom.
  for (int z = obstacle.z0; z <= obstacle.z1; ++z)
    for (int x = obstacle.x0; x <= obstacle.x1; ++x) {
      int cell = z * g.width + x;
      glm::vec3 middle = g.Middle(cell) - centre;
      float along = c * middle.x - s * middle.z, side = s * middle.x + c * middle.z;
      if (std::abs(along) <= halfExtents.x && std::abs(side) <= halfExtents.z && middle.y < halfExtents.y &&
          middle.y + agentHeight > -halfExtents.y)
        obstacle.cells.push_back(cell);
    }
  g.obstacles.push_back(std::move(obstacle));
  g.obstaclesPending = true;
  return g.obstacles.back().id;
}

void NavMesh::RemoveObstacle(std::uint32_t obstacle) {
  if (!baked() || obstacle == 0) return;
  for (Backend::Obstacle& o : backend_->obstacles)
    if (o.id == obstacle && !o.removed) {
      o.removed = true;
      backend_->obstaclesPending = true;
    }
}

void NavMesh::ApplyObstacles() {
  if (!baked() || !backend_->obstaclesPending) return;
  Backend& g = *backend_;
  g.obstaclesPending = false;
  int x0 = g.width, z0 = g.depth, x1 = -1, z1 = -1;
  for (Backend::Obstacle& o : g.obstacles) {
    bool wanted = !o.removed;
    if (o.blocking == wanted) continue;
    for (int cell : o.cells) g.blocked[static_cast<size_t>(cell)] += wanted ? 1 : -1;
    o.blocking = wanted;
    x0 = std::min(x0, o.x0), z0 = std::min(z0, o.z0), x1 = std::max(x1, o.x1), z1 = std::max(z1, o.z1);
  }
  std::erase_if(g.obstacles, [](const Backend::Obstacle& o) { return o.removed && !o.blocking; });
  if (x1 < 0) return;
  g.Connect(x0 - 1, z0 - 1, x1 + 1, z1 + 1);
  ++g.epoch;
}

}  // namespace kit
