#include "kit/WalkableGrid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace kit {

namespace {

constexpr float kDiagonal = 1.41421356f;
// A point counts as standing on a cell's floor from a little under it (a foot sunk by a
// step) to a jump and a head's height over it.
constexpr float kStandAbove = 2.5f;
// Searches start and end this far at most from the points asked for.
constexpr float kEndSearchRadius = 4;

constexpr int kStepX[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kStepZ[8] = {0, 0, 1, -1, 1, -1, 1, -1};

// Octile distance in cells: the cost of the best 8-neighbour path on open ground.
float Octile(int dx, int dz) {
  dx = std::abs(dx);
  dz = std::abs(dz);
  return static_cast<float>(std::max(dx, dz)) + (kDiagonal - 1) * static_cast<float>(std::min(dx, dz));
}

// The open list is a binary heap with the cheapest estimate on top; among equal
// estimates the one further along goes first, which keeps paths on open ground straight.
bool Later(const auto& a, const auto& b) {
  if (a.estimate != b.estimate) return a.estimate > b.estimate;
  return a.cost < b.cost;
}

}  // namespace

// --- Baking -------------------------------------------------------------------------------------

void WalkableGrid::Clear() {
  width_ = depth_ = walkableCount_ = 0;
  height_.clear();
  region_.clear();
  moves_.clear();
  nodes_.clear();
  open_.clear();
  cellPath_.clear();
  search_ = 0;
}

void WalkableGrid::Bake(const glm::vec3& boundsMin, const glm::vec3& boundsMax, float cellSize, float maxStepHeight,
                        const Sampler& sampler) {
  assert(cellSize > 0);
  Clear();
  cellSize_ = cellSize;
  maxStepHeight_ = maxStepHeight;
  originX_ = boundsMin.x;
  originZ_ = boundsMin.z;
  width_ = std::max(0, static_cast<int>(std::ceil((boundsMax.x - boundsMin.x) / cellSize)));
  depth_ = std::max(0, static_cast<int>(std::ceil((boundsMax.z - boundsMin.z) / cellSize)));
  if (width_ == 0 || depth_ == 0) {
    width_ = depth_ = 0;
    return;
  }
  size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(depth_);
  height_.assign(cells, 0);
  region_.assign(cells, kNoRegion);
  for (int z = 0; z < depth_; ++z) {
    for (int x = 0; x < width_; ++x) {
      int cell = z * width_ + x;
      glm::vec3 middle = CellMiddle(cell);
      Sample sample = sampler(middle.x, middle.z);
      if (!sample.walkable) continue;
      height_[static_cast<size_t>(cell)] = sample.height;
      region_[static_cast<size_t>(cell)] = 0;  // walkable, region still to find
      ++walkableCount_;
    }
  }
  LabelRegions();
  moves_.assign(cells, 0);
  for (int z = 0; z < depth_; ++z) {
    for (int x = 0; x < width_; ++x) {
      int cell = z * width_ + x;
      if (!CellWalkable(cell)) continue;
      std::uint8_t moves = 0;
      for (int i = 0; i < 8; ++i) {
        int nx = x + kStepX[i], nz = z + kStepZ[i];
        if (nx >= 0 && nz >= 0 && nx < width_ && nz < depth_ && CanMove(cell, nz * width_ + nx, kStepX[i], kStepZ[i]))
          moves |= static_cast<std::uint8_t>(1u << i);
      }
      moves_[static_cast<size_t>(cell)] = moves;
    }
  }
  nodes_.assign(cells, Node{});
  open_.reserve(1024);
  cellPath_.reserve(1024);
}

void WalkableGrid::LabelRegions() {
  // Diagonal moves need both straight moves round them, so straight moves alone decide
  // which cells connect.
  std::vector<int> pending;
  std::vector<bool> labelled(region_.size(), false);
  std::uint32_t next = 0;
  for (int seed = 0; seed < width_ * depth_; ++seed) {
    if (region_[static_cast<size_t>(seed)] == kNoRegion || labelled[static_cast<size_t>(seed)]) continue;
    pending.assign(1, seed);
    labelled[static_cast<size_t>(seed)] = true;
    while (!pending.empty()) {
      int cell = pending.back();
      pending.pop_back();
      region_[static_cast<size_t>(cell)] = next;
      int x = cell % width_, z = cell / width_;
      for (int i = 0; i < 4; ++i) {
        int nx = x + kStepX[i], nz = z + kStepZ[i];
        if (nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) continue;
        int neighbour = nz * width_ + nx;
        if (labelled[static_cast<size_t>(neighbour)] || !CanStep(cell, neighbour)) continue;
        labelled[static_cast<size_t>(neighbour)] = true;
        pending.push_back(neighbour);
      }
    }
    ++next;
  }
}

// --- Cells ----------------------------------------------------------------------------------------

int WalkableGrid::CellAt(const glm::vec3& point) const {
  if (!baked()) return -1;
  float gx = (point.x - originX_) / cellSize_, gz = (point.z - originZ_) / cellSize_;
  if (!(gx >= 0 && gz >= 0 && gx < static_cast<float>(width_) && gz < static_cast<float>(depth_))) return -1;
  int x = std::min(static_cast<int>(gx), width_ - 1), z = std::min(static_cast<int>(gz), depth_ - 1);
  return z * width_ + x;
}

glm::vec3 WalkableGrid::CellMiddle(int cell) const {
  int x = cell % width_, z = cell / width_;
  return {originX_ + (static_cast<float>(x) + 0.5f) * cellSize_, height_.empty() ? 0 : height_[static_cast<size_t>(cell)],
          originZ_ + (static_cast<float>(z) + 0.5f) * cellSize_};
}

bool WalkableGrid::Stands(int cell, float y) const {
  float floor = height_[static_cast<size_t>(cell)];
  return y >= floor - (maxStepHeight_ + 0.1f) && y <= floor + kStandAbove;
}

bool WalkableGrid::CanStep(int from, int to) const {
  return CellWalkable(from) && CellWalkable(to) &&
         std::abs(height_[static_cast<size_t>(from)] - height_[static_cast<size_t>(to)]) <= maxStepHeight_;
}

bool WalkableGrid::CanMove(int from, int to, int dx, int dz) const {
  if (dx == 0 || dz == 0) return CanStep(from, to);
  int alongX = from + dx, alongZ = from + dz * width_;
  return CanStep(from, to) && CanStep(from, alongX) && CanStep(from, alongZ) && CanStep(alongX, to) &&
         CanStep(alongZ, to);
}

// --- Queries ----------------------------------------------------------------------------------------

bool WalkableGrid::IsWalkable(const glm::vec3& point) const {
  int cell = CellAt(point);
  return cell >= 0 && CellWalkable(cell) && Stands(cell, point.y);
}

int WalkableGrid::NearestWalkableCell(const glm::vec3& point, float searchRadius) const {
  if (!baked()) return -1;
  int own = CellAt(point);
  if (own >= 0 && CellWalkable(own) && Stands(own, point.y)) return own;
  float gx = (point.x - originX_) / cellSize_, gz = (point.z - originZ_) / cellSize_;
  int reach = static_cast<int>(std::ceil(searchRadius / cellSize_));
  int x0 = std::max(0, static_cast<int>(std::floor(gx)) - reach), x1 = std::min(width_ - 1, static_cast<int>(gx) + reach);
  int z0 = std::max(0, static_cast<int>(std::floor(gz)) - reach), z1 = std::min(depth_ - 1, static_cast<int>(gz) + reach);
  // Cells the point could stand on win over nearer ones it could not (the top of a box
  // it is inside, a floor far below).
  int best = -1;
  float bestScore = std::numeric_limits<float>::infinity();
  float limit = searchRadius * searchRadius;
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      int cell = z * width_ + x;
      if (!CellWalkable(cell)) continue;
      glm::vec3 middle = CellMiddle(cell);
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

glm::vec3 WalkableGrid::NearestWalkable(const glm::vec3& point, float searchRadius) const {
  int cell = NearestWalkableCell(point, searchRadius);
  if (cell < 0) return point;
  if (cell == CellAt(point)) return {point.x, CellHeight(cell), point.z};
  return CellMiddle(cell);
}

bool WalkableGrid::HasLineOfWalk(const glm::vec3& a, const glm::vec3& b) const {
  int cell = CellAt(a), last = CellAt(b);
  if (cell < 0 || last < 0 || !CellWalkable(cell)) return false;
  // Walks every cell the segment crosses (Amanatides and Woo), in grid units.
  float ax = (a.x - originX_) / cellSize_, az = (a.z - originZ_) / cellSize_;
  float dx = (b.x - a.x) / cellSize_, dz = (b.z - a.z) / cellSize_;
  int x = cell % width_, z = cell / width_;
  int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
  constexpr float kNever = std::numeric_limits<float>::infinity();
  float deltaX = dx != 0 ? std::abs(1 / dx) : kNever, deltaZ = dz != 0 ? std::abs(1 / dz) : kNever;
  float nextX = dx != 0 ? (dx > 0 ? std::floor(ax) + 1 - ax : ax - std::floor(ax)) * deltaX : kNever;
  float nextZ = dz != 0 ? (dz > 0 ? std::floor(az) + 1 - az : az - std::floor(az)) * deltaZ : kNever;
  for (int guard = 0; cell != last && guard < width_ + depth_ + 2; ++guard) {
    int moveX = 0, moveZ = 0;
    // Through a corner (within rounding) counts as a diagonal move, which needs both
    // cells beside it.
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
    if (nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) return false;
    int next = nz * width_ + nx;
    if (!CanMove(cell, next, moveX, moveZ)) return false;
    cell = next;
    x = nx;
    z = nz;
  }
  return cell == last;
}

bool WalkableGrid::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
  corners.clear();
  int start = NearestWalkableCell(from, kEndSearchRadius);
  int goal = NearestWalkableCell(to, kEndSearchRadius);
  if (start < 0 || goal < 0 || region_[static_cast<size_t>(start)] != region_[static_cast<size_t>(goal)]) return false;
  if (!Search(start, goal)) return false;
  glm::vec3 end = goal == CellAt(to) ? glm::vec3(to.x, CellHeight(goal), to.z) : CellMiddle(goal);
  PullString(from, start, end, corners);
  return true;
}

bool WalkableGrid::Search(int start, int goal) const {
  if (++search_ == 0) {  // the stamps wrapped round: start them afresh
    std::fill(nodes_.begin(), nodes_.end(), Node{});
    search_ = 1;
  }
  const std::uint32_t now = search_;
  int goalX = goal % width_, goalZ = goal / width_;
  open_.clear();
  cellPath_.clear();
  // The heuristic is weighted a little over the true distance: searches then run
  // straight at the goal instead of widening over every path of equal length, and the
  // paths they find are at most a fifth longer, which string pulling mostly takes back.
  constexpr float kGreed = 1.2f;
  auto reach = [&](int cell, int parent, float cost) {
    Node& node = nodes_[static_cast<size_t>(cell)];
    if (node.reached == now && node.cost <= cost) return;
    node.reached = now;
    node.cost = cost;
    node.cameFrom = parent;
    float estimate = cost + kGreed * Octile(goalX - cell % width_, goalZ - cell / width_);
    open_.push_back({estimate, cost, cell});
    std::push_heap(open_.begin(), open_.end(), [](const OpenEntry& a, const OpenEntry& b) { return Later(a, b); });
  };
  reach(start, -1, 0);
  bool found = false;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), [](const OpenEntry& a, const OpenEntry& b) { return Later(a, b); });
    OpenEntry entry = open_.back();
    open_.pop_back();
    Node& node = nodes_[static_cast<size_t>(entry.cell)];
    if (node.closed == now || entry.cost > node.cost) continue;  // a stale entry
    node.closed = now;
    if (entry.cell == goal) {
      found = true;
      break;
    }
    unsigned moves = moves_[static_cast<size_t>(entry.cell)];
    for (int i = 0; i < 8; ++i) {
      if ((moves & (1u << i)) == 0) continue;
      int neighbour = entry.cell + kStepX[i] + kStepZ[i] * width_;
      if (nodes_[static_cast<size_t>(neighbour)].closed == now) continue;
      reach(neighbour, entry.cell, entry.cost + (i < 4 ? 1.0f : kDiagonal));
    }
  }
  if (!found) return false;
  for (int cell = goal; cell != -1; cell = nodes_[static_cast<size_t>(cell)].cameFrom) cellPath_.push_back(cell);
  std::reverse(cellPath_.begin(), cellPath_.end());
  return true;
}

void WalkableGrid::PullString(const glm::vec3& from, int start, const glm::vec3& to,
                              std::vector<glm::vec3>& corners) const {
  // From each corner, walk on to the furthest point of the cell path still in a straight
  // line of walk. Only the path's turns (and its end) are tried as the next corner: a
  // straight run between them adds nothing.
  glm::vec3 anchor = from;
  if (CellAt(from) != start || !HasLineOfWalk(from, CellMiddle(start))) {
    anchor = CellMiddle(start);  // off the grid's walkable ground: get onto it first
    corners.push_back(anchor);
  }
  int count = static_cast<int>(cellPath_.size());
  auto point = [&](int i) { return i == count - 1 ? to : CellMiddle(cellPath_[static_cast<size_t>(i)]); };
  auto turns = [&](int i) {
    if (i <= 0 || i >= count - 1) return true;
    int a = cellPath_[static_cast<size_t>(i - 1)], b = cellPath_[static_cast<size_t>(i)],
        c = cellPath_[static_cast<size_t>(i + 1)];
    return b - a != c - b;
  };
  int anchorIndex = 0;
  while (anchorIndex < count - 1) {
    int reached = anchorIndex;
    for (int i = anchorIndex + 1; i < count; ++i) {
      if (!turns(i)) continue;
      if (!HasLineOfWalk(anchor, point(i))) break;
      reached = i;
    }
    if (reached == anchorIndex) {
      // Not even the next turn is in line: take the furthest cell before it that is. The
      // next cell always is, as the search moved there.
      reached = anchorIndex + 1;
      for (int i = anchorIndex + 2; i < count && !turns(i - 1); ++i) {
        if (!HasLineOfWalk(anchor, point(i))) break;
        reached = i;
      }
    }
    anchorIndex = reached;
    anchor = point(reached);
    corners.push_back(anchor);
  }
  if (corners.empty()) corners.push_back(to);  // already on the goal's cell
}

}  // namespace kit
