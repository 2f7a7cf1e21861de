// Building the tiles of a navigation mesh from surface boxes.
//
// Each tile is rasterised on its own (with a border, so that walls near the
// tile's edge still keep agents away), reduced to walkable height layers and
// stored in the tile cache. The cache then turns the layers into mesh
// polygons, and does so again for the tiles an obstacle touches.
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "engine/core/log.h"
#include "engine/nav/nav_internal.h"

namespace engine::nav_detail {

namespace {

// Cube faces by corner index (bit 0 +x, bit 1 +y, bit 2 +z), each in order
// around the face.
constexpr int kFaces[6][4] = {
    {0, 2, 6, 4}, {1, 3, 7, 5},  // -x, +x
    {0, 1, 5, 4}, {2, 3, 7, 6},  // -y, +y
    {0, 1, 3, 2}, {4, 5, 7, 6},  // -z, +z
};
// The listed orders wind toward +x, -y and +z, so inward on these faces.
constexpr bool kListedInward[6] = {true, false, false, true, true, false};

// Recast reports through its context; errors and warnings reach the log.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        const std::string text(msg, static_cast<std::size_t>(std::max(len, 0)));
        if (category == RC_LOG_ERROR) Log::Error("nav", "mesh build: " + text);
        if (category == RC_LOG_WARNING) Log::Warning("nav", "mesh build: " + text);
    }
};

// One box as Recast triangles.
struct BoxTriangles {
    float verts[8 * 3];
    int tris[12 * 3];
    unsigned char areas[12];
    Vec3 bmin, bmax;
    bool walkable;
    std::array<Vec3, 8> corners;
};

// Recast rasterises surfaces: a box's triangles leave spans only at its faces,
// and ground inside a tall box would look like a room with a ceiling. Every
// column of cells whose centre lies in the box therefore gets one span from
// the box's bottom to its top (unwalkable; merging with the top face's span
// keeps a walkable top walkable).
void FillBox(rcContext& ctx, rcHeightfield& hf, const BoxTriangles& box, int flagMergeThr) {
    const Vec3 c0 = box.corners[0];
    const glm::mat3 edges(box.corners[1] - c0, box.corners[2] - c0, box.corners[4] - c0);
    if (std::fabs(glm::determinant(edges)) < 1e-9f) return;  // flat: its faces are all there is
    const glm::mat3 inverse = glm::inverse(edges);
    // Box coordinates of (x, y, z) are inverse * ((x, 0, z) - c0) + y * up,
    // each of which must lie in [0, 1].
    const Vec3 up = inverse * Vec3(0.0f, 1.0f, 0.0f);
    const float cs = hf.cs;
    const float ich = 1.0f / hf.ch;
    const int x0 = std::max(0, static_cast<int>(std::floor((box.bmin.x - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((box.bmax.x - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((box.bmin.z - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((box.bmax.z - hf.bmin[2]) / cs)));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const Vec3 column(hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs, 0.0f,
                              hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs);
            const Vec3 base = inverse * (column - c0);
            float lo = -std::numeric_limits<float>::infinity();
            float hi = std::numeric_limits<float>::infinity();
            bool inside = true;
            for (int i = 0; i < 3 && inside; ++i) {
                if (std::fabs(up[i]) < 1e-9f) {
                    inside = base[i] >= 0.0f && base[i] <= 1.0f;
                    continue;
                }
                float a = (0.0f - base[i]) / up[i];
                float b = (1.0f - base[i]) / up[i];
                if (a > b) std::swap(a, b);
                lo = std::max(lo, a);
                hi = std::min(hi, b);
                inside = lo <= hi;
            }
            if (!inside || !std::isfinite(lo) || !std::isfinite(hi)) continue;
            const int smin = std::clamp(static_cast<int>(std::floor((lo - hf.bmin[1]) * ich)), 0, RC_SPAN_MAX_HEIGHT);
            const int smax =
                std::clamp(static_cast<int>(std::ceil((hi - hf.bmin[1]) * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
            if (smin >= RC_SPAN_MAX_HEIGHT) continue;
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                      RC_NULL_AREA, flagMergeThr);
        }
    }
}

BoxTriangles Triangulate(const SurfaceBox& box, float maxSlopeDegrees) {
    BoxTriangles out{};
    out.walkable = box.walkable;
    out.corners = box.corners;
    Vec3 middle(0.0f);
    out.bmin = out.bmax = box.corners[0];
    for (int i = 0; i < 8; ++i) {
        const Vec3& c = box.corners[static_cast<std::size_t>(i)];
        out.verts[i * 3 + 0] = c.x;
        out.verts[i * 3 + 1] = c.y;
        out.verts[i * 3 + 2] = c.z;
        middle += c / 8.0f;
        out.bmin = glm::min(out.bmin, c);
        out.bmax = glm::max(out.bmax, c);
    }
    const float walkableY = std::cos(glm::radians(maxSlopeDegrees));
    int t = 0;
    for (int f = 0; f < 6; ++f) {
        const auto& face = kFaces[f];
        const Vec3 a = box.corners[static_cast<std::size_t>(face[0])];
        const Vec3 b = box.corners[static_cast<std::size_t>(face[1])];
        const Vec3 c = box.corners[static_cast<std::size_t>(face[2])];
        const Vec3 d = box.corners[static_cast<std::size_t>(face[3])];
        // Wind each face so that its normal points out of the box (the object
        // may be mirrored by a negative scale). A box without thickness has
        // no inside to tell; its faces are then wound as for an unmirrored box.
        Vec3 normal = glm::cross(b - a, c - a);
        const Vec3 outward = (a + b + c + d) / 4.0f - middle;
        const bool flip = glm::length(outward) > 1e-6f ? glm::dot(normal, outward) < 0.0f : kListedInward[f];
        if (flip) normal = -normal;
        const float len = glm::length(normal);
        const bool up = len > 0.0f && normal.y / len >= walkableY;
        const unsigned char area = box.walkable && up ? RC_WALKABLE_AREA : RC_NULL_AREA;
        const int order[2][3] = {{face[0], face[1], face[2]}, {face[0], face[2], face[3]}};
        for (const auto& tri : order) {
            out.tris[t * 3 + 0] = tri[0];
            out.tris[t * 3 + 1] = flip ? tri[2] : tri[1];
            out.tris[t * 3 + 2] = flip ? tri[1] : tri[2];
            out.areas[t] = area;
            ++t;
        }
    }
    return out;
}

std::string Metres(float v) {
    std::ostringstream s;
    s.precision(4);
    s << v;
    return s.str();
}

bool CheckSettings(const NavBuildSettings& s) {
    const char* problem = nullptr;
    if (!(s.cellSize > 0.0f)) problem = "cellSize must be above 0";
    else if (!(s.cellHeight > 0.0f)) problem = "cellHeight must be above 0";
    else if (!(s.agentRadius >= 0.0f)) problem = "agentRadius must not be negative";
    else if (!(s.agentHeight > 0.0f)) problem = "agentHeight must be above 0";
    else if (!(s.maxClimb >= 0.0f)) problem = "maxClimb must not be negative";
    else if (!(s.maxSlopeDegrees >= 0.0f && s.maxSlopeDegrees < 90.0f)) problem = "maxSlopeDegrees must be from 0 to below 90";
    else if (s.tileCells < 8) problem = "tileCells must be at least 8";
    else if (s.maxObstacles < 1) problem = "maxObstacles must be at least 1";
    if (problem) Log::Error("nav", std::string("build settings: ") + problem);
    return problem == nullptr;
}

}  // namespace

dtStatus CopyCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                  const int maxCompressedSize, int* compressedSize) {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus CopyCompressor::decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                                    const int maxBufferSize, int* bufferSize) {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

void FlagPolygons::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) {
        polyFlags[i] = polyAreas[i] != DT_TILECACHE_NULL_AREA ? kWalkFlag : 0;
    }
    largestTile = std::max(largestTile, params->polyCount);
}

BuiltMesh BuildMesh(const NavBuildSettings& settings, const std::vector<SurfaceBox>& boxes, dtTileCacheAlloc& alloc,
                    dtTileCacheCompressor& compressor, FlagPolygons& process) {
    BuiltMesh result;
    if (boxes.empty() || !CheckSettings(settings)) return result;

    // Walkable boxes are rasterised first. When spans merge, the new span's
    // area wins unless the old one's top is within a step of the merged top:
    // where a solid box overlaps ground, the merged span must be the solid's,
    // taking its top and staying unwalkable.
    std::vector<BoxTriangles> tris;
    tris.reserve(boxes.size());
    for (const SurfaceBox& b : boxes) {
        if (b.walkable) tris.push_back(Triangulate(b, settings.maxSlopeDegrees));
    }
    for (const SurfaceBox& b : boxes) {
        if (!b.walkable) tris.push_back(Triangulate(b, settings.maxSlopeDegrees));
    }

    Vec3 bmin = tris[0].bmin;
    Vec3 bmax = tris[0].bmax;
    for (const auto& t : tris) {
        bmin = glm::min(bmin, t.bmin);
        bmax = glm::max(bmax, t.bmax);
    }
    const float cs = settings.cellSize;
    const float ch = settings.cellHeight;
    // Recast rounds the tops of surfaces up to whole cells. The grid starts
    // half a cell below a whole number of cells, so that tops at whole cell
    // heights (y = 0 among them) land mid-cell, clear of rounding noise; the
    // layers are then stored half a cell lower, which puts
    // such tops back exactly and any other top within half a cell.
    bmin.y = std::floor(bmin.y / ch) * ch - 1.5f * ch;
    bmax.y += settings.agentHeight;
    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings.maxSlopeDegrees;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.maxSimplificationError = 1.3f;

    // Tiles: grown until the tile and polygon bits of the 32-bit mesh
    // references fit (see kMinPolygonBits); a layer is at most 255 cells wide.
    const double gridW = std::ceil((static_cast<double>(bmax.x) - bmin.x) / cs);
    const double gridH = std::ceil((static_cast<double>(bmax.z) - bmin.z) / cs);
    const double maxTileSlots = static_cast<double>(1 << (22 - kMinPolygonBits));
    int ts = settings.tileCells;
    auto tileSlots = [&](int size) { return std::ceil(gridW / size) * std::ceil(gridH / size) * kMaxLayers; };
    while (tileSlots(ts) > maxTileSlots && (ts * 2) + 2 * cfg.borderSize <= 255) ts *= 2;
    if (ts + 2 * cfg.borderSize > 255) ts = 255 - 2 * cfg.borderSize;
    const double heightCells = (static_cast<double>(bmax.y) - bmin.y) / ch;
    if (tileSlots(ts) > maxTileSlots || heightCells >= static_cast<double>(RC_SPAN_MAX_HEIGHT)) {
        Log::Error("nav", "the navigation surfaces span " + Metres(bmax.x - bmin.x) + " x " + Metres(bmax.y - bmin.y) +
                              " x " + Metres(bmax.z - bmin.z) + " m, more than one mesh can hold at cells of " +
                              Metres(cs) + " x " + Metres(ch) + " m; no navigation mesh was built");
        return result;
    }
    const int tw = static_cast<int>(std::ceil(gridW / ts));
    const int th = static_cast<int>(std::ceil(gridH / ts));
    cfg.tileSize = ts;
    cfg.width = ts + cfg.borderSize * 2;
    cfg.height = ts + cfg.borderSize * 2;

    const int slots = tw * th * kMaxLayers;
    int tileBits = 0;
    while ((1 << tileBits) < slots) ++tileBits;
    const int polyBits = 22 - tileBits;

    dtTileCacheParams tcp{};
    std::memcpy(tcp.orig, Ptr(bmin), sizeof(tcp.orig));
    tcp.cs = cs;
    tcp.ch = ch;
    tcp.width = ts;
    tcp.height = ts;
    tcp.walkableHeight = settings.agentHeight;
    tcp.walkableRadius = settings.agentRadius;
    tcp.walkableClimb = settings.maxClimb;
    tcp.maxSimplificationError = cfg.maxSimplificationError;
    tcp.maxTiles = slots;
    tcp.maxObstacles = settings.maxObstacles;

    dtNavMeshParams nmp{};
    std::memcpy(nmp.orig, Ptr(bmin), sizeof(nmp.orig));
    nmp.tileWidth = ts * cs;
    nmp.tileHeight = ts * cs;
    nmp.maxTiles = 1 << tileBits;
    nmp.maxPolys = 1 << polyBits;

    dtTileCache* cache = dtAllocTileCache();
    dtNavMesh* mesh = dtAllocNavMesh();
    auto fail = [&](const std::string& why) {
        Log::Error("nav", why + "; no navigation mesh was built");
        dtFreeTileCache(cache);
        dtFreeNavMesh(mesh);
        return BuiltMesh{};
    };
    if (!cache || !mesh) return fail("out of memory for the navigation mesh");
    if (dtStatusFailed(cache->init(&tcp, &alloc, &compressor, &process))) return fail("the tile cache did not start");
    if (dtStatusFailed(mesh->init(&nmp))) return fail("the navigation mesh did not start");

    BuildContext ctx;
    bool reportedLayers = false;
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            Vec3 tmin = bmin;
            Vec3 tmax = bmax;
            tmin.x = bmin.x + static_cast<float>(tx * ts - cfg.borderSize) * cs;
            tmin.z = bmin.z + static_cast<float>(ty * ts - cfg.borderSize) * cs;
            tmax.x = bmin.x + static_cast<float>((tx + 1) * ts + cfg.borderSize) * cs;
            tmax.z = bmin.z + static_cast<float>((ty + 1) * ts + cfg.borderSize) * cs;

            rcHeightfield* hf = rcAllocHeightfield();
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
            auto release = [&] {
                rcFreeHeightfieldLayerSet(lset);
                rcFreeCompactHeightfield(chf);
                rcFreeHeightField(hf);
            };
            if (!hf || !chf || !lset ||
                !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, Ptr(tmin), Ptr(tmax), cs, ch)) {
                release();
                return fail("out of memory for the navigation mesh");
            }
            bool any = false;
            for (const auto& t : tris) {
                if (t.bmax.x < tmin.x || t.bmin.x > tmax.x || t.bmax.z < tmin.z || t.bmin.z > tmax.z) continue;
                any = true;
                rcRasterizeTriangles(&ctx, t.verts, 8, t.tris, t.areas, 12, *hf, cfg.walkableClimb);
                FillBox(ctx, *hf, t, cfg.walkableClimb);
            }
            if (!any) {
                release();
                continue;
            }
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
            if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) ||
                !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) ||
                !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset)) {
                release();
                return fail("a tile of the navigation mesh could not be built");
            }
            if (lset->nlayers > kMaxLayers && !reportedLayers) {
                reportedLayers = true;
                Log::Warning("nav", "more than " + std::to_string(kMaxLayers) +
                                        " floors lie above one another; the higher ones get no navigation mesh");
            }
            for (int i = 0; i < std::min(lset->nlayers, kMaxLayers); ++i) {
                const rcHeightfieldLayer& layer = lset->layers[i];
                dtTileCacheLayerHeader header{};
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                header.ty = ty;
                header.tlayer = i;
                std::memcpy(header.bmin, layer.bmin, sizeof(header.bmin));
                std::memcpy(header.bmax, layer.bmax, sizeof(header.bmax));
                header.bmin[1] -= 0.5f * ch;  // half a cell down: see where bmin.y is set
                header.bmax[1] -= 0.5f * ch;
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
                if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons,
                                                         &data, &dataSize))) {
                    release();
                    return fail("a tile layer of the navigation mesh could not be stored");
                }
                if (dtStatusFailed(cache->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                    dtFree(data);
                    release();
                    return fail("the tile cache is full");
                }
            }
            release();
        }
    }
    process.largestTile = 0;
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            if (dtStatusFailed(cache->buildNavMeshTilesAt(tx, ty, mesh))) {
                return fail("the polygons of a navigation tile could not be built");
            }
        }
    }
    if (process.largestTile > (1 << polyBits)) {
        return fail("a navigation tile holds " + std::to_string(process.largestTile) + " polygons, more than " +
                    std::to_string(1 << polyBits));
    }

    const dtNavMesh* constMesh = mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = constMesh->getTile(i);
        if (!tile || !tile->header) continue;
        ++result.info.tiles;
        result.info.polygons += tile->header->polyCount;
    }
    if (result.info.polygons == 0) {
        dtFreeTileCache(cache);
        dtFreeNavMesh(mesh);
        Log::Warning("nav", "the " + std::to_string(boxes.size()) +
                                " navigation surfaces leave no walkable ground; no navigation mesh was built");
        return BuiltMesh{};
    }
    result.mesh = mesh;
    result.cache = cache;
    result.info.built = true;
    result.info.tilesX = tw;
    result.info.tilesZ = th;
    result.info.boundsMin = bmin;
    result.info.boundsMax = bmax;
    return result;
}

}  // namespace engine::nav_detail
