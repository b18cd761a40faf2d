/*
 * Reduces a mesh in place by collapsing edges, cheapest first. Each vertex carries a Quadric of
 * the planes of its original triangles, and the cost of a collapse is mostly the error of the
 * merged point against both ends' planes. The work goes in passes: list the corners of each
 * vertex, rank the edges, collapse those that do not interfere, then drop the flattened triangles.
 * Passes repeat until the target is met or one changes nothing.
 */
#include "tools/model/sculpt/Polygonise.h"

#include <array>
#include <numeric>

namespace tools {
namespace {

/// Sums the squared distances from a point to a set of planes.
struct Quadric {
    std::array<double, 10> terms{};

    // The four squares come first, because AddPlane tells them from the mixed products by
    // position.
    static std::array<double, 10> Products(double x, double y, double z, double w) {
        return {x * x, y * y, z * z, w * w, x * y, x * z, x * w, y * z, y * w, z * w};
    }

    void AddPlane(Vec3 normal, Vec3 point, float weight) {
        const auto products = Products(normal.x, normal.y, normal.z, -Dot(normal, point));
        // Mixed products occur twice in the square of a sum, hence the 2. For the plane z = 2 the
        // terms are zz = 1, ww = 4 and zw = -4, so a point at z = 5 has the error 25 + 4 - 20 = 9,
        // the square of its distance 3.
        for (size_t i = 0; i < terms.size(); ++i) terms[i] += products[i] * weight * (i < 4 ? 1 : 2);
    }

    double Error(Vec3 point) const {
        const auto products = Products(point.x, point.y, point.z, 1);
        return std::inner_product(terms.begin(), terms.end(), products.begin(), 0.0);
    }

    Quadric operator+(Quadric other) const {
        for (size_t i = 0; i < terms.size(); ++i) other.terms[i] += terms[i];
        return other;
    }
};

struct Collapse {
    double cost;
    uint32_t kept, removed;
    Vec3 position;
};

class Simplifier {
public:
    explicit Simplifier(Surface& surface)
        : points(surface.positions), indices(surface.indices), quadrics(points.size()) {
        for (size_t i = 0; i < indices.size(); i += 3) {
            const Vec3 area = Area(points[indices[i]], points[indices[i + 1]], points[indices[i + 2]]);
            const float size = area.Length();
            // A triangle without area has no normal, and dividing by its size would spoil the
            // quadrics. For the others the size is also the weight, so large faces count for more.
            if (size < 1e-12f) continue;
            for (size_t corner = i; corner < i + 3; ++corner)
                quadrics[indices[corner]].AddPlane(area / size, points[indices[i]], size);
        }
    }

    /// Collapses cheap edges that do not touch each other. False when there were none.
    bool Pass(size_t triangles) {
        // Must run first in each pass, as CornersOf reads these lists and the previous pass has
        // changed the indices.
        ListCorners();
        const size_t before = indices.size();
        size_t left = before / 3;
        std::vector<bool> touched(points.size());
        for (const Collapse& collapse : CheapestEdges()) {
            if (left <= triangles) break;
            // Once an end has moved or merged, the cost and corner list of its other edges are out
            // of date, so they wait for the next pass.
            if (touched[collapse.kept] || touched[collapse.removed] || Folds(collapse)) continue;
            touched[collapse.kept] = touched[collapse.removed] = true;
            points[collapse.kept] = collapse.position;
            quadrics[collapse.kept] = quadrics[collapse.kept] + quadrics[collapse.removed];
            for (uint32_t corner : CornersOf(collapse.removed)) indices[corner] = collapse.kept;
            // In a closed surface an edge belongs to two triangles, and both vanish. From 100
            // towards 97 this counts 98, then 96, and stops.
            left -= 2;
        }
        DropCollapsedTriangles();
        return indices.size() < before;
    }

private:
    /// Without it flat areas become slivers, which shade and bend badly.
    static constexpr double lengthPenalty = 4e-4;

    static Vec3 Area(Vec3 a, Vec3 b, Vec3 c) { return Cross(b - a, c - a); }
    static size_t Next(size_t corner) { return corner % 3 == 2 ? corner - 2 : corner + 1; }

    // Groups the corners by vertex with a counting sort. The sums first give the end of each
    // group, and filling backwards moves them to its start. Indices 0 1 2 0 2 3 give the sums 2 3
    // 5 6 6, then the starts 0 2 3 5 6, where the last entry closes the final group.
    void ListCorners() {
        firstCorner.assign(points.size() + 1, 0);
        for (uint32_t vertex : indices) ++firstCorner[vertex];
        std::partial_sum(firstCorner.begin(), firstCorner.end(), firstCorner.begin());
        corners.resize(indices.size());
        for (uint32_t corner = 0; corner < indices.size(); ++corner) corners[--firstCorner[indices[corner]]] = corner;
    }

    std::span<const uint32_t> CornersOf(uint32_t vertex) const {
        return std::span(corners).subspan(firstCorner[vertex], firstCorner[vertex + 1] - firstCorner[vertex]);
    }

    std::vector<Collapse> CheapestEdges() const {
        std::vector<Collapse> edges;
        for (size_t corner = 0; corner < indices.size(); ++corner) {
            const uint32_t a = indices[corner], b = indices[Next(corner)];
            // Two triangles with the same winding run their shared edge in opposite directions, so
            // this lists it once.
            if (a > b) continue;
            const Quadric sum = quadrics[a] + quadrics[b];
            const double lengthSquared = Dot(points[a] - points[b], points[a] - points[b]);
            Collapse best{1e30, a, b, points[a]};
            // The midpoint comes first and so wins ties, as on flat ground where all three cost
            // the same.
            for (Vec3 position : {LerpUnclamped(points[a], points[b], 0.5f), points[a], points[b]}) {
                // The quadric is an area times a squared distance, so the length enters to the
                // fourth power to keep the balance the same at any scale. It is equal for the
                // three positions and only ranks edges against each other.
                const double cost = sum.Error(position) + lengthPenalty * lengthSquared * lengthSquared;
                if (cost < best.cost) best = {cost, a, b, position};
            }
            edges.push_back(best);
        }
        // Keeps the cheapest two fifths, 4 of 10. Dearer edges are ranked anew in the next pass,
        // once their surroundings have changed.
        const auto cheap = edges.begin() + std::ptrdiff_t(edges.size() * 2 / 5);
        std::ranges::nth_element(edges, cheap, {}, &Collapse::cost);
        edges.erase(cheap, edges.end());
        std::ranges::sort(edges, {}, &Collapse::cost);
        return edges;
    }

    // True if a triangle that survives would turn by more than 60 degrees, whose cosine is 0.5.
    // Triangles with both ends of the edge are passed over, since they disappear.
    bool Folds(const Collapse& collapse) const {
        for (uint32_t vertex : {collapse.kept, collapse.removed}) {
            const uint32_t other = collapse.kept + collapse.removed - vertex;
            for (uint32_t corner : CornersOf(vertex)) {
                const uint32_t b = indices[Next(corner)], c = indices[Next(Next(corner))];
                if (b == other || c == other) continue;
                const Vec3 before = Area(points[vertex], points[b], points[c]);
                const Vec3 after = Area(collapse.position, points[b], points[c]);
                if (Dot(before, after) < 0.5f * before.Length() * after.Length()) return true;
            }
        }
        return false;
    }

    void DropCollapsedTriangles() {
        size_t kept = 0;
        for (size_t i = 0; i < indices.size(); i += 3) {
            const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (a == b || b == c || c == a) continue;
            // `kept` never overtakes `i`, so writing into the same vector does not destroy
            // triangles still to be read.
            for (uint32_t vertex : {a, b, c}) indices[kept++] = vertex;
        }
        indices.resize(kept);
    }

    // References into the caller's surface, which must outlive the Simplifier. They are declared
    // before `quadrics`, whose size is taken from `points`.
    std::vector<Vec3>& points;
    std::vector<uint32_t>& indices;
    std::vector<Quadric> quadrics;
    std::vector<uint32_t> firstCorner, corners;
};

}  // namespace

void Simplify(Surface& surface, size_t triangles) {
    Simplifier simplifier(surface);
    while (surface.indices.size() / 3 > triangles && simplifier.Pass(triangles)) {
    }
}

}  // namespace tools
