/*
 * Turns the mouse wheel into a target distance, then moves the camera anchor each frame along its
 * local z, as far towards that distance as walls and panels leave free. The wheel, the hotkey and
 * forcing change only `targetDistance`; `MoveCamera` does the moving and sets `isZoomOut` from
 * where the camera really is, which decides whether the own avatar shows. `EnterFirstPerson` sets
 * target, position and flag together instead. `OnStart` has to run while the anchor is at the
 * head, because the position it stores there is the origin of the zoom.
 */
#include "presence/desktop/PlayerViewChanger.h"

#include "common/RoomEvents.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Search.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Element.h"
#include "engine/ui/pointer/EventSystem.h"
#include "engine/ui/widgets/ScrollView.h"
#include "presence/avatars/AvatarHost.h"
#include "presence/avatars/AvatarRig.h"
#include "presence/avatars/DesktopAvatar.h"
#include "rooms/players/OrvanePlayer.h"
#include "shell/input/HotkeyManager.h"

namespace Orvane {

void PlayerViewChanger::Describe(Type<PlayerViewChanger>& type) {
    type.Field("minZoomDistance", &PlayerViewChanger::minZoomDistance);
    type.Field("initialZoomDistance", &PlayerViewChanger::initialZoomDistance);
    type.Field("maxZoomDistance", &PlayerViewChanger::maxZoomDistance);
    type.Field("zoomSpeed", &PlayerViewChanger::zoomSpeed);
    type.Field("moveSpeed", &PlayerViewChanger::moveSpeed);
    type.Field("minDistanceThreshold", &PlayerViewChanger::minDistanceThreshold);
    type.Field("zoomOutPositionThreshold", &PlayerViewChanger::zoomOutPositionThreshold);
    type.Field("cameraAnchor", &PlayerViewChanger::cameraAnchor);
    type.Field("movementModeController", &PlayerViewChanger::movementModeController);
    type.Operation("ToggleCameraZoom", &PlayerViewChanger::ToggleCameraZoom);
    type.Operation("SetTargetDistance", &PlayerViewChanger::SetTargetDistance);
    type.Property("IsForcedFirstPersonView", &PlayerViewChanger::IsForcedFirstPersonView,
                  &PlayerViewChanger::SetIsForcedFirstPersonView);
}

void PlayerViewChanger::OnCreate() {
    Singleton::OnCreate();
    if (!IsInstance()) return;
    RoomEvents::OnStartroomLoaded().Subscribe(this, [this] { inStartRoom = true; });
    RoomEvents::OnStartLoading().Subscribe(this, [this] { inStartRoom = false; });
    TellAvatars();
}

// The own avatar asks the view and the walker; they outlive its models.
void PlayerViewChanger::TellAvatars() {
    // The hooks look the instance up on each call instead of holding a pointer to it. Without an
    // instance they answer first person and not crouching.
    AvatarHost& host = AvatarHost::hooks();
    host.isFirstPersonView = [] {
        const Ref<PlayerViewChanger> view = Instance();
        return !view || view->IsFirstPersonView();
    };
    host.enterFirstPerson = [] {
        if (const Ref<PlayerViewChanger> view = Instance()) view->EnterFirstPerson();
    };
    host.updateAvatarVisuals = [](bool show) {
        if (const Ref<PlayerViewChanger> view = Instance())
            view->UpdateAvatarVisuals(show && !view->IsFirstPersonView());
    };
    host.isCrouching = [] {
        const Ref<PlayerViewChanger> view = Instance();
        const auto walker = view ? view->GetComponent<OrvaneDesktopPlayerController>() : nullptr;
        return walker && walker->IsCrouching();
    };
}

void PlayerViewChanger::EnterFirstPerson() {
    // The target has to become 0 as well, or the next `MoveCamera` would start back out. Setting
    // the flag here makes `IsFirstPersonView` true before any frame has run.
    targetDistance = 0;
    if (cameraAnchor) cameraAnchor->SetLocalPosition(localFirstPersonPos);
    isZoomOut = false;
    UpdateAvatarVisuals(false);
}

void PlayerViewChanger::OnStart() {
    if (!movementModeController) movementModeController = FindFirst<DesktopMovementModeController>();
    if (!cameraAnchor && Camera::Main()) cameraAnchor = Camera::Main()->Owner();
    if (cameraAnchor) localFirstPersonPos = cameraAnchor->LocalPosition();
    isForcedFirstPersonView = false;
    if (const auto hotkeys = HotkeyManager::Instance())
        hotkeys->OnChangePlayerViewHotkeyDown.Subscribe(this, &PlayerViewChanger::ToggleCameraZoom);
}

void PlayerViewChanger::SetIsForcedFirstPersonView(bool value) {
    isForcedFirstPersonView = value;
    // Only the target changes here; `MoveCamera` brings the camera in over the next frames.
    // Lifting the force leaves the target at 0, so the old distance does not come back.
    if (value) targetDistance = 0;
}

// While this holds, the camera stays where it is and `targetDistance` is kept. It also covers the
// null check of `cameraAnchor` for `MoveCamera` and `ClearDistance`, which use the anchor
// unchecked.
bool PlayerViewChanger::Rests() const {
    const bool flying = movementModeController &&
                        movementModeController->CurrentMode() == DesktopMovementModeController::MovementMode::Flight;
    return inStartRoom || !Common::OrvanePlayer::LocalPlayer() || flying || !cameraAnchor;
}

void PlayerViewChanger::OnFrame() {
    if (Rests()) return;
    const float wheel = Input::Axis("Mouse ScrollWheel");
    // The wheel is tested first, so the cast through the UI runs only in frames in which it
    // turned. The sign flips because `AdjustZoom` takes positive as outwards.
    if (wheel != 0 && !Input::MouseHeld(MouseButton::Left) && !PointerOverScrollView()) AdjustZoom(-wheel);
    MoveCamera();
}

bool PlayerViewChanger::PointerOverScrollView() const {
    for (const ui::Hit& hit : ui::EventSystem::CastAt(Input::MousePosition())) {
        if (hit.object && hit.object->GetComponentInParent<ui::ScrollView>()) return true;
    }
    return false;
}

void PlayerViewChanger::AdjustZoom(float s) {
    if (isForcedFirstPersonView) return;
    // The range between first person and the initial distance is jumped, not scrolled through.
    // With the defaults, one step out from 0 gives 1.5, and one step in from anywhere between 0.2
    // and 1.6 gives 0. Beyond that the distance changes gradually: from 1.5, a step of 0.1 in a
    // frame of 0.01 s adds 0.01 * 0.1 * 500 = 0.5 and gives 2.
    if (s > 0 && targetDistance < minZoomDistance) {
        targetDistance = initialZoomDistance;
    } else if (s < 0 && targetDistance > minZoomDistance && targetDistance < initialZoomDistance + 0.1f) {
        targetDistance = 0;
    } else {
        targetDistance += Time::Delta() * s * zoomSpeed;
    }
    // A step in from 0 lands in the gradual branch and goes negative, so the lower bound is needed
    // as well as the upper.
    targetDistance = Clamp(targetDistance, 0.f, maxZoomDistance);
}

void PlayerViewChanger::ToggleCameraZoom() {
    if (Rests() || isForcedFirstPersonView) return;
    targetDistance = targetDistance < minZoomDistance ? initialZoomDistance : 0;
}

// Moves by a share of the way that grows as the camera nears the character, so the view eases out and snaps in.
void PlayerViewChanger::MoveCamera() {
    const float d = std::min(targetDistance, ClearDistance());
    const Vec3 now = cameraAnchor->LocalPosition();
    // A wall that comes between the head and the camera moves the camera in front of it at once.
    const bool blocked = d < targetDistance && localFirstPersonPos.z - now.z > d;
    if (blocked) {
        cameraAnchor->SetLocalPosition(now.WithZ(localFirstPersonPos.z - d));
    } else {
        const float z = now.z;
        // Behind the head z is negative, so this is the sum of depth and target, not the way left.
        // It falls under the threshold only when both are near 0; farther back, the lines below
        // run every frame.
        if (std::abs(z - d) <= minDistanceThreshold) return;
        // With 0.02 s and a speed of 8, going in to 0 takes 0.16 * 1.6 / 1.5 = 17% of the way at z
        // -1.5, but 48% at z -0.05. The 0.1 keeps the share above zero at z 0, where the way out
        // starts.
        const float t = Clamp01(Time::Delta() * moveSpeed * (0.1f - z) / std::abs(z - d));
        const Vec3 goal = localFirstPersonPos + Vec3{0, 0, -d};
        cameraAnchor->SetLocalPosition(now.WithZ(Lerp(now.z, goal.z, t)));
    }
    // Taken from the position and not the target, so the avatar also hides when a wall pushes the
    // camera close to the head.
    isZoomOut = cameraAnchor->LocalPosition().z < zoomOutPositionThreshold;
    UpdateAvatarVisuals(isZoomOut);
    if (!desktopAnimationController)
        desktopAnimationController = Common::OrvanePlayer::FindOnLocalPlayer<AvatarDesktopAnimationController>();
    if (desktopAnimationController) desktopAnimationController->SetAvatarMode();
}

// How far behind the head the camera may go before it would look through a wall or furniture.
float PlayerViewChanger::ClearDistance() const {
    if (targetDistance <= 0) return 0;
    const SceneObject* pivot = cameraAnchor->Parent().Get();
    if (!pivot) return targetDistance;
    // The casts work in world space, but their result is used as a local z offset, which agrees as
    // long as the parent is not scaled.
    const Vec3 eye = pivot->TransformPoint(localFirstPersonPos);
    const Vec3 back = pivot->TransformDirection(Vec3{0, 0, -1});
    constexpr float radius = 0.15f, gap = 0.05f;
    const auto hit =
        Physics::CastSphere({eye, back}, radius, targetDistance, Physics::DefaultLayers(), Triggers::Ignore);
    const float reach = std::min(hit ? hit->distance : targetDistance, NearestPanel({eye, back}, targetDistance));
    // The gap keeps the camera off the surface: a hit at 1.2 gives 1.15, and one at 0.03 gives 0
    // instead of a point in front of the head.
    return reach < targetDistance ? std::max(0.f, reach - gap) : targetDistance;
}

// Signs and boards in the room are panels without colliders; seen from behind they would hide the whole view.
// Labels and plates that travel with people are left out.
float PlayerViewChanger::NearestPanel(const Ray& ray, float reach) {
    float nearest = reach;
    for (const Ref<ui::Canvas>& canvas : FindAll<ui::Canvas>()) {
        if (canvas->IsOnScreen() || !canvas->IsActiveAndEnabled()) continue;
        if (canvas->GetComponentInParent<Common::OrvanePlayer>()) continue;
        const SceneObject& panel = canvas->Owner();
        const auto along = Plane::Through(panel.Position(), panel.TransformDirection(Vec3::forward)).Intersect(ray);
        // `nearest` starts at `reach` and only shrinks, so the order of the canvases does not
        // matter and the result is `reach` when nothing is in the way.
        if (!along || *along >= nearest) continue;
        const Ref<ui::Element> whole = canvas->GetComponent<ui::Element>();
        if (!whole) continue;
        // A panel answers only a ray that meets its face, so one seen from behind is asked from the far side.
        std::optional<Vec2> at = whole->PointUnder(ui::Pointing::Along(ray));
        // The plane was met before `reach`, so a ray back from that end crosses it at the same
        // point.
        if (!at) at = whole->PointUnder(ui::Pointing::Along({ray.PointAt(reach), -ray.direction}));
        const Vec2 size = whole->Size();
        if (at && at->x >= 0 && at->y >= 0 && at->x <= size.x && at->y <= size.y) nearest = *along;
    }
    return nearest;
}

void PlayerViewChanger::UpdateAvatarVisuals(bool show) {
    // Looked up on each call until one is found; until then the call has no effect.
    if (!avatarManager) avatarManager = Common::OrvanePlayer::FindOnLocalPlayer<AvatarManager>();
    if (avatarManager) avatarManager->ShowAvatar(show);
}

}  // namespace Orvane
