#include "rooms/spawners/Cullers.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Search.h"
#include "engine/ui/Canvas.h"
#include "rooms/Collaborators.h"
#include "rooms/lifecycle/RoomController.h"

namespace Orvane {

namespace {

bool Within(const Camera& camera, const SceneObject& object, float distance) {
    return (object.Position() - camera.Owner().Position()).LengthSquared() <= distance * distance;
}

}  // namespace

void CanvasCuller::Describe(Type<CanvasCuller>& type) {
    type.Field("cullDistance", &CanvasCuller::cullDistance);
    type.Field("distanceUpdateInterval", &CanvasCuller::distanceUpdateInterval);
    type.Field("distanceCullingEnabled", &CanvasCuller::distanceCullingEnabled);
    type.Operation("EnableAllCanvases", &CanvasCuller::EnableAllCanvases);
}

void CanvasCuller::OnCreate() {
    RoomController::OnRoomLoaded().Subscribe(this, &CanvasCuller::Collect);
}

void CanvasCuller::Collect() {
    StopAllRoutines();
    StartRoutine(Cull());
}

Routine CanvasCuller::Cull() {
    co_await NextFrame();
    allCanvases.clear();
    for (const Ref<ui::Canvas>& canvas : FindAll<ui::Canvas>(Inactive::Include))
        if (!canvas->IsOnScreen()) allCanvases.push_back(canvas);
    while (true) {
        if (distanceCullingEnabled != previousDistanceCullingEnabled) {
            previousDistanceCullingEnabled = distanceCullingEnabled;
            if (!distanceCullingEnabled) EnableAllCanvases();
        }
        if (!distanceCullingEnabled) {
            co_await Seconds(distanceUpdateInterval);
            continue;
        }
        canvasesWithinDistance.clear();
        if (!mainCamera) {
            mainCamera = Camera::Main();
            co_await Seconds(1);
            continue;
        }
        for (const Ref<ui::Canvas>& canvas : allCanvases) {
            if (!canvas) continue;
            const bool near = Within(*mainCamera, canvas->Owner(), cullDistance);
            canvas->SetEnabled(near);
            if (near) canvasesWithinDistance.push_back(canvas);
        }
        co_await Seconds(distanceUpdateInterval);
    }
}

void CanvasCuller::EnableAllCanvases() {
    for (const Ref<ui::Canvas>& canvas : allCanvases)
        if (canvas) canvas->SetEnabled(true);
}

void MediaWallCuller::Describe(Type<MediaWallCuller>& type) {
    type.Field("cullDistance", &MediaWallCuller::cullDistance);
    type.Field("distanceUpdateInterval", &MediaWallCuller::distanceUpdateInterval);
}

void MediaWallCuller::OnCreate() {
    RoomController::OnRoomLoaded().Subscribe(this, &MediaWallCuller::Collect);
}

void MediaWallCuller::Collect() {
    StopAllRoutines();
    StartRoutine(Cull());
}

Routine MediaWallCuller::Cull() {
    co_await NextFrame();
    allMediaWalls.clear();
    for (const Ref<IMediaWall>& wall : FindAll<IMediaWall>(Inactive::Include))
        if (auto* component = dynamic_cast<Component*>(wall.Get())) allMediaWalls.push_back(&component->Owner());
    while (true) {
        if (!mainCamera) {
            mainCamera = Camera::Main();
            co_await Seconds(1);
            continue;
        }
        for (const Ref<SceneObject>& wall : allMediaWalls)
            if (wall) wall->SetActive(Within(*mainCamera, *wall, cullDistance));
        co_await Seconds(distanceUpdateInterval);
    }
}

void InfoBeam::Describe(Type<InfoBeam>& type) {
    type.Field("LaserBeamTransform", &InfoBeam::LaserBeamTransform);
    type.Field("LaserBeam", &InfoBeam::LaserBeam);
    type.Field("LaserBeamDot", &InfoBeam::LaserBeamDot);
    type.Field("hideWhenNotAimingAtObject", &InfoBeam::hideWhenNotAimingAtObject);
    type.Field("raycastLayerMask", &InfoBeam::raycastLayerMask);
}

void InfoBeam::OnFrame() {
    constexpr float reach = 10000;
    if (!LaserBeamTransform || !LaserBeamDot) return;
    const auto hit = Physics::CastRay({Owner().Position(), Owner().Forward()}, reach, raycastLayerMask);
    float length = hideWhenNotAimingAtObject ? 0 : reach;
    if (hit) {
        length = hit->distance;
        if (const Ref<IInfoObject> info = hit->collider->GetComponentInParent<IInfoObject>()) {
            info->ShowInfo();
        } else if (hideWhenNotAimingAtObject) {
            length = 0;
        }
    }
    scale = length;
    const Vec3 size = LaserBeamTransform->LocalScale();
    LaserBeamTransform->SetLocalScale({size.x, size.y, length});
    if (LaserBeam) LaserBeam->SetActive(length != 0);
    LaserBeamDot->SetActive(length != 0);
}

}  // namespace Orvane
