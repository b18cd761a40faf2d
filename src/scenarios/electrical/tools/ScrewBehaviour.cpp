/*
 * Keeps a screw as one clamped angle, totalRotation, from which its rotation, its slide, its
 * end-stop state and its tight or loose half are derived. Hand turns and automatic turns both pass
 * through RotateScrew, so the limits and events are handled in one place. Enabling, disabling and
 * SetScrewInteractability maintain the shared registry that tools search. AutoScrewOnRotate is
 * independent of this and spins an object by the change in a knob's angle.
 */
#include "scenarios/electrical/tools/ScrewBehaviour.h"

#include "interaction/handles/Rotatable.h"

namespace Electrical {

void ScrewBehaviour::Describe(Type<ScrewBehaviour>& type) {
    type.Field("startScrewAsLoose", &ScrewBehaviour::startScrewAsLoose);
    type.Field("screw", &ScrewBehaviour::screw);
    type.Field("loosePosOffset", &ScrewBehaviour::loosePosOffset);
    type.Field("maxRotation", &ScrewBehaviour::maxRotation);
    type.Field("OnScrewIsActiveChanged", &ScrewBehaviour::OnScrewIsActiveChanged);
    type.Field("OnTightlyScrewed", &ScrewBehaviour::OnTightlyScrewed);
    type.Field("OnLooselyScrewed", &ScrewBehaviour::OnLooselyScrewed);
    type.Operation("RotateScrew", &ScrewBehaviour::RotateScrew);
    type.Operation("AutoRotateScrew", &ScrewBehaviour::AutoRotateScrew);
    type.Operation("SetScrewInteractability", &ScrewBehaviour::SetScrewInteractability);
    type.Operation("turnOffScrewInteractibility", &ScrewBehaviour::turnOffScrewInteractibility);
}

// The placed position is taken as the tight one and the loose one derived from it, so this must
// run before the first RotateScrew moves the part.
void ScrewBehaviour::OnCreate() {
    if (!screw) screw = &Owner();
    tightPos = screw->LocalPosition();
    loosePos = tightPos + loosePosOffset;
}

void ScrewBehaviour::OnEnable() {
    isTightlyScrewed = !startScrewAsLoose;
    allActiveScrews().emplace_back(this);
    // The half is already the final one, so driving to the start end raises nothing.
    RotateScrew(startScrewAsLoose ? maxRotation : -maxRotation);
}

void ScrewBehaviour::OnStart() {
    // A scene begins with every screw at its start end and none of them reachable for tools.
    SetEnabled(false);
}

void ScrewBehaviour::OnDisable() {
    std::erase(allActiveScrews(), Ref(this));
}

void ScrewBehaviour::RotateScrew(float rotationAngle) {
    if (!isScrewEnabled) return;
    totalRotation = std::clamp(totalRotation + rotationAngle, 0.f, maxRotation);
    if (screw) {
        screw->SetLocalRotation(Quat::AngleAxis(-totalRotation, Vec3::forward));
        // Share of the way back to tight: at 180 of 720 degrees f is 0.75. A zero maxRotation
        // would divide by zero, so it counts as tight.
        const float f = maxRotation > 0 ? 1 - totalRotation / maxRotation : 1;
        screw->SetLocalPosition(loosePos + (tightPos - loosePos) * f);
    }
    // The clamp returns the limits exactly, so these comparisons hold at the stops without a
    // tolerance.
    isRotationBlocked = totalRotation >= maxRotation ? 2 : totalRotation <= 0 ? 1 : 0;
    const bool tight = totalRotation <= maxRotation * 0.5f;
    if (tight == isTightlyScrewed) return;
    // Updated even when the latch below holds the event back, so IsTightlyScrewed stays correct.
    // The midpoint itself, 360 of 720, counts as tight.
    isTightlyScrewed = tight;
    if (!screwedEventHasBeenInvoked) (tight ? OnTightlyScrewed : OnLooselyScrewed).Raise();
    screwedEventHasBeenInvoked = true;
}

void ScrewBehaviour::AutoRotateScrew() {
    Log::Info(this, "AUTO ROTATE SCREW");
    if (rotateRoutine.IsRunning()) return;
    rotateRoutine = StartRoutine(AutoRotateScrewRoutine());
}

Routine ScrewBehaviour::AutoRotateScrewRoutine() {
    Log::Info(this, "AUTO ROTATE SCREW ROUTINE: {}", Name());
    float t = 0;
    screwedEventHasBeenInvoked = false;
    // The sign is fixed once at the start, since isTightlyScrewed flips at the midpoint and a
    // fresh reading would send the screw back.
    const float divisor = isTightlyScrewed ? SCREWINGTIME : -SCREWINGTIME;
    do {
        const float dt = Time::Delta();
        t += dt;
        // A 0.01 s frame turns 720 * 0.01 / 0.3 = 24 degrees. The loop ends once t has passed 0.3,
        // so the steps add up to slightly more than a full turn and the clamp absorbs the excess.
        RotateScrew(maxRotation * dt / divisor);
        co_await NextFrame();
    } while (t <= SCREWINGTIME);
}

void ScrewBehaviour::SetScrewInteractability(bool enable) {
    if (enable == isScrewEnabled) return;
    isScrewEnabled = enable;
    auto& screws = allActiveScrews();
    if (enable) {
        // OnEnable adds to the same list, so the screw may already be there; a second entry is
        // avoided.
        if (std::ranges::find(screws, Ref(this)) == screws.end()) screws.emplace_back(this);
    } else {
        std::erase(screws, Ref(this));
    }
    OnScrewIsActiveChanged.Raise();
}

void ScrewBehaviour::turnOffScrewInteractibility() {
    // Over a copy: a screw that is turned off leaves the list.
    const auto& active = allActiveScrews();
    const std::vector<Ref<ScrewBehaviour>> screws(active.begin(), active.end());
    for (const Ref<ScrewBehaviour>& each : screws) {
        if (each) each->SetScrewInteractability(false);
    }
    Log::Info(this, "All Screw Interactibility turned off.");
}

void AutoScrewOnRotate::Describe(Type<AutoScrewOnRotate>& type) {
    type.Field("rotatable", &AutoScrewOnRotate::rotatable).Required();
    type.Field("rotationFactor", &AutoScrewOnRotate::rotationFactor);
    type.Field("rotationAxis", &AutoScrewOnRotate::rotationAxis);
}

// Takes the knob's present angle as the baseline, so a knob that is already turned causes no jump
// in the first frame.
void AutoScrewOnRotate::OnStart() {
    if (rotatable) lastAngle = rotatable->TotalTurnedAngle();
}

void AutoScrewOnRotate::OnFrame() {
    if (!rotatable) return;
    const float angle = rotatable->TotalTurnedAngle();
    // A zero axis has no direction to normalise, so no spin is applied. Otherwise a knob going
    // from 10 to 14 degrees with factor 2 adds 8 degrees about the object's own axis.
    if (rotationAxis != Vec3()) {
        Owner().SetLocalRotation(Owner().LocalRotation() *
                                 Quat::AngleAxis((angle - lastAngle) * rotationFactor, rotationAxis.Normalized()));
    }
    // Advanced even without an axis, so setting one later does not replay earlier knob movement.
    lastAngle = angle;
}

}  // namespace Electrical
