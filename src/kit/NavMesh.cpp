/*
 * Builds a Recast/Detour mesh from the static colliders in a box and runs every path query, crowd
 * agent and obstacle on it. Bake turns colliders into triangles, rasterises them tile by tile into
 * layers held by a tile cache, and has the cache make the mesh tiles; it publishes the result in
 * backend_ only once everything is set up. Until then, or after a failed build, baked() is false
 * and the other methods return a neutral value. Update then carries obstacle changes from the
 * cache into the mesh before it moves the crowd. Agent and obstacle ids belong to one build, so a
 * new Bake makes them stale.
 */
#include "kit/NavMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kit/NavMeshObstacle.h"

namespace kit {

namespace {

// A tile holds a floor per layer: the ground, a roof, a platform, a ramp's top.
constexpr int kLayersPerTile = 4;
// Beyond this many tiles a mesh takes too long to build: a kilometre square at the
// default sizes.
constexpr int kMostTiles = 4096;
// How far up and down from a point the mesh is looked for.
constexpr float kSnapUp = 2.5f;
constexpr float kSnapAcross = 4;
// The crowd is set up for agents up to this radius, and AddAgent clamps to the same value, so the
// two uses must stay together.
constexpr float kAgentRadiusMost = 0.8f;
// Walkable polygons carry this flag; the query filter asks for it.
constexpr unsigned short kWalkFlag = 1;

// Tiles are kept uncompressed: the maps are small, and a copy is the cheapest codec.
struct CopyCodec final : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    // Returning failure instead of truncating matters, as a short copy would later be unpacked as
    // a whole layer.
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// The cache runs this on each tile it builds, so also on tiles rebuilt after an obstacle change.
// Flags alone decide where one may walk: an area that is not walkable gets flag 0, which no
// include mask matches. Every area becomes 0, so all ground has the same cost in a path search.
struct WalkFlags final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      bool walkable = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA;
      polyAreas[i] = 0;
      polyFlags[i] = walkable ? kWalkFlag : 0;
    }
  }
};

// What a level is built from: static solids. A rigidbody that is not kinematic moves (a
// crate knocked about), so it never shapes the mesh.
bool Solid(const engine::Collider& collider) {
  const engine::Rigidbody* body = collider.attachedRigidbody();
  return body == nullptr || body->isKinematic;
}

// The static solids as one triangle soup, each triangle wound so that its normal points
// out of its (convex) shape, as Recast reads the slope from it.
struct Soup {
  // Flat arrays in the form Recast takes: three floats a vertex, three vertex indices a triangle.
  // triBounds runs parallel to tris with four floats a triangle, so triangle t has its corners at
  // t * 3 and its bounds at t * 4.
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<float> triBounds;  // min x, min z, max x, max z per triangle

  void Add(const std::vector<glm::vec3>& points, const std::vector<int>& faces, const glm::vec3& middle) {
    // Taken before the points go in: faces count from 0 within their own shape, and base shifts
    // them to where the shape's vertices land in the shared array.
    int base = static_cast<int>(verts.size() / 3);
    for (const glm::vec3& p : points) verts.insert(verts.end(), {p.x, p.y, p.z});
    for (size_t f = 0; f + 2 < faces.size(); f += 3) {
      int a = faces[f], b = faces[f + 1], c = faces[f + 2];
      glm::vec3 pa = points[static_cast<size_t>(a)], pb = points[static_cast<size_t>(b)], pc = points[static_cast<size_t>(c)];
      glm::vec3 normal = glm::cross(pb - pa, pc - pa);
      // If the normal points towards the middle, swapping two corners turns it round. For a box
      // with half extents of 1, face 0, 1, 3 lies at z = -1 but has the normal (0, 0, 4); the dot
      // product is -4, so it is swapped. This only works for convex shapes with middle inside
      // them.
      if (glm::dot(normal, (pa + pb + pc) / 3.0f - middle) < 0) std::swap(b, c);
      tris.insert(tris.end(), {base + a, base + b, base + c});
      triBounds.insert(triBounds.end(), {std::min({pa.x, pb.x, pc.x}), std::min({pa.z, pb.z, pc.z}),
                                         std::max({pa.x, pb.x, pc.x}), std::max({pa.z, pb.z, pc.z})});
    }
  }

  void AddShape(const engine::ColliderShape& shape, const glm::vec3& middle, const glm::quat& rotation) {
    std::vector<glm::vec3> points;
    std::vector<int> faces;
    if (shape.kind == engine::ColliderShape::Kind::Box) {
      for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is (+1, -1, +1). The
        // face list below relies on this numbering; its winding does not matter, because Add
        // corrects it.
        glm::vec3 corner((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
        points.push_back(middle + rotation * (corner * shape.halfExtents));
      }
      faces = {0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
               2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 3, 7, 1, 7, 5};
    } else {
      // A sphere or a capsule as an eight-sided prism along its axis, capped by points.
      int axis = shape.kind == engine::ColliderShape::Kind::Capsule ? shape.axis : 1;
      // The distance from the middle to the centre of either round end. A capsule of height 2 and
      // radius 0.5 gives 0.5; one shorter than its own diameter gives 0 and is treated as a
      // sphere.
      float halfSegment = shape.kind == engine::ColliderShape::Kind::Capsule
                              ? std::max(0.0f, shape.height * 0.5f - shape.radius)
                              : 0.0f;
      // An axis frame built by cycling the index: for axis 1, along is y, u is z and v is x.
      glm::vec3 along(0), u(0), v(0);
      along[axis] = 1;
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      constexpr int kSides = 8;
      for (int end = 0; end < 2; ++end)
        for (int k = 0; k < kSides; ++k) {
          float angle = 2 * engine::Mathf::PI * static_cast<float>(k) / kSides;
          glm::vec3 local = (u * std::cos(angle) + v * std::sin(angle)) * shape.radius +
                            along * (end == 0 ? -halfSegment : halfSegment);
          points.push_back(middle + rotation * local);
        }
      // The tips get indices 16 and 17, after the rings at 0 to 7 and 8 to 15; the faces below
      // count on that order. For a sphere both rings coincide, the side triangles shrink to
      // nothing, and two eight-sided pyramids base to base remain.
      points.push_back(middle + rotation * (along * -(halfSegment + shape.radius)));
      points.push_back(middle + rotation * (along * (halfSegment + shape.radius)));
      for (int k = 0; k < kSides; ++k) {
        // Wraps round so that side 7 joins back to corner 0.
        int next = (k + 1) % kSides;
        faces.insert(faces.end(), {k, next, kSides + next, k, kSides + next, kSides + k});
        faces.insert(faces.end(), {2 * kSides, k, next, 2 * kSides + 1, kSides + k, kSides + next});
      }
    }
    Add(points, faces, middle);
  }
};

}  // namespace

// Owns all Detour objects of one build. The cache keeps plain pointers to alloc, codec and flags,
// so a Backend must stay at one address once the cache is set up; it is passed on by unique_ptr
// and never copied.
struct NavMesh::Backend {
  dtTileCacheAlloc alloc;
  CopyCodec codec;
  WalkFlags flags;
  dtTileCache* cache = nullptr;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  bool obstaclesPending = false;
  // Query buffers.
  mutable dtPolyRef path[kMaxPathPolys];
  mutable float straight[kMaxPathPolys * 3];
  mutable unsigned char straightFlags[kMaxPathPolys];
  mutable dtPolyRef straightRefs[kMaxPathPolys];

  Backend() { filter.setIncludeFlags(kWalkFlag); }
  // The crowd and the query point into the mesh, so they go first. The codec and its neighbours
  // are members and outlive this body, and the dtFree functions accept null, so a half-built
  // Backend can be destroyed too.
  ~Backend() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    dtFreeTileCache(cache);
  }

  /// The polygon nearest to point and the point on it, or 0.
  dtPolyRef Nearest(const glm::vec3& point, const glm::vec3& extents, float* onMesh) const {
    dtPolyRef ref = 0;
    if (query == nullptr) return 0;
    // The extents are half sizes of the search box. A search that finds nothing still counts as a
    // success and leaves ref at 0, so callers test the result against 0 and use onMesh only when
    // it is not.
    if (dtStatusFailed(query->findNearestPoly(&point.x, &extents.x, &filter, &ref, onMesh))) return 0;
    return ref;
  }
};

NavMesh::NavMesh() = default;
// A mesh destroyed while enabled is no longer the level's.
NavMesh::~NavMesh() { NavMesh::OnDisable(); }

void NavMesh::Start() {
  // A mesh already built by an earlier call to Bake is kept, along with its agents and obstacles.
  if (!baked()) Bake();
}

bool NavMesh::baked() const { return backend_ != nullptr && backend_->query != nullptr; }

int NavMesh::polygonCount() const {
  if (!baked()) return 0;
  int count = 0;
  const dtNavMesh& mesh = *backend_->mesh;
  // The mesh has a fixed number of tile slots; an unused one has no header and is skipped.
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile->header != nullptr) count += tile->header->polyCount;
  return count;
}

void NavMesh::Bake() {
  // The old mesh goes and the generation advances before anything is checked, so ids from the old
  // mesh are known to be stale even when this build fails. The new one grows in a local Backend,
  // which every early return destroys.
  backend_.reset();
  ++generation_;
  glm::vec3 size = boundsMax - boundsMin;
  // Written as !(x > 0) rather than x <= 0 so that NaN is refused as well. The upper limit on
  // tileCells comes from the layer header, which stores widths and cell positions in single bytes.
  if (!(cellSize > 0) || !(cellHeight > 0) || tileCells < 8 || tileCells > 255 || !(size.x > 0) || !(size.y > 0) ||
      !(size.z > 0)) {
    engine::Log::Error("NavMesh \"" + name() +
                       "\": nothing to build (cell sizes and the box's sides must be above 0, tileCells 8 to 255)");
    return;
  }
  // Recast stores a layer's heights in single bytes with 255 meaning no ground, so the box must
  // fit below that. The default box, 25 high with cells of 0.1, comes to exactly the 250 allowed.
  if (size.y / cellHeight > 250) {
    engine::Log::Error("NavMesh \"" + name() + "\": the box is too tall for its cellHeight (at most 250 cells)");
    return;
  }
  float tileSide = static_cast<float>(tileCells) * cellSize;
  // Rounded up, so the tiles cover the whole box and may reach past it. By default a tile is 64 *
  // 0.3 = 19.2 wide, and a side of 100 takes 6 tiles, 36 in all.
  int tilesX = static_cast<int>(std::ceil(size.x / tileSide)), tilesZ = static_cast<int>(std::ceil(size.z / tileSide));
  if (tilesX * tilesZ > kMostTiles) {
    engine::Log::Error("NavMesh \"" + name() + "\": " + std::to_string(tilesX * tilesZ) + " tiles is too many (at most " +
                       std::to_string(kMostTiles) + "); use a larger cellSize or a smaller box");
    return;
  }
  engine::Physics::SyncTransforms();

  // The static solids, as triangles.
  Soup soup;
  glm::vec3 middle = (boundsMin + boundsMax) * 0.5f;
  // The sphere goes through the box's corners and so also catches solids outside it. That does no
  // harm: each tile skips triangles beyond its bounds, and rasterising clips the rest to the box's
  // height.
  for (engine::Collider* collider : engine::Physics::OverlapSphere(middle, glm::length(size) * 0.5f,
                                                                   static_cast<std::uint32_t>(obstacleMask),
                                                                   engine::QueryTriggerInteraction::Ignore)) {
    // Obstacles are cut in afterwards, so they can go again.
    if (!Solid(*collider) || collider->GetComponent<NavMeshObstacle>() != nullptr) continue;
    const engine::Transform& transform = collider->transform();
    engine::ColliderShape shape = collider->ScaledShape(transform.lossyScale());
    glm::quat rotation = transform.rotation();
    // The shape's centre is an offset in the collider's own frame, so it is turned by the rotation
    // before the position is added. Scale is already in the shape.
    soup.AddShape(shape, transform.position() + rotation * shape.centre, rotation);
  }

  auto detour = std::make_unique<Backend>();
  // Rounding always goes against the walker: height and radius up, step down. The defaults give 18
  // cells of headroom, 4 cells of step (0.45 / 0.1 = 4.5) and a radius of 2 cells, so ground is
  // kept clear for 0.6 rather than 0.4.
  int walkableHeight = static_cast<int>(std::ceil(agentHeight / cellHeight));
  int walkableClimb = static_cast<int>(std::floor(maxStepHeight / cellHeight));
  int walkableRadius = static_cast<int>(std::ceil(agentRadius / cellSize));
  // Each tile is rasterised with this margin of its neighbours' ground, so that erosion at its
  // edge sees a wall standing just across it. Without it, adjoining tiles would disagree along
  // their seam. The layers are cut back to the tile itself.
  int border = walkableRadius + 3;

  dtTileCacheParams cacheParams{};
  // The cache and the mesh must share origin and tile size, as both find a tile by the same x and
  // y index. These parameters are in world units, unlike the voxel counts used for rasterising
  // below.
  std::memcpy(cacheParams.orig, &boundsMin.x, sizeof cacheParams.orig);
  cacheParams.cs = cellSize;
  cacheParams.ch = cellHeight;
  cacheParams.width = tileCells;
  cacheParams.height = tileCells;
  cacheParams.walkableHeight = agentHeight;
  cacheParams.walkableRadius = agentRadius;
  cacheParams.walkableClimb = maxStepHeight;
  cacheParams.maxSimplificationError = 1.3f;
  cacheParams.maxTiles = tilesX * tilesZ * kLayersPerTile;
  cacheParams.maxObstacles = std::max(1, maxObstacles);
  detour->cache = dtAllocTileCache();
  if (detour->cache == nullptr ||
      dtStatusFailed(detour->cache->init(&cacheParams, &detour->alloc, &detour->codec, &detour->flags))) {
    engine::Log::Error("NavMesh \"" + name() + "\": the tile cache could not be set up");
    return;
  }
  // The smallest b for which 2 to the power b is at least v: 144 gives 8, and so does 256.
  auto bits = [](unsigned v) {
    unsigned b = 0;
    while ((1u << b) < v) ++b;
    return static_cast<int>(b);
  };
  // A 32-bit polygon reference shares 22 bits between tile and polygon and leaves 10 for the salt,
  // the fewest Detour accepts. The default 144 layers take 8 bits, leaving 14, or 16384 polygons a
  // tile. The cap of 14 still fits the largest build: 4096 tiles of 4 layers are 2 to the power
  // 14.
  int tileBits = std::min(bits(static_cast<unsigned>(cacheParams.maxTiles)), 14);
  dtNavMeshParams meshParams{};
  std::memcpy(meshParams.orig, &boundsMin.x, sizeof meshParams.orig);
  meshParams.tileWidth = tileSide;
  meshParams.tileHeight = tileSide;
  meshParams.maxTiles = 1 << tileBits;
  meshParams.maxPolys = 1 << (22 - tileBits);
  detour->mesh = dtAllocNavMesh();
  if (detour->mesh == nullptr || dtStatusFailed(detour->mesh->init(&meshParams))) {
    engine::Log::Error("NavMesh \"" + name() + "\": the mesh could not be set up");
    return;
  }

  // Each tile: its triangles rasterised into voxels with a border, the walkable spans
  // kept, eroded by the agents' radius and split into layers that the cache keeps.
  rcContext context(false);
  rcConfig config{};
  config.cs = cellSize;
  config.ch = cellHeight;
  config.walkableSlopeAngle = maxSlopeDegrees;
  config.walkableHeight = walkableHeight;
  config.walkableClimb = walkableClimb;
  config.walkableRadius = walkableRadius;
  config.tileSize = tileCells;
  config.borderSize = border;
  config.width = tileCells + 2 * border;
  config.height = tileCells + 2 * border;
  std::vector<int> tileTris;
  std::vector<unsigned char> areas;
  int emptyTiles = 0;
  for (int tz = 0; tz < tilesZ; ++tz) {
    for (int tx = 0; tx < tilesX; ++tx) {
      // The corner is moved out by the border, so cell (border, border) is the first that belongs
      // to the tile itself.
      float low[3] = {boundsMin.x + static_cast<float>(tx) * tileSide - static_cast<float>(border) * cellSize,
                      boundsMin.y,
                      boundsMin.z + static_cast<float>(tz) * tileSide - static_cast<float>(border) * cellSize};
      float high[3] = {low[0] + static_cast<float>(config.width) * cellSize, boundsMax.y,
                       low[2] + static_cast<float>(config.height) * cellSize};
      tileTris.clear();
      for (size_t t = 0; t < soup.tris.size() / 3; ++t) {
        const float* b = &soup.triBounds[t * 4];
        // Keeps a triangle whose bounds touch the tile or its border, seen from above. Touching
        // counts as overlapping, so a triangle lying on a seam reaches both tiles.
        if (b[0] > high[0] || b[2] < low[0] || b[1] > high[2] || b[3] < low[2]) continue;
        tileTris.insert(tileTris.end(), {soup.tris[t * 3], soup.tris[t * 3 + 1], soup.tris[t * 3 + 2]});
      }
      int triCount = static_cast<int>(tileTris.size() / 3);
      // Without triangles there can be no floor, so the tile adds nothing to the cache or the
      // mesh.
      if (triCount == 0) {
        ++emptyTiles;
        continue;
      }
      // Area 0 means not walkable; marking then raises only triangles shallow enough for
      // maxSlopeDegrees. Steep ones are still rasterised, so that walls block the way.
      areas.assign(static_cast<size_t>(triCount), 0);
      int vertCount = static_cast<int>(soup.verts.size() / 3);
      rcHeightfield* solid = rcAllocHeightfield();
      rcCompactHeightfield* compact = rcAllocCompactHeightfield();
      rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
      // From here each step runs only if those before it succeeded, and there is no return before
      // the three buffers are freed below.
      bool ok = solid && compact && layers &&
                rcCreateHeightfield(&context, *solid, config.width, config.height, low, high, cellSize, cellHeight);
      if (ok) {
        rcMarkWalkableTriangles(&context, maxSlopeDegrees, soup.verts.data(), vertCount, tileTris.data(), triCount,
                                areas.data());
        ok = rcRasterizeTriangles(&context, soup.verts.data(), vertCount, tileTris.data(), areas.data(), triCount,
                                  *solid, walkableClimb);
      }
      if (ok) {
        // No ledge filter: erosion already keeps walkers back from every drop higher than a
        // step, and the filter was the build's dearest pass.
        rcFilterLowHangingWalkableObstacles(&context, walkableClimb, *solid);
        // Must follow the filter above, which makes a low step walkable when the ground beneath it
        // is. In the other order it could bring back spans that were dropped here for lack of
        // headroom.
        rcFilterWalkableLowHeightSpans(&context, walkableHeight, *solid);
        // Erosion comes before the split into layers, so the cached layers already have the
        // agents' radius taken off. That is why path queries can treat a walker as a point.
        ok = rcBuildCompactHeightfield(&context, walkableHeight, walkableClimb, *solid, *compact) &&
             rcErodeWalkableArea(&context, walkableRadius, *compact) &&
             rcBuildHeightfieldLayers(&context, *compact, border, walkableHeight, *layers);
      }
      // Layers past kLayersPerTile are left out, since the cache has been sized for that many per
      // tile.
      for (int i = 0; ok && i < std::min(layers->nlayers, kLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour's tile y is the world's z.
        header.ty = tz;
        header.tlayer = i;
        std::memcpy(header.bmin, layer.bmin, sizeof header.bmin);
        std::memcpy(header.bmax, layer.bmax, sizeof header.bmax);
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int dataSize = 0;
        // On success the cache owns data and frees it with the tile. On failure it is still ours
        // and is freed here; it is null if the layer was never built, which dtFree accepts.
        if (dtStatusFailed(dtBuildTileCacheLayer(&detour->codec, &header, layer.heights, layer.areas, layer.cons, &data,
                                                 &dataSize)) ||
            dtStatusFailed(detour->cache->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
          dtFree(data);
          ok = false;
        }
      }
      rcFreeHeightfieldLayerSet(layers);
      rcFreeCompactHeightfield(compact);
      rcFreeHeightField(solid);
      if (!ok) {
        engine::Log::Error("NavMesh \"" + name() + "\": tile " + std::to_string(tx) + ", " + std::to_string(tz) +
                           " could not be built");
        return;
      }
      // Only after all layers of this column are in the cache, as it builds the mesh tiles from
      // what it holds. The cached layers stay, so an obstacle can change a tile later without the
      // triangles.
      detour->cache->buildNavMeshTilesAt(tx, tz, detour->mesh);
    }
  }

  detour->query = dtAllocNavMeshQuery();
  detour->crowd = dtAllocCrowd();
  if (detour->query == nullptr || dtStatusFailed(detour->query->init(detour->mesh, 4096)) || detour->crowd == nullptr ||
      !detour->crowd->init(std::max(1, maxAgents), kAgentRadiusMost, detour->mesh)) {
    engine::Log::Error("NavMesh \"" + name() + "\": the query or the crowd could not be set up");
    detour->query = nullptr;
    return;
  }
  // Avoidance that samples few velocities: groups keep apart at a fraction of the cost.
  dtObstacleAvoidanceParams avoidance = *detour->crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  detour->crowd->setObstacleAvoidanceParams(0, &avoidance);
  // The crowd filters with its own copy, separate from Backend::filter. Both need the same flag,
  // or agents and path queries would disagree on where one can walk.
  detour->crowd->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
  // From here baked() is true. AddObstacle refuses before that, so the obstacles can only be cut
  // in after this line.
  backend_ = std::move(detour);
  for (NavMeshObstacle* obstacle : NavMeshObstacle::Enabled()) obstacle->CutInto(*this);
  ApplyObstacles();
  if (polygonCount() == 0)
    engine::Log::Warning("NavMesh \"" + name() + "\": no walkable ground in its box; does the box hold the floor?");
}

void NavMesh::Update() {
  if (!baked()) return;
  float dt = engine::Time::deltaTime();
  // One update rebuilds at most one tile, so a large change spreads over several frames and the
  // flag stays set until the cache reports it is done. This goes on while time stands still; the
  // crowd below does not.
  if (backend_->obstaclesPending) {
    bool upToDate = false;
    backend_->cache->update(dt, backend_->mesh, &upToDate);
    backend_->obstaclesPending = !upToDate;
  }
  if (dt > 0 && backend_->crowd->getAgentCount() > 0) backend_->crowd->update(dt, nullptr);
}

// --- Queries ------------------------------------------------------------------------------------

bool NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const {
  corners.clear();
  if (!baked()) return false;
  const Backend& d = *backend_;
  glm::vec3 extents(kSnapAcross, kSnapUp, kSnapAcross);
  glm::vec3 start, end;
  dtPolyRef startRef = d.Nearest(from, extents, &start.x), endRef = d.Nearest(to, extents, &end.x);
  if (startRef == 0 || endRef == 0) return false;
  int count = 0;
  dtStatus status = d.query->findPath(startRef, endRef, &start.x, &end.x, &d.filter, d.path, &count, kMaxPathPolys);
  // When the goal cannot be reached, Detour still succeeds with a path to the closest polygon it
  // found. Checking that the last polygon is the goal's turns that into false, as it does a route
  // cut off at kMaxPathPolys.
  if (dtStatusFailed(status) || count == 0 || d.path[count - 1] != endRef) return false;
  int points = 0;
  if (dtStatusFailed(d.query->findStraightPath(&start.x, &end.x, d.path, count, d.straight, d.straightFlags,
                                               d.straightRefs, &points, kMaxPathPolys)))
    return false;
  // The first point is the start itself.
  for (int i = 1; i < points; ++i) corners.emplace_back(d.straight[i * 3], d.straight[i * 3 + 1], d.straight[i * 3 + 2]);
  // Keeps the promise that success gives at least one corner, even if start and end fall together.
  if (corners.empty()) corners.push_back(end);
  return true;
}

bool NavMesh::IsWalkable(const glm::vec3& point) const {
  if (!baked()) return false;
  glm::vec3 onMesh;
  if (backend_->Nearest(point, glm::vec3(cellSize, maxStepHeight + cellHeight, cellSize), &onMesh.x) == 0) return false;
  // Above a polygon the nearest point lies straight below or above, at distance 0; off the edge it
  // is pushed sideways. Half a cell, 0.15 by default, is allowed for the mesh's rough outline.
  // FindPath snaps much further, so it can succeed from a point that fails here.
  return std::hypot(onMesh.x - point.x, onMesh.z - point.z) < cellSize * 0.5f;
}

glm::vec3 NavMesh::NearestWalkable(const glm::vec3& point) const {
  glm::vec3 onMesh = point;
  if (!baked() || backend_->Nearest(point, glm::vec3(kSnapAcross, kSnapUp, kSnapAcross), &onMesh.x) == 0) return point;
  return onMesh;
}

bool NavMesh::HasLineOfWalk(const glm::vec3& a, const glm::vec3& b) const {
  if (!baked()) return false;
  const Backend& d = *backend_;
  // From a touch towards b: a corner on the mesh's edge belongs to the polygons on the
  // way out of it, not to those behind it.
  glm::vec3 way(b.x - a.x, 0, b.z - a.z);
  float wayLength = glm::length(way);
  // Moves the start 0.05 along the way: for a way of 2 the factor is 0.025. Ways of 0.1 or less
  // are left alone, which also avoids dividing by zero. The height stays that of a.
  glm::vec3 from = wayLength > 0.1f ? a + way * (0.05f / wayLength) : a;
  glm::vec3 start;
  dtPolyRef startRef = d.Nearest(from, glm::vec3(cellSize * 2, kSnapUp, cellSize * 2), &start.x);
  if (startRef == 0) return false;
  float t = 0;
  glm::vec3 normal;
  int count = 0;
  if (dtStatusFailed(d.query->raycast(startRef, &start.x, &b.x, &d.filter, &t, &normal.x, d.path, &count, kMaxPathPolys)))
    return false;
  // A ray that stops at its very end (a corner on the mesh's edge) got there.
  float length = std::hypot(b.x - start.x, b.z - start.z);
  // t is FLT_MAX when no edge was met, otherwise the fraction of the way covered. Over a length of
  // 4, t = 0.99 stops at 3.96 and passes, while 0.9 stops at 3.6 and fails.
  if (t != FLT_MAX && t * length < length - 0.05f) return false;
  // The ray runs over the ground seen from above; the end must be on the floor it reached.
  float height = 0;
  // The height cannot be read when b lies just outside the last polygon, as it may after a stop
  // within that tolerance; the ray's result then stands.
  if (count == 0 || dtStatusFailed(d.query->getPolyHeight(d.path[count - 1], &b.x, &height))) return true;
  // Tells floors apart: a ray along the ground at height 0 to a point on a roof at 6 passes
  // beneath it and gives false.
  return std::abs(height - b.y) <= kSnapUp;
}

float NavMesh::DistanceToWall(const glm::vec3& point, float maxRadius, glm::vec3* wallNormal) const {
  if (!baked()) return 0;
  const Backend& d = *backend_;
  glm::vec3 start;
  dtPolyRef ref = d.Nearest(point, glm::vec3(cellSize * 2, kSnapUp, cellSize * 2), &start.x);
  if (ref == 0) return 0;
  float distance = maxRadius;
  glm::vec3 hit, normal(0);
  // A return of 0 covers no mesh, a point off the mesh and a failed search alike, and wallNormal
  // is left untouched in each of these cases.
  if (dtStatusFailed(d.query->findDistanceToWall(ref, &start.x, maxRadius, &d.filter, &distance, &hit.x, &normal.x)))
    return 0;
  if (wallNormal != nullptr) *wallNormal = normal;
  return std::min(distance, maxRadius);
}

// --- The crowd -----------------------------------------------------------------------------------

int NavMesh::AddAgent(const glm::vec3& position, float radius, float height, float maxSpeed) {
  if (!baked()) return -1;
  glm::vec3 onMesh;
  // Looks only 1 to each side, less than the path queries do, so that an agent does not start far
  // from where its owner stands.
  if (backend_->Nearest(position, glm::vec3(1, kSnapUp, 1), &onMesh.x) == 0) return -1;
  dtCrowdAgentParams params{};
  params.radius = std::min(radius, kAgentRadiusMost);
  params.height = height;
  params.maxAcceleration = 24;
  params.maxSpeed = maxSpeed;
  // Both ranges scale with the clamped radius: an agent of 0.4 looks 4.8 around for neighbours and
  // edges, and 12 ahead for shortcuts in its path.
  params.collisionQueryRange = params.radius * 12;
  params.pathOptimizationRange = params.radius * 30;
  params.separationWeight = 2;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                       DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  // The id is the agent's slot in the crowd, or -1 when none is free. A removed agent's slot is
  // used again, so an owner must forget its id after RemoveAgent.
  return backend_->crowd->addAgent(&onMesh.x, &params);
}

void NavMesh::RemoveAgent(int agent) {
  if (baked() && agent >= 0) backend_->crowd->removeAgent(agent);
}

bool NavMesh::MoveAgent(int agent, const glm::vec3& target, float speed) {
  if (!baked() || agent < 0) return false;
  dtCrowd& crowd = *backend_->crowd;
  const dtCrowdAgent* state = crowd.getAgent(agent);
  if (state == nullptr || !state->active) return false;
  // Parameters are written only when the speed differs. This happens before the target is looked
  // up, so the new speed holds even if the call then returns false.
  if (state->params.maxSpeed != speed) {
    dtCrowdAgentParams params = state->params;
    params.maxSpeed = speed;
    crowd.updateAgentParameters(agent, &params);
  }
  glm::vec3 onMesh;
  dtPolyRef ref = backend_->Nearest(target, glm::vec3(kSnapAcross, kSnapUp, kSnapAcross), &onMesh.x);
  if (ref == 0) return false;
  // This only files the request; the crowd searches for the path in later updates. True therefore
  // means accepted, not that a way exists.
  return crowd.requestMoveTarget(agent, ref, &onMesh.x);
}

void NavMesh::StopAgent(int agent) {
  if (!baked() || agent < 0) return;
  const dtCrowdAgent* state = backend_->crowd->getAgent(agent);
  if (state == nullptr || !state->active) return;
  // A request for zero velocity replaces the target, and AgentMoving reports such an agent as not
  // moving.
  float still[3] = {0, 0, 0};
  backend_->crowd->requestMoveVelocity(agent, still);
}

glm::vec3 NavMesh::AgentPosition(int agent) const {
  if (!baked() || agent < 0) return glm::vec3(0);
  const dtCrowdAgent* state = backend_->crowd->getAgent(agent);
  return state == nullptr ? glm::vec3(0) : glm::vec3(state->npos[0], state->npos[1], state->npos[2]);
}

glm::vec3 NavMesh::AgentVelocity(int agent) const {
  if (!baked() || agent < 0) return glm::vec3(0);
  // vel is the velocity the crowd really gave the agent, after its limit on acceleration, not the
  // one it wished for.
  const dtCrowdAgent* state = backend_->crowd->getAgent(agent);
  return state == nullptr ? glm::vec3(0) : glm::vec3(state->vel[0], state->vel[1], state->vel[2]);
}

bool NavMesh::AgentMoving(int agent) const {
  if (!baked() || agent < 0) return false;
  const dtCrowdAgent* state = backend_->crowd->getAgent(agent);
  if (state == nullptr || !state->active || state->state != DT_CROWDAGENT_STATE_WALKING) return false;
  // A target whose path is still being searched for already counts as moving; a failed one does
  // not.
  return state->targetState != DT_CROWDAGENT_TARGET_NONE && state->targetState != DT_CROWDAGENT_TARGET_FAILED &&
         state->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// --- Obstacles ------------------------------------------------------------------------------------

std::uint32_t NavMesh::AddObstacle(const glm::vec3& centre, const glm::vec3& halfExtents, float yawDegrees) {
  if (!baked()) return 0;
  dtObstacleRef ref = 0;
  // Only queues the box; the mesh changes when the cache is updated, which the pending flag brings
  // about.
  if (dtStatusFailed(backend_->cache->addBoxObstacle(&centre.x, &halfExtents.x, yawDegrees * engine::Mathf::Deg2Rad, &ref)))
    return 0;
  backend_->obstaclesPending = true;
  return ref;
}

void NavMesh::RemoveObstacle(std::uint32_t obstacle) {
  // Ignoring 0 lets an owner pass back the result of a failed AddObstacle without checking it.
  if (!baked() || obstacle == 0) return;
  if (dtStatusSucceed(backend_->cache->removeObstacle(obstacle))) backend_->obstaclesPending = true;
}

void NavMesh::ApplyObstacles() {
  if (!baked()) return;
  // Each round rebuilds at most one tile, so the loop is needed to finish, and 256 rounds bound
  // the time spent. If work remains the flag stays set, and Update carries on in later frames.
  for (int i = 0; i < 256 && backend_->obstaclesPending; ++i) {
    bool upToDate = false;
    backend_->cache->update(0, backend_->mesh, &upToDate);
    backend_->obstaclesPending = !upToDate;
  }
}

}  // namespace kit
