/*
 * Builds the contact points between a polyhedral convex shape and one mesh triangle.
 * `processCollision` brings the triangle into the frame of the convex shape, and `FindContacts`
 * chooses between the triangle's normal and the face that separates the two best. It then clips
 * one polygon to the outline of the other and reports the corners that remain, each with its gap.
 * The results go back to world space and into the manifold that Bullet passes in.
 */
#include "engine/physics/bullet/geometry/TriangleContacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <vector>

#include "engine/physics/bullet/geometry/Geometry.h"

namespace engine::bullet {
namespace {

using Polygon = std::vector<btVector3>;

// The plane's fourth number is its offset: `normal.dot(point) + m_plane[3]` is the distance in
// front of the face, negative behind it.
btVector3 NormalOf(const btFace& face) {
    return {face.m_plane[0], face.m_plane[1], face.m_plane[2]};
}

Polygon CornersOf(const btFace& face, const btConvexPolyhedron& solid) {
    Polygon corners;
    for (int i = 0; i < face.m_indices.size(); ++i) corners.push_back(solid.m_vertices[face.m_indices[i]]);
    return corners;
}

/// How far the lowest of the points lies along `normal`.
float Lowest(const Polygon& points, const btVector3& normal) {
    float lowest = BT_LARGE_FLOAT;
    for (const btVector3& point : points) lowest = std::min(lowest, point.dot(normal));
    return lowest;
}

/// The part of `polygon` that lies over or under `outline`, seen along `normal`.
Polygon Clip(Polygon polygon, const Polygon& outline, const btVector3& normal) {
    btVector3 middle(0, 0, 0);
    for (const btVector3& corner : outline) middle += corner / static_cast<float>(outline.size());
    Polygon kept;
    for (std::size_t edge = 0; edge < outline.size(); ++edge) {
        const btVector3& start = outline[edge];
        btVector3 inwards = normal.cross(outline[(edge + 1) % outline.size()] - start);
        // Turning each edge's direction towards the middle makes the winding of `outline`
        // irrelevant.
        if (inwards.dot(middle - start) < 0) inwards = -inwards;
        kept.clear();
        // Cuts the polygon by one edge at a time. A single point is its own successor, so it is
        // simply kept or dropped.
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const btVector3 &from = polygon[i], &to = polygon[(i + 1) % polygon.size()];
            const float fromDepth = inwards.dot(from - start), toDepth = inwards.dot(to - start);
            if (fromDepth >= 0) kept.push_back(from);
            // The signs differ here, so the divisor is not zero. Depths of 3 and -1 cut at 3 / 4
            // of the way.
            if ((fromDepth >= 0) != (toDepth >= 0)) kept.push_back(from.lerp(to, fromDepth / (fromDepth - toDepth)));
        }
        polygon.swap(kept);
    }
    return polygon;
}

/// Works in the frame of the convex shape. Calls `add(normal, point, gap)`, the first two being on the triangle.
void FindContacts(const btPolyhedralConvexShape& shape, const Polygon& triangle, auto&& add) {
    btVector3 normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
    if (normal.length2() < 1e-24f) return;
    // Turns the normal towards the origin of the convex shape, so a triangle works from both
    // sides. For a floor at y = -1 an upward normal gives a product of -1 and stays; a downward
    // one gives 1 and is flipped.
    normal /= normal.dot(triangle[0]) > 0 ? -normal.length() : normal.length();
    const auto addOverTriangle = [&](Polygon points) {
        for (const btVector3& point : Clip(std::move(points), triangle, normal)) {
            const float gap = normal.dot(point - triangle[0]);
            // Moves the point onto the triangle's plane. A negative gap means that the corner has
            // gone through.
            add(normal, point - normal * gap, gap);
        }
    };

    const btConvexPolyhedron* solid = shape.getConvexPolyhedron();
    // `HullGeometry` prepares no faces for a nearly flat hull, so its corners are tested one by
    // one.
    if (!solid) {
        for (int i = 0; i < shape.getNumVertices(); ++i) {
            btVector3 corner;
            shape.getVertex(i, corner);
            addOverTriangle({corner});
        }
        return;
    }

    // The triangle's own normal is favoured, so that sliding parts do not catch on the seams of a floor.
    const btVector3 deepest = shape.localGetSupportingVertexWithoutMargin(-normal);
    // A face has to beat the triangle's normal by 2 mm. With the deepest corner 1 mm under the
    // triangle, it needs a gap above 1 mm.
    float widestGap = normal.dot(deepest - triangle[0]) + 2 * cornerRadius;
    const btFace* separating = nullptr;
    const btFace* facing = &solid->m_faces[0];
    for (int i = 0; i < solid->m_faces.size(); ++i) {
        const btFace& face = solid->m_faces[i];
        if (NormalOf(face).dot(normal) < NormalOf(*facing).dot(normal)) facing = &face;
        // The gap between this face and the triangle's nearest corner; it is negative when that
        // corner lies behind the face.
        if (const float gap = Lowest(triangle, NormalOf(face)) + face.m_plane[3]; gap > widestGap) {
            widestGap = gap;
            separating = &face;
        }
    }
    if (!separating) {
        // The deepest corner need not belong to the face that looks most directly at the triangle,
        // so it is added separately.
        addOverTriangle({deepest});
        addOverTriangle(CornersOf(*facing, *solid));
        return;
    }
    const btVector3 outwards = NormalOf(*separating);
    for (const btVector3& point : Clip(triangle, CornersOf(*separating, *solid), outwards)) {
        // The normal has to point from the mesh to the convex shape, which is against the face's
        // own.
        add(-outwards, point, outwards.dot(point) + separating->m_plane[3]);
    }
}

/// Lives for one triangle, and adds to the manifold of the mesh.
struct Algorithm final : btCollisionAlgorithm {
    using btCollisionAlgorithm::btCollisionAlgorithm;

    void processCollision(const btCollisionObjectWrapper* convex, const btCollisionObjectWrapper* mesh,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        const btTransform& pose = convex->getWorldTransform();
        const btTransform toLocal = pose.inverseTimes(mesh->getWorldTransform());
        const btVector3* corners = static_cast<const btTriangleShape*>(mesh->getCollisionShape())->m_vertices1;
        // The casts are unchecked: this may be registered only for pairs of a polyhedral convex
        // shape and a triangle, in that order.
        FindContacts(*static_cast<const btPolyhedralConvexShape*>(convex->getCollisionShape()),
                     {toLocal * corners[0], toLocal * corners[1], toLocal * corners[2]},
                     [&](const btVector3& normal, const btVector3& point, float gap) {
                         // Bullet drops points whose gap exceeds the manifold's breaking
                         // threshold, so `FindContacts` passes distant ones on unfiltered.
                         result->addContactPoint(pose.getBasis() * normal, pose * point, gap);
                     });
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // 1 means that the whole step may be travelled.
        return 1;
    }
    // Stays empty because the manifold belongs to the caller.
    void getAllContactManifolds(btManifoldArray&) override {}
};

}  // namespace

btCollisionAlgorithm* TriangleContacts::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                 const btCollisionObjectWrapper*,
                                                                 const btCollisionObjectWrapper*) {
    // The dispatcher supplies the memory and takes it back, so the object must not be deleted in
    // the ordinary way.
    return new (info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm))) Algorithm(info);
}

}  // namespace engine::bullet
