/*
 * Turns a tracked device into the input of one hand. Each frame it looks for the device if it has
 * none, converts the stick and buttons into `ButtonState`s, and only then runs the shared
 * controller logic, which therefore works with this frame's input. On enabling, a hand also
 * records itself in `TrackedHands`, where the two `HeldWorkingPoint` callbacks look up what either
 * hand holds.
 */
#include "interaction/controllers/TOV_XR_Controller.h"

#include "engine/input/Input.h"
#include "engine/xr/SteeredHeadset.h"
#include "interaction/grab/BaseGrabbable.h"

namespace Tavorin {
namespace {

/// The hands that a steered headset asks for the working point of what they hold.
struct TrackedHands {
    Ref<TOV_XR_Controller> left, right;
};

}  // namespace

void TOV_XR_Controller::Describe(Type<TOV_XR_Controller>& type) {
    type.Base<TOV_Controller>();
    type.Field("isRightHand", &TOV_XR_Controller::isRightHand);
}

Vec3 TOV_XR_Controller::Velocity() const {
    const Ref<SceneObject> playArea = Owner().Parent();
    return playArea ? playArea->TransformVector(device.State().velocity) : device.State().velocity;
}

Vec3 TOV_XR_Controller::AngularVelocity() const {
    // Only the parent's rotation is applied, since a rate of turn must not change with the play
    // area's scale.
    const Ref<SceneObject> playArea = Owner().Parent();
    return (playArea ? playArea->Rotation() : Quat::identity) * device.State().angularVelocity;
}

void TOV_XR_Controller::OnEnable() {
    (isRightHand ? Service<TrackedHands>().right : Service<TrackedHands>().left) = Ref(this);
    // Both callbacks capture nothing and look the hand up when they are called, so it does not
    // matter which hand was enabled last and replaced them.
    Service<engine::HeldWorkingPoint>().of = [](HandSide side) -> std::optional<Vec3> {
        const TrackedHands& hands = Service<TrackedHands>();
        const Ref<TOV_XR_Controller>& hand = side == HandSide::Right ? hands.right : hands.left;
        return hand && hand->Enabled() ? hand->HeldWorkingPoint() : std::nullopt;
    };
    Service<engine::HeldWorkingPoint>().holds = [](HandSide side, const SceneObject& body) {
        const TrackedHands& hands = Service<TrackedHands>();
        const Ref<TOV_XR_Controller>& hand = side == HandSide::Right ? hands.right : hands.left;
        const Ref<BaseGrabbable> held = hand ? hand->grabbedBaseGrabbable : nullptr;
        return held && body.IsInside(held->Owner());
    };
}

std::optional<Vec3> TOV_XR_Controller::HeldWorkingPoint() const {
    const Ref<BaseGrabbable>& held = grabbedBaseGrabbable;
    if (!held || !held->workingPoint) return std::nullopt;
    return Owner().InverseTransformPoint(held->workingPoint->Position());
}

void TOV_XR_Controller::OnFrame() {
    GetDevice();
    const DeviceState state = device.State();

    // Between the two limits neither a direction nor the release holds: a stick at 0.5 is no
    // longer pushed but not yet centred, so jitter around one limit cannot set off both.
    constexpr float pushed = 0.9f, centred = 0.2f;
    joystickForward.Update(state.stick.y > pushed);
    joystickLeft.Update(state.stick.x > pushed);
    joystickRight.Update(state.stick.x < -pushed);
    joystickBack.Update(state.stick.y < -pushed);
    joystickReleased.Update(std::abs(state.stick.x) < centred && std::abs(state.stick.y) < centred);

    triggerButton.Update(state.Held(DeviceButton::Trigger));
    gripButton.Update(state.Held(DeviceButton::Grip));
    primaryButton.Update(state.Held(DeviceButton::Primary));
    secondaryButton.Update(state.Held(DeviceButton::Secondary));
    menuButton.Update(state.Held(DeviceButton::Menu));
    touchpad.Update(state.Held(DeviceButton::StickClick));

    TOV_Controller::OnFrame();
}

void TOV_XR_Controller::GetDevice() {
    // A valid device is kept. Once it becomes invalid, the search runs in each frame until exactly
    // one device matches.
    if (device.IsValid()) return;
    const std::string_view side = isRight() ? "right" : "left";
    const auto found =
        Input::Devices(DeviceTraits::HeldInHand | (isRight() ? DeviceTraits::Right : DeviceTraits::Left));
    if (found.size() > 1) Log::Info("Found more than one {} hand!", side);
    if (found.size() != 1) return;
    device = found.front();
    Log::Info("Found {} hand device: name '{}' with role '{}'", side, device.Name(), ToText(device.Traits()));
}

void TOV_XR_Controller::TriggerHapticPulse(std::uint16_t pulse, float delay) {
    // A waiting pulse is stopped even when the owner is inactive and no new one starts.
    vibrationCoroutine.Stop();
    if (Owner().ActiveInHierarchy()) vibrationCoroutine = StartRoutine(Vibrate(pulse, delay));
}

Routine TOV_XR_Controller::Vibrate(std::uint16_t pulse, float delay) {
    co_await RealSeconds(delay);
    // Asked after the wait, because the device may have changed meanwhile. A pulse of 5000 gives
    // 0.5 as the second argument.
    if (device.CanVibrate()) device.Vibrate(0.5f, static_cast<float>(pulse) / 10000);
}

}  // namespace Tavorin
