#include "interaction/teleport/TeleporterBoundaries.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Search.h"

namespace Tavorin {

namespace {

bool Excludes(const Ref<Collider>& collider, Vec3 point) {
    const Vec3 local = collider->Owner().InverseTransformPoint(point);
    if (const auto box = collider.As<BoxCollider>()) {
        const Vec3 margin = box->Size() / 2 - Abs(local - box->Center());
        return margin.x > 0 && margin.y > 0 && margin.z > 0;
    }
    if (const auto capsule = collider.As<CapsuleCollider>()) {
        return capsule->WorldBounds().Contains(point) &&
               (local - capsule->Center()).WithY(0).Length() < capsule->Radius();
    }
    Log::Error(collider, "[TeleporterBoundaries] Not supported Collider type found in {}", collider->Name());
    return false;
}

}  // namespace

void TeleporterBoundaries::Describe(Type<TeleporterBoundaries>& type) {
    type.Field("AdditionalColliders", &TeleporterBoundaries::AdditionalColliders);
}

bool TeleporterBoundaries::ValidateDestination(Vec3 point) {
    Ref<TeleporterBoundaries>& boundaries = teleporterBoundaries();
    if (!boundaries) boundaries = FindFirst<TeleporterBoundaries>();
    return !boundaries || std::ranges::none_of(boundaries->Colliders(), [&](const Ref<Collider>& collider) {
        return collider && collider->Owner().ActiveInHierarchy() && Excludes(collider, point);
    });
}

const std::vector<Ref<Collider>>& TeleporterBoundaries::Colliders() {
    if (excludeBoundaryCollidersCached) return *excludeBoundaryCollidersCached;
    auto& colliders = excludeBoundaryCollidersCached.emplace();
    for (const auto& objects : {Owner().Children(), AdditionalColliders}) {
        for (const Ref<SceneObject>& object : objects) {
            if (object) colliders.push_back(object->GetComponent<Collider>());
        }
    }
    return colliders;
}

}  // namespace Tavorin
