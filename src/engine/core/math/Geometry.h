#pragma once

#include <optional>

#include "engine/core/math/Matrix.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::forward;  ///< Of unit length.

    Vec3 PointAt(float distance) const { return origin + direction * distance; }
};

struct Plane {
    Vec3 normal = Vec3::up;  ///< Of unit length.
    float offset = 0;        ///< Metres: the plane holds every p where Dot(normal, p) + offset is 0.

    static Plane Through(Vec3 point, Vec3 normal) { return {normal.Normalized(), -Dot(normal.Normalized(), point)}; }

    /// Positive on the normal's side.
    float DistanceTo(Vec3 point) const { return Dot(normal, point) + offset; }
    Vec3 ClosestPoint(Vec3 point) const { return point - normal * DistanceTo(point); }
    /// The distance along the ray, unless the plane is parallel to it or behind it.
    std::optional<float> Intersect(const Ray& ray) const {
        const float distance = -DistanceTo(ray.origin) / Dot(normal, ray.direction);
        return std::isfinite(distance) && distance >= 0 ? std::optional(distance) : std::nullopt;
    }
};

/// An axis-aligned box.
struct Bounds {
    Vec3 center;
    Vec3 extents;  ///< Half the size.

    static Bounds Between(Vec3 min, Vec3 max) { return {(min + max) / 2, (max - min) / 2}; }

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2; }
    Vec3 ClosestPoint(Vec3 point) const { return engine::Min(engine::Max(point, Min()), Max()); }
    bool Contains(Vec3 point) const { return ClosestPoint(point) == point; }
    bool Intersects(const Bounds& other) const {
        return Bounds{center, extents + other.extents}.Contains(other.center);
    }
    void Include(Vec3 point) { Include(Bounds{point, {}}); }
    void Include(const Bounds& other) {
        *this = Between(engine::Min(Min(), other.Min()), engine::Max(Max(), other.Max()));
    }
    /// The box around this one after the transformation.
    Bounds Transformed(const Mat4& m) const {
        return {m.TransformPoint(center),
                Abs(m[0].XYZ()) * extents.x + Abs(m[1].XYZ()) * extents.y + Abs(m[2].XYZ()) * extents.z};
    }
    bool operator==(const Bounds&) const = default;
};

/// `x` and `y` are the corner with the lowest coordinates.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect Between(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return Min() + Size() / 2; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
