// Where a walker can stand, on a square grid laid over the level seen from above: one
// floor per cell (its height, and whether an agent fits there), and A* paths over it.
// The grid knows nothing of physics: it is baked from a sampler that says what lies
// under each cell's middle, so tests can build one from a plain function.
//
// Cells touch their eight neighbours. A move between two cells is allowed when both are
// walkable and their floors differ by no more than the step height; a diagonal move
// also needs both cells it passes between, so paths never cut a blocked corner. Cells
// are grouped into connected regions when baked, so a search between two regions fails
// at once instead of flooding the whole map.
//
// Searches reuse the grid's own buffers: after the first few, a query allocates nothing
// (given a corner list that kept its capacity). They are not for concurrent use.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

namespace kit {

class WalkableGrid {
 public:
  /// What lies under one cell's middle.
  struct Sample {
    bool walkable = false;
    /// Floor height, meaningful when walkable.
    float height = 0;
  };
  /// Called with the world x and z of a cell's middle.
  using Sampler = std::function<Sample(float x, float z)>;

  // --- Baking -------------------------------------------------------------------------------
  /// Lays cells of cellSize over the box from boundsMin to boundsMax (x and z; y is only
  /// passed on to the sampler's caller) and samples each one.
  void Bake(const glm::vec3& boundsMin, const glm::vec3& boundsMax, float cellSize, float maxStepHeight,
            const Sampler& sampler);
  void Clear();
  bool baked() const { return width_ > 0; }

  // --- Queries ------------------------------------------------------------------------------
  /// A* from `from` to `to`, string-pulled into corners by line of sight over the grid;
  /// `corners` gets the points to walk to in order at floor height, the last being `to`
  /// (or the walkable point nearest to it when `to` is not walkable). False, with
  /// `corners` empty, when no path exists.
  bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;
  /// The point stands on a walkable cell, at about that cell's floor height.
  bool IsWalkable(const glm::vec3& point) const;
  /// The walkable point nearest to point within searchRadius metres (on its own cell, the
  /// point at floor height; elsewhere the middle of the nearest walkable cell), or point
  /// itself when there is none.
  glm::vec3 NearestWalkable(const glm::vec3& point, float searchRadius = 4) const;
  /// A walker can go straight from a to b, cell by cell, without leaving walkable ground.
  bool HasLineOfWalk(const glm::vec3& a, const glm::vec3& b) const;

  // --- The cells ----------------------------------------------------------------------------
  int width() const { return width_; }
  int depth() const { return depth_; }
  float cellSize() const { return cellSize_; }
  /// The cell under a point, or -1 outside the grid.
  int CellAt(const glm::vec3& point) const;
  bool CellWalkable(int cell) const { return region_[static_cast<size_t>(cell)] != kNoRegion; }
  float CellHeight(int cell) const { return height_[static_cast<size_t>(cell)]; }
  glm::vec3 CellMiddle(int cell) const;
  int walkableCount() const { return walkableCount_; }

 private:
  static constexpr std::uint32_t kNoRegion = 0xFFFFFFFFu;

  struct OpenEntry {
    float estimate;  // cost so far plus the heuristic
    float cost;
    int cell;
  };

  /// A point's height is close enough to a cell's floor to count as standing on it.
  bool Stands(int cell, float y) const;
  int NearestWalkableCell(const glm::vec3& point, float searchRadius) const;
  bool CanStep(int from, int to) const;
  bool CanMove(int from, int to, int dx, int dz) const;
  void LabelRegions();
  bool Search(int start, int goal) const;
  void PullString(const glm::vec3& from, int start, const glm::vec3& to, std::vector<glm::vec3>& corners) const;

  int width_ = 0;
  int depth_ = 0;
  float cellSize_ = 0.5f;
  float maxStepHeight_ = 0.45f;
  float originX_ = 0;
  float originZ_ = 0;
  int walkableCount_ = 0;
  std::vector<float> height_;
  std::vector<std::uint32_t> region_;
  // Per cell, a bit for each of the eight moves that CanMove allows, worked out once.
  std::vector<std::uint8_t> moves_;

  // Search buffers, kept between queries. A cell's entries count only when its stamp is
  // the current search's, so nothing is cleared between searches.
  struct Node {
    std::uint32_t reached = 0;  // search stamps
    std::uint32_t closed = 0;
    float cost = 0;
    int cameFrom = -1;
  };
  mutable std::vector<Node> nodes_;
  mutable std::vector<OpenEntry> open_;
  mutable std::vector<int> cellPath_;
  mutable std::uint32_t search_ = 0;
};

}  // namespace kit
