/*
 * Turns finger contacts into press and release events that are limited in rate. Toucher's trigger
 * callbacks add a finger to the touchable's list or take it out, and CheckTouchers reads that
 * list: TryTouch while someone is on it, TryUnTouch once it is empty. IsIncontact follows the
 * contact itself, while the last-touch and last-untouch times decide whether OnTouch and OnUnTouch
 * run. Those two set buttonStatus, raise the events and swap the material.
 */
#include "presence/touch/Touchable.h"

#include "engine/physics/Collider.h"

namespace XR::Shared::Touch {

namespace {

float Now() {
    return static_cast<float>(Time::Now());
}

// Looks on the collider's own object, so a Touchable has to sit beside the collider through which
// it is pressed.
Ref<Touchable> TouchableOf(const Collider& collider) {
    return collider.Owner().GetComponent<Touchable>();
}

}  // namespace

void Touchable::Describe(engine::Type<Touchable>& type) {
    type.Field("touchMaterial", &Touchable::touchMaterial);
    type.Field("isToggleButton", &Touchable::isToggleButton);
    type.Field("materialAtStart", &Touchable::materialAtStart);
    type.Field("meshRenderer", &Touchable::meshRenderer);
    type.Field("feedback", &Touchable::feedback);
    type.Field("timeBetweenTouchTrigger", &Touchable::timeBetweenTouchTrigger);
    type.Field("timeBetweenUnTouchTrigger", &Touchable::timeBetweenUnTouchTrigger);
    type.Field("buttonStatus", &Touchable::buttonStatus);
    type.Field("Type", &Touchable::Type);
    type.Field("playSoundWhenTouched", &Touchable::playSoundWhenTouched);
    type.Field("playHapticWhenTouched", &Touchable::playHapticWhenTouched);
    type.Field("onTouch", &Touchable::onTouch);
    type.Field("onUnTouch", &Touchable::onUnTouch);
    type.Operation("OnTouch", &Touchable::OnTouch);
    type.Operation("SetButtonStatus", &Touchable::SetButtonStatus);
}

void Touchable::OnCreate() {
    if (!meshRenderer) meshRenderer = GetComponent<Renderer>();
    // Has to be read before UpdateButton first swaps the material, or the button could not return
    // to its resting look.
    if (!materialAtStart && meshRenderer) materialAtStart = meshRenderer->SharedMaterial();
    if (!feedback) feedback = Owner().AddComponent<Feedback>();
}

void Touchable::OnEnable() {
    if (!IsIncontact || touchers.empty()) return;
    // Contacts from before the object was switched off are forgotten without raising onUnTouch. A
    // finger that is still inside registers as a new touch.
    IsIncontact = false;
    touchers.clear();
}

void Touchable::Register(Toucher& toucher) {
    // Stay calls repeat for the same finger; without this check the list would keep growing and
    // one finger would get several haptic impulses.
    if (std::ranges::find(touchers, Ref<Toucher>(&toucher)) == touchers.end()) touchers.emplace_back(&toucher);
    AfterChange();
}

void Touchable::OnTouchEnd(Toucher& toucher) {
    std::erase(touchers, Ref<Toucher>(&toucher));
    AfterChange();
}

// On a networked button the next forward tick checks instead.
void Touchable::AfterChange() {
    if (!NetObject()) CheckTouchers();
}

void Touchable::CheckTouchers() {
    // A reference that has become null can no longer report its exit, so it is dropped here and
    // cannot hold the button down.
    std::erase_if(touchers, [](const Ref<Toucher>& toucher) { return !toucher; });
    if (!touchers.empty()) TryTouch();
    if (touchers.empty()) TryUnTouch();
}

bool Touchable::TryTouch() {
    if (IsIncontact) return false;
    timeSinceLastTouch = Now() - lastTouchTime;
    // Set even when the touch is held back, so a resting finger does not fire once the interval is
    // over; it must leave and come back. With 0.3 s and a touch fired at 10.0, one at 10.2 is held
    // back, and a new one at 10.35 fires because lastTouchTime is still 10.0.
    IsIncontact = true;
    if (timeSinceLastTouch <= timeBetweenTouchTrigger) return false;
    lastTouchTime = Now();
    OnTouch();
    return true;
}

bool Touchable::TryUnTouch() {
    if (!IsIncontact) return false;
    timeSinceLastUnTouch = Now() - lastUnTouchTime;
    IsIncontact = false;
    if (timeSinceLastUnTouch <= timeBetweenUnTouchTrigger) return false;
    lastUnTouchTime = Now();
    OnUnTouch();
    return true;
}

// A press with no finger behind it: touch and release in one call. During a contact it cannot
// touch again and ends that contact instead.
bool Touchable::TryInstantTouch() {
    const bool touched = TryTouch();
    TryUnTouch();
    return touched;
}

// Clearing the untouch time lets the end of a fired touch always fire.
void Touchable::OnTouch() {
    buttonStatus = isToggleButton ? !buttonStatus : true;
    // Raised after the status has changed, so listeners read the new one.
    onTouch.Raise();
    UpdateButton();
    lastUnTouchTime = 0;
    if (!feedback) return;
    if (playHapticWhenTouched) {
        for (const Ref<Toucher>& toucher : touchers) {
            if (toucher && toucher->hardwareHand) {
                toucher->hardwareHand->SendHapticImpulse(feedback->defaultAmplitude, feedback->defaultDuration);
            }
        }
    }
    if (playSoundWhenTouched && !(feedback->audioSource && feedback->audioSource->IsPlaying())) {
        feedback->PlaySound(Type);
    }
}

void Touchable::OnUnTouch() {
    // Raised before a push button's status is cleared, so its listeners still read the pressed
    // state here.
    onUnTouch.Raise();
    if (!isToggleButton) buttonStatus = false;
    UpdateButton();
}

// Changes status and look alone: no event, sound or haptics, and the touch times stay as they are.
void Touchable::SetButtonStatus(bool status) {
    buttonStatus = status;
    UpdateButton();
}

void Touchable::UpdateButton() {
    if (!meshRenderer) return;
    if (buttonStatus && touchMaterial) {
        meshRenderer->SetSharedMaterial(touchMaterial);
    } else if (!buttonStatus && materialAtStart) {
        meshRenderer->SetSharedMaterial(materialAtStart);
    }
}

void Toucher::Describe(engine::Type<Toucher>& type) {
    type.Field("hardwareHand", &Toucher::hardwareHand);
}

void Toucher::OnTriggerEnter(Collider& other) {
    if (const Ref<Touchable> touchable = TouchableOf(other)) touchable->OnTouchStart(*this);
}

void Toucher::OnTriggerStay(Collider& other) {
    if (const Ref<Touchable> touchable = TouchableOf(other)) touchable->OnTouchStay(*this);
}

void Toucher::OnTriggerExit(Collider& other) {
    if (const Ref<Touchable> touchable = TouchableOf(other)) touchable->OnTouchEnd(*this);
}

}  // namespace XR::Shared::Touch
