/*
 * Moves listed objects or bodies back to recorded poses or to the poses of targets, with one
 * routine for each list entry. OnStart records the poses, so it has to run before a reset can use
 * them. DoReset stops the routines of the last reset and starts new ones, whose handles
 * IsResetting asks. Objects, poses and targets belong together by index. The transform version
 * first frees the object from its snap field and obtains authority; the body version goes straight
 * to the move.
 */
#include "training/common/Resetters.h"

#include "engine/net/Authority.h"
#include "engine/net/NetworkRigidBody.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/content/ContentFault.h"
#include "interaction/snapping/SnapField.h"
#include "interaction/snapping/Snappable.h"
#include "sdk/identity/OrvaneNetworkIdentity.h"
#include "training/common/SnapGrid.h"

namespace Orvane::Common {
namespace {

bool AnyRunning(const std::vector<RoutineHandle>& routines) {
    return std::ranges::any_of(routines, [](const RoutineHandle& each) { return each.IsRunning(); });
}

// A template because the two resetters list different reference types. Three objects with two
// targets give one report, for index 2; an unset target is reported in the same way.
template <class List>
void CheckTargets(const Component& resetter, const List& objects, std::vector<Ref<SceneObject>>& targets,
                  bool useStartPositions) {
    if (useStartPositions) return;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (i >= targets.size() || !targets[i]) {
            ContentFault("{} has no target for its object {}; that one stays where it is", resetter.Label(), i);
        }
    }
}

}  // namespace

void TransformResetter::Describe(Type<TransformResetter>& type) {
    type.Field("transforms", &TransformResetter::transforms);
    type.Field("targetTransforms", &TransformResetter::targetTransforms);
    type.Field("useStartPositions", &TransformResetter::useStartPositions);
    type.Field("useSnapPoints", &TransformResetter::useSnapPoints);
    // The wrappers give content a reset without a delay argument and one with it; the unary plus
    // turns each captureless lambda into a plain function pointer.
    type.Operation("DoReset", +[](TransformResetter& self) { self.DoReset(0); });
    type.Operation("DoResetAfter", +[](TransformResetter& self, float delay) { self.DoReset(delay); });
}

void TransformResetter::Validate() {
    CheckTargets(*this, transforms, targetTransforms, useStartPositions);
}

void TransformResetter::OnStart() {
    if (!useStartPositions) return;
    poses.clear();
    // An unset entry still adds a default pose, so that later indices keep matching; ResetOne
    // leaves on the null object before that pose is used.
    for (const Ref<SceneObject>& each : transforms) poses.push_back(each ? each->WorldPose() : Pose{});
}

void TransformResetter::DoReset(float delay) {
    // Without this, a routine still waiting from the last reset could move an object a second
    // time.
    for (const RoutineHandle& each : resets) each.Stop();
    resets.clear();
    for (std::size_t i = 0; i < transforms.size(); ++i) resets.push_back(StartRoutine(ResetOne(i, delay)));
}

bool TransformResetter::IsResetting() const {
    return AnyRunning(resets);
}

Routine TransformResetter::ResetOne(std::size_t index, float delay) {
    if (delay > 0) co_await Seconds(delay);
    // Object and target are looked up after the delay, so a target that moves during the delay
    // counts with its new pose. The destination is then fixed, and later waits do not change it.
    const Ref<SceneObject> object = transforms[index];
    // An entry added after OnStart has no recorded pose, so it falls back to its target if it has
    // one.
    const bool fromStart = useStartPositions && index < poses.size();
    const Ref<SceneObject> target = index < targetTransforms.size() ? targetTransforms[index] : nullptr;
    if (!object || (!fromStart && !target)) co_return;
    const Pose destination = fromStart ? poses[index] : target->WorldPose();

    if (const auto snappable = object->GetComponent<Tavorin::Snappable>()) {
        const auto field = snappable->CurrentSnapField();
        // An object already within 0.001 of its destination stays in its field. One 0.02 away is
        // released, and the routine yields a frame so that the pose is written later than the
        // release.
        if (field && Distance(object->Position(), destination.position) > 0.001f) {
            field->ExtReleaseObject();
            co_await NextFrame();
        }
    }
    const auto networked = object->GetComponent<NetworkRigidBody>();
    // A spawned network body asks for authority over its own network object. Anything else, an
    // unspawned network body included, goes by an identity on itself or a parent; with neither, it
    // is moved without a wait.
    if (networked && networked->IsSpawned()) {
        if (!co_await AcquireStateAuthority(networked->NetObject())) {
            co_return Log::Warning(this, "{} is held by another user; it was not reset.", object->Name());
        }
    } else if (const auto identity = object->GetComponentInParent<OrvaneNetworkIdentity>()) {
        if (!co_await identity->WaitForAuthority(authorityWaitSeconds)) {
            co_return Log::Warning(this, "{} is held by another user; it was not reset.", object->Name());
        }
    }

    // Asked again because the waits above can span frames in which the spawn state changes.
    const bool teleports = networked && networked->IsSpawned();
    // A recorded pose is that of the object itself, while SnapToPosition takes the pose of the
    // hologram's pivot, so start poses bypass the grid placement.
    if (fromStart || !useSnapPoints) {
        if (teleports) {
            networked->Teleport(destination);
        } else {
            object->SetWorldPose(destination);
        }
    } else if (const auto snapping = object->GetComponent<SnapToGrid>()) {
        snapping->SnapToPosition(destination.position, destination.rotation);
    }
    // Keeps the routine running until the next frame, so IsResetting still holds right after the
    // move.
    co_await NextFrame();
}

void RigidbodyResetter::Describe(Type<RigidbodyResetter>& type) {
    type.Field("bodies", &RigidbodyResetter::bodies);
    type.Field("targetTransforms", &RigidbodyResetter::targetTransforms);
    type.Field("useStartPositions", &RigidbodyResetter::useStartPositions);
    type.Field("useSnapPoints", &RigidbodyResetter::useSnapPoints);
    type.Operation("DoReset", +[](RigidbodyResetter& self) { self.DoReset(0); });
}

void RigidbodyResetter::Validate() {
    CheckTargets(*this, bodies, targetTransforms, useStartPositions);
}

void RigidbodyResetter::OnStart() {
    if (!useStartPositions) return;
    poses.clear();
    for (const Ref<RigidBody>& each : bodies) poses.push_back(each ? each->WorldPose() : Pose{});
}

void RigidbodyResetter::DoReset(float delay) {
    for (const RoutineHandle& each : resets) each.Stop();
    resets.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i) resets.push_back(StartRoutine(ResetOne(i, delay)));
}

bool RigidbodyResetter::IsResetting() const {
    return AnyRunning(resets);
}

Routine RigidbodyResetter::ResetOne(std::size_t index, float delay) {
    if (delay > 0) co_await Seconds(delay);
    // Even with no delay the body is moved a frame after DoReset, not within the call.
    co_await NextFrame();
    const Ref<RigidBody> body = bodies[index];
    const Ref<SceneObject> target = index < targetTransforms.size() ? targetTransforms[index] : nullptr;
    if (!body) co_return;
    // A recorded pose wins over useSnapPoints; the target is used when there is none for this
    // index.
    if (useStartPositions && index < poses.size()) {
        body->MoveTo(poses[index]);
    } else if (target && useSnapPoints) {
        if (const auto snapping = body->GetComponent<SnapToGrid>()) {
            snapping->SnapToPosition(target->Position(), target->Rotation());
        }
    } else if (target) {
        body->MoveTo(target->WorldPose());
    }
    co_await NextFrame();
}

}  // namespace Orvane::Common
