/*
 * Turns the tracked devices of the local user into the input that a network tick carries. In each
 * frame a hand reads its actions into handCommand and isGrabbing; when the runner asks for input,
 * the rig packs the world poses of the play area, headset and hands with those commands into one
 * RigInput. Rotate and Teleport move just the play area and allow for where the headset stands in
 * it. The faded forms run the same two methods while the view is dark.
 */
#include "presence/rig/HardwareRig.h"

#include "engine/core/math/Geometry.h"
#include "engine/input/Input.h"
#include "presence/rig/HeadsetFade.h"
#include "presence/rig/InputSystemExtensions.h"

namespace XR::Shared::Rig {

namespace {

// A side other than LeftController, Undefined included, is looked up as the right hand.
DeviceTraits HandTraits(RigPart side) {
    return DeviceTraits::TrackedDevice | DeviceTraits::Controller |
           (side == RigPart::LeftController ? DeviceTraits::Left : DeviceTraits::Right);
}

}  // namespace

void UserStartInfo::Describe(Type<UserStartInfo>& type) {
    type.Field("name", &UserStartInfo::name);
    type.Field("avatarURL", &UserStartInfo::avatarURL);
}

void HardwareHand::Describe(Type<HardwareHand>& type) {
    type.Field("side", &HardwareHand::side);
    type.Field("isGrabbing", &HardwareHand::isGrabbing);
    type.Field("thumbAction", &HardwareHand::thumbAction);
    type.Field("gripAction", &HardwareHand::gripAction);
    type.Field("triggerAction", &HardwareHand::triggerAction);
    type.Field("indexAction", &HardwareHand::indexAction);
    type.Field("grabAction", &HardwareHand::grabAction);
    type.Field("handPose", &HardwareHand::handPose);
    type.Field("grabThreshold", &HardwareHand::grabThreshold);
    type.Field("updateGrabWithAction", &HardwareHand::updateGrabWithAction);
}

// The side must be set by now, since it selects the bindings. Grip and grab read the same control
// but stay separate actions, so content can rebind grabbing without changing the hand's grip
// value.
void HardwareHand::OnCreate() {
    InputSystemExtensions::EnableWithDefaultXRBindings(thumbAction, side,
                                                       {"thumbstickTouched", "primaryTouched", "secondaryTouched"});
    InputSystemExtensions::EnableWithDefaultXRBindings(gripAction, side, {"grip"});
    InputSystemExtensions::EnableWithDefaultXRBindings(triggerAction, side, {"trigger"});
    InputSystemExtensions::EnableWithDefaultXRBindings(indexAction, side, {"triggerTouched"});
    InputSystemExtensions::EnableWithDefaultXRBindings(grabAction, side, {"grip"});
}

void HardwareHand::OnFrame() {
    handCommand.thumbTouchedCommand = thumbAction.Value();
    handCommand.indexTouchedCommand = indexAction.Value();
    handCommand.gripCommand = gripAction.Value();
    handCommand.triggerCommand = triggerAction.Value();
    handCommand.poseCommand = handPose;
    // These actions supply no pinch, so one written through NetworkHand::WriteHandCommand lasts
    // until this line runs in the next frame.
    handCommand.pinchCommand = 0;
    // Strictly above: with the default of 0.5, a value of 0.5 does not grab and 0.6 does. With the
    // switch off, isGrabbing is left to other code.
    if (updateGrabWithAction) isGrabbing = grabAction.Value() > grabThreshold;
}

InputDevice HardwareHand::Device() {
    // The cached device is tested on each call, so a controller that has dropped out is searched
    // for again; supportImpulse is refreshed with it.
    if (device.IsValid()) return device;
    const std::vector<InputDevice> found = Input::Devices(HandTraits(side));
    if (found.empty()) return {};
    device = found.front();
    supportImpulse = device.CanVibrate();
    return device;
}

void HardwareHand::SendHapticImpulse(float amplitude, float duration, unsigned) {
    // Device must be called before supportImpulse is read, because the lookup is what sets that
    // flag.
    const InputDevice hand = Device();
    if (hand.IsValid() && supportImpulse) hand.Vibrate(amplitude, duration);
}

void HardwareHeadset::Describe(Type<HardwareHeadset>& type) {
    type.Field("fader", &HardwareHeadset::fader);
}

// Looked for at use, since content may add the fader after the headset.
Ref<XR::Fader> HardwareHeadset::Fader() {
    if (!fader) fader = GetComponentInChildren<XR::Fader>(Inactive::Include);
    return fader;
}

void HardwareRig::Describe(Type<HardwareRig>& type) {
    type.Field("leftHand", &HardwareRig::leftHand);
    type.Field("rightHand", &HardwareRig::rightHand);
    type.Field("headset", &HardwareRig::headset).Required();
    type.Field("runner", &HardwareRig::runner);
    type.Field("onTeleport", &HardwareRig::onTeleport);
    type.Operation("Rotate", &HardwareRig::Rotate);
    type.Operation("Teleport", &HardwareRig::Teleport);
}

// Without a runner the rig still tracks and moves, but sends no input.
void HardwareRig::OnStart() {
    if (!runner) return Log::Warning(this, "Runner has to be set in the inspector to forward the input");
    runner->providesInput = true;
    runner->OnInput.Subscribe(this, [this](TickInput& input) { OnInput(*runner, input); });
}

// Turning the root about the headset keeps the user's head in place. With the root at x = 0, the
// headset at x = 1 and 180 degrees, the root goes to x = 2 and the headset stays at 1.
void HardwareRig::Rotate(float angle) {
    const Vec3 pivot = headset->Owner().Position();
    const Quat turn = Quat::AngleAxis(angle, Owner().Up());
    Owner().SetWorldPose({pivot + turn * (Owner().Position() - pivot), turn * Owner().Rotation()});
}

void HardwareRig::Teleport(Vec3 position) {
    const Vec3 old = Owner().Position(), head = headset->Owner().Position();
    // Takes off the headset's offset from the root: for a target x of 10, a head at 3 and a root
    // at 2, the root goes to 9 and the head ends at 10. Height is not corrected, so the eyes stay
    // above the floor.
    const Vec3 now{position.x - (head.x - old.x), position.y, position.z - (head.z - old.z)};
    Owner().SetPosition(now);
    onTeleport.Raise(old, now);
}

Routine HardwareRig::FadedTeleport(Vec3 position) {
    return Faded([this, position] { Teleport(position); });
}

Routine HardwareRig::FadedRotate(float angle) {
    return Faded([this, angle] { Rotate(angle); });
}

// The callable is taken by value because it must outlive the caller's temporary while the routine
// is suspended. Without an active fader the move happens at once.
Routine HardwareRig::Faded(std::function<void()> move) {
    const Ref<XR::Fader> fader = headset->Fader();
    if (!fader || !fader->IsActiveAndEnabled()) {
        move();
        co_return;
    }
    co_await HeadsetFade::ToDark(fader);
    move();
    co_await Seconds(HeadsetFade::HoldTime(fader));
    co_await HeadsetFade::ToClear(fader);
}

// Of the desktop and the VR rig, only the live one speaks for the user.
void HardwareRig::OnInput(NetworkRunner&, TickInput& input) {
    if (!IsActiveAndEnabled()) return;
    input.Set(PrepareRigInput());
}

// A missing hand leaves its default values in the input. Poses are in world space, as
// NetworkRig::ApplyInputToRigParts expects.
RigInput HardwareRig::PrepareRigInput() const {
    RigInput input;
    input.playAreaPosition = Owner().Position(), input.playAreaRotation = Owner().Rotation();
    input.headsetPosition = headset->Owner().Position(), input.headsetRotation = headset->Owner().Rotation();
    if (leftHand) {
        input.leftHandPosition = leftHand->Owner().Position(), input.leftHandRotation = leftHand->Owner().Rotation();
        input.leftHandCommand = leftHand->handCommand;
    }
    if (rightHand) {
        input.rightHandPosition = rightHand->Owner().Position(),
        input.rightHandRotation = rightHand->Owner().Rotation();
        input.rightHandCommand = rightHand->handCommand;
    }
    return input;
}

}  // namespace XR::Shared::Rig
