/*
 * Builds a triangle mesh from a distance field. Samples evaluates the field on a grid, finely only
 * near the surface; SurfaceNet puts a vertex in each cell that the surface passes and joins
 * neighbouring cells with quads. Polygonise then has the result simplified, and only afterwards
 * moves the surviving vertices onto the surface and gives them normals from the field.
 */
#include "tools/model/sculpt/Polygonise.h"

#include <array>

namespace tools {
namespace {

using Cell = std::array<int, 3>;
constexpr uint32_t none = ~0u;

/// The field at the corners of a grid. Only samples near the surface are exact.
class Samples {
public:
    Samples(const Field& field, const Resolution& resolution)
        : field(field), low(resolution.low), cell(resolution.cell) {
        // Rounds up to whole blocks, so that Fill can halve them evenly: a box 20 cells long gets
        // 24 corners.
        for (int axis = 0; axis < 3; ++axis)
            size[size_t(axis)] = (int((resolution.high[axis] - low[axis]) / cell) / block + 1) * block;
        // The index just past the last corner equals the number of corners.
        values.resize(Index({0, 0, size[2]}));
        for (int z = 0; z < size[2]; z += block)
            for (int y = 0; y < size[1]; y += block)
                for (int x = 0; x < size[0]; x += block) Fill({x, y, z}, block);
    }

    size_t Index(Cell c) const {
        return size_t(c[0]) + size_t(size[0]) * (size_t(c[1]) + size_t(size[1]) * size_t(c[2]));
    }
    float At(Cell c) const { return values[Index(c)]; }
    Vec3 Position(Cell c) const { return low + Vec3(float(c[0]), float(c[1]), float(c[2])) * cell; }

    Cell size;
    std::vector<float> values;
    std::vector<Cell> nearSurface;

private:
    static constexpr int block = 8;

    // Samples the middle of a block and splits it into eight while the surface may be near. A
    // block of 8 has a half of 3.5 cells and splits below 3.5 * 2.2 + 2 = 9.7 cells, well beyond
    // its farthest corner at about 6.1, which leaves room for inexact fields. Any other block
    // takes the middle's distance throughout, as only its sign matters there.
    void Fill(Cell first, int side) {
        const float half = float(side - 1) / 2 * cell;
        const float distance = field(Position(first) + Vec3::one * half);
        if (side > 1 && std::abs(distance) < half * 2.2f + cell * 2) {
            const int step = side / 2;
            for (int i = 0; i < 8; ++i)
                Fill({first[0] + (i & 1) * step, first[1] + (i >> 1 & 1) * step, first[2] + (i >> 2) * step}, step);
            return;
        }
        for (int z = 0; z < side; ++z)
            for (int y = 0; y < side; ++y)
                std::fill_n(&values[Index({first[0], first[1] + y, first[2] + z})], side, distance);
        // A cell reaches one corner further along each axis, so the last corners of the grid start
        // none.
        if (side == 1 && first[0] + 1 < size[0] && first[1] + 1 < size[1] && first[2] + 1 < size[2])
            nearSurface.push_back(first);
    }

    const Field& field;
    Vec3 low;
    float cell;
};

// The axis wraps round, so callers can pass `axis + 1` and `axis + 2` for the other two
// directions.
Cell Moved(Cell c, int axis, int by) {
    c[size_t(axis % 3)] += by;
    return c;
}

/// Adds a vertex at the mean of the points where the surface crosses the cell's edges.
uint32_t AddCellVertex(Surface& surface, const Samples& samples, Cell cell) {
    Vec3 sum;
    float crossings = 0;
    for (int edge = 0; edge < 12; ++edge) {
        // Four edges run along each axis, and the two low bits choose among them: edge 6 runs
        // along y, moved one step in x.
        const int axis = edge / 4;
        const Cell from = Moved(Moved(cell, axis + 1, edge & 1), axis + 2, edge >> 1 & 1), to = Moved(from, axis, 1);
        const float a = samples.At(from), b = samples.At(to);
        if ((a < 0) == (b < 0)) continue;
        // The zero between the samples: -1 and 3 give 0.25, a quarter of the way. The signs differ
        // here, so the divisor cannot be 0.
        sum += LerpUnclamped(samples.Position(from), samples.Position(to), a / (a - b));
        ++crossings;
    }
    return crossings > 0 ? surface.AddVertex(sum / crossings, Vec3::zero, Vec2()) : none;
}

/// One vertex in each cell that the surface passes, one quad around each edge that it crosses.
Surface SurfaceNet(const Samples& samples) {
    Surface surface;
    std::vector<uint32_t> vertices(samples.values.size(), none);
    for (Cell cell : samples.nearSurface) vertices[samples.Index(cell)] = AddCellVertex(surface, samples, cell);
    // A second loop, because a quad needs the vertices of neighbouring cells, which must all exist
    // by now.
    for (Cell cell : samples.nearSurface) {
        if (cell[0] == 0 || cell[1] == 0 || cell[2] == 0) continue;
        const bool inside = samples.At(cell) < 0;
        for (int axis = 0; axis < 3; ++axis) {
            if (inside == (samples.At(Moved(cell, axis, 1)) < 0)) continue;
            // The four cells around the edge that leaves this corner along `axis`, in order round
            // it. Two of them lie one step lower, hence the skip at index 0.
            const Cell left = Moved(cell, axis + 1, -1);
            std::array quad{vertices[samples.Index(cell)], vertices[samples.Index(left)],
                            vertices[samples.Index(Moved(left, axis + 2, -1))],
                            vertices[samples.Index(Moved(cell, axis + 2, -1))]};
            if (std::ranges::count(quad, none) > 0) continue;
            // The surface faces from inside to outside, so the winding depends on which end of the
            // edge is inside.
            if (!inside) std::swap(quad[1], quad[3]);
            surface.indices.insert(surface.indices.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
        }
    }
    return surface;
}

}  // namespace

Surface Polygonise(const Field& field, const Resolution& resolution) {
    Surface rough = SurfaceNet(Samples(field, resolution));
    Simplify(rough, resolution.triangles);

    Surface surface;
    // Maps old vertices to new ones. Only those that a triangle still uses are copied, once each,
    // which drops the ones Simplify left behind.
    std::vector<uint32_t> kept(rough.positions.size(), none);
    for (uint32_t index : rough.indices) {
        if (kept[index] == none) {
            const Vec3 point = rough.positions[index],
                       normal = NormalAt(field, point, resolution.cell * resolution.softness);
            // Moves the vertex along its normal by the remaining distance, but by no more than a
            // third of a cell, so that a poor estimate cannot tear it away from its neighbours.
            const float error = std::clamp(field(point), -resolution.cell / 3, resolution.cell / 3);
            kept[index] = surface.AddVertex(point - normal * error, normal, Vec2());
        }
        surface.indices.push_back(kept[index]);
    }
    return surface;
}

}  // namespace tools
