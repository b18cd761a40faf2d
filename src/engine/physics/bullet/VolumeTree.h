#pragma once

#include "engine/physics/bullet/Volume.h"

namespace engine::bullet {

/// Finds volumes by their bounding boxes. Visits come in no particular order.
class VolumeTree {
public:
    void Insert(Volume& volume);
    void Update(Volume& volume);
    void Remove(Volume& volume);
    /// Cheap unless many volumes came since the last call.
    void Balance();

    void InBox(const btDbvtVolume& box, auto&& visit) const {
        Walk(tree.m_root, [&](const btDbvtVolume& node) { return Intersect(node, box); }, visit);
    }

    /// Visits what a box of half size `extent` may meet on its way. `reach` may shrink meanwhile.
    void Along(const btVector3& from, const btVector3& direction, const float& reach, const btVector3& extent,
               auto&& visit) const {
        const auto reaches = [&](const btDbvtVolume& node) {
            return Crosses(from, direction, reach, node.Mins() - extent, node.Maxs() + extent);
        };
        Walk(tree.m_root, reaches, visit);
    }

private:
    static void Walk(const btDbvtNode* node, auto&& reaches, auto&& visit) {
        if (!node || !reaches(node->volume)) return;
        if (node->isleaf()) {
            auto& volume = *static_cast<Volume*>(node->data);
            if (reaches(volume.bounds)) visit(volume);
            return;
        }
        Walk(node->childs[0], reaches, visit);
        Walk(node->childs[1], reaches, visit);
    }
    static bool Crosses(const btVector3& from, const btVector3& direction, float reach, const btVector3& min,
                        const btVector3& max);

    btDbvt tree;
    int insertedSinceBalance = 0;
};

}  // namespace engine::bullet
