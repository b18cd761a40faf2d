#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::bullet {

/// Finds the contacts of a box or a hull with one triangle of a mesh. The stock test lets a part of a few
/// centimetres fall through a triangle the size of a floor.
struct TriangleContacts final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper*,
                                                   const btCollisionObjectWrapper*) override;
};

}  // namespace engine::bullet
