/*
 * Turns a finger's movement or a mouse click into flips of a two-position lever. OnTriggerEnter
 * remembers the finger and where it touched, OnFrame measures how far it has gone since, and Flip
 * goes to the opposite state. FlipUp and FlipDown set the angle and the state before they raise
 * their event, so a handler sees the finished switch.
 */
#include "interaction/buttons/FlipSwitch.h"

#include "engine/physics/Collider.h"
#include "interaction/controllers/TOV_XR_Controller.h"

namespace Tavorin {

void FlipSwitch::Describe(Type<FlipSwitch>& type) {
    type.Base<Interactable>();
    type.Field("flipAxis", &FlipSwitch::flipAxis);
    type.Field("switchAxis", &FlipSwitch::switchAxis).Required();
    type.Field("flipAngle", &FlipSwitch::flipAngle);
    type.Field("flipDistance", &FlipSwitch::flipDistance);
    type.Field("onFlipDown", &FlipSwitch::onFlipDown);
    type.Field("onFlipUp", &FlipSwitch::onFlipUp);
    type.Field("flipSound", &FlipSwitch::flipSound);
    type.Field("pitchUp", &FlipSwitch::pitchUp);
    type.Field("pitchDown", &FlipSwitch::pitchDown);
    type.Field("isUp", &FlipSwitch::isUp);
    type.Operation("FlipUp", &FlipSwitch::FlipUp);
    type.Operation("FlipDown", &FlipSwitch::FlipDown);
}

void FlipSwitch::OnCreate() {
    // Comes first because it may find the audioSource that the warning below tests.
    Interactable::OnCreate();
    SetAngle(isUp ? -flipAngle : flipAngle);
    if (!audioSource) Log::Warning(this, "No AudioSource on switch, won't play flip sounds!");
}

float FlipSwitch::Angle() const {
    return switchAxis->LocalEulerAngles()[static_cast<int>(flipAxis)];
}

// A negative angle reads back differently: -30 set here is 330 from Angle.
void FlipSwitch::SetAngle(float degrees) {
    Vec3 angles;
    angles[static_cast<int>(flipAxis)] = degrees;
    switchAxis->SetLocalEulerAngles(angles);
}

void FlipSwitch::FlipUp() {
    SetAngle(-flipAngle);
    isUp = true;
    onFlipUp.Raise();
    PlayAudio(pitchUp);
}

void FlipSwitch::FlipDown() {
    SetAngle(flipAngle);
    isUp = false;
    onFlipDown.Raise();
    PlayAudio(pitchDown);
}

void FlipSwitch::PlayAudio(float pitchLevel) {
    if (!audioSource) return;
    audioSource->clip = flipSound;
    audioSource->pitch = pitchLevel;
    audioSource->Stop();
    audioSource->Play();
}

void FlipSwitch::OnTriggerEnter(Collider& other) {
    if (other.Owner().Tag() != TagData::indexFingerTag || !other.GetComponentInParent<TOV_XR_Controller>()) return;
    finger = other.Owner();
    // Kept in the switch's own space, so a switch that moves along with the finger sees no travel.
    touchPos = Owner().InverseTransformPoint(finger->Position());
}

void FlipSwitch::OnTriggerExit(Collider& other) {
    if (finger == &other.Owner()) finger = nullptr;
}

void FlipSwitch::OnFrame() {
    if (!finger || !isInteractable) return;
    const Vec3 position = Owner().InverseTransformPoint(finger->Position());
    // Positive travel leads towards the next flip. At unit scale a finger that goes from y 0.10 to
    // 0.13 on a raised lever travels 0.03, more than the default flipDistance of 0.02, and flips
    // it down. The sign then turns, the next frame sees -0.03, and touchPos moves up to the
    // finger, so going on the same way does not flip it back.
    const float travel = (position.y - touchPos.y) * (isUp ? 1.f : -1.f);
    if (travel < 0) {
        touchPos = position;
    } else if (Owner().TransformVector({0, travel, 0}).Length() > flipDistance) {
        const auto controller = finger->GetComponentInParent<TOV_Controller>();
        Flip();
        if (controller) controller->TriggerHapticPulse(2500);
    }
}

void FlipSwitch::OnMouseDown() {
    if (isInteractable) Flip();
}

}  // namespace Tavorin
