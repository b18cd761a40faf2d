#pragma once

#include "engine/physics/bullet/geometry/Proximity.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>

namespace engine {
class Collider;
}

namespace engine::bullet {

class Body;

struct VolumeSettings {
    Body* body = nullptr;
    int layer = 0;
    bool trigger = false;
    float friction = 0;  ///< Factor.
    float bounce = 0;    ///< Factor, 0..1.

    bool operator==(const VolumeSettings&) const = default;
};

/// An enabled collider as the simulation sees it. Changed only through `Simulation`.
struct Volume : VolumeSettings {
    struct Touch {
        std::uint64_t other;
        std::uint64_t step;
    };

    Placed InWorld() const { return {*geometry, pose}; }

    Collider* collider = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<Geometry> geometry;
    btTransform local = btTransform::getIdentity();  ///< Relative to the body, or to the world without one.
    btTransform pose = btTransform::getIdentity();
    btDbvtVolume bounds;
    btDbvtNode* leaf = nullptr;
    /// What moving bodies bump into; only for a solid volume that is not part of a dynamic body.
    std::unique_ptr<btRigidBody> obstacle;
    std::vector<Touch> touches;
    int overlapCount = 0;
    bool changed = false;  ///< Its trigger overlaps must be tested again.
};

/// Decides which volumes notice each other, for collisions and triggers alike.
class PairFilter {
public:
    PairFilter() { layerMasks.fill(~0u); }

    bool Allows(const Volume& a, const Volume& b) const {
        if (a.body && a.body == b.body) return false;
        return LayersCollide(a.layer, b.layer);
    }
    bool LayersCollide(int a, int b) const { return layerMasks[a] >> b & 1; }
    void SetLayersCollide(int a, int b, bool collide) {
        for (auto [own, other] : {std::pair(a, b), std::pair(b, a)})
            layerMasks[own] = collide ? layerMasks[own] | 1u << other : layerMasks[own] & ~(1u << other);
    }

private:
    std::array<std::uint32_t, 32> layerMasks;
};

}  // namespace engine::bullet
