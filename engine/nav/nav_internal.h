#pragma once
// Private to engine/nav: the Detour objects behind NavWorld and NavAgent.
// Public headers of the module never include this file.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_world.h"

namespace engine {

namespace nav_detail {

// Polygons of one planned path; longer paths end early (as partial paths).
inline constexpr int kMaxPathPolys = 512;
// Every polygon gets this flag: the default query filter skips polygons
// without flags.
inline constexpr unsigned short kWalkFlag = 0x01;
// Height layers kept per tile (floors above floors).
inline constexpr int kMaxLayers = 4;
// Mesh references are 32 bits: tile bits + polygon bits may use 22 of them.
// At least this many polygons must fit in a tile.
inline constexpr int kMinPolygonBits = 10;

inline const float* Ptr(const Vec3& v) { return &v.x; }
inline float* Ptr(Vec3& v) { return &v.x; }
inline Vec3 ToVec(const float* p) { return Vec3(p[0], p[1], p[2]); }

// Tile layers are kept as they are: memory is not short, and the copy keeps
// rebuilding tiles under obstacles cheap.
struct CopyCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

// Flags the polygons of every rebuilt tile and remembers the largest polygon
// count seen, which must fit the polygon bits of the mesh references.
struct FlagPolygons : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
    int largestTile = 0;
};

// One box of build input: eight world corners (see NavSurface::WorldCorners).
struct SurfaceBox {
    std::array<Vec3, 8> corners;
    bool walkable = true;
};

struct BuiltMesh {
    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;
    NavMeshInfo info;
};

// Builds the tiles of a mesh from the boxes; on failure logs the reason and
// returns a BuiltMesh without mesh. The cache uses the given helpers, which
// must outlive it.
BuiltMesh BuildMesh(const NavBuildSettings& settings, const std::vector<SurfaceBox>& boxes,
                    dtTileCacheAlloc& alloc, dtTileCacheCompressor& compressor, FlagPolygons& process);

// An obstacle's cut as the tile builder marks it in a layer: an upright
// cylinder (pos: the middle of its base; size: radius, height) or a box turned
// about the vertical (pos: its centre; size: half extents; rotAux: the turn in
// the form the marker reads). Compared byte for byte.
struct CutShape {
    std::uint32_t type = 0;  // DT_OBSTACLE_CYLINDER or DT_OBSTACLE_ORIENTED_BOX
    float pos[3] = {0.0f, 0.0f, 0.0f};
    float size[3] = {0.0f, 0.0f, 0.0f};
    float rotAux[2] = {0.0f, 0.0f};
};
static_assert(sizeof(CutShape) == 9 * sizeof(float), "CutShape is compared byte for byte: no padding");
bool SameCut(const CutShape& a, const CutShape& b);
CutShape CylinderCut(const Vec3& base, float radius, float height);
CutShape BoxCut(const Vec3& center, const Vec3& halfExtents, float yawRadians);
// The bounds the tile cache gives the shape (the tiles it touches are those
// these bounds overlap).
void CutBounds(const dtTileCache& cache, const CutShape& shape, float* bmin, float* bmax);

// Builds the polygons of one tile layer of `cache` with the given cuts marked
// unwalkable, as navigation mesh tile data (empty when no polygon is left).
dtStatus BuildCutTile(dtTileCache& cache, dtCompressedTileRef ref, const std::vector<CutShape>& cuts,
                      dtTileCacheAlloc& alloc, dtTileCacheCompressor& compressor, dtTileCacheMeshProcess& process,
                      std::vector<unsigned char>& out);

// The obstacle cuts of one mesh and the rebuilding of the tiles they touch.
// Requests (Add, Remove) are queued and carried out by Settle: each cut
// touches the tiles (at most DT_MAX_TOUCHED_TILES) whose layers its bounds
// overlap, and every tile a request names is rebuilt once, with the cuts over
// it then.
//
// A tile's polygons depend only on its layer and the cuts over it, and the
// same few sets of cuts come back again and again (a gate opening and
// closing), so built tiles are kept: up to kVariantsPerTile sets of cuts per
// tile layer, the one used longest ago giving way, and at most kStoreBudget
// bytes in all. A tile rebuilt with a kept set takes the kept polygons
// instead of being built again; the result is the same bytes. Everything kept
// belongs to one tile cache: Reset with every new one.
class TileCarver {
public:
    static constexpr std::size_t kVariantsPerTile = 4;
    static constexpr std::size_t kStoreBudget = 8u << 20;

    void Reset(int maxCuts);
    // A new cut, to be made at the next Settle; 0 when maxCuts are in use
    // (a removed cut's place is free again after the Settle that removes it).
    std::uint32_t Add(const CutShape& shape);
    void Remove(std::uint32_t id);
    // Carries out the queued requests, adding the grid places (x, z) of the
    // tiles it rebuilt to `rebuilt`. False (logged) when a tile could not be
    // rebuilt; the others are.
    bool Settle(dtTileCache& cache, dtNavMesh& mesh, dtTileCacheAlloc& alloc, dtTileCacheCompressor& compressor,
                dtTileCacheMeshProcess& process, std::vector<std::array<int, 2>>& rebuilt);
    // Bytes of built tiles kept now.
    std::size_t StoredBytes() const { return storedBytes_; }

private:
    struct Cut {
        std::uint32_t id = 0;
        CutShape shape;
        bool applied = false;  // its add request was carried out
        dtCompressedTileRef touched[DT_MAX_TOUCHED_TILES] = {};
        int touchedCount = 0;
    };
    struct Request {
        bool add;
        std::uint32_t id;
    };
    struct Variant {
        std::vector<CutShape> key;  // sorted
        std::vector<unsigned char> data;
        std::uint64_t used = 0;
    };

    Cut* Find(std::uint32_t id);
    const std::vector<unsigned char>* Recall(dtCompressedTileRef ref, const std::vector<CutShape>& key);
    const std::vector<unsigned char>& Store(dtCompressedTileRef ref, const std::vector<CutShape>& key,
                                            const std::vector<unsigned char>& data);

    int maxCuts_ = 0;
    int slotsUsed_ = 0;
    std::uint32_t nextId_ = 1;
    std::vector<Cut> cuts_;
    std::vector<Request> requests_;
    std::unordered_map<dtCompressedTileRef, std::vector<Variant>> stored_;
    std::size_t storedBytes_ = 0;
    std::uint64_t uses_ = 0;
};

// The mesh point nearest `position` within `extents` along each axis.
bool FindNearest(const NavWorld::Impl& mesh, const Vec3& position, const Vec3& extents, dtPolyRef& ref, Vec3& nearest);

// Agent operations used by NavWorld (defined with NavAgent).
// After a change of the mesh from version `was` to `now` that rebuilt only
// the tiles at `rebuilt` (grid places), or anything when `rebuilt` is null.
void PlaceAfterMeshChange(NavAgent& agent, const std::vector<std::array<int, 2>>* rebuilt, std::uint64_t was,
                          std::uint64_t now);
void MoveAgent(NavAgent& agent, float seconds);

}  // namespace nav_detail

struct NavWorld::Impl {
    ~Impl();
    void FreeMesh();

    dtNavMesh* mesh = nullptr;
    dtTileCache* cache = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    NavBuildSettings built;  // the settings of the current mesh

    dtTileCacheAlloc alloc;
    nav_detail::CopyCompressor compressor;
    nav_detail::FlagPolygons process;
    nav_detail::TileCarver carver;

    struct Obstacle {
        NavObstacle* component = nullptr;
        std::uint32_t ref = 0;  // the carver's cut; 0: not cut
        NavObstacleVolume carved;
        std::uint32_t shapeVersion = 0;
        // The object's pose stamp when its volume was last compared with the
        // cut: while both stay the same, so does the answer.
        std::uint64_t poseSeen = 0;
        bool pending = true;    // to be (re)cut
        bool reportedSize = false;
    };
    std::vector<Obstacle> obstacles;
    std::vector<std::uint32_t> removals;  // cuts of obstacles that went away
    bool obstaclesDirty = false;
    bool reportedObstacleLimit = false;
    bool reportedTileSize = false;
};

struct NavAgentState {
    NavAgentState() { corridor.init(nav_detail::kMaxPathPolys); }

    NavWorld* world = nullptr;  // set while registered
    dtPathCorridor corridor;
    bool placed = false;
    bool hasPath = false;
    NavPathStatus status = NavPathStatus::None;
    Vec3 target{0.0f};        // the destination as asked for, for planning again
    Vec3 lastWritten{0.0f};   // the object position this agent last set
    std::uint64_t writtenStamp = ~std::uint64_t{0};  // the object's pose stamp then
    float currentSpeed = 0.0f;
    Vec3 velocity{0.0f};
    bool warnedOffMesh = false;
    bool warnedNoMesh = false;
    // The agent's last look-up of the mesh point nearest a place, kept while
    // the mesh is at `version`. A change of the mesh that rebuilds no tile
    // the look-up reads (those from tile x0, z0 to x1, z1) moves the version
    // on, as the answer stays the same: an agent standing still is put back
    // where it stands without looking again.
    struct Nearest {
        bool valid = false;
        std::uint64_t version = 0;
        Vec3 base{0.0f}, extents{0.0f};
        bool found = false;
        dtPolyRef ref = 0;
        Vec3 point{0.0f};
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    } nearest;
    // RemainingDistance is cached until the agent moves or its path changes.
    mutable bool remainingValid = false;
    mutable float remaining = 0.0f;
    // The corners of the last full measure of the path, each with the length
    // of the path from it to the end. While the path stays the same, the
    // corners beyond the agent's first corner do not change as it moves (the
    // funnel from a corner on depends only on the corner and the rest of the
    // corridor), so a moved agent's remaining distance is its distance to
    // its first corner plus that corner's stored length, once the first
    // corner is found among them. Dropped whenever the path changes.
    mutable bool tailValid = false;
    mutable std::vector<Vec3> tailCorners;
    mutable std::vector<dtPolyRef> tailPolys;
    mutable std::vector<float> tailAfter;
    mutable std::vector<float> cornerVerts;
    mutable std::vector<unsigned char> cornerFlags;
    mutable std::vector<dtPolyRef> cornerPolys;
};

}  // namespace engine
