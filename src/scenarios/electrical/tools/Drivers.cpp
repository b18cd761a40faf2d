/*
 * Lets two tools drive screws: a hand screwdriver that follows the thumbstick's sweep, and an
 * electric drill that starts a screw's automatic turn. Both find their target through
 * NearestScrew, which searches the shared registry in ScrewBehaviour, so a screw outside that
 * registry cannot be picked. Held tools measure from driverPoint each frame, while a desktop click
 * measures from the point where a mouse ray hits the "Screw" layer. The screw itself owns its
 * angle and end stops; the tools pass it turns and read back whether it is blocked or still
 * rotating.
 */
#include "scenarios/electrical/tools/Drivers.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "interaction/controllers/TOV_Controller.h"
#include "interaction/grab/BaseGrabbable.h"
#include "interaction/teleport/Teleporter.h"
#include "scenarios/electrical/tools/ScrewBehaviour.h"

namespace Electrical {

// The bound shrinks with each closer screw, so one pass suffices. With reach 0.01 and screws at
// 0.008 and 0.004 the second wins; one at exactly 0.01 is rejected, and of two equally near the
// earlier registered stays. Returns null if none qualifies.
Ref<ScrewBehaviour> NearestScrew(Vec3 point, float reach) {
    Ref<ScrewBehaviour> nearest;
    float best = reach;
    for (const Ref<ScrewBehaviour>& screw : ScrewBehaviour::AllActiveScrews()) {
        if (!screw) continue;
        const float distance = Distance(screw->Owner().Position(), point);
        if (distance < best) {
            best = distance;
            nearest = screw;
        }
    }
    return nearest;
}

// The ray supplies just a point; the screw is then chosen by distance to its owner's position. A
// hit on a collider farther than `reach` from that position therefore yields null.
Ref<ScrewBehaviour> ScrewUnderMouse(float reach) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return nullptr;
    const auto hit =
        Physics::CastRay(camera->ScreenPointToRay(Input::MousePosition()), 20, LayerMask(Layer::Named("Screw")));
    return hit ? NearestScrew(hit->point, reach) : nullptr;
}

void Screwdriver::Describe(Type<Screwdriver>& type) {
    type.Field("driverPoint", &Screwdriver::driverPoint).Required();
    type.Field("minScrewDistance", &Screwdriver::minScrewDistance);
    type.Operation("ToggleTeleportOnGrab", &Screwdriver::ToggleTeleportOnGrab);
}

void Screwdriver::OnEnable() {
    baseGrabbable = GetComponent<Tavorin::BaseGrabbable>();
    if (!baseGrabbable) return;
    baseGrabbable->OnGrabbedEvent.Subscribe(this, [this] {
        // The release comes after the grabbable has forgotten its hand, so the hand is kept here.
        holdingController = baseGrabbable->interactor;
        ToggleTeleportOnGrab(false);
    });
    baseGrabbable->OnReleasedEvent.Subscribe(this, [this] { ToggleTeleportOnGrab(true); });
}

void Screwdriver::OnDisable() {
    if (!baseGrabbable) return;
    baseGrabbable->OnGrabbedEvent.UnsubscribeAll(this);
    baseGrabbable->OnReleasedEvent.UnsubscribeAll(this);
}

// Uses the current hand if there is one and otherwise the remembered one, which is what lets the
// release handler switch the teleporter back on. Inactive children are searched too.
void Screwdriver::ToggleTeleportOnGrab(bool isON) {
    const Ref<Tavorin::TOV_Controller> controller =
        baseGrabbable && baseGrabbable->interactor ? baseGrabbable->interactor : holdingController;
    if (!controller) return;
    if (const auto teleporter = controller->GetComponentInChildren<Tavorin::Teleporter>(Inactive::Include)) {
        teleporter->SetEnabled(isON);
    }
}

void Screwdriver::OnFrame() {
    if (!baseGrabbable || !baseGrabbable->IsGrabbed() || !baseGrabbable->interactor) {
        // Forgetting the direction makes the next grab start from zero, so its first frame gives
        // angle 0 instead of a jump from the old stick position.
        lastthumbstickAxis = {};
        return;
    }
    const Vec2 c = baseGrabbable->interactor->GetAxis(), p = lastthumbstickAxis;
    float angle = 0;
    // Zero when either stick sample is centred; the angle then stays 0 and the division below is
    // skipped.
    const double magnitudes = std::sqrt(double(Dot(p, p)) * double(Dot(c, c)));
    if (magnitudes >= 1e-15) {
        // Rounding can push the quotient just past 1, for which acos returns NaN.
        const double cosine = std::clamp(double(Dot(p, c)) / magnitudes, -1.0, 1.0);
        angle = static_cast<float>(std::acos(cosine) * 180 / std::numbers::pi);
        // The cross product supplies the sign that acos lacks. From (1, 0) to (0, 1) it is 1,
        // giving +90 degrees, which loosens; the reverse sweep gives -90.
        if (p.x * c.y - p.y * c.x < 0) angle = -angle;
    }
    // Stored before the early returns below, so a sweep made against an end stop is not added up
    // and released later.
    lastthumbstickAxis = c;
    currentScrew = driverPoint ? NearestScrew(driverPoint->Position(), minScrewDistance) : nullptr;
    if (currentScrew) {
        if (Dot(c, c) < 1e-10f) return;
        // A screw at its loose end (2) refuses positive turns and one at its tight end (1)
        // negative ones. Returning here also holds the screwdriver still and leaves the event
        // unraised; turning away from the stop still works.
        if ((angle > 0 && currentScrew->IsRotationBlocked() == 2) ||
            (angle < 0 && currentScrew->IsRotationBlocked() == 1)) {
            return;
        }
    }
    Owner().SetLocalRotation(Owner().LocalRotation() * Quat::AngleAxis(-angle, Vec3::right));
    if (currentScrew) currentScrew->RotateScrew(angle);
    OnScrewdriverRotation.Raise(angle);
}

void Screwdriver::UseTool() {
    const Ref<ScrewBehaviour> screw = ScrewUnderMouse(minScrewDistance);
    if (!screw || screw->ScrewIsCurrentlyRotating()) return;
    screw->AutoRotateScrew();
}

void ElectricDrillController::Describe(Type<ElectricDrillController>& type) {
    type.Field("driverPoint", &ElectricDrillController::driverPoint).Required();
    type.Field("animator", &ElectricDrillController::animator);
    type.Field("aSource", &ElectricDrillController::aSource);
    type.Field("clip", &ElectricDrillController::clip);
    type.Field("minScrewDistance", &ElectricDrillController::minScrewDistance);
    type.Field("cooldownTime", &ElectricDrillController::cooldownTime);
    type.Field("drillTime", &ElectricDrillController::drillTime);
    type.Operation("UseTool", &ElectricDrillController::UseTool);
}

void ElectricDrillController::OnStart() {
    baseGrabbable = GetComponent<Tavorin::BaseGrabbable>();
    cooldown = 0;
}

// The frame that brings the cooldown to zero or below still returns, so the next check comes one
// frame later.
void ElectricDrillController::OnFrame() {
    if (cooldown > 0) {
        cooldown -= Time::Delta();
        return;
    }
    if (baseGrabbable && baseGrabbable->IsGrabbed()) ScrewCheck();
}

void ElectricDrillController::ScrewCheck() {
    if (!driverPoint) return;
    const Ref<ScrewBehaviour> screw = NearestScrew(driverPoint->Position(), minScrewDistance);
    if (!screw || screw->ScrewIsCurrentlyRotating()) return;
    // Reached while drilling when the nearest screw is not itself turning, for example after
    // moving to a second one. Stopping the routine skips the steps after its wait, so the
    // animation stop and the cooldown are done here.
    if (drillingRoutine.IsRunning()) {
        drillingRoutine.Stop();
        DeactivateDrill();
        cooldown = cooldownTime;
    }
    drillingRoutine = StartRoutine(Drill(screw));
}

Routine ElectricDrillController::Drill(Ref<ScrewBehaviour> screw) {
    // The direction must be read before the turn starts, because the screw changes its half on the
    // way. A loose screw gets clockwise, a tight one counter-clockwise.
    ActivateDrill(!screw->IsTightlyScrewed());
    screw->AutoRotateScrew();
    if (aSource && clip) aSource->PlayOnce(clip);
    co_await Seconds(drillTime);
    DeactivateDrill();
    cooldown = cooldownTime;
}

void ElectricDrillController::ActivateDrill(bool clockwiseRotation) {
    if (animator) animator->SetTrigger(clockwiseRotation ? "Clockwise" : "CounterClockwise");
}

void ElectricDrillController::DeactivateDrill() {
    if (animator) animator->SetTrigger("Stop");
}

// Borrows driverPoint: it is moved to the hit so that ScrewCheck measures from there, then put
// back. The local position is saved, so it returns to the same place relative to its parent. Drill
// receives the screw and not the point, so the restore cannot disturb a started turn. The cooldown
// is tested in OnFrame and does not hold back a click.
void ElectricDrillController::UseTool() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !driverPoint) return;
    const auto hit =
        Physics::CastRay(camera->ScreenPointToRay(Input::MousePosition()), 20, LayerMask(Layer::Named("Screw")));
    if (!hit) return;
    const Vec3 before = driverPoint->LocalPosition();
    driverPoint->SetPosition(hit->point);
    ScrewCheck();
    driverPoint->SetLocalPosition(before);
}

}  // namespace Electrical
