/*
 * Culls canvases, media walls and link buttons by distance from the main camera, and drives a beam
 * that raycasts for information objects. The three cullers share one pattern: the room-loaded
 * event calls `Collect`, which stops the old routines and starts a loop; the loop waits a frame,
 * rebuilds its object list and then polls. Link buttons run a second, faster loop that tests the
 * view on the shortlist left by the distance loop. `InfoBeam` stands apart and works every frame.
 */
#include "rooms/spawners/Cullers.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Search.h"
#include "engine/ui/Canvas.h"
#include "rooms/Collaborators.h"
#include "rooms/lifecycle/RoomController.h"

namespace Orvane {

namespace {

// Compares squares, which spares a root and keeps the limit inclusive: at distance 50, an offset
// of (30, 0, 40) gives 2500 <= 2500 and counts as within. Distances run between object origins, so
// size plays no part.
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

// Stopping first matters: otherwise the previous room's loop would go on polling beside the new
// one, on the same lists.
void CanvasCuller::Collect() {
    StopAllRoutines();
    StartRoutine(Cull());
}

Routine CanvasCuller::Cull() {
    co_await NextFrame();
    allCanvases.clear();
    // Inactive canvases are collected too, so that one shown later is already under control.
    // On-screen canvases are left out, as they have no place in the room to measure from.
    for (const Ref<ui::Canvas>& canvas : FindAll<ui::Canvas>(Inactive::Include))
        if (!canvas->IsOnScreen()) allCanvases.push_back(canvas);
    while (true) {
        // Runs once per change of the switch. Turning culling off must re-enable the canvases, or
        // those that were far away would stay dark; the change is noticed at the next pass, up to
        // one interval later.
        if (distanceCullingEnabled != previousDistanceCullingEnabled) {
            previousDistanceCullingEnabled = distanceCullingEnabled;
            if (!distanceCullingEnabled) EnableAllCanvases();
        }
        if (!distanceCullingEnabled) {
            co_await Seconds(distanceUpdateInterval);
            continue;
        }
        canvasesWithinDistance.clear();
        // Without a camera there is nothing to measure from, so the canvases keep their state and
        // the search is repeated a second later.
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

// Reaches just the canvases gathered by the last `Cull`; before a room has loaded the list is
// empty and nothing happens.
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
    // The interface is no component itself, so the cast finds the component behind it, whose owner
    // is what gets switched.
    for (const Ref<IMediaWall>& wall : FindAll<IMediaWall>(Inactive::Include))
        if (auto* component = dynamic_cast<Component*>(wall.Get())) allMediaWalls.emplace_back(&component->Owner());
    while (true) {
        if (!mainCamera) {
            mainCamera = Camera::Main();
            co_await Seconds(1);
            continue;
        }
        // Deactivates the whole object, not one component. The references were gathered
        // beforehand, so a wall that is off can still be reached and switched on again.
        for (const Ref<SceneObject>& wall : allMediaWalls)
            if (wall) wall->SetActive(Within(*mainCamera, *wall, cullDistance));
        co_await Seconds(distanceUpdateInterval);
    }
}

void UILinkButtonCuller::Describe(Type<UILinkButtonCuller>& type) {
    type.Field("cullDistance", &UILinkButtonCuller::cullDistance);
    type.Field("distanceUpdateInterval", &UILinkButtonCuller::distanceUpdateInterval);
    type.Field("visibilityUpdateInterval", &UILinkButtonCuller::visibilityUpdateInterval);
    type.Field("viewportMargin", &UILinkButtonCuller::viewportMargin);
}

void UILinkButtonCuller::OnCreate() {
    RoomController::OnRoomLoaded().Subscribe(this, &UILinkButtonCuller::Collect);
}

void UILinkButtonCuller::Collect() {
    StopAllRoutines();
    StartRoutine(CullByDistance());
}

Routine UILinkButtonCuller::CullByDistance() {
    // The buttons spawned for this room exist one frame after it has loaded.
    co_await NextFrame();
    allUIButtons.clear();
    for (const Ref<ILinkButton>& button : FindAll<ILinkButton>(Inactive::Include)) {
        auto* component = dynamic_cast<Component*>(button.Get());
        if (component && button->IsFlat()) allUIButtons.emplace_back(&component->Owner());
    }
    // Started after the list is rebuilt, and on this component, so that the `StopAllRoutines` in
    // `Collect` ends both loops together.
    StartRoutine(CullByView());
    while (true) {
        linkButtonsWithinDistance.clear();
        if (!mainCamera) {
            mainCamera = Camera::Main();
            co_await Seconds(1);
            continue;
        }
        for (const Ref<SceneObject>& button : allUIButtons) {
            if (!button) continue;
            if (Within(*mainCamera, *button, cullDistance)) {
                // A near button is shortlisted but not activated here; `CullByView` decides that,
                // so a button behind the player doesn't flash on.
                linkButtonsWithinDistance.push_back(button);
            } else {
                button->SetActive(false);
            }
        }
        co_await Seconds(distanceUpdateInterval);
    }
}

// With the default intervals this runs about ten times per distance pass, so buttons follow a
// turning head quickly while the full list is measured less often.
Routine UILinkButtonCuller::CullByView() {
    while (true) {
        if (mainCamera)
            for (const Ref<SceneObject>& button : linkButtonsWithinDistance)
                if (button) button->SetActive(InView(*button));
        co_await Seconds(visibilityUpdateInterval);
    }
}

// Viewport coordinates run from 0 to 1 across the view. With a margin of 0.2, x = -0.1 still
// counts as inside and x = 1.25 does not.
bool UILinkButtonCuller::InView(const SceneObject& button) const {
    const Vec3 point = mainCamera->WorldToViewport(button.Position());
    // Points up to one unit behind the camera plane still count.
    const auto inside = [this](float coordinate) {
        return coordinate > -viewportMargin && coordinate < 1 + viewportMargin;
    };
    return point.z > -1 && inside(point.x) && inside(point.y);
}

void InfoBeam::Describe(Type<InfoBeam>& type) {
    type.Field("LaserBeamTransform", &InfoBeam::LaserBeamTransform);
    type.Field("LaserBeam", &InfoBeam::LaserBeam);
    type.Field("LaserBeamDot", &InfoBeam::LaserBeamDot);
    type.Field("hideWhenNotAimingAtObject", &InfoBeam::hideWhenNotAimingAtObject);
    type.Field("raycastLayerMask", &InfoBeam::raycastLayerMask);
}

// The length follows from the ray: an information object gives the hit distance, and so does
// another hit unless hiding is on, which gives 0. A miss gives 0 when hiding and the full reach
// otherwise.
void InfoBeam::OnFrame() {
    constexpr float reach = 10000;
    if (!LaserBeamTransform || !LaserBeamDot) return;
    const auto hit = Physics::CastRay({Owner().Position(), Owner().Forward()}, reach, raycastLayerMask);
    float length = hideWhenNotAimingAtObject ? 0 : reach;
    if (hit) {
        length = hit->distance;
        // Searches upwards from the collider, which may sit on a child of the object that holds
        // the information.
        if (const Ref<IInfoObject> info = hit->collider->GetComponentInParent<IInfoObject>()) {
            info->ShowInfo();
        } else if (hideWhenNotAimingAtObject) {
            length = 0;
        }
    }
    scale = length;
    const Vec3 size = LaserBeamTransform->LocalScale();
    // Only z is stretched, so the beam's thickness is kept.
    LaserBeamTransform->SetLocalScale({size.x, size.y, length});
    if (LaserBeam) LaserBeam->SetActive(length != 0);
    LaserBeamDot->SetActive(length != 0);
}

}  // namespace Orvane
