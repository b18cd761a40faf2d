/*
 * Answers ray casts and closest-point questions for boxes and pills in their own space, next to
 * the Bullet shapes used for collisions. Boxes are centred on the origin and pills lie along the y
 * axis. Both ray casts report nothing for a ray that starts inside. Sizes are raised to a least
 * thickness on construction, so the calculations can rely on a real extent.
 */
#include "engine/physics/bullet/geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::bullet {
namespace {

btVector3 AtLeast(btVector3 size, float least) {
    size.setMax({least, least, least});
    return size;
}

/// Distance along the ray to where it enters the ball about the origin. The ray need not have length 1.
std::optional<float> EnterBall(const btVector3& from, const btVector3& direction, float radius) {
    const float speed2 = direction.length2();
    // Happens for a ray along a pill's axis once its y part has been dropped.
    if (speed2 < 1e-12f) return std::nullopt;
    const float nearest = -from.dot(direction) / speed2;
    const float inside2 = radius * radius - (from + direction * nearest).length2();
    if (inside2 < 0) return std::nullopt;
    // Steps back from the nearest point by half the chord, in multiples of the direction. From
    // (-5, 0, 0) along (2, 0, 0) at radius 1, nearest is 2.5 and the result 2, which is the point
    // x = -1.
    const float distance = nearest - std::sqrt(inside2 / speed2);
    // Negative means that the ray starts inside the ball or has it behind.
    return distance >= 0 ? std::optional(distance) : std::nullopt;
}

btVector3 ClosestOnSegment(const btVector3& point, const btVector3& a, const btVector3& b) {
    const btVector3 along = b - a;
    // The ends coincide, and the division below would fail.
    if (along.length2() < 1e-20f) return a;
    return a + along * std::clamp((point - a).dot(along) / along.length2(), 0.f, 1.f);
}

}  // namespace

btVector3 Pill::Min() const {
    btVector3 min = a;
    min.setMin(b);
    return min - btVector3(radius, radius, radius);
}

btVector3 Pill::Max() const {
    btVector3 max = a;
    max.setMax(b);
    return max + btVector3(radius, radius, radius);
}

void Geometry::AppendTriangles(std::vector<btVector3>& corners) const {
    // Bits 1, 2 and 4 of a corner pick the larger x, y and z, so corner 5 has the largest x and z
    // but the smallest y. The order makes (b - a) x (c - a) point out of the box.
    static constexpr int cornerOrder[] = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                          2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    btVector3 min, max;
    Shape().getAabb(btTransform::getIdentity(), min, max);
    for (int i : cornerOrder)
        corners.emplace_back((i & 1 ? max : min).x(), (i & 2 ? max : min).y(), (i & 4 ? max : min).z());
}

BoxGeometry::BoxGeometry(const btVector3& halfSize) : half(AtLeast(halfSize.absolute(), thinnest / 2)), shape(half) {
    // Bullet takes a box's margin from the inside, so the outer size stays. The limit keeps it
    // small against thin boxes.
    shape.setMargin(std::min(cornerRadius, InnerRadius() / 10));
    shape.initializePolyhedralFeatures();
}

std::optional<SurfaceHit> BoxGeometry::CastRay(const btVector3& from, const btVector3& direction, float reach) const {
    float enter = -BT_LARGE_FLOAT;
    float leave = reach;
    int face = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < 1e-12f) {
            // A ray parallel to these two faces either runs between them all the way or misses.
            if (std::abs(from[axis]) > half[axis]) return std::nullopt;
            continue;
        }
        const float side = std::copysign(half[axis], direction[axis]);
        // The latest entry over the axes is the real one, and its axis gives the face. With half
        // sizes of 1, a ray from (-3, 0, 0) along x enters at 2, leaves at 4 and gets the normal
        // (-1, 0, 0).
        if (const float near = (-side - from[axis]) / direction[axis]; near > enter) {
            enter = near;
            face = axis;
        }
        leave = std::min(leave, (side - from[axis]) / direction[axis]);
    }
    if (enter < 0 || enter > leave) return std::nullopt;
    btVector3 normal(0, 0, 0);
    normal[face] = direction[face] > 0 ? -1 : 1;
    return SurfaceHit{enter, from + direction * enter, normal};
}

btVector3 BoxGeometry::Closest(const btVector3& point) const {
    btVector3 closest = point;
    closest.setMax(-half);
    closest.setMin(half);
    return closest;
}

PillGeometry::PillGeometry(float radius, float halfLength)
    : radius(std::max(radius, thinnest / 2)), halfLength(std::max(halfLength, 0.f)) {
    // A length of zero makes both caps one ball. The capsule's height is measured between the cap
    // centres, so the radius is not added.
    if (this->halfLength > 0)
        shape = std::make_unique<btCapsuleShape>(this->radius, 2 * halfLength);
    else
        shape = std::make_unique<btSphereShape>(this->radius);
}

std::optional<SurfaceHit> PillGeometry::CastRay(const btVector3& from, const btVector3& direction, float reach) const {
    if (from.distance2(OnAxis(from)) < radius * radius) return std::nullopt;
    const btVector3 flat(1, 0, 1);
    // Seen along y the side is a circle. The flattened direction is not scaled to length 1, so the
    // distance still holds for the full ray.
    std::optional<float> distance = EnterBall(from * flat, direction * flat, radius);
    // Beyond the straight part the cylinder does not exist, and the caps decide.
    if (distance && std::abs(from.y() + direction.y() * *distance) > halfLength) distance.reset();
    for (float y : {-halfLength, halfLength}) {
        const auto cap = EnterBall(from - btVector3(0, y, 0), direction, radius);
        if (cap && (!distance || *cap < *distance)) distance = cap;
    }
    if (!distance || *distance > reach) return std::nullopt;
    const btVector3 point = from + direction * *distance;
    return SurfaceHit{*distance, point, (point - OnAxis(point)).safeNormalize()};
}

btVector3 PillGeometry::Closest(const btVector3& point) const {
    const btVector3 core = OnAxis(point);
    const float distance = point.distance(core);
    // The division is reached only with a distance above the radius, so it is never by zero.
    return distance <= radius ? point : core + (point - core) * (radius / distance);
}

float PillGeometry::Volume() const {
    // A cylinder between the cap centres plus two half balls, with the common factor taken out.
    return SIMD_PI * radius * radius * (2 * halfLength + 4 * radius / 3);
}

std::optional<Pill> PillGeometry::AsPill() const {
    return Pill{{0, -halfLength, 0}, {0, halfLength, 0}, radius};
}

btVector3 PillGeometry::OnAxis(const btVector3& point) const {
    return {0, std::clamp(point.y(), -halfLength, halfLength), 0};
}

btVector3 ClosestOnTriangle(const btVector3& point, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 normal = (b - a).cross(c - a);
    const auto within = [&](const btVector3& from, const btVector3& to) {
        return (to - from).cross(point - from).dot(normal) >= 0;
    };
    // A point over the inside of the triangle is dropped onto its plane. Comparing with the
    // triangle's own normal makes either winding work; one without area falls through to its
    // edges.
    if (normal.length2() > 1e-24f && within(a, b) && within(b, c) && within(c, a))
        return point - normal * ((point - a).dot(normal) / normal.length2());
    return std::min({ClosestOnSegment(point, a, b), ClosestOnSegment(point, b, c), ClosestOnSegment(point, c, a)},
                    [&](const btVector3& p, const btVector3& q) { return p.distance2(point) < q.distance2(point); });
}

}  // namespace engine::bullet
