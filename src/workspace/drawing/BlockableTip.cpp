/*
 * Stops a held pen's tip at the allowed depth of the surface it touches by moving the whole pen
 * back. Trigger events remember the latest two surfaces, IsInContact demotes the current one once
 * the tip is no longer near it, and FixContactPosition does the correction. The network tick
 * corrects the real transform if changeActualPosition is set; the render step corrects the
 * interpolated one, where there is one, and plays the contact sound.
 */
#include "workspace/drawing/BlockableTip.h"

#include "engine/net/NetworkTransform.h"
#include "engine/physics/Collider.h"
#include "workspace/drawing/Drawer.h"

namespace Quendral::Orvane {

void BlockableTip::Describe(Type<BlockableTip>& type) {
    type.Base<NetworkComponent>();
    type.Field("tip", &BlockableTip::tip).Required();
    type.Field("blockingLayers", &BlockableTip::blockingLayers);
    type.Field("grabbable", &BlockableTip::grabbable);
    type.Field("changeActualPosition", &BlockableTip::changeActualPosition);
    type.Field("audioType", &BlockableTip::audioType);
    // After the pen has been moved by the hands and by the board.
    type.Order(30);
}

void BlockableTip::OnCreate() {
    if (!grabbable) grabbable = GetComponent<Tavorin::Grabbable>();
    feedback = GetComponent<Feedback>();
}

void BlockableTip::OnTriggerStay(Collider& other) {
    SceneObject& object = other.Owner();
    if (!blockingLayers.Contains(object.GetLayer())) return;
    if (lastSurfaceInContact && &lastSurfaceInContact->Owner() == &object) return;
    // Coming back to the surface before swaps the two, so going to and fro between them needs no
    // new component lookup.
    if (previousSurfaceInContact && &previousSurfaceInContact->Owner() == &object) {
        std::swap(lastSurfaceInContact, previousSurfaceInContact);
        return;
    }
    previousSurfaceInContact = lastSurfaceInContact;
    lastSurfaceInContact = object.GetComponent<BlockingSurface>();
}

void BlockableTip::OnTriggerExit(Collider& other) {
    if (previousSurfaceInContact && &previousSurfaceInContact->Owner() == &other.Owner() && feedback)
        feedback->StopSound();
}

bool BlockableTip::IsInContact() {
    if (!lastSurfaceInContact || !tip) return false;
    if (lastSurfaceInContact->IsNear(tip->Position())) return true;
    // Kept as the previous surface, so OnTriggerStay can bring it back with a swap and
    // OnTriggerExit can still match it to stop the sound.
    previousSurfaceInContact = std::exchange(lastSurfaceInContact, nullptr);
    return false;
}

void BlockableTip::FixContactPosition(bool useInterpolationTargets) {
    lastContactDepth = 0;
    if (!IsGrabbed() || !IsInContact()) return;
    const Ref<NetworkTransform> networked = GetComponent<NetworkTransform>();
    SceneObject& pen = Owner();
    SceneObject& moved = useInterpolationTargets && networked ? networked->InterpolationTarget() : pen;
    // The tip as it sits on the moved transform.
    const Vec3 tipOnMoved = moved.TransformPoint(pen.InverseTransformPoint(tip->Position()));
    const SceneObject& surface = *lastSurfaceInContact->referential;
    const Vec3 local = surface.InverseTransformPoint(tipOnMoved);
    lastContactDepth = std::abs(local.z);
    const float maxDepth = lastSurfaceInContact->maxDepth;
    // Depth grows along the surface's local z. On an unscaled surface with maxDepth 0.01, a
    // local.z of 0.03 moves the pen back by 0.02 and leaves its rotation as it was.
    if (local.z <= maxDepth) return;
    const Vec3 allowed = surface.TransformPoint({local.x, local.y, maxDepth});
    moved.SetPosition(moved.Position() + (allowed - tipOnMoved));
}

void BlockableTip::OnNetworkTick() {
    if (changeActualPosition) FixContactPosition(false);
}

void BlockableTip::OnNetworkRender() {
    // Runs before the sound test, because its contact check may clear lastSurfaceInContact.
    FixContactPosition(true);
    if (IsGrabbed() && lastSurfaceInContact && !audioType.empty() && feedback) feedback->PlaySound(audioType);
}

}  // namespace Quendral::Orvane
