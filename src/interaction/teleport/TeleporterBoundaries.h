#pragma once

#include "interaction/TagData.h"

namespace Tavorin {

/// Volumes in which no teleport may end: the box and capsule colliders of its children. One per scene.
class TeleporterBoundaries : public Component {
public:
    static void Describe(Type<TeleporterBoundaries>& type);

    static bool ValidateDestination(Vec3 point);

    std::vector<Ref<SceneObject>> AdditionalColliders;

private:
    const std::vector<Ref<Collider>>& Colliders();

    static inline const Static<Ref<TeleporterBoundaries>> teleporterBoundaries;

    std::optional<std::vector<Ref<Collider>>> excludeBoundaryCollidersCached;
};

}  // namespace Tavorin
