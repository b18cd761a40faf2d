/*
 * Answers ray, nearest-point and piece queries for triangle meshes and convex hulls with
 * arithmetic on single triangles. A TriangleSet owns the unscaled data and builds its tree and
 * hull corners on first request. MeshGeometry puts a scale on that tree, lets it pick candidate
 * triangles and tests them in the collider's frame. HullGeometry instead cuts its hull into
 * outward triangles once, in the constructor, and its queries walk that list.
 */
#include "engine/physics/bullet/geometry/MeshGeometry.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>

namespace engine::bullet {
namespace {

constexpr int mostHullCorners = 96;
const btVector3 farAway(1e9f, 1e9f, 1e9f);

// Meets the triangle's plane first, then checks the point against the three edges. Both sides can
// be hit, and the returned normal faces the ray's origin.
std::optional<SurfaceHit> CastAtTriangle(const btVector3& from, const btVector3& direction, float reach,
                                         const btVector3& a, const btVector3& b, const btVector3& c) {
    btVector3 normal = (b - a).cross(c - a);
    const float facing = normal.dot(direction);
    // The normal still has the length of twice the area here, so this drops triangles without area
    // as well as parallel rays, before the division.
    if (std::abs(facing) < 1e-20f) return std::nullopt;
    const float distance = (a - from).dot(normal) / facing;
    if (distance < 0 || distance > reach) return std::nullopt;
    const btVector3 point = from + direction * distance;
    // The slack keeps rays from slipping between neighbouring triangles.
    const float slack = -1e-5f * normal.length2();
    // Each product equals the squared length of `normal` times the point's relative height over
    // that edge, so the slack grows with the triangle: one 10 m high accepts points 0.1 mm
    // outside.
    const auto within = [&](const btVector3& p, const btVector3& q) {
        return (q - p).cross(point - p).dot(normal) >= slack;
    };
    if (!within(a, b) || !within(b, c) || !within(c, a)) return std::nullopt;
    normal /= normal.length();
    return SurfaceHit{distance, point, facing > 0 ? -normal : normal};
}

// One mesh triangle as a convex piece. It has no inside, so `Closest` gives a point on its surface
// even for a pill that passes through.
class TriangleGeometry final : public ConvexGeometry {
public:
    explicit TriangleGeometry(const btVector3* corners) : shape(corners[0], corners[1], corners[2]) {
        // Bullet's default margin would otherwise count in `OverlapPieces`, which adds up the
        // margins of both shapes.
        shape.setMargin(0);
    }

    const btConvexShape& Shape() const override { return shape; }
    std::optional<SurfaceHit> CastRay(const btVector3& from, const btVector3& direction, float reach) const override {
        return CastAtTriangle(from, direction, reach, At(0), At(1), At(2));
    }
    btVector3 Closest(const btVector3& point) const override { return ClosestOnTriangle(point, At(0), At(1), At(2)); }
    float Volume() const override { return 0; }
    float InnerRadius() const override { return 0; }

private:
    const btVector3& At(int corner) const { return shape.getVertexPtr(corner); }

    btTriangleShape shape;
};

template <class Visit>
struct TriangleVisitor final : btTriangleCallback {
    explicit TriangleVisitor(Visit visit) : visit(std::move(visit)) {}
    void processTriangle(btVector3* corners, int, int) override { visit(corners); }

    Visit visit;
};

/// The points that stick out furthest in evenly spread directions.
std::vector<btVector3> Outermost(std::span<const btVector3> points) {
    // The six axis directions come first so that the thinned hull keeps the full extent along each
    // axis.
    std::vector<btVector3> directions{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const int spread = mostHullCorners - static_cast<int>(directions.size());
    for (int i = 0; i < spread; ++i) {
        // Equal steps in y cover equal areas of a sphere. With 90 directions y runs from 0.989 to
        // -0.989, so the root below stays real.
        const float y = 1 - (2 * i + 1.f) / spread;
        const float goldenAngle = 2.399963f * i;
        const float ring = std::sqrt(1 - y * y);
        directions.emplace_back(ring * std::cos(goldenAngle), y, ring * std::sin(goldenAngle));
    }
    std::vector<btVector3> outermost;
    for (const btVector3& direction : directions) {
        const auto& point = *std::ranges::max_element(points, {}, [&](auto& p) { return p.dot(direction); });
        // One corner may win in several directions, so the result can be shorter than the list of
        // directions.
        if (std::ranges::find(outermost, point) == outermost.end()) outermost.push_back(point);
    }
    return outermost;
}

void Compute(btConvexHullComputer& hull, std::span<const btVector3> points) {
    hull.compute(points.front().m_floats, sizeof(btVector3), static_cast<int>(points.size()), 0, 0);
}

// `CastRay` divides by the scale, so no axis may be zero. The sign survives to keep mirroring: 0
// becomes 1e-6, and -0.5 stays.
btVector3 NeverFlat(btVector3 scale) {
    for (int axis = 0; axis < 3; ++axis)
        scale[axis] = std::copysign(std::max(std::abs(scale[axis]), 1e-6f), scale[axis]);
    return scale;
}

}  // namespace

// `arrays` keeps raw pointers into both vectors, so they have to be initialised before it and must
// not reallocate later.
TriangleSet::TriangleSet(std::vector<btVector3> allVertices, std::vector<int> allIndices)
    : vertices(std::move(allVertices)),
      indices(std::move(allIndices)),
      arrays(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int), static_cast<int>(vertices.size()),
             vertices.front().m_floats, sizeof(btVector3)) {}

btBvhTriangleMeshShape& TriangleSet::Tree() {
    // Packed tree nodes have 21 bits for a triangle's number.
    if (!tree) tree = std::make_unique<btBvhTriangleMeshShape>(&arrays, indices.size() / 3 < (1 << 21));
    return *tree;
}

const std::vector<btVector3>& TriangleSet::HullCorners() {
    if (!hullCorners.empty()) return hullCorners;
    btConvexHullComputer hull;
    Compute(hull, vertices);
    // Takes the input vertices by index, because the hull computer's own coordinates have been
    // through rounding.
    for (int i = 0; i < hull.vertices.size(); ++i) hullCorners.push_back(vertices[hull.original_vertex_index[i]]);
    // An empty list means "not computed yet", so a hull without vertices still stores one point.
    if (hullCorners.empty()) hullCorners.push_back(vertices.front());
    if (hullCorners.size() > mostHullCorners) hullCorners = Outermost(hullCorners);
    return hullCorners;
}

// `shape` refers to the tree inside the set, which the shared pointer keeps alive. `triangles`
// must be initialised first.
MeshGeometry::MeshGeometry(std::shared_ptr<TriangleSet> set, const btVector3& scale)
    : triangles(std::move(set)), shape(&triangles->Tree(), NeverFlat(scale)) {}

std::optional<SurfaceHit> MeshGeometry::CastRay(const btVector3& from, const btVector3& direction, float reach) const {
    btVector3 center;
    float radius = 0;
    shape.getBoundingSphere(center, radius);
    // Nothing lies beyond the far side of the bounding sphere, so a huge reach shrinks to a length
    // that floats handle well: 10 m from the centre of a 2 m sphere it becomes 12 m.
    reach = std::min(reach, from.distance(center) + radius);

    const btVector3& scale = shape.getLocalScaling();
    std::optional<SurfaceHit> nearest;
    TriangleVisitor visitor([&](const btVector3* corners) {
        // Each hit shortens the reach for later triangles, which arrive in no order of distance.
        const float left = nearest ? nearest->distance : reach;
        if (auto hit =
                CastAtTriangle(from, direction, left, corners[0] * scale, corners[1] * scale, corners[2] * scale))
            nearest = hit;
    });
    // The tree is unscaled, so the ray is divided by the scale and the corners are multiplied
    // back, which keeps distances in metres. The extra length stops the tree from missing a
    // surface right at the end; `left` still rejects hits past `reach`.
    triangles->Tree().performRaycast(&visitor, from / scale, (from + direction * (reach + cornerRadius)) / scale);
    return nearest;
}

btVector3 MeshGeometry::Closest(const btVector3& point) const {
    std::optional<btVector3> nearest;
    TriangleVisitor visitor([&](const btVector3* corners) {
        const btVector3 candidate = ClosestOnTriangle(point, corners[0], corners[1], corners[2]);
        if (!nearest || candidate.distance2(point) < nearest->distance2(point)) nearest = candidate;
    });
    // A box vouches only for points within `reach`. If the first one, at 0.25, yields a large
    // triangle 0.6 away, something nearer may lie outside the box, so the search repeats with 1
    // and then accepts.
    for (float reach = 0.25f; reach < farAway.x(); reach *= 4) {
        const btVector3 extent(reach, reach, reach);
        shape.processAllTriangles(&visitor, point - extent, point + extent);
        if (nearest && nearest->distance(point) <= reach) break;
    }
    return nearest.value_or(point);
}

void MeshGeometry::ForEachPiece(const btVector3& min, const btVector3& max, const PieceVisitor& visit) const {
    // The piece exists for the length of the call, so a visitor must not keep a reference to it.
    TriangleVisitor visitor([&](const btVector3* corners) { visit(TriangleGeometry(corners)); });
    shape.processAllTriangles(&visitor, min, max);
}

void MeshGeometry::AppendTriangles(std::vector<btVector3>& all) const {
    const btVector3& scale = shape.getLocalScaling();
    // An odd number of negative axes turns triangles inside out; swapping two corners restores the
    // winding. A scale of (-1, -1, 1) needs no swap.
    const bool mirrored = scale.x() * scale.y() * scale.z() < 0;
    TriangleVisitor visitor([&](const btVector3* corners) {
        all.insert(all.end(), {corners[0], corners[mirrored ? 2 : 1], corners[mirrored ? 1 : 2]});
    });
    shape.processAllTriangles(&visitor, -farAway, farAway);
}

HullGeometry::HullGeometry(std::span<const btVector3> points)
    : shape(points.front().m_floats, static_cast<int>(points.size())) {
    shape.setMargin(cornerRadius / 2);
    // The cached bounds include the margin, so they have to follow its change.
    shape.recalcLocalAabb();

    btConvexHullComputer hull;
    Compute(hull, points);
    const auto corner = [&](int vertex) { return points[hull.original_vertex_index[vertex]]; };
    innerRadius = hull.faces.size() > 0 ? BT_LARGE_FLOAT : 0;
    for (int i = 0; i < hull.faces.size(); ++i) {
        const auto* first = &hull.edges[hull.faces[i]];
        const btVector3 a = corner(first->getSourceVertex());
        // Splits the face into a fan around `a`: corners a, b, c, d give abc and acd. The last
        // edge ends at `a` and forms an empty triangle, which the area test drops.
        for (const auto* edge = first->getNextEdgeOfFace(); edge != first; edge = edge->getNextEdgeOfFace()) {
            Face face{a, corner(edge->getSourceVertex()), corner(edge->getTargetVertex()), {0, 0, 0}};
            const btVector3 area = (face.b - a).cross(face.c - a);
            if (area.length2() < 1e-24f) continue;
            face.normal = area / area.length();
            // Sums signed tetrahedra from the origin. For a unit cube about it, 12 triangles each
            // add 1 * 0.5 / 6, which makes 1.
            volume += area.dot(a) / 6;
            innerRadius = std::min(innerRadius, face.normal.dot(a));
            faces.push_back(face);
        }
    }
    // Known faces let the simulation find a whole contact patch at once. A flat hull has none to offer.
    if (volume > 1e-9f) shape.initializePolyhedralFeatures();
    volume = std::max(volume, 1e-9f);
    innerRadius = faces.empty() ? cornerRadius : std::max(innerRadius, cornerRadius);
}

std::optional<SurfaceHit> HullGeometry::CastRay(const btVector3& from, const btVector3& direction, float reach) const {
    for (const Face& face : faces) {
        // A ray enters a convex solid through a face turned towards it, so the first such hit is
        // the answer. From inside, all faces point along the ray where it leaves, and nothing is
        // hit.
        if (face.normal.dot(direction) >= 0) continue;
        if (auto hit = CastAtTriangle(from, direction, reach, face.a, face.b, face.c)) return hit;
    }
    return std::nullopt;
}

btVector3 HullGeometry::Closest(const btVector3& point) const {
    if (Contains(point)) return point;
    // This is the answer for a hull without faces.
    btVector3 nearest = shape.getUnscaledPoints()[0];
    for (const Face& face : faces) {
        const btVector3 candidate = ClosestOnTriangle(point, face.a, face.b, face.c);
        if (candidate.distance2(point) < nearest.distance2(point)) nearest = candidate;
    }
    return nearest;
}

void HullGeometry::AppendTriangles(std::vector<btVector3>& corners) const {
    for (const Face& face : faces) corners.insert(corners.end(), {face.a, face.b, face.c});
}

bool HullGeometry::Contains(const btVector3& point) const {
    // `all_of` is true for an empty list, hence the first test. Points on the surface count as
    // outside, and `Closest` then finds them on their face.
    return !faces.empty() &&
           std::ranges::all_of(faces, [&](const Face& face) { return face.normal.dot(point - face.a) < 0; });
}

}  // namespace engine::bullet
