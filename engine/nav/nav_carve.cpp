// Cutting obstacles into the tiles of the mesh, and the store of tiles already
// cut that way (see TileCarver in nav_internal.h).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/nav/nav_internal.h"

namespace engine::nav_detail {

namespace {

// The builder's work areas for one tile, freed together.
struct TileWork {
    explicit TileWork(dtTileCacheAlloc& a) : alloc(a) {}
    // Runs on every return of BuildCutTile, early failures included. Pieces not yet made are still
    // null, which Detour's free functions accept.
    ~TileWork() {
        dtFreeTileCachePolyMesh(&alloc, polys);
        dtFreeTileCacheContourSet(&alloc, contours);
        dtFreeTileCacheLayer(&alloc, layer);
    }
    TileWork(const TileWork&) = delete;
    TileWork& operator=(const TileWork&) = delete;

    dtTileCacheAlloc& alloc;
    dtTileCacheLayer* layer = nullptr;
    dtTileCacheContourSet* contours = nullptr;
    dtTileCachePolyMesh* polys = nullptr;
};

constexpr auto kCylinder = static_cast<std::uint32_t>(DT_OBSTACLE_CYLINDER);
constexpr auto kOrientedBox = static_cast<std::uint32_t>(DT_OBSTACLE_ORIENTED_BOX);

// An order over raw bytes, not over the float values. Sorting needs no more than that, since it
// agrees with SameCut about which shapes are equal.
bool Less(const CutShape& a, const CutShape& b) { return std::memcmp(&a, &b, sizeof(CutShape)) < 0; }

}  // namespace

// Bytes decide, so 0.0 and -0.0 count as different shapes. That costs at most an extra build of a
// tile, not a wrong match.
bool SameCut(const CutShape& a, const CutShape& b) { return std::memcmp(&a, &b, sizeof(CutShape)) == 0; }

// The third size and rotAux keep their zero defaults, so two cylinders with the same base, radius
// and height match byte for byte.
CutShape CylinderCut(const Vec3& base, float radius, float height) {
    CutShape s;
    s.type = kCylinder;
    std::memcpy(s.pos, Ptr(base), sizeof(s.pos));
    s.size[0] = radius;
    s.size[1] = height;
    return s;
}

CutShape BoxCut(const Vec3& center, const Vec3& halfExtents, float yawRadians) {
    CutShape s;
    s.type = kOrientedBox;
    std::memcpy(s.pos, Ptr(center), sizeof(s.pos));
    std::memcpy(s.size, Ptr(halfExtents), sizeof(s.size));
    // The turn as the box marker reads it.
    const float cosHalf = std::cos(0.5f * yawRadians);
    // With the negated half angle the two products come to -sin(yaw)/2 and cos(yaw)/2. A quarter
    // turn gives 0.7071 * -0.7071 = -0.5 and 0.5 - 0.5 = 0; no turn gives 0 and 0.5.
    const float sinHalf = std::sin(-0.5f * yawRadians);
    s.rotAux[0] = cosHalf * sinHalf;
    s.rotAux[1] = cosHalf * cosHalf - 0.5f;
    return s;
}

// Fills a temporary obstacle so that the cache itself works out the bounds. The type picks which
// member of the obstacle's union is written, and anything but a cylinder is taken as an oriented
// box.
void CutBounds(const dtTileCache& cache, const CutShape& shape, float* bmin, float* bmax) {
    dtTileCacheObstacle ob{};
    ob.type = static_cast<unsigned char>(shape.type);
    if (shape.type == kCylinder) {
        std::memcpy(ob.cylinder.pos, shape.pos, sizeof(shape.pos));
        ob.cylinder.radius = shape.size[0];
        ob.cylinder.height = shape.size[1];
    } else {
        std::memcpy(ob.orientedBox.center, shape.pos, sizeof(shape.pos));
        std::memcpy(ob.orientedBox.halfExtents, shape.size, sizeof(shape.size));
        std::memcpy(ob.orientedBox.rotAux, shape.rotAux, sizeof(shape.rotAux));
    }
    cache.getObstacleBounds(&ob, bmin, bmax);
}

// Runs the layer through regions, contours and polygons to tile data. `out` is emptied first and
// filled at the very end, so it is empty after a failure as well as when nothing walkable is left;
// the status tells the two apart.
dtStatus BuildCutTile(dtTileCache& cache, dtCompressedTileRef ref, const std::vector<CutShape>& cuts,
                      dtTileCacheAlloc& alloc, dtTileCacheCompressor& compressor, dtTileCacheMeshProcess& process,
                      std::vector<unsigned char>& out) {
    out.clear();
    const dtCompressedTile* tile = cache.getTileByRef(ref);
    if (!tile || !tile->header) return DT_FAILURE | DT_INVALID_PARAM;
    const dtTileCacheParams& p = *cache.getParams();
    // The climb in whole cells, rounded down: 0.9 with cells 0.2 high gives 4.
    const int climb = static_cast<int>(p.walkableClimb / p.ch);
    // Must come before any allocation for this tile. Nothing from the previous tile is needed by
    // then, as its result was copied into `out`.
    alloc.reset();
    TileWork work(alloc);
    // Unpacks into a layer of its own, so the marks below leave the cached tile uncut and a later
    // rebuild with fewer cuts gets its ground back.
    dtStatus status = dtDecompressTileCacheLayer(&alloc, &compressor, tile->data, tile->dataSize, &work.layer);
    if (dtStatusFailed(status)) return status;
    const float* orig = tile->header->bmin;
    // Area 0 is the tile cache's null area. The marks have to be in place before the regions are
    // built, because those leave null cells out.
    for (const CutShape& c : cuts) {
        if (c.type == kCylinder) {
            dtMarkCylinderArea(*work.layer, orig, p.cs, p.ch, c.pos, c.size[0], c.size[1], 0);
        } else {
            dtMarkBoxArea(*work.layer, orig, p.cs, p.ch, c.pos, c.size, c.rotAux, 0);
        }
    }
    status = dtBuildTileCacheRegions(&alloc, *work.layer, climb);
    if (dtStatusFailed(status)) return status;
    work.contours = dtAllocTileCacheContourSet(&alloc);
    if (!work.contours) return DT_FAILURE | DT_OUT_OF_MEMORY;
    status = dtBuildTileCacheContours(&alloc, *work.layer, climb, p.maxSimplificationError, *work.contours);
    if (dtStatusFailed(status)) return status;
    work.polys = dtAllocTileCachePolyMesh(&alloc);
    if (!work.polys) return DT_FAILURE | DT_OUT_OF_MEMORY;
    status = dtBuildTileCachePolyMesh(&alloc, *work.contours, *work.polys);
    if (dtStatusFailed(status)) return status;
    // dtCreateNavMeshData refuses a mesh without polygons, so this case returns early. Settle
    // reads the empty result as a tile to take out and not replace.
    if (work.polys->npolys == 0) return DT_SUCCESS;  // nothing walkable is left

    const dtTileCacheLayerHeader& h = *tile->header;
    // Zeroed, so the detail mesh and off-mesh connections, which are not set here, count as
    // absent.
    dtNavMeshCreateParams params{};
    params.verts = work.polys->verts;
    params.vertCount = work.polys->nverts;
    params.polys = work.polys->polys;
    params.polyAreas = work.polys->areas;
    params.polyFlags = work.polys->flags;
    params.polyCount = work.polys->npolys;
    params.nvp = DT_VERTS_PER_POLYGON;
    params.walkableHeight = p.walkableHeight;
    params.walkableRadius = p.walkableRadius;
    params.walkableClimb = p.walkableClimb;
    params.tileX = h.tx;
    params.tileY = h.ty;
    params.tileLayer = h.tlayer;
    params.cs = p.cs;
    params.ch = p.ch;
    params.buildBvTree = false;
    std::memcpy(params.bmin, h.bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, h.bmax, sizeof(params.bmax));
    // The arrays passed are the ones params points to, so areas and flags changed by the callback
    // reach the tile data built next.
    process.process(&params, work.polys->areas, work.polys->flags);
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return DT_FAILURE;
    out.assign(data, data + size);
    dtFree(data);
    return DT_SUCCESS;
}

// Stored tiles are keyed by tile reference, and a new cache can hand out the same references for
// different ground. Ids start at 1 again too, so ids from before a Reset must not be used
// afterwards.
void TileCarver::Reset(int maxCuts) {
    maxCuts_ = maxCuts;
    slotsUsed_ = 0;
    nextId_ = 1;
    cuts_.clear();
    requests_.clear();
    stored_.clear();
    storedBytes_ = 0;
    uses_ = 0;
}

// A place is taken here but given back in Settle. With maxCuts 2 and both in use, Remove followed
// by Add still returns 0 until Settle has run.
std::uint32_t TileCarver::Add(const CutShape& shape) {
    if (slotsUsed_ >= maxCuts_) return 0;
    ++slotsUsed_;
    Cut cut;
    cut.id = nextId_++;
    // Skips 0 when the counter wraps, since 0 is the answer for no free place.
    if (nextId_ == 0) nextId_ = 1;
    cut.shape = shape;
    cuts_.push_back(cut);
    requests_.push_back(Request{true, cut.id});
    return cut.id;
}

// The cut stays in cuts_ until Settle. An unknown id, or one removed twice, finds no cut there and
// is skipped, so its place is freed once.
void TileCarver::Remove(std::uint32_t id) { requests_.push_back(Request{false, id}); }

// The pointer goes into cuts_ and holds until a cut is added or erased.
TileCarver::Cut* TileCarver::Find(std::uint32_t id) {
    auto it = std::find_if(cuts_.begin(), cuts_.end(), [&](const Cut& c) { return c.id == id; });
    return it == cuts_.end() ? nullptr : &*it;
}

// Carries out all requests first and rebuilds afterwards, so each tile is built from the final set
// of cuts. Removing one cut and adding another over the same tile costs one rebuild, with just the
// new cut in it.
bool TileCarver::Settle(dtTileCache& cache, dtNavMesh& mesh, dtTileCacheAlloc& alloc,
                        dtTileCacheCompressor& compressor, dtTileCacheMeshProcess& process,
                        std::vector<std::array<int, 2>>& rebuilt) {
    // The tiles to rebuild, each once, in the order the requests first name them.
    std::vector<dtCompressedTileRef> tiles;
    auto queue = [&](const Cut& c) {
        for (int i = 0; i < c.touchedCount; ++i) {
            if (std::find(tiles.begin(), tiles.end(), c.touched[i]) == tiles.end()) tiles.push_back(c.touched[i]);
        }
    };
    for (const Request& r : requests_) {
        Cut* c = Find(r.id);
        if (!c) continue;
        if (r.add) {
            float bmin[3], bmax[3];
            CutBounds(cache, c->shape, bmin, bmax);
            // The touched tiles are kept with the cut: its removal queues the same ones without
            // another query, and the keys below are gathered from them.
            cache.queryTiles(bmin, bmax, c->touched, &c->touchedCount, DT_MAX_TOUCHED_TILES);
            c->applied = true;
            queue(*c);
        } else {
            // Has to precede the erase, which destroys the list of touched tiles being read.
            queue(*c);
            cuts_.erase(cuts_.begin() + (c - cuts_.data()));
            --slotsUsed_;
        }
    }
    requests_.clear();

    bool ok = true;
    std::vector<CutShape> key;
    std::vector<unsigned char> built;
    for (dtCompressedTileRef ref : tiles) {
        const dtCompressedTile* tile = cache.getTileByRef(ref);
        if (!tile || !tile->header) continue;
        key.clear();
        for (const Cut& c : cuts_) {
            if (c.applied && std::find(c.touched, c.touched + c.touchedCount, ref) != c.touched + c.touchedCount) {
                key.push_back(c.shape);
            }
        }
        // Makes the key independent of the order in which cuts were added, so A then B recalls the
        // tile stored for B then A.
        std::sort(key.begin(), key.end(), Less);
        const std::vector<unsigned char>* data = Recall(ref, key);
        if (!data) {
            if (dtStatusFailed(BuildCutTile(cache, ref, key, alloc, compressor, process, built))) {
                Log::Error("nav", "a navigation tile under an obstacle could not be rebuilt");
                // Skips the removal below: the mesh keeps the tile's previous polygons, and its
                // place is not reported as rebuilt.
                ok = false;
                continue;
            }
            data = &Store(ref, key, built);
        }
        const dtTileCacheLayerHeader& h = *tile->header;
        // Reported before the swap, since the mesh changes here even if no tile goes back in. Two
        // layers of one column give the same place twice.
        rebuilt.push_back({h.tx, h.ty});
        // The old tile must go first, as addTile refuses an occupied place. If an earlier rebuild
        // left this place empty, the reference is 0 and removeTile does nothing.
        mesh.removeTile(mesh.getTileRefAt(h.tx, h.ty, h.tlayer), nullptr, nullptr);
        if (data->empty()) continue;
        // The mesh links the tile into its data, so it gets a copy of its own.
        auto* copy = static_cast<unsigned char*>(dtAlloc(data->size(), DT_ALLOC_PERM));
        if (!copy) {
            Log::Error("nav", "out of memory for a navigation tile under an obstacle");
            ok = false;
            continue;
        }
        std::memcpy(copy, data->data(), data->size());
        // DT_TILE_FREE_DATA hands the copy to the mesh, which frees it with the tile. A failed add
        // leaves it with us, hence the dtFree.
        if (dtStatusFailed(mesh.addTile(copy, static_cast<int>(data->size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(copy);
            Log::Error("nav", "a navigation tile under an obstacle could not be put back");
            ok = false;
        }
    }
    return ok;
}

const std::vector<unsigned char>* TileCarver::Recall(dtCompressedTileRef ref, const std::vector<CutShape>& key) {
    auto it = stored_.find(ref);
    if (it == stored_.end()) return nullptr;
    for (Variant& v : it->second) {
        // The sizes are compared first because std::equal reads as many shapes from the stored key
        // as `key` holds.
        if (v.key.size() == key.size() && std::equal(key.begin(), key.end(), v.key.begin(), SameCut)) {
            v.used = ++uses_;
            return &v.data;
        }
    }
    return nullptr;
}

// Called after Recall has found nothing, so a key is not stored twice for a tile. The result
// refers into the store and may be invalidated by the next Store.
const std::vector<unsigned char>& TileCarver::Store(dtCompressedTileRef ref, const std::vector<CutShape>& key,
                                                    const std::vector<unsigned char>& data) {
    auto bytes = [](const Variant& v) { return v.data.size() + v.key.size() * sizeof(CutShape); };
    std::vector<Variant>& variants = stored_[ref];
    if (variants.size() >= kVariantsPerTile) {
        auto oldest = std::min_element(variants.begin(), variants.end(),
                                       [](const Variant& a, const Variant& b) { return a.used < b.used; });
        // Uses the sizes still held by the variant, so it comes before the erase. With stamps 3,
        // 7, 5 and 9, the variant stamped 3 goes.
        storedBytes_ -= bytes(*oldest);
        variants.erase(oldest);
    }
    variants.push_back(Variant{key, data, ++uses_});
    storedBytes_ += bytes(variants.back());
    // Over budget: the variants used longest ago go, never the one just made.
    while (storedBytes_ > kStoreBudget) {
        std::vector<Variant>* from = nullptr;
        std::size_t at = 0;
        for (auto& [tileRef, list] : stored_) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                // Each Recall hit and each Store takes a new stamp, so the latest value marks the
                // variant just added and no other.
                if (list[i].used == uses_) continue;
                if (!from || list[i].used < (*from)[at].used) {
                    from = &list;
                    at = i;
                }
            }
        }
        // Just the new variant is left. It stays even if it exceeds the budget alone, because the
        // caller is about to use it.
        if (!from) break;
        storedBytes_ -= bytes((*from)[at]);
        from->erase(from->begin() + static_cast<std::ptrdiff_t>(at));
    }
    // The new variant was added at the end of its list, and erasing older ones before it leaves it
    // last.
    return stored_[ref].back().data;
}

}  // namespace engine::nav_detail
