#pragma once

#include "engine/physics/bullet/geometry/Geometry.h"

#include <cstdint>

namespace engine::bullet {

/// A mesh prepared for collisions, unscaled, so that all colliders of that mesh share it.
class TriangleSet {
public:
    /// Needs at least one triangle, and every index in range.
    TriangleSet(std::vector<btVector3> vertices, std::vector<int> indices);
    TriangleSet(const TriangleSet&) = delete;
    TriangleSet& operator=(const TriangleSet&) = delete;

    btBvhTriangleMeshShape& Tree();
    /// The corners of the convex hull, thinned out to a few dozen.
    const std::vector<btVector3>& HullCorners();

private:
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray arrays;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
    std::vector<btVector3> hullCorners;
};

/// A surface of triangles, solid from both sides and with no inside.
class MeshGeometry final : public Geometry {
public:
    MeshGeometry(std::shared_ptr<TriangleSet> triangles, const btVector3& scale);

    const btCollisionShape& Shape() const override { return shape; }
    std::optional<SurfaceHit> CastRay(const btVector3& from, const btVector3& direction, float reach) const override;
    btVector3 Closest(const btVector3& point) const override;
    void ForEachPiece(const btVector3& min, const btVector3& max, const PieceVisitor& visit) const override;
    void AppendTriangles(std::vector<btVector3>& corners) const override;

private:
    std::shared_ptr<TriangleSet> triangles;
    btScaledBvhTriangleMeshShape shape;
};

/// The convex hull of points that lie about the origin.
class HullGeometry final : public ConvexGeometry {
public:
    explicit HullGeometry(std::span<const btVector3> points);

    const btConvexShape& Shape() const override { return shape; }
    std::optional<SurfaceHit> CastRay(const btVector3& from, const btVector3& direction, float reach) const override;
    btVector3 Closest(const btVector3& point) const override;
    void AppendTriangles(std::vector<btVector3>& corners) const override;
    float Volume() const override { return volume; }
    float InnerRadius() const override { return innerRadius; }

private:
    struct Face {
        btVector3 a, b, c, normal;
    };

    bool Contains(const btVector3& point) const;

    btConvexHullShape shape;
    std::vector<Face> faces;
    float volume = 0;       ///< Cubic metres.
    float innerRadius = 0;  ///< Metres.
};

}  // namespace engine::bullet
