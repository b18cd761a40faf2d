/*
 * Turns the grab and release events of one grabbable into a two-handed scaling gesture. A grab
 * shifts the previous hand into oldController, a release records what was let go, and if both
 * hands then press the grab button a routine starts. That routine polls the hands once a frame,
 * waits out the dead zone and sets the local scale until a button comes up or oldController is
 * cleared.
 */
#include "presence/network/scaling/VRScalable.h"

namespace {

using namespace engine;
using INTERACTIONBUTTON = Tavorin::BaseGrabbable::INTERACTIONBUTTON;

/// Metres that the hands must move closer or apart before the object starts to change.
constexpr float deadZone = 0.05f;

}  // namespace

void VRScalable::Describe(Type<VRScalable>& type) {
    type.Requires<BaseGrabbable>();
}

void VRScalable::OnCreate() {
    grabbable = GetComponent<BaseGrabbable>();
}

void VRScalable::OnEnable() {
    grabbable->OnGrabbed.Subscribe(this, &VRScalable::OnGrabbed);
    grabbable->OnReleased.Subscribe(this, &VRScalable::OnReleased);
}

void VRScalable::OnDisable() {
    if (!grabbable) return;
    grabbable->OnGrabbed.Unsubscribe(this, &VRScalable::OnGrabbed);
    grabbable->OnReleased.Unsubscribe(this, &VRScalable::OnReleased);
}

void VRScalable::OnGrabbed(TOV_Controller& controller, Tavorin::Interactable& interactable) {
    if (grabbable != &interactable) return Log::Warning(this, "What?!");
    const Ref<TOV_XR_Controller> hand = dynamic_cast<TOV_XR_Controller*>(&controller);
    if (!hand) return;
    // A second grab by the same hand changes neither field; otherwise both would name one hand and
    // the distance between them would be zero.
    if (hand != newController) {
        oldController = newController;
        newController = hand;
    }
    // When hand B takes the object from hand A, A's release has set oldGrabbable and B's grab has
    // moved A to oldController, so both sides of the comparison are this object.
    if (!oldController || !newController || oldGrabbable != newController->grabbedBaseGrabbable) return;
    if (BothHandsPressed()) {
        // A routine still running from an earlier takeover would write the scale too, from another
        // starting size.
        scaling.Stop();
        scaling = StartRoutine(ScaleWithBothHands());
    } else {
        oldController = nullptr;
    }
}

void VRScalable::OnReleased(TOV_Controller& controller, Tavorin::Interactable& interactable) {
    if (grabbable != &interactable) return Log::Warning(this, "What?!");
    if (newController == &controller) {
        oldController = nullptr;
        oldGrabbable = dynamic_cast<BaseGrabbable*>(&interactable);
    } else {
        oldController = dynamic_cast<TOV_XR_Controller*>(&controller);
    }
}

bool VRScalable::IsGrabbedPressed(Ref<TOV_Controller> controller) const {
    if (!grabbable || !controller) {
        Log::Warning(this, "Why?");
        return false;
    }
    const TOV_Controller& c = *controller;
    const bool trigger = c.TriggerPressed(), grip = c.GripPressed();
    switch (grabbable->grabButton) {
    case INTERACTIONBUTTON::Trigger:
        return trigger || c.isWithinTriggerDownGraceTime() || (c.isWithinGrabNegativeGraceTime() && trigger);
    case INTERACTIONBUTTON::Grip:
        return grip || c.isWithinGripDownGraceTime() || (c.isWithinGrabNegativeGraceTime() && grip);
    case INTERACTIONBUTTON::TriggerAndGrip:
        return trigger || grip || c.isWithinTriggerDownGraceTime() || c.isWithinGripDownGraceTime() ||
               (c.isWithinGrabNegativeGraceTime() && (trigger || grip));
    }
    return false;
}

float VRScalable::HandDistance() const {
    return Distance(oldController->Owner().Position(), newController->Owner().Position());
}

Routine VRScalable::ScaleWithBothHands() {
    const float initialDistance = HandDistance();
    float controllerDistance = initialDistance;
    const Vec3 initialScale = Owner().LocalScale();
    while (std::abs(controllerDistance - initialDistance) < deadZone) {
        if (!oldController) co_return;
        if (!BothHandsPressed()) {
            oldController = nullptr;
            co_return;
        }
        controllerDistance = HandDistance();
        co_await NextFrame();
    }
    // Measured anew once the dead zone is passed, so the ratio starts near 1 and the object does
    // not jump by the distance already moved.
    const float initialSqrDistance = HandDistance() * HandDistance();
    while (oldController && BothHandsPressed()) {
        // Taken against the fixed start values, so nothing accumulates: from 0.5 m to 0.6 m gives
        // 0.36 / 0.25, or 1.44 times initialScale.
        const float distance = HandDistance();
        // Squared on purpose: doubling the distance makes the object four times as large.
        Owner().SetLocalScale(initialScale * (distance * distance / initialSqrDistance));
        co_await NextFrame();
    }
    co_await NextFrame();
}
