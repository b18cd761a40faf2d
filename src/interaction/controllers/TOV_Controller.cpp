/*
 * Decides what a hand touches, when it grabs and when it lets go. Physics contacts choose the
 * touched interactable by priority and then by distance, and also leave a brief memory of it. The
 * frame update raises the button events, releases if the holding button came up, and then grabs
 * the touched or remembered object if its button is pressed. Touches begin in `TouchStart` and end
 * in `TouchEnd`, which keeps the hover state, the references and the events in step.
 */
#include "interaction/controllers/TOV_Controller.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Search.h"
#include "interaction/grab/BaseGrabbable.h"

namespace Tavorin {

namespace {

using enum BaseGrabbable::INTERACTIONBUTTON;

// In units of 100 microseconds, so 25 ms.
constexpr std::uint16_t grabPulse = 250;
// A contact sets the count back to zero, so the touch ends in the sixth physics step after the
// last one. The slack keeps a touch from flickering when contacts miss a step.
constexpr int stepsThatATouchOutlastsContact = 5;

void RaiseEdges(ButtonState button, const Event<>& down, const Event<>& up) {
    if (button.down) down.Raise();
    if (button.up) up.Raise();
}

}  // namespace

void TOV_Controller::Describe(Type<TOV_Controller>& type) {
    type.Field("layerMask", &TOV_Controller::layerMask);
    type.Field("attachTransform", &TOV_Controller::attachTransform);
    type.Field("trackingOriginTransform", &TOV_Controller::trackingOriginTransform);
    type.Field("renderModel", &TOV_Controller::renderModel);
    type.Field("hideOnGrab", &TOV_Controller::hideOnGrab);
    type.Field("grabPositiveGraceTime", &TOV_Controller::grabPositiveGraceTime);
    type.Field("grabNegativeGraceTime", &TOV_Controller::grabNegativeGraceTime);
    type.Field("OnGrab", &TOV_Controller::OnGrab);
    type.Field("OnRelease", &TOV_Controller::OnRelease);
    type.Field("OnTouchStartEvent", &TOV_Controller::OnTouchStartEvent);
    type.Field("OnTouchEndEvent", &TOV_Controller::OnTouchEndEvent);
    type.Operation("Release", &TOV_Controller::Release);
}

bool TOV_Controller::isWithinTriggerDownGraceTime() const {
    return TriggerPressed() && Time::Now() - triggerDownTime < grabPositiveGraceTime;
}

bool TOV_Controller::isWithinGripDownGraceTime() const {
    return GripPressed() && Time::Now() - gripDownTime < grabPositiveGraceTime;
}

bool TOV_Controller::isWithinGrabNegativeGraceTime() const {
    return graceTouchedInteractable && Time::Now() - lastTouchedTime < grabNegativeGraceTime;
}

void TOV_Controller::OnCreate() {
    if (!attachTransform) attachTransform = Owner();
    if (!layerMask) layerMask = InteractableLayers();
}

void TOV_Controller::OnStart() {
    if (!trackingOriginTransform) trackingOriginTransform = FindByTag(TagData::playerOrigin);
}

// A hand that is switched off would never get to let go.
void TOV_Controller::OnDisable() {
    // When the engine is ending, neither a release nor the end of a touch is reported.
    if (Engine::Current().IsEnding()) return;
    if (grabbedBaseGrabbable && grabbedBaseGrabbable->IsActiveAndEnabled()) Release();
    if (touchedInteractable && touchedInteractable->IsActiveAndEnabled()) TouchEnd();
}

void TOV_Controller::OnFrame() {
    RaiseButtonEvents();
    // The release comes before the update, so that an object let go in this frame is not moved by
    // the hand once more.
    if (grabbedBaseGrabbable && LetsGoOf(*grabbedBaseGrabbable)) Release();
    if (grabbedBaseGrabbable) {
        // `Release` clears this flag, so finding it set with an empty hand means that the object
        // went away without a release.
        onBeforeRenderActive = true;
        grabbedBaseGrabbable->GrabbedUpdate();
    } else if (std::exchange(onBeforeRenderActive, false)) {
        ToggleControllerVisibility(true);  // What it held was destroyed.
    }
    // Expired memory is dropped before the grab below, which does not check the time itself.
    if (!isWithinGrabNegativeGraceTime()) graceTouchedInteractable = nullptr;
    GrabIfWanted();
}

void TOV_Controller::OnBeforeRender() {
    // The flag is set just before `GrabbedUpdate`, so an object grabbed at the end of a frame gets
    // no call here until it has had its first update.
    if (onBeforeRenderActive && grabbedBaseGrabbable) grabbedBaseGrabbable->GrabbedOnBeforeRender();
}

void TOV_Controller::OnPhysicsStep() {
    if (grabbedBaseGrabbable) grabbedBaseGrabbable->GrabbedFixedUpdate();
    if (touchesOnContact && touchedInteractable &&
        ++physicsUpdatesSinceLastInteractableCollision > stepsThatATouchOutlastsContact) {
        ClearTouchedInteractable();
    }
}

void TOV_Controller::RaiseButtonEvents() {
    // The time is stored before the events go out, so that a handler that asks about the grace
    // time sees this press.
    if (TriggerDown()) triggerDownTime = Time::Now();
    RaiseEdges(triggerButton, OnTriggerDown, OnTriggerUp);
    if (GripDown()) gripDownTime = Time::Now();
    RaiseEdges(gripButton, OnGripDown, OnGripUp);
    RaiseEdges(touchpad, OnTouchpadDown, OnTouchpadUp);
    RaiseEdges(primaryButton, OnPrimaryButtonDown, OnPrimaryButtonUp);
    RaiseEdges(secondaryButton, OnSecondaryButtonDown, OnSecondaryButtonUp);
    RaiseEdges(menuButton, OnMenuButtonDown, OnMenuButtonUp);
}

bool TOV_Controller::WantsToHold(const BaseGrabbable& grabbable) const {
    // An object with `Trigger` answers to the trigger alone, one with `Grip` to the grip alone,
    // and one with any other value to either.
    return (grabbable.grabButton != Grip && TriggerPressed()) || (grabbable.grabButton != Trigger && GripPressed());
}

bool TOV_Controller::LetsGoOf(const BaseGrabbable& grabbable) const {
    // Letting go takes a button that came up in this frame, not just one that is not pressed: an
    // object given to the hand by a call to `Grab` stays there with no button held. If either
    // button may hold it and both are down, lifting one keeps it.
    const bool cameUp = (grabbable.grabButton != Grip && TriggerUp()) || (grabbable.grabButton != Trigger && GripUp());
    return cameUp && !WantsToHold(grabbable);
}

void TOV_Controller::GrabIfWanted() {
    if (grabbedBaseGrabbable) return;
    // The remembered object counts only while nothing is touched. A touched object that is no
    // grabbable gives null here and so blocks the memory.
    const auto candidate = (touchedInteractable ? touchedInteractable : graceTouchedInteractable).As<BaseGrabbable>();
    if (candidate && candidate->IsInteractable() && candidate->IsActiveAndEnabled() && WantsToHold(*candidate)) {
        Grab(*candidate);
    }
}

void TOV_Controller::OnTriggerStay(Collider& other) {
    if (!touchesOnContact || !IsActiveAndEnabled() || !layerMask.Contains(other.Owner().GetLayer())) return;
    // A hand that closed some time ago does not pick up what it sweeps past. Each button is tested
    // by itself: a trigger held for 1 s blocks the contact even if the grip was pressed just now.
    // A contact turned away here does not reset the step count either, so an earlier touch runs
    // out.
    if (TriggerPressed() && !isWithinTriggerDownGraceTime()) return;
    if (GripPressed() && !isWithinGripDownGraceTime()) return;
    UpdateTouchedInteractable(other);
    // The memory is renewed only by an empty hand, so what it brushes while holding something is
    // not grabbed after the release.
    if (!grabbedBaseGrabbable && touchedInteractable && touchedInteractable->IsInteractable()) {
        graceTouchedInteractable = touchedInteractable;
        lastTouchedTime = Time::Now();
    }
}

void TOV_Controller::UpdateTouchedInteractable(Collider& other) {
    Ref<Interactable> best;
    for (const Ref<Interactable>& each : other.GetComponentsInParent<Interactable>()) {
        // On equal priority the first in the list stays.
        if (each->Enabled() && (!best || each->interactionPriority > best->interactionPriority)) best = each;
    }
    if (!best) return;
    const float distance = DistanceToGrip(other);
    if (best == touchedInteractable) {
        // The first of its colliders to report in a step starts that step's distance.
        const bool first = physicsUpdatesSinceLastInteractableCollision > 0;
        // An object may have several colliders. If they report 0.04 and then 0.02 in one step,
        // 0.02 is kept; a 0.06 that opens the next step replaces it, so the distance can grow
        // again as the hand moves off.
        touchedDistance = first ? distance : std::min(touchedDistance, distance);
        physicsUpdatesSinceLastInteractableCollision = 0;
        return;
    }
    // Of two things of one priority in the hand's volume, the hand touches the one nearer to its middle, so that it
    // takes a wire's end held to it rather than the box that the end lies beside.
    if (touchedInteractable) {
        const int priority = touchedInteractable->interactionPriority;
        if (priority > best->interactionPriority) return;
        // At equal distance the present touch stays, so that two objects equally near do not take
        // turns.
        if (priority == best->interactionPriority && distance >= touchedDistance) return;
    }
    // The old touch ends before the new one starts, so listeners get the end event first and one
    // object at most is touched.
    ClearTouchedInteractable();
    TouchStart(*best);
    touchedDistance = distance;
}

float TOV_Controller::DistanceToGrip(Collider& other) {
    const Ref<Collider> own = GetComponent<Collider>();
    // The middle of the hand's volume can lie away from its origin; the origin serves only if
    // there is no collider.
    const Vec3 grip = own ? own->WorldBounds().center : Owner().Position();
    return Distance(other.ClosestPoint(grip), grip);
}

void TOV_Controller::TouchStart(Interactable& interactable) {
    interactable.SetIsHovered(true);
    // This runs before the hand refers to the object, whereas `OnTouchStartEvent` is raised once
    // both references are set.
    interactable.OnControllerHoverStart(*this);
    touchedInteractable = interactable;
    interactable.touchingInteractor = this;
    physicsUpdatesSinceLastInteractableCollision = 0;
    OnTouchStartEvent.Raise();
}

void TOV_Controller::TouchEnd() {
    // Something must be touched here, which the callers check. The local reference is needed
    // because the hover end is reported first and the member is cleared after it.
    Interactable& touched = *touchedInteractable;
    touched.SetIsHovered(false);
    touched.OnControllerHoverEnd(*this);
    touched.touchingInteractor = nullptr;
    touchedInteractable = nullptr;
    OnTouchEndEvent.Raise();
}

void TOV_Controller::ClearTouchedInteractable() {
    if (touchedInteractable) TouchEnd();
}

void TOV_Controller::Grab(BaseGrabbable& grabbable) {
    // This hand's own release comes first, because it also ends the touch and shows the
    // controller, which is hidden again below.
    if (grabbedBaseGrabbable) Release();
    TriggerHapticPulse(grabPulse);
    grabbedBaseGrabbable = grabbable;
    // The previous holder lets go before `OnGrab` makes this hand the new one.
    grabbable.ReleaseFromInteractor();
    ToggleControllerVisibility(false);
    grabbable.OnGrab(*this);
    OnGrab.Raise();
}

void TOV_Controller::Release() {
    TriggerHapticPulse(grabPulse);
    onBeforeRenderActive = false;
    // With a zero time, a button that is still held counts as an old press once the game has run
    // longer than the grace time. New contacts are then ignored until it comes up or is pressed
    // again.
    triggerDownTime = gripDownTime = 0;
    // An object that is taken from the hand within the grace time must not be grabbed straight back.
    graceTouchedInteractable = nullptr;
    // An object that no longer names this hand as its holder is not told, so a hand that lost it
    // to another does not make it drop.
    if (grabbedBaseGrabbable && grabbedBaseGrabbable->interactor == this) grabbedBaseGrabbable->OnRelease();
    grabbedBaseGrabbable = nullptr;
    // The touch ends as well, so the object needs a new contact before it can be grabbed again.
    ClearTouchedInteractable();
    ToggleControllerVisibility(true);
    OnRelease.Raise();
}

void TOV_Controller::ToggleControllerVisibility(bool visible) {
    if (!hideOnGrab) return;
    if (!renderModel) {
        Log::Warning(this, "TOV_Steam_Controller: Cannot show/hide controller, renderModel is null.");
        return;
    }
    // Only the renderers are switched, so the model's objects stay active and its other components
    // keep running.
    for (const Ref<Renderer>& renderer : renderModel->GetComponentsInChildren<Renderer>())
        renderer->SetEnabled(visible);
}

}  // namespace Tavorin
