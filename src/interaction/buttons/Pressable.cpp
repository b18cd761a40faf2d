/*
 * Moves a button along one axis in its parent's space and derives the pressed state from how near
 * it is to the end. A finger enters through OnTriggerEnter, is followed each frame by
 * BehaviourOnTouch and leaves through OnTouchExited, which starts the spring. The mouse jumps
 * straight to the end instead. Finger and spring must not move the button at once, so a new touch,
 * a click or a lock stops springRoutine first.
 */
#include "interaction/buttons/Pressable.h"

#include "engine/physics/Collider.h"
#include "interaction/controllers/TOV_Mouse_Controller.h"

namespace Tavorin {

void Pressable::Describe(Type<Pressable>& type) {
    type.Base<Interactable>();
    type.Field("pressAxis", &Pressable::pressAxis);
    type.Field("pressDepth", &Pressable::pressDepth);
    type.Field("onlyUseIndexFinger", &Pressable::onlyUseIndexFinger);
    type.Field("lockAtPressedState", &Pressable::lockAtPressedState);
    type.Field("layerMask", &Pressable::layerMask);
    type.Field("OnButtonPressed", &Pressable::OnButtonPressed);
    type.Field("OnButtonReleased", &Pressable::OnButtonReleased);
    type.Operation("SetProperties", &Pressable::SetProperties);
    type.Operation("LockInPressedState", &Pressable::LockInPressedState);
    type.Operation("ReleaseFromLockedState", &Pressable::ReleaseFromLockedState);
}

void Pressable::OnCreate() {
    Interactable::OnCreate();
    SetProperties();
}

// LocalRotation turns pressAxis into the parent's space, where the positions are measured. A later
// change of pressAxis or pressDepth reaches localEndPos only when this runs again.
void Pressable::SetProperties() {
    localPressDirection = (Owner().LocalRotation() * pressAxis).Normalized();
    localStartPos = Owner().LocalPosition();
    localEndPos = localStartPos + localPressDirection * pressDepth;
}

void Pressable::OnDisable() {
    Owner().SetLocalPosition(localStartPos);
    springRoutine.Stop();
    touchingGO = nullptr;
}

void Pressable::SetIsButtonPressed(bool value) {
    // The new value is stored before the event, so a handler reads the new state; a call that
    // changes nothing raises nothing.
    if (std::exchange(isButtonPressed, value) == value) return;
    Log::Info(this, "{}", value ? "Button Pressed" : "Button Released");
    (value ? OnButtonPressed : OnButtonReleased).Raise();
}

void Pressable::LockInPressedState() {
    springRoutine.Stop();
    buttonIsLockedOnPressedState = true;
    isInteractable = false;
    touchingGO = nullptr;
    Owner().SetLocalPosition(localEndPos);
    // Comes last, so that handlers find the button locked and at its end. If it was already
    // pressed, no second event follows.
    SetIsButtonPressed(true);
}

void Pressable::ReleaseFromLockedState() {
    if (!std::exchange(buttonIsLockedOnPressedState, false)) return;
    isInteractable = true;
    SpringBack();
}

Vec3 Pressable::InParentSpace(Vec3 worldPoint) const {
    const Ref<SceneObject> parent = Owner().Parent();
    return parent ? parent->InverseTransformPoint(worldPoint) : worldPoint;
}

void Pressable::OnTriggerEnter(Collider& other) {
    // While the button is interactable, the first finger keeps it until it leaves.
    if ((touchingGO && isInteractable) || buttonIsLockedOnPressedState) return;
    SceneObject& finger = other.Owner();
    const bool accepted =
        finger.Tag() == TagData::indexFingerTag || (!onlyUseIndexFinger && finger.Tag() == TagData::handTag);
    if (accepted && layerMask.Contains(finger.GetLayer()))
        OnButtonTouched(finger, other.ClosestPoint(Owner().Position()));
}

void Pressable::OnButtonTouched(SceneObject& objectOnTouch, Vec3 closestPointOnColl) {
    springRoutine.Stop();
    const Vec3 position = Owner().LocalPosition();
    // Only a touch from the front counts. With press direction +z and the button at z 0, a contact
    // at -0.01 gives 0.01 and is accepted; one at 0.01 gives -0.01 and is not.
    if (Dot(position - InParentSpace(closestPointOnColl), localPressDirection) > 0) touchingGO = objectOnTouch;
    if (!touchingGO) {
        SpringBack();
        return;
    }
    // Keeps the gap at first touch, so that the button does not jump to the finger. With the
    // finger at -0.01 and the button at 0 the offset is 0.01, and a finger at 0.005 later puts the
    // button at 0.015.
    localOffsetOnPressDirection = Project(position - InParentSpace(objectOnTouch.Position()), localPressDirection);
}

void Pressable::OnTriggerExit(Collider& other) {
    if (touchingGO == &other.Owner() && layerMask.Contains(other.Owner().GetLayer())) OnTouchExited();
}

void Pressable::OnTouchExited() {
    touchingGO = nullptr;
    if (!buttonIsLockedOnPressedState) SpringBack();
}

void Pressable::BehaviourOnTouch() {
    if (!touchingGO || buttonIsLockedOnPressedState || !touchingInteractor) return;
    // OnMouseDown has already placed the button, and following the mouse controller would pull it
    // away again.
    if (touchingGO->GetComponentInParent<TOV_Mouse_Controller>()) return;
    if (!isInteractable) {
        OnTouchExited();
        return;
    }
    // Pushed beyond either end of its travel, it stays at that end.
    const float travel = Dot(GetTargetPositionOnAxis() - localStartPos, localPressDirection);
    Owner().SetLocalPosition(localStartPos + localPressDirection * Clamp(travel, 0, pressDepth));
    CheckForPressedState();
}

Vec3 Pressable::GetTargetPositionOnAxis() const {
    const Vec3 fromStart = InParentSpace(touchingGO->Position()) - localStartPos;
    return localStartPos + Project(fromStart, localPressDirection) + localOffsetOnPressDirection;
}

// The gap between the two thresholds keeps the state from chattering.
void Pressable::CheckForPressedState() {
    // With a pressDepth of 0.02 the press comes within 0.001 of the end and the release beyond
    // 0.003. A depth of 0 gives 0/0, which passes neither comparison.
    const float remaining = Distance(Owner().LocalPosition(), localEndPos) / pressDepth;
    const bool changes = isButtonPressed ? remaining > 0.15f : remaining <= 0.05f;
    if (!changes) return;
    const bool presses = !isButtonPressed;
    // Copied because LockInPressedState clears touchingGO, while the pulse below still needs the
    // finger.
    const Ref<SceneObject> finger = touchingGO;
    SetIsButtonPressed(presses);
    if (presses && finger && lockAtPressedState) LockInPressedState();
    if (const auto controller = finger ? finger->GetComponentInParent<TOV_Controller>() : nullptr) {
        controller->TriggerHapticPulse(2500);
    }
    if (presses && audioSource) audioSource->Play();
}

void Pressable::SpringBack() {
    springRoutine.Stop();
    if (Owner().ActiveInHierarchy()) springRoutine = StartRoutine(SpringRoutine());
}

Routine Pressable::SpringRoutine() {
    // Each step starts from the position already reached, so the steps add up. At 60 frames a
    // second progress runs 0.05, 0.10, 0.15, which leaves 95, 85.5 and 72.7 percent of the travel,
    // and the third step raises the release.
    for (float progress = Time::Delta() * 3; progress <= 1; progress += Time::Delta() * 3) {
        Owner().SetLocalPosition(Lerp(Owner().LocalPosition(), localStartPos, progress));
        CheckForPressedState();
        co_await NextFrame();
    }
    Owner().SetLocalPosition(localStartPos);
    // Ends a press that the loop did not, as when a frame longer than a third of a second skips it
    // altogether.
    SetIsButtonPressed(false);
}

void Pressable::OnMouseDown() {
    if (!isInteractable || buttonIsLockedOnPressedState) return;
    // With touchingGO set, OnTriggerEnter turns fingers away until OnMouseUp lets go.
    if (touchingInteractor) touchingGO = touchingInteractor->Owner();
    springRoutine.Stop();
    Owner().SetLocalPosition(localEndPos);
    SetIsButtonPressed(true);
    if (audioSource) audioSource->Play();
    if (lockAtPressedState) LockInPressedState();
}

void Pressable::OnMouseUp() {
    if (isInteractable && !buttonIsLockedOnPressedState) OnTouchExited();
}

}  // namespace Tavorin
