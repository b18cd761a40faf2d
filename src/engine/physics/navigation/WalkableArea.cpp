/*
 * Builds a Detour navigation mesh from loose triangles and answers nearest-point questions on it.
 * The constructor runs the Recast stages in a fixed order, each feeding the next: `Configure`
 * picks the cell sizes, `FindOpenGround` voxelises the triangles and keeps the cells where the
 * walker fits, then outlines, polygons and finer heights are made and packed into a single tile.
 * Input that leaves nothing to walk on ends the build early with `polygons` null, which `Nearest`
 * answers with an empty result. A stage that fails throws through `Require`.
 */
#include "engine/physics/navigation/WalkableArea.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <numeric>
#include <vector>

#include "engine/core/Error.h"

namespace engine {
namespace {

constexpr float finestCell = 0.1f;
/// Larger grounds get coarser cells, which bounds the time and memory of a build.
constexpr float mostCellsAcross = 1000;

// Pairs each Recast object with its own free function, so it is also released when `Require`
// throws halfway through a build.
template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

void Require(bool succeeded, const char* stage) {
    if (!succeeded) throw Error("The navigation mesh could not be built: {} failed", stage);
}

rcConfig Configure(std::span<const Vec3> corners, const WalkerSize& walker) {
    rcConfig config{};
    // `corners` must not be empty, and `Vec3` must be three adjacent floats, since Recast reads
    // the corners as one flat array.
    rcCalcBounds(&corners.front().x, static_cast<int>(corners.size()), config.bmin, config.bmax);
    const Vec3 size{config.bmax[0] - config.bmin[0], config.bmax[1] - config.bmin[1], config.bmax[2] - config.bmin[2]};
    // The longer horizontal side decides: 50 m would give 0.05 and stays at 0.1 m, while 300 m
    // gives cells of 0.3 m.
    config.cs = std::max(finestCell, std::max(size.x, size.z) / mostCellsAcross);
    // Normally 0.1 / 4 = 0.025 m. Recast limits a span's height to RC_SPAN_MAX_HEIGHT steps, so a
    // very tall scene gets coarser steps.
    config.ch = std::max(finestCell / 4, size.y / (RC_SPAN_MAX_HEIGHT - 1));
    // Without the extra step a level floor would give a box of no height.
    config.bmax[1] += config.ch;
    // All three sizes round towards the stricter side: a radius of 0.25 m at 0.1 m cells becomes 3
    // cells, and a step height is cut down to whole steps. Recast asks for a walkable height of at
    // least 3.
    config.walkableHeight = std::max(3, static_cast<int>(std::ceil(walker.height / config.ch)));
    config.walkableClimb = static_cast<int>(walker.stepHeight / config.ch);
    config.walkableRadius = static_cast<int>(std::ceil(walker.radius / config.cs));
    config.walkableSlopeAngle = walker.slopeLimit;
    // Sizes round to the nearest cell, so ground narrower than half a cell gets 0 cells, which the
    // constructor checks for.
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

Owned<rcCompactHeightfield> FindOpenGround(rcContext& context, const rcConfig& config, std::span<const Vec3> corners) {
    const int vertexCount = static_cast<int>(corners.size());
    // Triangles share no corners here, so the index list that Recast wants is simply 0, 1, 2 and
    // so on.
    std::vector<int> indices(corners.size());
    std::iota(indices.begin(), indices.end(), 0);
    // Zero means not walkable. Marking changes only triangles that face up within the slope limit;
    // the others are still rasterised, as obstacles.
    std::vector<unsigned char> areas(corners.size() / 3);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, &corners.front().x, vertexCount, indices.data(),
                            vertexCount / 3, areas.data());

    Owned<rcHeightfield> solid(rcAllocHeightfield(), rcFreeHeightField);
    Require(rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                                config.ch) &&
                rcRasterizeTriangles(&context, &corners.front().x, areas.data(), vertexCount / 3, *solid,
                                     config.walkableClimb),
            "rasterising");
    // This filter must run before the ledge filter, because it makes low steps walkable again and
    // would otherwise undo what that one rejects.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    Owned<rcCompactHeightfield> open(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    // Erosion pulls the edges in by the walker's radius, so a point on the mesh is a place for the
    // walker's centre. Monotone regions need no distance field. Isolated regions under 8 cells are
    // dropped, and those under 400 are merged into neighbours where possible.
    Require(rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *open) &&
                rcErodeWalkableArea(&context, config.walkableRadius, *open) &&
                rcBuildRegionsMonotone(&context, *open, 0, 8, 400),
            "finding open ground");
    return open;
}

// The result only borrows the arrays of `mesh` and `detail`, so both must live until the tile is
// packed. Walker sizes are in metres here, not in cells as in `rcConfig`.
dtNavMeshCreateParams TileOf(const rcPolyMesh& mesh, const rcPolyMeshDetail& detail, const WalkerSize& walker) {
    dtNavMeshCreateParams tile{};
    tile.verts = mesh.verts;
    tile.vertCount = mesh.nverts;
    tile.polys = mesh.polys;
    tile.polyFlags = mesh.flags;
    tile.polyAreas = mesh.areas;
    tile.polyCount = mesh.npolys;
    tile.nvp = mesh.nvp;
    tile.detailMeshes = detail.meshes;
    tile.detailVerts = detail.verts;
    tile.detailVertsCount = detail.nverts;
    tile.detailTris = detail.tris;
    tile.detailTriCount = detail.ntris;
    tile.walkableHeight = walker.height;
    tile.walkableRadius = walker.radius;
    tile.cs = mesh.cs;
    tile.ch = mesh.ch;
    rcVcopy(tile.bmin, mesh.bmin);
    rcVcopy(tile.bmax, mesh.bmax);
    tile.buildBvTree = true;
    return tile;
}

}  // namespace

// `query` keeps a pointer to `mesh`, so the pair must stay at one address, and `query` is declared
// last to be destroyed first.
struct WalkableArea::Polygons {
    dtNavMesh mesh;
    dtNavMeshQuery query;
};

WalkableArea::WalkableArea(std::span<const Vec3> corners, const WalkerSize& walker) {
    if (corners.size() < 3) return;
    rcContext context(false);
    const rcConfig config = Configure(corners, walker);
    if (config.width == 0 || config.height == 0) return;
    const auto open = FindOpenGround(context, config, corners);

    Owned<rcContourSet> contours(rcAllocContourSet(), rcFreeContourSet);
    // Outlines may stray 1.3 cells from the raw border; 0 leaves the length of edges unlimited.
    Require(rcBuildContours(&context, *open, 1.3f, 0, *contours), "tracing outlines");
    if (contours->nconts == 0) return;
    Owned<rcPolyMesh> mesh(rcAllocPolyMesh(), rcFreePolyMesh);
    Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail(), rcFreePolyMeshDetail);
    // Heights are sampled every 6 cells and may be off by two height steps, which is 5 cm at the
    // finest setting.
    Require(rcBuildPolyMesh(&context, *contours, DT_VERTS_PER_POLYGON, *mesh) &&
                rcBuildPolyMeshDetail(&context, *mesh, *open, 6 * config.cs, 2 * config.ch, *detail),
            "making polygons");
    if (mesh->npolys == 0) return;
    // A default `dtQueryFilter` skips polygons without flags, so each one needs some bit set.
    std::fill_n(mesh->flags, mesh->npolys, 1);

    dtNavMeshCreateParams tile = TileOf(*mesh, *detail, walker);
    unsigned char* data = nullptr;
    int size = 0;
    polygons = std::make_unique<Polygons>();
    // DT_TILE_FREE_DATA hands `data` over to the mesh, which frees it. The pool of 16 search nodes
    // can be small because only nearest points are asked for, never paths.
    Require(dtCreateNavMeshData(&tile, &data, &size) &&
                dtStatusSucceed(polygons->mesh.init(data, size, DT_TILE_FREE_DATA)) &&
                dtStatusSucceed(polygons->query.init(&polygons->mesh, 16)),
            "packing");
}

WalkableArea::~WalkableArea() = default;

std::optional<Vec3> WalkableArea::Nearest(Vec3 point, float reach) const {
    if (!polygons) return std::nullopt;
    // The cap keeps the search box finite for a huge or infinite `reach`.
    const Vec3 extents = Vec3::one * std::min(reach, 1e4f);
    const dtQueryFilter everything;
    dtPolyRef polygon = 0;
    Vec3 nearest;
    polygons->query.findNearestPoly(&point.x, &extents.x, &everything, &polygon, &nearest.x);
    // The search covers a box, whose corners lie farther off than `reach`: with a reach of 1 a
    // corner is 1.73 away. Hence the second test by distance. `nearest` means something only if a
    // polygon was found.
    return polygon && Distance(nearest, point) <= reach ? std::optional(nearest) : std::nullopt;
}

}  // namespace engine
