#pragma once

#include <btBulletCollisionCommon.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine::bullet {

class ConvexGeometry;

/// Where a ray or a swept shape meets a surface.
struct SurfaceHit {
    float distance = 0;  ///< Metres.
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
};

/// A collider's shape at its true size, in the collider's own frame. It answers queries itself because
/// the simulation's iterative tests are too coarse for them: a ramp's normal comes out degrees off.
class Geometry {
public:
    using PieceVisitor = std::function<void(const ConvexGeometry&)>;

    virtual ~Geometry() = default;

    virtual const btCollisionShape& Shape() const = 0;
    /// `direction` has length 1. A ray that starts inside a convex shape does not hit it.
    virtual std::optional<SurfaceHit> CastRay(const btVector3& from, const btVector3& direction, float reach) const = 0;
    /// The point itself when it lies inside a convex shape.
    virtual btVector3 Closest(const btVector3& point) const = 0;
    /// Visits the convex pieces that may reach into the box.
    virtual void ForEachPiece(const btVector3& min, const btVector3& max, const PieceVisitor& visit) const = 0;
    /// Appends three corners per triangle, wound to face outwards; round shapes give their bounding box.
    virtual void AppendTriangles(std::vector<btVector3>& corners) const;
    virtual const ConvexGeometry* AsConvex() const { return nullptr; }
};

/// All points within `radius` of a line segment: a capsule, or a sphere when the ends meet.
struct Pill {
    btVector3 a, b;
    float radius = 0;  ///< Metres.

    Pill Transformed(const btTransform& transform) const { return {transform * a, transform * b, radius}; }
    Pill Shifted(const btVector3& by) const { return {a + by, b + by, radius}; }
    btVector3 Min() const;
    btVector3 Max() const;
};

class ConvexGeometry : public Geometry {
public:
    const btConvexShape& Shape() const override = 0;
    void ForEachPiece(const btVector3&, const btVector3&, const PieceVisitor& visit) const final { visit(*this); }
    const ConvexGeometry* AsConvex() const final { return this; }

    virtual float Volume() const = 0;
    /// Radius of the largest ball about the origin that fits inside.
    virtual float InnerRadius() const = 0;
    virtual std::optional<Pill> AsPill() const { return std::nullopt; }
};

class BoxGeometry final : public ConvexGeometry {
public:
    explicit BoxGeometry(const btVector3& halfSize);

    const btConvexShape& Shape() const override { return shape; }
    std::optional<SurfaceHit> CastRay(const btVector3& from, const btVector3& direction, float reach) const override;
    btVector3 Closest(const btVector3& point) const override;
    float Volume() const override { return 8 * half.x() * half.y() * half.z(); }
    float InnerRadius() const override { return half[half.minAxis()]; }

private:
    btVector3 half;
    btBoxShape shape;
};

/// Runs along y. `halfLength` is that of the straight part; 0 makes a sphere.
class PillGeometry final : public ConvexGeometry {
public:
    PillGeometry(float radius, float halfLength);

    const btConvexShape& Shape() const override { return *shape; }
    std::optional<SurfaceHit> CastRay(const btVector3& from, const btVector3& direction, float reach) const override;
    btVector3 Closest(const btVector3& point) const override;
    float Volume() const override;
    float InnerRadius() const override { return radius; }
    std::optional<Pill> AsPill() const override;

private:
    btVector3 OnAxis(const btVector3& point) const;

    float radius;      ///< Metres.
    float halfLength;  ///< Metres.
    std::unique_ptr<btConvexShape> shape;
};

/// The nearest point to `point` on the triangle.
btVector3 ClosestOnTriangle(const btVector3& point, const btVector3& a, const btVector3& b, const btVector3& c);

/// Shapes thinner than this, in metres, are thickened to it.
inline constexpr float thinnest = 0.0002f;
/// The simulation rounds corners by this much. Its default of 4 cm would float small parts in the air.
inline constexpr float cornerRadius = 0.001f;

}  // namespace engine::bullet
