/*
 * Lets the mouse stand in for the hands: the left button grabs what it points at or, failing that,
 * aims the teleport beam, and the right hand stays at its rest pose beside the head. Each frame
 * settles grabbing first, then the beam, then the hand positions, and last the left hand's
 * direction if the beam is off. Later steps depend on `grabbed` and `isRayEnabled` as the earlier
 * ones left them. Hover listeners hear of the target whenever a search runs.
 */
#include "presence/standalone/MouseTeleport.h"

#include "engine/input/Input.h"
#include "presence/network/grabbing/NetworkGrabbable.h"
#include "presence/network/grabbing/NetworkHandColliderGrabbing.h"

namespace XR::Shared::Desktop {

namespace {

// Metres, but for the pitch in degrees.
constexpr float grabReach = 40, targetWithoutHit = 20, pointReach = 100, restingPitch = -40;

/// The grabbables that a hardware hand can take: networked ones, and those that the hand's collider grabs.
bool IsGrabbable(const SceneObject& object) {
    return object.GetComponentInParent<Grabbing::NetworkGrabbable>() ||
           object.GetComponentInParent<Grabbing::NetworkHandColliderBased::NetworkHandColliderGrabbable>();
}

}  // namespace

void MouseTeleport::Describe(Type<MouseTeleport>& type) {
    type.Field("rig", &MouseTeleport::rig);
    type.Field("mouseCamera", &MouseTeleport::mouseCamera);
    type.Field("forceFirstPersonView", &MouseTeleport::forceFirstPersonView);
}

void MouseTeleport::OnCreate() {
    if (!rig) rig = GetComponentInParent<Rig::HardwareRig>(Inactive::Include);
    if (!mouseCamera) mouseCamera = GetComponentInChildren<Camera>(Inactive::Include);
    // Rest poses are kept relative to the head, taken before `OnFrame` moves the hands, so that
    // they can follow the head later.
    const SceneObject& head = Head();
    if (rig->leftHand) {
        defaultLeftHandPosition = head.InverseTransformPoint(rig->leftHand->Owner().Position());
        defaultLeftHandRotation = head.Rotation().Inverse() * rig->leftHand->Owner().Rotation();
    }
    if (rig->rightHand) {
        defaultRightHandPosition = head.InverseTransformPoint(rig->rightHand->Owner().Position());
        defaultRightHandRotation = head.Rotation().Inverse() * rig->rightHand->Owner().Rotation();
    }
}

void MouseTeleport::OnStart() {
    if (forceFirstPersonView && mouseCamera) mouseCamera->Owner().SetWorldPose(Head().WorldPose());
    hardwareRigControl = GetComponentInParent<DesktopController>(Inactive::Include);
    grabberHand = beamerHand = rig->leftHand;
    if (beamerHand) rayBeamer = beamerHand->GetComponentInChildren<RayBeamer>(Inactive::Include);
}

void MouseTeleport::RegisterMouseTeleportHover(IMouseTeleportHover& listener) {
    // The list holds plain pointers and no duplicates. A listener must unregister before it is
    // destroyed.
    if (std::ranges::find(hoverListeners, &listener) == hoverListeners.end()) hoverListeners.push_back(&listener);
}

void MouseTeleport::UnregisterMouseTeleportHover(IMouseTeleportHover& listener) {
    std::erase(hoverListeners, &listener);
}

void MouseTeleport::OnFrame() {
    if (!mouseCamera || !grabberHand) return;
    if (rayBeamer) rayBeamer->isRayEnabled = false;
    const Ray ray = mouseCamera->ScreenPointToRay(Input::MousePosition());
    if (!grabbed) grabHandDistance = 0;

    const bool left = Input::MouseHeld(MouseButton::Left), right = Input::MouseHeld(MouseButton::Right);
    const bool releasedNow = Input::MouseUp(MouseButton::Left);
    const bool grabbedNow = left && !right && !grabbed && TryGrab(ray);
    // Dropping waits until the frame after the release. On the release frame itself `grabbed` is
    // still set, which keeps the beam branch below from treating the end of a grab as a teleport
    // aim.
    if (!left && !releasedNow && grabbed) Drop();

    std::optional<Vec3> target;
    // With listeners present the search runs every frame, even with no button held, so that they
    // get hover updates.
    if (!hoverListeners.empty()) target = SearchTarget(ray);
    if (!grabbedNow && !grabbed && !right && (left || releasedNow) && rayBeamer) {
        rayBeamer->isRayEnabled = true;
        // Reuses the hover result, which spares a second cast and a second round of notifications.
        if (!target) target = SearchTarget(ray);
        const SceneObject& origin = *rayBeamer->origin;
        SceneObject& hand = grabberHand->Owner();
        // Turns the hand by the world rotation that takes the beam's forward direction onto the
        // line to the target.
        hand.SetRotation(Quat::FromTo(origin.Forward(), *target - origin.Position()) * hand.Rotation());
    }
    PlaceRightHand();
    PlaceLeftHand(ray, grabbedNow);
    // Comes after the hands are placed, since `LookAt` depends on the hand's new position.
    if (!rayBeamer || !rayBeamer->isRayEnabled) {
        SceneObject& hand = grabberHand->Owner();
        hand.LookAt(ray.PointAt(pointReach));
        hand.SetRotation(hand.Rotation() * Quat::Euler(restingPitch, 0, 0));
    }
}

bool MouseTeleport::TryGrab(const Ray& ray) {
    const auto hit = Physics::CastRay(ray, grabReach);
    if (!hit || !IsGrabbable(hit->collider->Owner())) return false;
    if (rayBeamer) rayBeamer->CancelHit();
    grabberHand->Owner().SetPosition(hit->point);
    grabberHand->updateGrabWithAction = false;
    grabberHand->isGrabbing = true;
    grabbed = hit->BodyObject();
    // Fixes how far along the mouse ray the hand stays while holding: an object taken 3 m away is
    // carried at 3 m.
    grabHandDistance = Distance(ray.origin, hit->point);
    return true;
}

void MouseTeleport::Drop() {
    grabbed = {};
    grabberHand->isGrabbing = false;
}

Vec3 MouseTeleport::SearchTarget(const Ray& ray) {
    std::optional<RayHit> hit;
    if (rayBeamer && rayBeamer->BeamCast(hit, ray.origin, ray.direction)) {
        for (IMouseTeleportHover* listener : hoverListeners) listener->OnHoverHit(*hit);
        return hit->point;
    }
    for (IMouseTeleportHover* listener : hoverListeners) listener->OnNoHover();
    // With nothing hit, the beam still needs a point to aim at.
    return ray.PointAt(targetWithoutHit);
}

void MouseTeleport::PlaceRightHand() {
    if (!rig->rightHand) return;
    rig->rightHand->Owner().SetWorldPose(
        {Head().TransformPoint(defaultRightHandPosition), Head().Rotation() * defaultRightHandRotation});
}

void MouseTeleport::PlaceLeftHand(const Ray& ray, bool grabbedNow) {
    SceneObject& hand = grabberHand->Owner();
    if (grabbed) return hand.SetPosition(ray.PointAt(grabHandDistance));
    if (grabbedNow) return;
    const Vec3 rest = Head().TransformPoint(defaultLeftHandPosition) + ray.direction * HAND_RANGE;
    // Within 1 m the hand eases to its rest point, covering half the gap per frame at 60 frames a
    // second and all of it once a frame takes 1/30 s or more. From further away, as after a
    // distant grab, it jumps.
    const bool near = Distance(hand.Position(), rest) < 1;
    hand.SetPosition(near ? Lerp(hand.Position(), rest, Clamp01(Time::Delta() * 30)) : rest);
}

}  // namespace XR::Shared::Desktop
