/*
 * Drives the moving and reacting parts of the workshop scenes: a belt-driven work station, a
 * star-delta starter, small animation helpers and gauges. Buttons and switches reach
 * WorkStationPower and SignalLampController as events, and their flags decide whether a press has
 * any effect. The timed sequences TimeRelay, ResetTriggers and Flip each keep a handle that
 * doubles as a busy flag and is cleared when they finish. The gauges mostly work out their reading
 * afresh from the handle, angle or limits they are given.
 */
#include "scenarios/electrical/shell/Machines.h"

#include "engine/anim/Animator.h"
#include "engine/fsm/StateMachine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "interaction/buttons/Pressable.h"
#include "interaction/grab/BaseGrabbable.h"
#include "interaction/handles/KinematicPullable.h"
#include "interaction/handles/RotarySwitch.h"
#include "interaction/highlighting/HighlightController.h"
#include "interaction/snapping/Identification.h"
#include "interaction/snapping/SnapField.h"

namespace Electrical {

// The work station --------------------------------------------------------------------------------------------------

void BeltAnimation::Describe(Type<BeltAnimation>& type) {
    type.Field("beltMeshRenderer", &BeltAnimation::beltMeshRenderer);
    type.Field("bigPulley", &BeltAnimation::bigPulley);
    type.Field("smallPulley", &BeltAnimation::smallPulley);
    type.Field("bigDiameter", &BeltAnimation::bigDiameter);
    type.Field("smallDiameter", &BeltAnimation::smallDiameter);
    type.Field("axis", &BeltAnimation::axis);
    type.Field("bigPulleyRPM", &BeltAnimation::bigPulleyRPM);
    type.Field("beltSpeedFactor", &BeltAnimation::beltSpeedFactor);
    type.Operation("Animate", &BeltAnimation::Animate);
}

void BeltAnimation::OnCreate() {
    if (beltMeshRenderer) belt = beltMeshRenderer->OwnMaterial();
}

void BeltAnimation::Animate(bool animate) {
    Log::Info(this, "animate!");
    // Only sets the flag; OnFrame does the moving, so the pulleys stop where they are and go on
    // from there.
    isAnimating = animate;
}

void BeltAnimation::OnFrame() {
    if (!isAnimating) return;
    // 60 revolutions per minute give -2 pi, one full turn per second in the negative direction.
    const float w = bigPulleyRPM / -60 * 2 * pi;  // Radians per second; the sign gives the direction.
    const float dt = Time::Delta();
    const auto turn = [&](const Ref<SceneObject>& pulley, float radians) {
        if (pulley) pulley->SetLocalRotation(pulley->LocalRotation() * Quat::AngleAxis(Degrees(radians), axis));
    };
    turn(bigPulley, w * dt);
    // Both pulleys share one belt, so the smaller one turns faster by the ratio of the diameters:
    // 0.2 to 0.1 doubles the angle. smallDiameter must not be zero.
    turn(smallPulley, w * (bigDiameter / smallDiameter) * dt);
    if (belt) {
        // Half the rim speed of the big pulley, pi times diameter times turns per second, scaled
        // by beltSpeedFactor. A diameter of 0.2 at 60 RPM gives about 0.314 times the factor.
        const float speed = beltSpeedFactor * bigDiameter * pi / 2 * (bigPulleyRPM / 60);
        Vec4 offset = belt->GetVector(property::offset);
        offset.y += speed * dt;
        // Keeps the offset small during a long run: 1.03 becomes 0.03, which looks the same on a
        // texture that repeats every 1.
        if (offset.y > 1) offset.y -= 1;
        belt->SetVector(property::offset, offset);
    }
}

void WorkStationPower::Describe(Type<WorkStationPower>& type) {
    type.Field("StartRunning", &WorkStationPower::StartRunning);
    type.Field("StopRunning", &WorkStationPower::StopRunning);
    type.Field("PowerSwitchOn", &WorkStationPower::PowerSwitchOn);
    type.Field("PowerSwitchOff", &WorkStationPower::PowerSwitchOff);
    type.Field("beltAnimation", &WorkStationPower::beltAnimation);
    type.Field("displayText", &WorkStationPower::displayText);
    type.Field("rotarySwitch", &WorkStationPower::rotarySwitch);
    type.Field("pressableStartButton", &WorkStationPower::pressableStartButton);
    type.Field("pressableStopButton", &WorkStationPower::pressableStopButton);
    type.Field("engineAudioSource", &WorkStationPower::engineAudioSource);
    type.Operation("SetPowerOnline", &WorkStationPower::SetPowerOnline);
    type.Operation("SetPowerOffline", &WorkStationPower::SetPowerOffline);
    type.Operation("StartButtonPressed", &WorkStationPower::StartButtonPressed);
    type.Operation("StopButtonPressed", &WorkStationPower::StopButtonPressed);
    type.Operation("ToggleOpenCover", &WorkStationPower::ToggleOpenCover);
}

void WorkStationPower::OnCreate() {
    isOpen = powerSwitchIsOn = startPressed = false;
    if (pressableStartButton)
        pressableStartButton->OnButtonPressed.Subscribe(this, &WorkStationPower::StartButtonPressed);
    if (pressableStopButton) pressableStopButton->OnButtonPressed.Subscribe(this, &WorkStationPower::StopButtonPressed);
    if (!rotarySwitch) return;
    for (auto& step : rotarySwitch->steps) {
        // The steps are found by their exact names; a step called anything else changes nothing
        // here.
        if (step.name == "On") step.onFlip.Subscribe(this, &WorkStationPower::SetPowerOnline);
        if (step.name == "Off") step.onFlip.Subscribe(this, &WorkStationPower::SetPowerOffline);
    }
}

void WorkStationPower::OnDisable() {
    if (pressableStartButton) pressableStartButton->OnButtonPressed.UnsubscribeAll(this);
    if (pressableStopButton) pressableStopButton->OnButtonPressed.UnsubscribeAll(this);
    if (rotarySwitch) {
        for (auto& step : rotarySwitch->steps) step.onFlip.UnsubscribeAll(this);
    }
}

// Does not check whether the machine already runs: a second start raises StartRunning and plays
// the sounds again.
void WorkStationPower::Run() {
    running = true;
    StartRunning.Raise();
    for (const Ref<BeltAnimation>& belt : beltAnimation) {
        if (belt) belt->Animate(true);
    }
    for (const Ref<AudioSource>& source : engineAudioSource) {
        if (source) source->Play();
    }
}

// Also called while the machine stands still, for example on switching on without a start, so
// listeners to StopRunning must cope with repeats.
void WorkStationPower::Halt() {
    running = false;
    StopRunning.Raise();
    for (const Ref<BeltAnimation>& belt : beltAnimation) {
        if (belt) belt->Animate(false);
    }
    for (const Ref<AudioSource>& source : engineAudioSource) {
        if (source) source->Stop();
    }
}

void WorkStationPower::ShowDisplay(bool shown) {
    if (displayText) displayText->SetActive(shown);
}

void WorkStationPower::SetPowerOnline() {
    Log::Info(this, "Power is on");
    PowerSwitchOn.Raise();
    powerSwitchIsOn = true;
    // startPressed outlives a power cut. A start pressed while the power was off, or one not
    // cancelled by the stop button, makes the machine run as soon as the switch is turned on with
    // the cover closed.
    if (!isOpen && startPressed) {
        Run();
        ShowDisplay(true);
    } else {
        Halt();
    }
}

void WorkStationPower::SetPowerOffline() {
    Log::Info(this, "Power is off");
    PowerSwitchOff.Raise();
    powerSwitchIsOn = false;
    Halt();
    ShowDisplay(false);
}

// The press is remembered even when it cannot start the machine now, because SetPowerOnline looks
// at it later.
void WorkStationPower::StartButtonPressed() {
    Log::Info(this, "Start button pressed");
    startPressed = true;
    if (powerSwitchIsOn && !isOpen) {
        Run();
        ShowDisplay(true);
    }
}

void WorkStationPower::StopButtonPressed() {
    Log::Info(this, "Stop button pressed");
    startPressed = false;
    // Lets the start button come out again, so that its position matches startPressed. The display
    // stays as it is, since stopping does not cut the power.
    if (pressableStartButton) pressableStartButton->ReleaseFromLockedState();
    Halt();
}

void WorkStationPower::ToggleOpenCover() {
    isOpen = !isOpen;
    // Opening the cover stops the machine but leaves startPressed alone. Closing it does not call
    // Run, so a new press of start, or turning the power off and on, is needed.
    if (isOpen) {
        Halt();
        ShowDisplay(false);
    } else if (powerSwitchIsOn) {
        // Closing the cover lights the display; the machine waits for start.
        ShowDisplay(true);
    }
}

// The star-delta starter --------------------------------------------------------------------------------------------

void SignalLampController::Describe(Type<SignalLampController>& type) {
    type.Field("distribution", &SignalLampController::distribution);
    type.Field("f2", &SignalLampController::f2);
    type.Field("f3", &SignalLampController::f3);
    type.Field("subdistributionAudioSource", &SignalLampController::subdistributionAudioSource);
    type.Field("switchSound", &SignalLampController::switchSound);
    type.Field("timeRelaySound", &SignalLampController::timeRelaySound);
    type.Field("onButton", &SignalLampController::onButton);
    type.Field("offButton", &SignalLampController::offButton);
    type.Field("onLampRndr", &SignalLampController::onLampRndr);
    type.Field("lampDefault", &SignalLampController::lampDefault);
    type.Field("onLampEmissive", &SignalLampController::onLampEmissive);
    type.Field("lampStateMachine", &SignalLampController::lampStateMachine);
    type.Field("startUpTime", &SignalLampController::startUpTime);
    type.Operation("pressedOnButton", &SignalLampController::pressedOnButton);
    type.Operation("pressedOffButton", &SignalLampController::pressedOffButton);
}

void SignalLampController::OnCreate() {
    if (onButton) onButton->OnButtonPressed.Subscribe(this, &SignalLampController::pressedOnButton);
    if (offButton) offButton->OnButtonPressed.Subscribe(this, &SignalLampController::pressedOffButton);
    for (const auto* device : {&distribution, &f2, &f3}) {
        // A breaker that is switched off acts just like the off button, including the event it
        // sends.
        if (*device) (*device)->OnSwitchedOff.Subscribe(this, &SignalLampController::pressedOffButton);
    }
}

void SignalLampController::OnDisable() {
    if (onButton) onButton->OnButtonPressed.UnsubscribeAll(this);
    if (offButton) offButton->OnButtonPressed.UnsubscribeAll(this);
    for (const auto* device : {&distribution, &f2, &f3}) {
        if (*device) (*device)->OnSwitchedOff.UnsubscribeAll(this);
    }
}

bool SignalLampController::hasPower() const {
    // All three devices must exist and be on; one that is not set counts as no power.
    return distribution && distribution->isSwitchedOn && f2 && f2->isSwitchedOn && f3 && f3->isSwitchedOn;
}

void SignalLampController::Send(std::string_view event) {
    if (lampStateMachine) lampStateMachine->SendEvent(event);
}

void SignalLampController::pressedOnButton() {
    // A press is ignored while the off button is held, and during or after a start-up until
    // pressedOffButton clears schuetzeEngaged. Without this, a second press would start a second
    // relay routine.
    if (!hasPower() || (offButton && offButton->IsButtonPressed()) || schuetzeEngaged || timeRelay.IsRunning()) return;
    timeRelay = StartRoutine(TimeRelay());
}

// The starter counts as engaged from the first moment, with the relay sound looping. After
// startUpTime seconds the lamp lights, the switching sound plays and the state machine hears of
// the changeover.
Routine SignalLampController::TimeRelay() {
    schuetzeEngaged = true;
    if (subdistributionAudioSource && timeRelaySound) {
        subdistributionAudioSource->clip = timeRelaySound;
        subdistributionAudioSource->loop = true;
        subdistributionAudioSource->Play();
    }
    co_await Seconds(startUpTime);
    if (onLampRndr && onLampEmissive) onLampRndr->SetSharedMaterial(onLampEmissive);
    if (subdistributionAudioSource) {
        subdistributionAudioSource->Stop();
        if (switchSound) subdistributionAudioSource->PlayOnce(switchSound);
    }
    Send("Dreieck engaged");
    // Clearing the handle marks the start-up as over, so a later press of the off button counts as
    // too late.
    timeRelay = {};
}

void SignalLampController::pressedOffButton() {
    std::string_view event = "Pressed off too late";
    // A handle that still runs means the changeover has not happened. Stopping the routine keeps
    // its lamp and its event from coming afterwards. With startUpTime at 5, a press after 3
    // seconds is in time and one after 6 is too late.
    if (timeRelay.IsRunning()) {
        StopAllRoutines();
        timeRelay = {};
        event = "Pressed off in time";
    }
    Send(event);
    // Tested before the flag is cleared below, so switching off an idle starter stays silent.
    if (schuetzeEngaged && subdistributionAudioSource) {
        subdistributionAudioSource->Stop();
        if (switchSound) subdistributionAudioSource->PlayOnce(switchSound);
    }
    schuetzeEngaged = false;
    if (onLampRndr && lampDefault) onLampRndr->SetSharedMaterial(lampDefault);
}

// Animation behaviours ----------------------------------------------------------------------------------------------

void OpenCloseAnimationTrigger::Describe(Type<OpenCloseAnimationTrigger>& type) {
    type.Field("mAnimator", &OpenCloseAnimationTrigger::mAnimator);
    type.Field("mIsOpen", &OpenCloseAnimationTrigger::mIsOpen);
    type.Operation("Open", &OpenCloseAnimationTrigger::Open);
    type.Operation("Close", &OpenCloseAnimationTrigger::Close);
    type.Operation("Toggle", &OpenCloseAnimationTrigger::Toggle);
}

// A call during the reset of the previous trigger is dropped, not queued. mIsOpen changes at once,
// without waiting for the animation to finish.
void OpenCloseAnimationTrigger::Open() {
    if (resetTrigger.IsRunning() || mIsOpen) return;
    if (mAnimator) mAnimator->SetTrigger("Open");
    mIsOpen = true;
    resetTrigger = StartRoutine(ResetTriggers());
}

void OpenCloseAnimationTrigger::Close() {
    if (resetTrigger.IsRunning() || !mIsOpen) return;
    if (mAnimator) mAnimator->SetTrigger("Close");
    mIsOpen = false;
    resetTrigger = StartRoutine(ResetTriggers());
}

Routine OpenCloseAnimationTrigger::ResetTriggers() {
    // Until the animator has stepped once with the trigger set, wherever in a frame or between frames it was set.
    co_await NextFrame();
    co_await EndOfFrame();
    // A trigger that the animator did not use would stay set and could start a movement later, so
    // both are cleared.
    if (mAnimator) {
        mAnimator->ResetTrigger("Open");
        mAnimator->ResetTrigger("Close");
    }
    resetTrigger = {};
}

void SnapfieldAnimationTrigger::Describe(Type<SnapfieldAnimationTrigger>&) {}

void SnapfieldAnimationTrigger::OnStart() {
    snapField = GetComponent<Tavorin::SnapField>();
}

void SnapfieldAnimationTrigger::OnFrame() {
    // mAnimator also serves as the done flag: once an object with an OpenCloseAnimationTrigger has
    // been found, later frames return here. An object without one is looked at again each frame.
    if (!snapField || mAnimator || !snapField->snappedObject) return;
    SceneObject& snapped = snapField->snappedObject->Owner();
    mAnimator = snapped.GetComponent<OpenCloseAnimationTrigger>();
    if (!mAnimator) return;
    // The collider goes off at once, before the wait, so the object cannot be hit through it while
    // it waits to open.
    if (const auto collider = snapped.GetComponent<Collider>()) collider->SetEnabled(false);
    StartRoutine(OpenLater());
}

Routine SnapfieldAnimationTrigger::OpenLater() {
    co_await Seconds(1.5);
    if (mAnimator) mAnimator->Open();
}

void PingPongVector::Describe(Type<PingPongVector>& type) {
    type.Field("speed", &PingPongVector::speed);
    type.Field("direction", &PingPongVector::direction);
}

void PingPongVector::OnStart() {
    startPos = Owner().Position();
}

void PingPongVector::OnFrame() {
    // Time runs through a repeating range from 0 to 2, and the second half is mirrored. At speed
    // 0.5, 3 seconds give t = 1.5 and p = 0.5 on the way back; a full cycle takes 4 seconds. The
    // double keeps the steps fine when the clock has run for long.
    const double t = std::fmod(Time::Now() * speed, 2.0);
    const float p = static_cast<float>(t <= 1 ? t : 2 - t);
    // Set from the starting point instead of adding to the current position, so rounding errors
    // cannot build up.
    Owner().SetPosition(startPos + direction * p);
}

void AutoFlip::Describe(Type<AutoFlip>& type) {
    type.Field("flipTime", &AutoFlip::flipTime);
    type.Field("flipThreshold", &AutoFlip::flipThreshold);
    type.Field("facePlayerAfterFlip", &AutoFlip::facePlayerAfterFlip);
    type.Field("jumpSpeed", &AutoFlip::jumpSpeed);
    type.Field("flipSpeed", &AutoFlip::flipSpeed);
    type.Field("jumpHeight", &AutoFlip::jumpHeight);
    type.Field("pauseTime", &AutoFlip::pauseTime);
    type.Operation("FlipObject", &AutoFlip::FlipObject);
}

void AutoFlip::OnCreate() {
    targetRotation = Owner().Rotation();
    rb = GetComponent<RigidBody>();
    grabbable = GetComponent<Tavorin::BaseGrabbable>();
}

void AutoFlip::FlipObject() {
    // Applies the shortest turn that brings the object's up direction to the world's, on top of
    // the current rotation. It happens at once, without the lift and the wait of Flip.
    const Quat upright = Quat::FromTo(Owner().Up(), Vec3::up) * Owner().Rotation();
    Owner().SetRotation(upright);
}

// Counts how long the object has lain tipped and starts Flip after flipTime. While it is held,
// nothing is counted and the timer keeps its value.
void AutoFlip::OnPhysicsStep() {
    if (grabbable && grabbable->IsGrabbed()) return;
    const Vec3 up = Owner().Up();
    // The clamp keeps a rounding error such as 1.0000001 from turning acos into NaN, and an up
    // vector of no length counts as upright.
    const float a = up.Length() < 1e-6f ? 0 : Degrees(std::acos(std::clamp(Dot(up.Normalized(), Vec3::up), -1.f, 1.f)));
    const bool tipped = (flipThreshold < a && a < 180 - flipThreshold) || Dot(up, Vec3::down) > 0.9f;
    // Standing upright again for a single step throws away the time counted so far.
    if (!tipped) {
        timer = 0;
        isUpsideDown = false;
        return;
    }
    if (!isUpsideDown) {
        timer = 0;
        isUpsideDown = true;
    }
    timer += Time::PhysicsStep();
    // Compares squared speed to save a root; the limit corresponds to a speed of about 0.00001. If
    // the object still moves when flipTime is over, the timer runs on and the flip starts at the
    // first step at rest.
    const bool resting = !rb || Dot(rb->Velocity(), rb->Velocity()) < 9.9999994e-11f;
    if (timer >= flipTime && !flipping.IsRunning() && resting) {
        timer = 0;
        flipping = StartRoutine(Flip());
    }
}

// Lifts the object by jumpHeight while turning it upright and towards the camera, holds it there
// for pauseTime and then hands it back to physics.
Routine AutoFlip::Flip() {
    const Vec3 s = Owner().Position();
    const Vec3 l = s + Vec3::up * jumpHeight;
    const Quat r0 = Owner().Rotation();
    const Ref<Camera> camera = Camera::Main();
    Vec3 toCamera = camera ? camera->Owner().Position() - s : Vec3::forward;
    // Dropping the height leaves a heading only, so the object does not tilt towards the camera.
    // With the camera straight above there is no heading left, and the identity rotation is used.
    toCamera.y = 0;
    targetRotation =
        toCamera.Length() > 1e-5f ? Quat::Euler(0, Quat::Look(toCamera).EulerAngles().y, 0) : Quat::identity;
    // Kinematic, because gravity and contacts would otherwise work against the positions set
    // below; grabbing is blocked for the same reason.
    if (rb) rb->SetKinematic(true);
    if (grabbable) grabbable->SetIsInteractable(false);
    float t = 0;
    // Ends as soon as either the height or the rotation is reached, and the lines after the loop
    // set both exactly. A jumpHeight of 0.01 or less skips the loop and puts the object in place
    // at once.
    while (Distance(Owner().Position(), l) > 0.01f && Angle(Owner().Rotation(), targetRotation) > 0.01f) {
        t += Time::Delta();
        // Interpolates from the fixed starting rotation by elapsed time. At flipSpeed 2 the turn
        // would take half a second, whatever the frame rate.
        Owner().SetRotation(Slerp(r0, targetRotation, std::min(t * flipSpeed, 1.f)));
        Owner().SetPosition(Slerp(s, l, std::min(t * jumpSpeed, 1.f)));
        co_await NextFrame();
    }
    Owner().SetPosition(l);
    Owner().SetRotation(targetRotation);
    co_await Seconds(pauseTime);
    if (rb) rb->SetKinematic(false);
    if (grabbable) grabbable->SetIsInteractable(true);
    flipping = {};
}

void EventCounter::Describe(Type<EventCounter>& type) {
    type.Field("invokeThreshold", &EventCounter::invokeThreshold);
    type.Field("threasholdReached", &EventCounter::threasholdReached);
    type.Operation("Increment", &EventCounter::Increment);
    type.Operation("Decrement", &EventCounter::Decrement);
    type.Operation("Reset", &EventCounter::Reset);
}

void EventCounter::Increment() {
    // With a threshold of 3, the third call raises the event and counting starts again from 0. The
    // count is cleared after the event, so a handler must not call Increment: the count would
    // still be at the threshold and raise it again.
    if (++count < invokeThreshold) return;
    threasholdReached.Raise();
    count = 0;
}

void FaceObject::Describe(Type<FaceObject>& type) {
    type.Field("target", &FaceObject::target);
    type.Field("targetOffsetRotation", &FaceObject::targetOffsetRotation);
    type.Field("movableAxis", &FaceObject::movableAxis);
}

void FaceObject::Face() {
    if (!target) return;
    const Quat q0 = Owner().Rotation();
    const Vec3 to = target->Position() - Owner().Position();
    // At the same position there is no direction to face, so the rotation stays as it was.
    if (to.Length() < 1e-6f) return;
    Quat q = Quat::Look(to.Normalized()) * Quat::Euler(targetOffsetRotation);
    switch (movableAxis) {
    // FREE takes the full rotation. The other choices put back one component of the current
    // quaternion, which is not the same as keeping an angle in degrees.
    case MovableAxis::FREE: break;
    case MovableAxis::X: q.x = q0.x; break;
    case MovableAxis::Y: q.y = q0.y; break;
    case MovableAxis::Z: q.z = q0.z; break;
    }
    // Replacing a single component breaks the unit length, so the result must be normalised before
    // it is used as a rotation.
    Owner().SetRotation(q.Normalized());
}

void MarkManyObjects::Describe(Type<MarkManyObjects>& type) {
    type.Field("highlightControllers", &MarkManyObjects::highlightControllers);
    type.Operation("MarkAll", &MarkManyObjects::MarkAll);
    type.Operation("UnmarkAll", &MarkManyObjects::UnmarkAll);
}

void MarkManyObjects::MarkAll() {
    // Empty entries in the list are skipped, here and in UnmarkAll.
    for (const auto& controller : highlightControllers) {
        if (controller) controller->MarkObject();
    }
}

void MarkManyObjects::UnmarkAll() {
    for (const auto& controller : highlightControllers) {
        if (controller) controller->UnmarkObject();
    }
}

// Gauges ------------------------------------------------------------------------------------------------------------

void MerovicIndicator::Describe(Type<MerovicIndicator>& type) {
    type.Field("rotatable", &MerovicIndicator::rotatable);
    type.Field("textMesh", &MerovicIndicator::textMesh).Required();
    type.Field("factor", &MerovicIndicator::factor);
}

void MerovicIndicator::OnFrame() {
    if (!rotatable) return;
    const float range = rotatable->UpperLimit() - rotatable->LowerLimit();
    // Maps the turned angle linearly from the limits to 0 up to factor. Limits of -90 and 90 with
    // factor 10 show 5.00 at angle 0. Equal limits show 0 instead of dividing by zero.
    const float reading = range == 0 ? 0 : factor * (rotatable->TotalTurnedAngle() - rotatable->LowerLimit()) / range;
    textMesh->SetText(FormatFixed(reading, 2));
}

void KettendurchhangDisplay::Describe(Type<KettendurchhangDisplay>& type) {
    type.Field("pullable", &KettendurchhangDisplay::pullable);
    type.Field("textMesh", &KettendurchhangDisplay::textMesh).Required();
    type.Field("maxDistance", &KettendurchhangDisplay::maxDistance);
}

void KettendurchhangDisplay::OnEnable() {
    // Scales the travel of the handle so that a full pull shows maxDistance. With 30 to show and a
    // travel of 0.06 the factor is 500, and a pull of 0.03 reads 15.0 mm. It is worked out on
    // enabling only, so later changes to either limit wait for the next enable.
    if (pullable && pullable->maxDistance != 0) scaleFactor = maxDistance / pullable->maxDistance;
}

void KettendurchhangDisplay::OnFrame() {
    if (pullable) textMesh->SetText(FormatFixed(pullable->distance() * scaleFactor, 1) + " mm");
}

void Kettenantriebe_StehlagerDisplacement::Describe(Type<Kettenantriebe_StehlagerDisplacement>& type) {
    type.Field("stehlagerPullable", &Kettenantriebe_StehlagerDisplacement::stehlagerPullable);
}

void Kettenantriebe_StehlagerDisplacement::OnStart() {
    FindIfUnset(stehlagerPullable, LookIn::Object);
}

bool Kettenantriebe_StehlagerDisplacement::CheckIfPulledAndReleased() const {
    // True only once the handle has been let go at its very end stop. The comparison is exact, so
    // a pull that ends just short does not count.
    return stehlagerPullable && !stehlagerPullable->IsGrabbed() &&
           stehlagerPullable->distance() == stehlagerPullable->maxDistance;
}

void BeltTensionMeasurementTool::Describe(Type<BeltTensionMeasurementTool>& type) {
    type.Field("pressObject", &BeltTensionMeasurementTool::pressObject).Required();
    type.Field("upperPressable", &BeltTensionMeasurementTool::upperPressable).Required();
    type.Field("smallORing", &BeltTensionMeasurementTool::smallORing).Required();
    type.Field("tension", &BeltTensionMeasurementTool::tension);
    type.Field("movementFactor", &BeltTensionMeasurementTool::movementFactor);
}

void BeltTensionMeasurementTool::OnEnable() {
    // The ring's position in the scene is the starting mark, and readings below it do not move the
    // mark.
    smallRingHighPoint = smallORing->distance();
}

void BeltTensionMeasurementTool::OnFrame() {
    const float plunger = pressObject->distance();
    // The closer tension comes to movementFactor, the further the scale moves for the same press:
    // with a factor of 3, a press of 0.02 gives 0.01 at tension 1 and 0.02 at tension 2. The two
    // must never be equal.
    upperPressable->SetDistance(plunger / (movementFactor - tension));
    // Read back instead of reusing the quotient, so the ring follows the distance that the scale
    // really reports.
    const float scale = upperPressable->distance();
    if (plunger > lastDistance) smallRingHighPoint = std::max(smallRingHighPoint, scale);
    // The ring marks the highest reading like a drag pointer. After a press to 0.02, a return to
    // 0.005 sets it to 0.015, so scale and ring together still give 0.02.
    smallORing->SetDistance(smallRingHighPoint - scale);
    lastDistance = plunger;
}

void WriteDistanceToText::Describe(Type<WriteDistanceToText>& type) {
    type.Field("pullable", &WriteDistanceToText::pullable);
    type.Field("tension", &WriteDistanceToText::tension);
    type.Field("textMesh", &WriteDistanceToText::textMesh).Required();
    type.Field("unit", &WriteDistanceToText::unit);
    type.Field("factor", &WriteDistanceToText::factor);
    type.Order(1);
}

void WriteDistanceToText::OnFrame() {
    if (pullable) textMesh->SetText(FormatFixed(pullable->distance() * factor, 1) + unit);
    // Written second, so the tension tool's reading wins when both sources are set.
    if (tension) textMesh->SetText(FormatFixed(tension->SmallRingHighPoint() * factor, 1) + unit);
}

void LibelleBubbleColor::Describe(Type<LibelleBubbleColor>& type) {
    type.Field("meshRenderer", &LibelleBubbleColor::meshRenderer).Required();
    type.Field("greenBubbleMaterial", &LibelleBubbleColor::greenBubbleMaterial);
    type.Field("defaultMaterial", &LibelleBubbleColor::defaultMaterial);
    type.Field("targetAngle", &LibelleBubbleColor::targetAngle);
    type.Field("tolerance", &LibelleBubbleColor::tolerance);
    type.Operation("SetBubbleColor", &LibelleBubbleColor::SetBubbleColor);
}

void LibelleBubbleColor::SetBubbleColor(float angle) {
    // Both ends are excluded: a target of 45 with tolerance 2 is green at 44 but not at 43. Angles
    // are compared as plain numbers, so 359 is not close to 0.
    const bool onTarget = targetAngle - tolerance < angle && angle < targetAngle + tolerance;
    meshRenderer->SetSharedMaterial(onTarget ? greenBubbleMaterial : defaultMaterial);
}

void HaarlinealArrows::Describe(Type<HaarlinealArrows>& type) {
    type.Field("arrow1", &HaarlinealArrows::arrow1);
    type.Field("arrow2", &HaarlinealArrows::arrow2);
    type.Field("targetAngle", &HaarlinealArrows::targetAngle);
    type.Field("tolerance", &HaarlinealArrows::tolerance);
    type.Operation("UpdateArrowState", &HaarlinealArrows::UpdateArrowState);
    type.Operation("EnableArrows", &HaarlinealArrows::EnableArrows);
    type.Operation("DisableArrows", &HaarlinealArrows::DisableArrows);
}

void HaarlinealArrows::Show(bool first, bool second) {
    if (arrow1) arrow1->SetActive(first);
    if (arrow2) arrow2->SetActive(second);
}

void HaarlinealArrows::UpdateArrowState(float angle) {
    // Here the ends belong to the arrows. With a target of 45 and tolerance 2, 43 and below shows
    // arrow1, 47 and above shows arrow2, and in between both are hidden.
    if (angle <= targetAngle - tolerance) return Show(true, false);
    if (angle >= targetAngle + tolerance) return Show(false, true);
    Show(false, false);
}

void SpiritLevel::Describe(Type<SpiritLevel>& type) {
    type.Field("bubble", &SpiritLevel::bubble).Required();
    type.Field("lowerLimit", &SpiritLevel::lowerLimit).Required();
    type.Field("upperLimit", &SpiritLevel::upperLimit).Required();
    type.Field("curve", &SpiritLevel::curve);
}

void SpiritLevel::OnFrame() {
    const Vec3 low = lowerLimit->Position(), high = upperLimit->Position();
    // Limits at the same place have no direction; the zero vector then gives x = 0.5, the value
    // for level.
    const Vec3 d = Distance(low, high) < 1e-5f ? Vec3{} : (high - low).Normalized();
    // Turns the slope into 0 to 1: level gives 0.5, the upper limit straight above the lower gives
    // 1, and a rise of 30 degrees gives 0.75.
    const float x = (Dot(d, Vec3::up) + 1) * 0.5f;
    // The curve decides how strongly the bubble answers to the slope; the clamp keeps it between
    // the two limits even if the curve overshoots.
    const float b = std::clamp(curve.Evaluate(x), 0.f, 1.f);
    bubble->SetPosition(low + (high - low) * b);
}

void ElectricComponent::Describe(Type<ElectricComponent>& type) {
    type.Field("isPlaced", &ElectricComponent::isPlaced);
}

void ElectricComponent::OnCreate() {
    id = GetComponent<Tavorin::Identification>();
}

Shared<Tavorin::IdentificationTag> ElectricComponent::Id() const {
    // Null for a component without an Identification, so callers have to check before using the
    // tag.
    return id ? id->ID : nullptr;
}

}  // namespace Electrical
