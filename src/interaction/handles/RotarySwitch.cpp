/*
 * Maps the knob's angle to a current step and back. While held, the knob follows the twist of the
 * controller, and coming close to another step makes that one current; on release it snaps to the
 * current step's angle. `updateStep` changes the step and raises its event, while `flip` only
 * turns the knob and may play the sound, so callers combine the two. `SetRotation` brings each
 * angle into range before storing it in `totalTurnedAngle`, which the step check reads.
 */
#include "interaction/handles/RotarySwitch.h"

#include "interaction/controllers/TOV_XR_Controller.h"

namespace Tavorin {

void RotarySwitch::Step::Describe(Type<Step>& type) {
    type.Field("name", &Step::name);
    type.Field("angle", &Step::angle);
    type.Field("onFlip", &Step::onFlip);
}

void RotarySwitch::Describe(Type<RotarySwitch>& type) {
    type.Base<Rotatable>();
    type.Field("flipAngle", &RotarySwitch::flipAngle)
        .Header("Rotary Switch Settings")
        .Tooltip(
            "When the RotarySwitch turns to an angle of a step ± the flipAngle, it will switch to that step. Therefore "
            "the flipAngle should always be smaller, than half of the smallest distance between two neigbouring steps. "
            "Very low values might lead to skipping a step, when turning the RotarySwitch fast.");
    type.Field("ungrabOnFlip", &RotarySwitch::ungrabOnFlip)
        .Tooltip("Set to true if you want the user to automatically release the RotarySwitch on every flip.");
    type.Field("stepSwitchSound", &RotarySwitch::stepSwitchSound)
        .Tooltip("Can be left empty. Sound will be played on every flip.");
    type.Field("startStepId", &RotarySwitch::startStepId).Tooltip("The step the RotarySwitch will start off with.");
    type.Field("steps", &RotarySwitch::steps)
        .Tooltip(
            "Set to 0 to use as a rotary control knob. You can use Roatateable.TotalTurnedAngle and/or "
            "Rotateable.OnTurnAngleChanged for that.");
    type.Operation("SetToStep", &RotarySwitch::SetToStep);
    type.Operation("StepUp", &RotarySwitch::StepUp);
    type.Operation("StepDown", &RotarySwitch::StepDown);
}

void RotarySwitch::OnCreate() {
    Rotatable::OnCreate();
    useSpring = false;
    for (Step& step : steps) {
        // Without limits `SetRotation` yields no negative angles for inputs above -360, so a step
        // at -30 has to be stored as 330 to be matched.
        if (!useLimits && step.angle < 0) step.angle += 360;
    }
}

void RotarySwitch::OnStart() {
    SetUpRotationValues();
    // Raises `onFlip` if the start step differs from the current one, which is 0 unless set
    // before. The turn that follows is silent.
    if (IsStep(startStepId)) updateStep(startStepId);
    flip(currentStepId, false);
}

void RotarySwitch::SetCurrentStepId(int stepId) {
    if (IsStep(stepId)) currentStepId = stepId;
}

void RotarySwitch::SetToStep(int stepId) {
    if (isGrabbed || !IsStep(stepId)) return;
    // The event comes before the turn, so handlers see the new id but still the old angle.
    // Choosing the current step again raises no event, yet plays the sound.
    updateStep(stepId);
    flip(stepId, true);
}

void RotarySwitch::SetTotalturnangle(float newTotalTurnedAngle) {
    SetRotation(newTotalTurnedAngle);
    checkAngleAndUpdate();
}

void RotarySwitch::OnGrab(TOV_Controller& controller) {
    Rotatable::OnGrab(controller);
    worldRotationAxis = WorldAxis();
    worldControlUp = GetPerpendicularVector(worldRotationAxis);
    // The reference direction is kept in the controller's space, so turning the controller carries
    // it along.
    localGrabUp = controller.Owner().InverseTransformDirection(worldControlUp);
    grabAngle = totalTurnedAngle;
}

void RotarySwitch::GrabbedUpdate() {
    // Only a hand turns it; the desk's mouse steps it with a click instead.
    if (isLocked || !interactor || !interactor.As<TOV_XR_Controller>()) return;
    GrabBehaviour();
    const Vec3 twisted = ProjectOnPlane(interactor->Owner().TransformDirection(localGrabUp), worldRotationAxis);
    // Measured from the grab rather than added up per frame, so errors don't accumulate: taken at
    // 10, a twist of 12 gives 22.
    totalTurnedAngle = grabAngle + SignedAngle(worldControlUp, twisted, worldRotationAxis);
    SetRotation(totalTurnedAngle);
    checkAngleAndUpdate();
}

void RotarySwitch::OnRelease() {
    Rotatable::OnRelease();
    // Leaves no knob between two steps. Without steps `flip` does nothing and the angle stays.
    flip(currentStepId, false);
}

void RotarySwitch::flip(int index, bool withSound) {
    if (!IsStep(index)) return;
    SetRotation(steps[index].angle);
    if (withSound) playAudio();
}

void RotarySwitch::SetRotation(float angle) {
    SetUpRotationValues();
    if (useLimits) {
        angle = Clamp(angle, lowerLimit, upperLimit);
    } else if (angle >= 360) {
        // Takes off or adds a single turn: 370 becomes 10, and 0 becomes 360.
        angle -= 360;
    } else if (angle <= 0) {
        angle += 360;
    }
    Owner().SetLocalRotation(LocalRotationAt(angle));
    totalTurnedAngle = angle;
}

void RotarySwitch::checkAngleAndUpdate() {
    for (int id = 0; IsStep(id); ++id) {
        // The current step is skipped, so resting near it doesn't flip again. With steps at 0 and
        // 30 and a `flipAngle` of 15, turning up from 0 to 20 selects the second; the first match
        // in list order wins.
        if (id == currentStepId || std::abs(totalTurnedAngle - steps[id].angle) > flipAngle) continue;
        updateStep(id);
        playAudio();
        // Comes after `updateStep`, because `OnRelease` turns the knob to the current step.
        if (ungrabOnFlip) ReleaseFromInteractor();
        return;
    }
}

void RotarySwitch::updateStep(int stepId) {
    // The id is stored before the event, so handlers already read the new one. Callers check the
    // id first, as `at` throws for one out of range.
    if (std::exchange(currentStepId, stepId) != stepId) steps.at(stepId).onFlip.Raise();
}

void RotarySwitch::OnMouseDown() {
    stepAtMouseDown = currentStepId;
}

void RotarySwitch::OnMouseUp() {
    // A press that turned it by hand already chose its step.
    if (std::exchange(stepAtMouseDown, -1) != currentStepId || steps.empty()) return;
    // With three steps, 2 leads back to 0.
    const int next = (currentStepId + 1) % static_cast<int>(steps.size());
    updateStep(next);
    flip(next, true);
}

void RotarySwitch::playAudio() {
    if (audioSource) audioSource->PlayOnce(stepSwitchSound);
}

Vec3 RotarySwitch::GetPerpendicularVector(Vec3 direction) const {
    // A cross product with a parallel vector is zero, so a vertical axis, up or down, is crossed
    // with forward instead.
    const bool isUpright = Approximately(Abs(direction.Normalized()), Vec3::up);
    return Cross(direction, isUpright ? Vec3::forward : Vec3::up);
}

}  // namespace Tavorin
