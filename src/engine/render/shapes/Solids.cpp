/*
 * Builds vertices and triangles for boxes, quads, round solids, extrusions and tubes from a few
 * measures. Sphere goes through Capsule, and Capsule and Cylinder through Lathe, which turns a
 * profile into Edges and hands them to Revolve; Torus passes its closed ring to Revolve itself.
 * Extrusion shares Edges for its walls, while RoundedBox and Tube lay out their own grids. Each
 * builder fills a local Surface row by row and calls JoinGrid straight after, because that joins
 * the vertices added last. Triangle direction is settled from the normals, so the normals must
 * point outwards.
 */
#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Error.h"
#include "engine/render/shapes/Surface.h"

namespace engine::shapes {
namespace {

constexpr int maxSegments = 256;
// Counted after corners are rounded and before repeats are dropped. A closed outline with rounding
// has six points for each corner, so 341 corners (2046 points) pass and 342 (2052) do not.
constexpr size_t maxPoints = 2048;
// The cosine of about 37 degrees: pieces that turn by less share a blended normal, sharper corners
// stay creased.
constexpr float smoothCornerCosine = 0.8f;

void Require(bool condition, const char* message) {
    if (!condition) throw Error("{}", message);
}

void RequireSegments(int segments) {
    Require(segments >= 3 && segments <= maxSegments, "a shape needs 3 to 256 segments");
}

// Takes whole turns, not radians: 0.25 gives (0, 1).
Vec2 OnCircle(float turns) {
    return {std::cos(turns * 2 * pi), std::sin(turns * 2 * pi)};
}

Vec3 At(Vec2 point, float z) {
    return {point.x, point.y, z};
}

// Twice the signed area of the triangle, above zero when a, b, c run anticlockwise: (0,0), (1,0),
// (0,1) gives 1.
float Turn(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Drops neighbours closer than 2e-5, since a piece without length has no direction to take a
// normal from. In a closed outline the last point is also compared with the first, so content may
// repeat the start to close it.
template <class Point>
std::vector<Point> WithoutRepeats(std::span<const Point> points, bool closed) {
    Require(points.size() <= maxPoints, "a shape has too many points");
    const auto same = [](Point a, Point b) { return (a - b).Length() < 2e-5f; };
    std::vector<Point> result(points.begin(), points.end());
    result.erase(std::unique(result.begin(), result.end(), same), result.end());
    if (closed && result.size() > 1 && same(result.front(), result.back())) result.pop_back();
    return result;
}

// Replaces a corner by six points on a quadratic curve. For the corner (1,0) between (0,0) and
// (1,1) with distance 0.2, the curve starts at (0.8,0), passes (0.928,0.032) at t = 0.4 and ends
// at (1,0.2).
template <class Point>
std::vector<Point> Rounded(std::span<const Point> points, float distance, bool closed) {
    if (distance <= 0) return {points.begin(), points.end()};
    constexpr int steps = 5;
    std::vector<Point> result;
    const size_t count = points.size();
    for (size_t i = 0; i < count; ++i) {
        const Point corner = points[i];
        // The ends of an open line stay where they are, so a lathe profile still reaches the axis.
        if (!closed && (i == 0 || i + 1 == count)) {
            result.push_back(corner);
            continue;
        }
        // At most half of the way to the neighbour, so the curves of two adjacent corners can meet
        // in the middle but not overlap. The repeated point where they meet is dropped later by
        // WithoutRepeats.
        const auto towards = [&](Point other) {
            return (other - corner).Normalized() * std::min(distance, (other - corner).Length() / 2);
        };
        const Point back = towards(points[(i + count - 1) % count]);
        const Point ahead = towards(points[(i + 1) % count]);
        for (int step = 0; step <= steps; ++step) {
            const float t = float(step) / steps;
            result.push_back(corner + back * ((1 - t) * (1 - t)) + ahead * (t * t));
        }
    }
    return result;
}

/// One straight piece of an outline, with the shading normals of its two ends.
struct Edge {
    Vec2 points[2];
    Vec2 normals[2];
    // The piece's own direction, left alone when `normals` are blended, so it still tells the true
    // slope.
    Vec2 facing;
    // Distance from the outline's start to each end, used as a texture coordinate.
    float along[2];
};

// Normals point to the right of the walking direction: from (0,0) to (1,0) the piece faces (0,-1).
// That is outwards for an anticlockwise outline and for a profile walked from the bottom up.
std::vector<Edge> Edges(const std::vector<Vec2>& points, bool closed) {
    std::vector<Edge> edges;
    float along = 0;
    // A closed outline gets one more piece, from the last point to the first. The 1 is added on
    // the left because `size() - 1` would wrap round on an empty list.
    for (size_t i = 0; i + (closed ? 0 : 1) < points.size(); ++i) {
        const Vec2 from = points[i], to = points[(i + 1) % points.size()];
        const Vec2 facing = Vec2(to.y - from.y, from.x - to.x).Normalized();
        edges.push_back({{from, to}, {facing, facing}, facing, {along, along + (to - from).Length()}});
        along = edges.back().along[1];
    }
    for (size_t i = 0; i + (closed ? 0 : 1) < edges.size(); ++i) {
        Edge& edge = edges[i];
        Edge& next = edges[(i + 1) % edges.size()];
        // Both pieces keep their own facing here, which shows as a hard crease.
        if (Dot(edge.facing, next.facing) < smoothCornerCosine) continue;
        // Weighting by length keeps a long flat side flat next to a small rounding.
        edge.normals[1] = next.normals[0] =
            (edge.facing * (edge.along[1] - edge.along[0]) + next.facing * (next.along[1] - next.along[0]))
                .Normalized();
    }
    return edges;
}

// Gives each piece its own two rings of vertices, so neighbouring pieces can differ in normals and
// texture coordinates where they touch.
Surface Revolve(const std::vector<Edge>& edges, int segments) {
    RequireSegments(segments);
    // The texture's width round the axis is measured at the widest ring; narrower rings squeeze
    // it.
    float widest = 0;
    for (const Edge& edge : edges) widest = std::max({widest, edge.points[0].x, edge.points[1].x});
    Surface result;
    for (const Edge& edge : edges) {
        // Within about 18 degrees of facing straight up or down. Such pieces are textured as seen
        // from above, since wrapping would pinch the texture at the axis.
        const bool flat = std::abs(edge.facing.y) > 0.95f;
        for (int end = 0; end < 2; ++end) {
            const Vec2 point = edge.points[end];
            Vec2 normal = edge.normals[end];
            // On the axis the vertices of all columns coincide, and a tilted normal would point a
            // different way in each. The tip of a steep cone is not flat and keeps its slanted
            // normals.
            if (point.x < 1e-5f && flat) normal = {0, std::copysign(1.f, normal.y)};
            for (int segment = 0; segment <= segments; ++segment) {
                const float turns = float(segment) / float(segments);
                // The last column reuses the first one's position exactly, so rounding leaves no
                // gap at the seam, while its texture coordinate runs on to the full turn.
                const Vec2 out = OnCircle(segment == segments ? 0 : turns);
                result.AddVertex({out.x * point.x, point.y, out.y * point.x},
                                 {out.x * normal.x, normal.y, out.y * normal.x},
                                 flat ? out * point.x : Vec2(edge.along[end], turns * 2 * pi * widest));
            }
        }
        // Where a ring lies on the axis, half of the triangles have no area and AddTriangle drops
        // them.
        result.JoinGrid(2, size_t(segments) + 1);
    }
    return result;
}

/// Triangulates an anticlockwise polygon by cutting off ears.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& points) {
    // `left` holds the corners not yet cut off. The unit square gives {3,0,1}, then {3,1,2}: two
    // triangles fewer corners than points.
    std::vector<uint32_t> left(points.size()), triangles;
    std::iota(left.begin(), left.end(), 0u);
    for (size_t i = 0, misses = 0; left.size() > 2; i %= left.size()) {
        const uint32_t a = left[(i + left.size() - 1) % left.size()], b = left[i], c = left[(i + 1) % left.size()];
        const auto inside = [&](uint32_t p) {
            // A point on the border counts as inside, so no cut runs through another corner.
            return p != a && p != b && p != c && Turn(points[a], points[b], points[p]) >= 0 &&
                   Turn(points[b], points[c], points[p]) >= 0 && Turn(points[c], points[a], points[p]) >= 0;
        };
        const float turn = Turn(points[a], points[b], points[c]);
        // A corner that does not turn covers no area and is cut at once; it would fail `turn > 0`
        // and could stall the loop.
        if (std::abs(turn) < 1e-10f || (turn > 0 && std::ranges::none_of(left, inside))) {
            triangles.insert(triangles.end(), {a, b, c});
            left.erase(left.begin() + std::ptrdiff_t(i));
            misses = 0;
        } else {
            // More misses in a row than corners left means a whole round found no ear, and the
            // loop would not end.
            Require(++misses <= left.size(), "an outline must not cross itself");
            ++i;
        }
    }
    return triangles;
}

/// Where the grid lines of a rounded box's face cross one axis.
std::vector<float> BoxLines(float half, float radius) {
    if (radius <= 0) return {-half, half};
    // A small radius gets one step to each edge, which keeps the vertex count low.
    const int steps = radius < 0.012f ? 1 : 3;
    std::vector<float> lines;
    // Lines are spaced by equal angles up to 45 degrees, where the next face takes over. With half
    // 0.5 and radius 0.1 they lie at -0.5, -0.458, -0.427 and -0.4, then mirrored.
    for (int i = steps; i >= 0; --i)
        lines.push_back(radius - half - radius * std::tan(pi / 4 * float(i) / float(steps)));
    for (int i = steps; i >= 0; --i) lines.push_back(-lines[size_t(i)]);
    return lines;
}

// Copies the rim, because the cap needs normals along the tube's axis while the ring's own point
// outwards. Each triangle uses the rim vertex added just before it, so the order inside the loop
// matters.
void AddCap(Surface& tube, size_t ringStart, int segments, Vec3 centre, Vec3 normal) {
    const uint32_t middle = tube.AddVertex(centre, normal, Vec2());
    for (uint32_t i = 0; i <= uint32_t(segments); ++i) {
        const Vec3 rim = tube.positions[ringStart + i];
        tube.AddVertex(rim, normal, OnCircle(float(i) / float(segments)) * (rim - centre).Length());
        if (i > 0) tube.AddTriangle(middle, middle + i, middle + i + 1);
    }
}

}  // namespace

std::vector<Vec2> RoundCorners(std::span<const Vec2> points, float distance, bool closed) {
    return Rounded(points, distance, closed);
}

std::vector<Vec3> RoundCorners(std::span<const Vec3> points, float distance, bool closed) {
    return Rounded(points, distance, closed);
}

// Lays a grid on each flat face, finds the nearest point of a core box that is smaller by
// `radius`, and goes out from there by `radius`. In a unit box with radius 0.1 the corner
// (0.5,0.5,0.5) has its core at 0.4 and ends near 0.458 on each axis.
Surface RoundedBox(Vec3 size, float radius) {
    Require(size.x > 0 && size.y > 0 && size.z > 0, "a box needs a size above zero");
    const Vec3 half = size / 2.f;
    // A larger radius would swap the lower and upper bounds of the clamp that finds the core.
    radius = std::clamp(radius, 0.f, std::min({half.x, half.y, half.z}));
    Surface result;
    for (int face = 0; face < 6; ++face) {
        const int axis = face / 2;
        const float side = face % 2 ? 1 : -1;
        int u = axis == 0 ? 2 : 0, v = axis == 1 ? 2 : 1;
        if (size[v] > size[u]) std::swap(u, v);  // A grain runs along the longer side.
        const auto columns = BoxLines(half[u], radius), rows = BoxLines(half[v], radius);
        for (float row : rows) {
            for (float column : columns) {
                Vec3 point, normal, core;
                point[axis] = side * half[axis];
                point[u] = column;
                point[v] = row;
                normal[axis] = side;
                for (int i = 0; i < 3; ++i) core[i] = std::clamp(point[i], radius - half[i], half[i] - radius);
                // With a tiny radius the difference is too short to give a direction, so the
                // face's normal stays.
                if (radius > 1e-4f) normal = (point - core).Normalized();
                result.AddVertex(core + normal * radius, normal, {column + half[u], half[v] - row});
            }
        }
        result.JoinGrid(rows.size(), columns.size());
    }
    return result;
}

Surface Quad(Vec2 size) {
    Require(size.x > 0 && size.y > 0, "a quad needs a size above zero");
    Surface result;
    // Two rows of two, as JoinGrid expects, with the texture's (0,0) at the corner of -x and +y.
    for (Vec2 uv : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)})
        result.AddVertex({(uv.x - 0.5f) * size.x, (0.5f - uv.y) * size.y, 0}, {0, 0, -1}, uv);
    result.JoinGrid(2, 2);
    return result;
}

// The profile runs from the axis out along the bottom, up the wall and back to the axis. A top
// radius of zero makes its last two points equal, and Lathe drops one to leave a tip. The bevel is
// limited on each side separately: at height 0.04 it takes at most 0.02 of the wall.
Surface Cylinder(float radius, float topRadius, float height, float bevel, int segments) {
    Require(radius > 0 && topRadius >= 0 && height > 0, "a cylinder needs a radius and a height above zero");
    const std::vector<Vec2> profile{{0, -height / 2}, {radius, -height / 2}, {topRadius, height / 2}, {0, height / 2}};
    return Lathe(RoundCorners(profile, bevel, false), segments);
}

Surface Sphere(float radius, int segments) {
    return Capsule(radius, 2 * radius, segments);
}

Surface Capsule(float radius, float height, int segments) {
    Require(radius > 0, "a round shape needs a radius above zero");
    RequireSegments(segments);
    // A quarter of the segments for a quarter circle gives even spacing both ways. At least 3
    // steps keeps each turn within 30 degrees, below the crease limit.
    const int steps = std::max(3, segments / 4);
    // A height below two radii gives a sphere. Both caps then share the equator point, which Lathe
    // drops once.
    const float shaft = std::max(0.f, height / 2 - radius);
    std::vector<Vec2> profile;
    for (int cap = 0; cap < 2; ++cap) {
        for (int step = 0; step <= steps; ++step) {
            // The first cap runs from a quarter turn below zero up to zero, the second from zero
            // to a quarter turn above.
            const Vec2 point = OnCircle((float(step) / float(steps) + float(cap) - 1) / 4) * radius;
            // The cosine of a quarter turn can round to just below zero, and Lathe refuses
            // negative radii.
            profile.emplace_back(std::max(point.x, 0.f), point.y + (cap ? shaft : -shaft));
        }
    }
    return Lathe(profile, segments);
}

// `radius` reaches from the axis to the middle of the tube. Twelve sides turn by 30 degrees each,
// with a cosine of 0.87, so the ring shades smoothly.
Surface Torus(float radius, float tubeRadius, int segments) {
    Require(tubeRadius > 0 && radius >= tubeRadius, "a torus needs a tube that is thinner than its radius");
    constexpr int sides = 12;
    std::vector<Vec2> profile;
    for (int i = 0; i < sides; ++i) profile.push_back(Vec2(radius, 0) + OnCircle(float(i) / sides) * tubeRadius);
    return Revolve(Edges(profile, true), segments);
}

// Points are counted after repeats are dropped, so two equal points are refused.
Surface Lathe(std::span<const Vec2> profile, int segments) {
    const auto points = WithoutRepeats(profile, false);
    Require(points.size() >= 2, "a lathe needs at least two points");
    Require(std::ranges::all_of(points, [](Vec2 point) { return point.x >= 0; }),
            "a lathe's radii must not be negative");
    return Revolve(Edges(points, false), segments);
}

Surface Extrusion(std::span<const Vec2> outline, float depth, float bevel) {
    auto points = WithoutRepeats(outline, true);
    Require(points.size() >= 3 && depth > 0, "an extrusion needs at least three points and a depth above zero");
    // The sum is twice the signed area, 2 for an anticlockwise unit square. A clockwise outline is
    // reversed, since Edges and Triangulate both rely on the anticlockwise order.
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i) area += Turn(Vec2(), points[i], points[(i + 1) % points.size()]);
    if (area < 0) std::ranges::reverse(points);
    // At half the depth the front and back bevels meet.
    bevel = std::clamp(bevel, 0.f, depth / 2);

    const auto edges = Edges(points, true);
    std::vector<Vec2> inset;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2 before = edges[(i + edges.size() - 1) % edges.size()].facing, after = edges[i].facing;
        // Moves the corner inwards so that both sides shift by `bevel`: at a right angle with
        // bevel 0.01 it moves 0.01 along each axis. The floor of 0.3 limits how far a very sharp
        // tip moves.
        inset.push_back(points[i] - (before + after) * (bevel / std::max(0.3f, 1 + Dot(before, after))));
    }

    Surface result;
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge& edge = edges[i];
        for (size_t end = 0; end < 2; ++end) {
            const Vec2 rim = inset[(i + end) % inset.size()];
            const Vec3 out = At(edge.normals[end], 0);
            const float along = edge.along[end], back = depth / 2;
            // Without a bevel the rim lies on the wall's edge, the outer strips have no area and
            // are dropped, and the rim keeps the wall's normal.
            result.AddVertex(At(rim, -back), bevel > 0 ? Vec3(0, 0, -1) : out, {along, 0});
            result.AddVertex(At(edge.points[end], bevel - back), out, {along, bevel});
            result.AddVertex(At(edge.points[end], back - bevel), out, {along, depth - bevel});
            result.AddVertex(At(rim, back), bevel > 0 ? Vec3(0, 0, 1) : out, {along, depth});
        }
        result.JoinGrid(2, 4);
    }
    // Cut once on the full outline; `inset` has the same order, so the indices fit both caps.
    const auto triangles = Triangulate(points);
    for (float side : {-1.f, 1.f}) {
        const auto first = uint32_t(result.positions.size());
        for (Vec2 point : inset) result.AddVertex(At(point, side * depth / 2), {0, 0, side}, {point.x, -point.y});
        for (size_t i = 0; i < triangles.size(); i += 3)
            result.AddTriangle(first + triangles[i], first + triangles[i + 1], first + triangles[i + 2]);
    }
    return result;
}

Surface Tube(std::span<const Vec3> path, float radius, float endRadius, bool closed, int segments) {
    const auto points = WithoutRepeats(path, closed);
    Require(points.size() >= 2 && radius > 0 && endRadius >= 0, "a tube needs two points and a radius above zero");
    RequireSegments(segments);
    // A closed tube repeats its first ring at the end, so the texture can run on to the full
    // length.
    const size_t count = points.size(), rings = count + (closed ? 1 : 0), columns = size_t(segments) + 1;
    // Averages the directions in and out. At an open end the point stands in for its missing
    // neighbour, which relies on a zero vector normalizing to zero. `i` may equal `count` on a
    // closed path, hence the remainders.
    const auto tangent = [&](size_t i) {
        const Vec3 before = closed || i > 0 ? points[(i + count - 1) % count] : points[i];
        const Vec3 after = closed || i + 1 < count ? points[(i + 1) % count] : points[i];
        return ((points[i % count] - before).Normalized() + (after - points[i % count]).Normalized()).Normalized();
    };

    Surface result;
    // Any start that is not nearly parallel to the path will do; y serves unless the path begins
    // within about 26 degrees of it.
    Vec3 side = std::abs(tangent(0).y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    float along = 0;
    for (size_t ring = 0; ring < rings; ++ring) {
        const Vec3 ahead = tangent(ring);
        side = (side - ahead * Dot(side, ahead)).Normalized();  // Carried along, so the tube does not twist.
        if (ring > 0) along += (points[ring % count] - points[ring - 1]).Length();
        // Goes by ring number, not by distance: from 0.02 to 0.01 over three rings, the middle one
        // is 0.015 wherever it lies.
        const float width = LerpUnclamped(radius, endRadius, float(ring) / float(rings - 1));
        for (size_t column = 0; column < columns; ++column) {
            const float turns = float(column) / float(segments);
            const Vec2 around = OnCircle(turns);
            const Vec3 normal = side * around.x + Cross(ahead, side) * around.y;
            result.AddVertex(points[ring % count] + normal * width, normal, {along, turns * 2 * pi * radius});
        }
    }
    // Must come before the caps, whose vertices would otherwise be taken for the grid's last ones.
    result.JoinGrid(rings, columns);
    if (!closed) {
        AddCap(result, 0, segments, points.front(), -tangent(0));
        AddCap(result, (rings - 1) * columns, segments, points.back(), tangent(count - 1));
    }
    return result;
}

}  // namespace engine::shapes
