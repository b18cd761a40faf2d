/*
 * Decides whether the headset may be at a position and spreads the news that it has moved. Calls
 * on the hardware rig's validation go to the handlers below it and then on to the local networked
 * rig's validation, which does the same for its own children. Moves are noticed per frame from the
 * head and per network tick from the networked rig. The fader listens for these moves and asks the
 * hardware validation whether the head's current place is allowed.
 */
#include "presence/locomotion/LocomotionValidation.h"

#include "presence/rig/HeadsetFade.h"

namespace XR::Shared::Locomotion {

namespace {

float DistanceSquared(Vec3 a, Vec3 b) {
    return (a - b).LengthSquared();
}

}  // namespace

void ChildrenBasedLocomotionValidation::OnCreate() {
    // Runs once, so components added below later are not asked or told. One component may enter
    // both lists.
    for (const Ref<Component>& component : GetComponentsInChildren<Component>(Inactive::Include)) {
        // The search also returns this component; kept in its own lists, it would call itself
        // without end.
        if (component.Get() == this) continue;
        auto* validator = dynamic_cast<ILocomotionValidator*>(component.Get());
        auto* observer = dynamic_cast<ILocomotionObserver*>(component.Get());
        if (validator) locomotionValidators.push_back(validator), validatorComponents.push_back(component);
        if (observer) locomotionObservers.push_back(observer), observerComponents.push_back(component);
    }
}

bool ChildrenBasedLocomotionValidation::CanMoveHeadset(Vec3 position) {
    for (std::size_t i = 0; i < locomotionValidators.size(); ++i) {
        // The first refusal ends the search, so later validators may not be asked. With no
        // validators every position is allowed.
        if (validatorComponents[i] && !locomotionValidators[i]->CanMoveHeadset(position)) return false;
    }
    return true;
}

void ChildrenBasedLocomotionValidation::OnDidMove() {
    for (std::size_t i = 0; i < locomotionObservers.size(); ++i) {
        if (observerComponents[i]) locomotionObservers[i]->OnDidMove();
    }
}

void ChildrenBasedLocomotionValidation::OnDidMoveFadeFinished() {
    for (std::size_t i = 0; i < locomotionObservers.size(); ++i) {
        if (observerComponents[i]) locomotionObservers[i]->OnDidMoveFadeFinished();
    }
}

void HardwareLocomotionValidation::Describe(Type<HardwareLocomotionValidation>& type) {
    type.Base<ChildrenBasedLocomotionValidation>();
    type.Requires<HardwareRig>();
    type.Field("checkHeadMovements", &HardwareLocomotionValidation::checkHeadMovements);
    type.Field("minHeadMovementDetected", &HardwareLocomotionValidation::minHeadMovementDetected);
}

void HardwareLocomotionValidation::OnCreate() {
    ChildrenBasedLocomotionValidation::OnCreate();
    hardwareRig = GetComponent<HardwareRig>();
    // Without a runner at this point `rigInfo` stays as it was set; if that is empty, only the
    // children are asked and told.
    if (hardwareRig->runner) rigInfo = RigInfo::FindRigInfo(hardwareRig->runner, false);
    // Computed once, so a later change to `minHeadMovementDetected` has no effect.
    minHeadMovementDetectedSqr = minHeadMovementDetected * minHeadMovementDetected;
}

Ref<NetworkLocomotionValidation> HardwareLocomotionValidation::NetworkValidation() const {
    if (!rigInfo || !rigInfo->localNetworkedRig) return {};
    return rigInfo->localNetworkedRig->GetComponentInChildren<NetworkLocomotionValidation>(Inactive::Include);
}

bool HardwareLocomotionValidation::CanMoveHeadset(Vec3 position) {
    if (!ChildrenBasedLocomotionValidation::CanMoveHeadset(position)) return false;
    const Ref<NetworkLocomotionValidation> network = NetworkValidation();
    // Both sides have to agree; without a networked rig the children's answer stands.
    return !network || network->CanMoveHeadset(position);
}

void HardwareLocomotionValidation::OnDidMove() {
    ChildrenBasedLocomotionValidation::OnDidMove();
    // The networked validation also reports moves from its own tick, so its observers can hear of
    // the same move twice.
    if (const Ref<NetworkLocomotionValidation> network = NetworkValidation()) network->OnDidMove();
}

void HardwareLocomotionValidation::OnDidMoveFadeFinished() {
    ChildrenBasedLocomotionValidation::OnDidMoveFadeFinished();
    if (const Ref<NetworkLocomotionValidation> network = NetworkValidation()) network->OnDidMoveFadeFinished();
}

// The reference point stays, so the call repeats every frame while the head is away from it.
void HardwareLocomotionValidation::OnFrame() {
    if (!checkHeadMovements) return;
    const Vec3 head = hardwareRig->headset->Owner().Position();
    // Squares are compared to save the root. With the default of 5 cm the limit is 0.0025: a head
    // 6 cm away gives 0.0036 and reports, one 4 cm away gives 0.0016 and does not.
    if (DistanceSquared(head, lastHeadMovement) > minHeadMovementDetectedSqr) OnDidMove();
}

void NetworkLocomotionValidation::Describe(Type<NetworkLocomotionValidation>& type) {
    type.Base<ChildrenBasedLocomotionValidation>();
    type.Requires<NetworkRig>();
    type.Order(50);  // After the rig has taken its input.
    type.Field("minimalDetectedMoveSqr", &NetworkLocomotionValidation::minimalDetectedMoveSqr);
}

void NetworkLocomotionValidation::OnCreate() {
    ChildrenBasedLocomotionValidation::OnCreate();
    rig = GetComponent<NetworkRig>();
}

void NetworkLocomotionValidation::OnNetworkTick() {
    const Vec3 position = rig->Owner().Position();
    const float moved = DistanceSquared(position, lastCheckedPosition);
    // Updated on every tick, reported or not, so the limit applies to the move within one tick.
    // With the default, 4 cm (0.0016) is reported and 3 cm (0.0009) is not, however many such
    // ticks follow each other.
    lastCheckedPosition = position;
    if (moved >= minimalDetectedMoveSqr) OnDidMove();
}

void InvalidMoveCameraFader::Describe(Type<InvalidMoveCameraFader>& type) {
    type.Field("fadeIfMovingHeadInInvalidZone", &InvalidMoveCameraFader::fadeIfMovingHeadInInvalidZone);
    type.Field("rig", &InvalidMoveCameraFader::rig);
    type.Field("hardwareLocomotionValidation", &InvalidMoveCameraFader::hardwareLocomotionValidation);
}

void InvalidMoveCameraFader::OnCreate() {
    if (!rig) rig = GetComponentInParent<HardwareRig>(Inactive::Include);
    if (!hardwareLocomotionValidation && rig)
        hardwareLocomotionValidation = rig->GetComponent<HardwareLocomotionValidation>();
}

// The headset's fader names its directions the other way round: fading in darkens.
void InvalidMoveCameraFader::OnDidMove() {
    if (!fadeIfMovingHeadInInvalidZone || !rig || !rig->headset->Fader() || !hardwareLocomotionValidation) return;
    // Asks about the place where the head already is, since a real head cannot be held back; only
    // the view can react.
    const bool valid = hardwareLocomotionValidation->CanMoveHeadset(rig->headset->Owner().Position());
    // `OnDidMove` can arrive every frame, so a fade starts only when the answer changes. Without
    // the flag each call would start another routine.
    if (valid && isInInvalidZone) {
        isInInvalidZone = false;
        StartRoutine(HeadsetFade::ToClear(rig->headset->fader));
    } else if (!valid && !isInInvalidZone) {
        isInInvalidZone = true;
        StartRoutine(HeadsetFade::ToDark(rig->headset->fader));
    }
}

}  // namespace XR::Shared::Locomotion
