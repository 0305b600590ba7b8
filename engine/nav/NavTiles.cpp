/*
 * Bakes walkable triangles into a tiled Detour mesh and answers nearest-point and path queries on
 * it. Bake has Recast turn each tile's triangles into height layers, hands these to a tile cache
 * and lets the cache build the mesh tiles. Obstacles added afterwards are requests queued in that
 * cache, and Update works them off by rebuilding the tiles they touch. The cache, mesh and query
 * are held in Impl and stay null until a bake creates them, so Bake comes first and calls made
 * before it find nothing.
 */
#include "engine/nav/NavTiles.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

namespace eng {
namespace {

constexpr int kMaxLayersPerTile = 8;
constexpr int kMaxPathPolygons = 2048;
constexpr int kMaxCorners = 512;
constexpr int kQueryNodes = 8192;
constexpr int kMaxObstacles = 1024;
constexpr unsigned short kWalkFlag = 1;

// Tiles are kept as they are: the mesh of a planet is small, and memory copies are faster than
// any compression.
struct PlainCompressor final : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Every polygon the tile cache makes is walkable; queries only need a non-zero flag to accept it.
struct WalkableFlags final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = polyAreas[i] != RC_NULL_AREA ? kWalkFlag : 0;
  }
};

// Smallest power of two not below v: 192 gives 256, and anything up to 1 gives 1.
int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

int Log2(int v) {
  int r = 0;
  while ((1 << (r + 1)) <= v) ++r;
  return r;
}

// Frees a Recast object on every way out of RasterizeTile, early error returns included. Copying
// is deleted because two owners would free the same pointer twice.
template <class T, void (*Free)(T*)>
struct Owned {
  T* p;
  explicit Owned(T* ptr) : p(ptr) {}
  ~Owned() { Free(p); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};

// Cuts a footprint out of a compact heightfield at bake time.
void MarkObstacle(rcContext& ctx, const NavFootprint& f, rcCompactHeightfield& chf) {
  float bottom = f.center.y - f.halfExtents.y, top = f.center.y + f.halfExtents.y;
  if (f.cylinder) {
    float pos[3] = {f.center.x, bottom, f.center.z};
    rcMarkCylinderArea(&ctx, pos, f.halfExtents.x, top - bottom, RC_NULL_AREA, chf);
    return;
  }
  float c = std::cos(f.yaw), s = std::sin(f.yaw);
  // The box's own x and z axes in the world. At yaw 0 they are (1,0,0) and (0,0,1); after a
  // quarter turn they are (0,0,-1) and (1,0,0).
  glm::vec3 ax(c, 0, -s), az(s, 0, c);
  float verts[12];
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    glm::vec3 p = f.center + ax * (corners[i][0] * f.halfExtents.x) + az * (corners[i][1] * f.halfExtents.z);
    verts[3 * i] = p.x;
    verts[3 * i + 1] = p.y;
    verts[3 * i + 2] = p.z;
  }
  rcMarkConvexPolyArea(&ctx, verts, 4, bottom, top, RC_NULL_AREA, chf);
}

}  // namespace

// The Detour objects of one bake. The cache keeps pointers to the compressor, mesh process and
// allocator, so these must outlive it; the destructor calls Release before any member goes away.
struct NavTiles::Impl {
  PlainCompressor compressor;
  WalkableFlags meshProcess;
  dtTileCacheAlloc allocator;
  dtTileCache* cache = nullptr;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  NavBakeSettings settings;
  std::size_t polygons = 0;

  ~Impl() { Release(); }
  // The query points into the mesh and is freed first. Nulling the pointers lets Bake and the
  // destructor call this repeatedly without a double free.
  void Release() {
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(cache);
    dtFreeNavMesh(mesh);
    query = nullptr;
    cache = nullptr;
    mesh = nullptr;
    polygons = 0;
  }

  // One tile's compressed layers (owned: dtFree them unless the cache takes them), or the error.
  struct TileLayers {
    std::vector<std::pair<unsigned char*, int>> layers;
    std::string error;
    bool ok = true;
  };
  // Touches nothing shared, so tiles rasterise side by side on several threads.
  bool RasterizeTile(rcContext& ctx, const NavBakeInput& in, const rcConfig& base, int tx, int ty, TileLayers& out);
  bool RasterizeTiles(const NavBakeInput& in, const rcConfig& cfg, int tilesX, int tilesZ, std::string& error);
  std::size_t CountPolygons() const;
  dtPolyRef Nearest(const glm::vec3& p, const glm::vec3& extents, glm::vec3& point) const;
};

// Workers draw tile numbers from a shared counter and write only to the slot of the number drawn,
// so no lock is needed. With 5 tiles along x, number 7 is tile (2, 1). Only the calling thread
// touches the cache, after the join.
bool NavTiles::Impl::RasterizeTiles(const NavBakeInput& in, const rcConfig& cfg, int tilesX, int tilesZ, std::string& error) {
  const int count = tilesX * tilesZ;
  std::vector<TileLayers> tiles(static_cast<std::size_t>(count));
  std::atomic<int> next{0};
  auto work = [&] {
    rcContext ctx(false);
    for (int i = next++; i < count; i = next++)
      tiles[std::size_t(i)].ok = RasterizeTile(ctx, in, cfg, i % tilesX, i / tilesX, tiles[std::size_t(i)]);
  };
  // The bake happens while a planet loads: its tiles are independent, so a few cores share them.
  const int helpers = std::min(count, static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u))) - 1;
  std::vector<std::thread> threads;
  // This thread works too, so there is one helper fewer than the threads wanted; an unknown core
  // count of 0 is clamped to 1 and starts none.
  for (int i = 0; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  // Into the cache in tile order, as a single thread would have added them.
  bool ok = true;
  for (TileLayers& tile : tiles) {
    if (ok && !tile.ok) {
      error = tile.error;
      ok = false;
    }
    for (auto& [data, size] : tile.layers) {
      // With the free flag the cache owns the data once addTile succeeds. A refused layer, and all
      // that follow an error, are still ours and are freed below.
      if (ok && dtStatusFailed(cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
        error = "too many tile layers";
        ok = false;
      }
      if (!ok) dtFree(data);
    }
  }
  return ok;
}

// Runs one tile from triangles to stored layers. Layers already in out when an error returns are
// freed by RasterizeTiles.
bool NavTiles::Impl::RasterizeTile(rcContext& ctx, const NavBakeInput& in, const rcConfig& base, int tx, int ty,
                                   TileLayers& out) {
  std::string& error = out.error;
  rcConfig cfg = base;
  float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  // The tile's bounds grow by the border on each side. With the default settings a tile is 9.6
  // wide and the border 1, so tile 1 covers 8.6 to 20.2, measured from base.bmin.
  cfg.bmin[0] = base.bmin[0] + static_cast<float>(tx) * tileWorld - border;
  cfg.bmin[2] = base.bmin[2] + static_cast<float>(ty) * tileWorld - border;
  cfg.bmax[0] = base.bmin[0] + static_cast<float>(tx + 1) * tileWorld + border;
  cfg.bmax[2] = base.bmin[2] + static_cast<float>(ty + 1) * tileWorld + border;

  // Only the triangles that reach this tile (with its border) are rasterised.
  std::vector<int> tris;
  const int triCount = static_cast<int>(in.triangles.size() / 3);
  for (int t = 0; t < triCount; ++t) {
    float minx = 1e30f, maxx = -1e30f, minz = 1e30f, maxz = -1e30f;
    for (int k = 0; k < 3; ++k) {
      int v = in.triangles[static_cast<std::size_t>(3 * t + k)];
      minx = std::min(minx, in.vertices[static_cast<std::size_t>(3 * v)]);
      maxx = std::max(maxx, in.vertices[static_cast<std::size_t>(3 * v)]);
      minz = std::min(minz, in.vertices[static_cast<std::size_t>(3 * v + 2)]);
      maxz = std::max(maxz, in.vertices[static_cast<std::size_t>(3 * v + 2)]);
    }
    if (maxx < cfg.bmin[0] || minx > cfg.bmax[0] || maxz < cfg.bmin[2] || minz > cfg.bmax[2]) continue;
    tris.insert(tris.end(), in.triangles.begin() + 3 * t, in.triangles.begin() + 3 * t + 3);
  }
  if (tris.empty()) return true;

  Owned<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
  if (!hf.p || !rcCreateHeightfield(&ctx, *hf.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for a tile's height field";
    return false;
  }
  const int nt = static_cast<int>(tris.size() / 3), nv = static_cast<int>(in.vertices.size() / 3);
  // Triangles start as unwalkable and only those within the slope limit are marked. Steep ones are
  // rasterised as well, so they still stand in the way.
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.vertices.data(), nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, in.vertices.data(), nv, tris.data(), areas.data(), nt, *hf.p, cfg.walkableClimb)) {
    error = "could not rasterise the walkable geometry";
    return false;
  }
  // The order counts: this pass makes low steps walkable, then the next two take away ledges and
  // spans without headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf.p);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf.p);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  // Erosion pulls the walkable area back from its edges by the walker's radius, so a path can be
  // followed by the walker's centre.
  if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p, *chf.p) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p)) {
    error = "could not build a tile's compact height field";
    return false;
  }
  // Cut after the erosion, so static obstacles leave a hole of their own size with no radius
  // added.
  for (const NavFootprint& obstacle : in.obstacles) MarkObstacle(ctx, obstacle, *chf.p);

  Owned<rcHeightfieldLayerSet, rcFreeHeightfieldLayerSet> layers(rcAllocHeightfieldLayerSet());
  // Floors above one another, such as a bridge over ground, go to separate layers. The border is
  // dropped again, so a layer is tileSize cells wide.
  if (!layers.p || !rcBuildHeightfieldLayers(&ctx, *chf.p, cfg.borderSize, cfg.walkableHeight, *layers.p)) {
    error = "could not split a tile into layers";
    return false;
  }
  for (int i = 0; i < std::min(layers.p->nlayers, kMaxLayersPerTile); ++i) {
    const rcHeightfieldLayer& layer = layers.p->layers[i];
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    header.ty = ty;
    header.tlayer = i;
    dtVcopy(header.bmin, layer.bmin);
    dtVcopy(header.bmax, layer.bmax);
    // These fit in a byte because Bake refuses tiles of more than 200 cells a side.
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    unsigned char* data = nullptr;
    int size = 0;
    if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &data, &size))) {
      error = "could not store a tile layer";
      return false;
    }
    out.layers.emplace_back(data, size);
  }
  return true;
}

std::size_t NavTiles::Impl::CountPolygons() const {
  std::size_t count = 0;
  if (!mesh) return 0;
  const dtNavMesh& m = *mesh;
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = m.getTile(i); tile && tile->header) count += static_cast<std::size_t>(tile->header->polyCount);
  return count;
}

dtPolyRef NavTiles::Impl::Nearest(const glm::vec3& p, const glm::vec3& extents, glm::vec3& point) const {
  if (!query || polygons == 0) return 0;
  dtPolyRef ref = 0;
  float found[3];
  // The search also succeeds when the box holds no polygon, leaving ref at 0, so both are tested.
  if (dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, &filter, &ref, found)) || !ref) return 0;
  point = {found[0], found[1], found[2]};
  return ref;
}

NavTiles::NavTiles() : m(std::make_unique<Impl>()) { m->filter.setIncludeFlags(kWalkFlag); }
// Defined here because the unique_ptr can delete Impl only where it is complete.
NavTiles::~NavTiles() = default;

// Drops the old mesh before anything is checked, so a failed bake leaves none, and obstacle
// references from before it are void.
bool NavTiles::Bake(const NavBakeInput& input, const NavBakeSettings& s, std::string& error) {
  m->Release();
  m->settings = s;
  if (s.cellSize <= 0 || s.cellHeight <= 0 || s.tileSize < 8 || s.tileSize > 200) {
    error = "the cell size and height must be positive and the tile size between 8 and 200 cells";
    return false;
  }
  // No cache is made in this case, so later AddObstacle calls return 0.
  if (input.triangles.empty()) return true;  // nothing to walk on: an empty mesh

  glm::vec3 bmin(1e30f), bmax(-1e30f);
  for (std::size_t i = 0; i + 2 < input.vertices.size(); i += 3) {
    glm::vec3 v(input.vertices[i], input.vertices[i + 1], input.vertices[i + 2]);
    // One NaN or infinity would spoil the bounds, and with them the tile counts.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      error = "the walkable geometry has a point that is not a finite number";
      return false;
    }
    bmin = glm::min(bmin, v);
    bmax = glm::max(bmax, v);
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the rounding errs against the walker. The
  // defaults give a height of 16, a climb of 4 and a radius of 2 voxels.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  // The border lets erosion at a tile's edge see the neighbouring ground. By default it is 2 + 3 =
  // 5 cells, which makes the grid 48 + 10 = 58 wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + 2 * cfg.borderSize;
  cfg.height = cfg.width;
  dtVcopy(cfg.bmin, &bmin.x);
  dtVcopy(cfg.bmax, &bmax.x);
  // Room above the highest surface for the walker.
  cfg.bmax[1] += s.agentHeight;

  float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
  // Ground 50 long with tiles of 9.6 needs 6 of them; the minimum of 1 keeps a grid for geometry
  // with no width.
  int tilesX = std::max(1, static_cast<int>(std::ceil((bmax.x - bmin.x) / tileWorld)));
  int tilesZ = std::max(1, static_cast<int>(std::ceil((bmax.z - bmin.z) / tileWorld)));
  int tileBits = Log2(NextPow2(tilesX * tilesZ * kMaxLayersPerTile));
  // Tile and polygon numbers share 22 bits, so 14 for tiles leaves 8, or 256 polygons per tile.
  // The other ten of a 32-bit reference are the salt Detour insists on.
  if (tileBits > 14) {
    error = "the walkable geometry spans too many tiles (" + std::to_string(tilesX) + " x " + std::to_string(tilesZ) +
            "); raise the cell size or the tile size";
    return false;
  }

  dtTileCacheParams tcp{};
  dtVcopy(tcp.orig, cfg.bmin);
  tcp.cs = cfg.cs;
  tcp.ch = cfg.ch;
  tcp.width = cfg.tileSize;
  tcp.height = cfg.tileSize;
  tcp.walkableHeight = s.agentHeight;
  tcp.walkableRadius = s.agentRadius;
  tcp.walkableClimb = s.agentMaxClimb;
  tcp.maxSimplificationError = cfg.maxSimplificationError;
  tcp.maxTiles = tilesX * tilesZ * kMaxLayersPerTile;
  tcp.maxObstacles = kMaxObstacles;
  m->cache = dtAllocTileCache();
  if (!m->cache || dtStatusFailed(m->cache->init(&tcp, &m->allocator, &m->compressor, &m->meshProcess))) {
    error = "could not set up the tile cache";
    m->Release();
    return false;
  }

  dtNavMeshParams np{};
  dtVcopy(np.orig, cfg.bmin);
  np.tileWidth = tileWorld;
  np.tileHeight = tileWorld;
  np.maxTiles = 1 << tileBits;
  np.maxPolys = 1 << (22 - tileBits);
  m->mesh = dtAllocNavMesh();
  m->query = dtAllocNavMeshQuery();
  if (!m->mesh || dtStatusFailed(m->mesh->init(&np)) || !m->query ||
      dtStatusFailed(m->query->init(m->mesh, kQueryNodes))) {
    error = "could not set up the navigation mesh";
    m->Release();
    return false;
  }

  if (!m->RasterizeTiles(input, cfg, tilesX, tilesZ, error)) {
    m->Release();
    return false;
  }
  // Each call builds all layers of one position, so this waits until every layer is in the cache.
  for (int ty = 0; ty < tilesZ; ++ty)
    for (int tx = 0; tx < tilesX; ++tx) m->cache->buildNavMeshTilesAt(tx, ty, m->mesh);
  m->polygons = m->CountPolygons();
  return true;
}

std::size_t NavTiles::PolygonCount() const { return m->polygons; }

// Returns 0 when there is no cache or no room. The second attempt runs only after Update has
// worked off a full queue, which also applies the requests made before.
std::uint32_t NavTiles::AddObstacle(const NavFootprint& f) {
  if (!m->cache) return 0;
  dtObstacleRef ref = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    dtStatus status;
    if (f.cylinder) {
      // The cylinder is given by its base and full height, the box by its centre and half size:
      // centre height 2 with half height 1 becomes base 1, height 2.
      float pos[3] = {f.center.x, f.center.y - f.halfExtents.y, f.center.z};
      status = m->cache->addObstacle(pos, f.halfExtents.x, 2 * f.halfExtents.y, &ref);
    } else {
      status = m->cache->addBoxObstacle(&f.center.x, &f.halfExtents.x, f.yaw, &ref);
    }
    if (dtStatusSucceed(status)) return ref;
    if (!dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) return 0;
    Update();  // the request queue is full: settle it and try once more
  }
  return 0;
}

void NavTiles::RemoveObstacle(std::uint32_t ref) {
  if (!m->cache || !ref) return;
  // A full queue is settled first, or the removal would be lost and the hole would stay.
  if (dtStatusDetail(m->cache->removeObstacle(ref), DT_BUFFER_TOO_SMALL)) {
    Update();
    m->cache->removeObstacle(ref);
  }
}

void NavTiles::Update() {
  if (!m->cache) return;
  bool upToDate = false;
  // Each call rebuilds one tile; the bound only guards against a cache that never settles.
  for (int i = 0; i < 100000 && !upToDate; ++i)
    if (dtStatusFailed(m->cache->update(0, m->mesh, &upToDate))) break;
  // Obstacles change the number of polygons, and Nearest gives up without a search when it is 0.
  m->polygons = m->CountPolygons();
}

std::optional<glm::vec3> NavTiles::FindNearestPoint(const glm::vec3& position, float maxDistance) const {
  if (!(maxDistance >= 0)) return std::nullopt;
  glm::vec3 point;
  if (!m->Nearest(position, glm::vec3(maxDistance), point)) return std::nullopt;
  // The search box reaches further at its corners than maxDistance. With 1, a point offset by 0.9
  // along both x and z is inside the box but 1.27 away, and is dropped.
  if (glm::distance(point, position) > maxDistance + 1e-4f) return std::nullopt;
  return point;
}

// Snaps both ends to polygons, finds a chain of polygons between them, then pulls it straight into
// corners. The path is cleared first, so each false return leaves it empty.
bool NavTiles::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavPath& path) const {
  path.Clear();
  // The ends must lie on the mesh, give or take a voxel or two and a walker's height.
  const NavBakeSettings& s = m->settings;
  // By default this reaches 0.8 sideways and 1.6 up and down.
  glm::vec3 extents(std::max(2 * s.agentRadius, 4 * s.cellSize), s.agentHeight, std::max(2 * s.agentRadius, 4 * s.cellSize));
  glm::vec3 start, goal;
  dtPolyRef startRef = m->Nearest(from, extents, start);
  dtPolyRef goalRef = m->Nearest(to, extents, goal);
  if (!startRef || !goalRef) return false;

  std::vector<dtPolyRef> polys(kMaxPathPolygons);
  int count = 0;
  dtStatus status = m->query->findPath(startRef, goalRef, &start.x, &goal.x, &m->filter, polys.data(), &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return false;
  bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[static_cast<std::size_t>(count - 1)] != goalRef;
  glm::vec3 end = goal;
  // A partial path ends at the point of its last polygon nearest the goal, as the goal itself lies
  // outside the chain.
  if (partial) {
    float closest[3];
    if (dtStatusSucceed(m->query->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], &goal.x, closest, nullptr)))
      end = {closest[0], closest[1], closest[2]};
  }

  std::vector<float> corners(3 * kMaxCorners);
  int cornerCount = 0;
  if (dtStatusFailed(m->query->findStraightPath(&start.x, &end.x, polys.data(), count, corners.data(), nullptr, nullptr,
                                                &cornerCount, kMaxCorners)) ||
      cornerCount == 0)
    return false;
  path.corners.reserve(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i)
    path.corners.emplace_back(corners[static_cast<std::size_t>(3 * i)], corners[static_cast<std::size_t>(3 * i + 1)],
                              corners[static_cast<std::size_t>(3 * i + 2)]);
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return true;
}

std::vector<glm::vec3> NavTiles::Triangles() const {
  std::vector<glm::vec3> out;
  if (!m->mesh) return out;
  const dtNavMesh& mesh = *m->mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    auto vertex = [tile](int index) {
      const float* v = &tile->verts[3 * index];
      return glm::vec3(v[0], v[1], v[2]);
    };
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      // A fan round the first vertex: a pentagon gives (0,1,2), (0,2,3) and (0,3,4).
      for (int k = 2; k < poly.vertCount; ++k) {
        out.push_back(vertex(poly.verts[0]));
        out.push_back(vertex(poly.verts[k - 1]));
        out.push_back(vertex(poly.verts[k]));
      }
    }
  }
  return out;
}

}  // namespace eng
