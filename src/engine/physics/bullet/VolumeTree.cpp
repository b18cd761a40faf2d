/*
 * Keeps volumes in a Bullet bounding box tree and tests rays against boxes. Leaves may be looser
 * than the volumes' own bounds, so small moves leave the tree as it is, and searches check the
 * exact bounds at the end.
 */
#include "engine/physics/bullet/VolumeTree.h"

#include <algorithm>
#include <cmath>

namespace engine::bullet {
namespace {

/// A volume may stray this far, in metres, before the tree has to change.
constexpr float play = 0.05f;

}  // namespace

void VolumeTree::Insert(Volume& volume) {
    // The leaf stores the volume's address, so the volume must not move in memory until it is
    // removed.
    volume.leaf = tree.insert(volume.bounds, &volume);
    ++insertedSinceBalance;
}

void VolumeTree::Update(Volume& volume) {
    // Bullet may enlarge the box it is given, so it gets a copy and the bounds stay tight.
    btDbvtVolume box = volume.bounds;
    tree.update(volume.leaf, box, play);
}

void VolumeTree::Remove(Volume& volume) {
    tree.remove(volume.leaf);
    volume.leaf = nullptr;
}

void VolumeTree::Balance() {
    // With 300 leaves it takes 100 insertions to rebuild, with 60 it takes 32.
    if (insertedSinceBalance < std::max(32, tree.m_leaves / 3)) return;
    insertedSinceBalance = 0;
    tree.optimizeTopDown(4);
}

bool VolumeTree::Crosses(const btVector3& from, const btVector3& direction, float reach, const btVector3& min,
                         const btVector3& max) {
    float enter = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = min[axis] - cornerRadius - from[axis];
        const float high = max[axis] + cornerRadius - from[axis];
        if (std::abs(direction[axis]) < 1e-12f) {
            if (low > 0 || high < 0) return false;
            continue;
        }
        const float first = low / direction[axis], second = high / direction[axis];
        // The ray is inside the box while it is between both planes on all axes, from the latest
        // entry to the earliest exit.
        enter = std::max(enter, std::min(first, second));
        reach = std::min(reach, std::max(first, second));
    }
    return enter <= reach;
}

}  // namespace engine::bullet
