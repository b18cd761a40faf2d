/*
 * Turns a person's actions into window events and headset states, and steps the engine so that it
 * notices them. Mouse and keyboard actions go through Post, while head and hand movements go
 * through Glide, which converts world poses to the play area. Durations become whole frames
 * through FramesIn. The mouse position is remembered between moves, so that relative moves and
 * deltas have a start.
 */
#include "support/xr/Person.h"

#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Search.h"
#include "engine/xr/TrackedPose.h"
#include "engine/xr/Xr.h"

namespace support {

using namespace engine;

namespace {

/// Long enough for a few physics steps, which is what touching something takes.
constexpr double moment = 0.1;

int FramesIn(double seconds) {
    // At least one frame, even for 0 seconds; 0.1 seconds are 6 frames.
    return std::max(1, static_cast<int>(std::lround(seconds * 60)));
}

Key KeyFor(char32_t letter) {
    // Counts on from the first key, so letters and digits must each lie in sequence in Key: 'c' is
    // two after A. Capitals give the same key as small letters.
    const auto after = [letter](Key first, char32_t from) { return Key(static_cast<int>(first) + (letter - from)); };
    if (letter >= 'a' && letter <= 'z') return after(Key::A, 'a');
    if (letter >= 'A' && letter <= 'Z') return after(Key::A, 'A');
    if (letter >= '0' && letter <= '9') return after(Key::Digit0, '0');
    return letter == ' ' ? Key::Space : letter == '\n' ? Key::Return : Key::None;
}

}  // namespace

void Person::Wait(double seconds) {
    Step(FramesIn(seconds));
}

bool Person::WaitUntil(const std::function<bool()>& condition, double seconds) {
    Use();
    // For 0.1 seconds this takes up to 6 steps but 7 tests, as the condition is tried once more
    // after the last step.
    for (int left = FramesIn(seconds); !condition(); Step()) {
        if (left-- == 0) return false;
    }
    return true;
}

void Person::Post(WindowEvent event) {
    window->Post(std::move(event));
    Step();
}

void Person::Hold(Key key) {
    Post(KeyEvent{key, true});
}
void Person::Release(Key key) {
    Post(KeyEvent{key, false});
}

void Person::Press(Key key, double seconds) {
    Hold(key);
    // Hold has already taken one frame. A press of 0.1 seconds is thus 1 + 5 frames down, and one
    // of 0 seconds adds none.
    Step(FramesIn(seconds) - 1);
    Release(key);
}

void Person::Type(std::string_view text) {
    for (const char32_t letter : Utf8::Decode(text)) {
        window->Post(KeyEvent{KeyFor(letter), true});
        // Posted before the step, so key and text arrive in the same frame. Return sends its key
        // without text.
        if (letter != '\n') window->Post(TextEvent{Utf8::Encode({&letter, 1})});
        Step();
        Release(KeyFor(letter));
    }
}

void Person::Hold(MouseButton button) {
    Post(MouseButtonEvent{button, true});
}
void Person::Release(MouseButton button) {
    Post(MouseButtonEvent{button, false});
}

void Person::Press(MouseButton button, double seconds) {
    Hold(button);
    Step(FramesIn(seconds) - 1);
    Release(button);
}

void Person::MoveMouse(Vec2 position, double seconds) {
    for (int left = FramesIn(seconds); left > 0; --left) {
        // Each step covers an equal share of what is left: from 0 to 60 in 3 frames gives 20, 40,
        // 60. The last takes the target itself, free of rounding.
        const Vec2 next = left == 1 ? position : Lerp(mouse, position, 1.f / left);
        const Vec2 before = std::exchange(mouse, next);
        Post(MouseMoveEvent{next, next - before});
    }
    // The next move starts from where the engine has the pointer, which need not be where it was
    // sent.
    mouse = Input::MousePosition();
}

void Person::Scroll(float notches) {
    Post(WheelEvent{{0, notches}});
}

void Person::PointAt(Vec3 point, double seconds) {
    Use();
    if (!Camera::Main()) throw Error("There is no camera to see {} with", ToText(point));
    const Vec3 seen = Camera::Main()->WorldToScreen(point);
    // A point behind the camera can still project into the window's rectangle, so depth is tested
    // as well.
    if (seen.z <= 0 || !Rect::Between({}, Input::ScreenSize()).Contains(seen.XY())) {
        throw Error("{} is not in the picture", ToText(point));
    }
    MoveMouse(seen.XY(), seconds);
    Wait(moment);
}

void Person::ClickAt(Vec3 point) {
    PointAt(point);
    Press(MouseButton::Left, moment);
}

Pose Person::PlayArea() {
    Use();
    if (!Xr::IsActive()) throw Error("This person is not in VR");
    auto tracked = FindAll<TrackedPose>();
    // The lowest source decides whose parent is the floor. Without a tracked pose or a parent, the
    // play area is the default pose.
    std::ranges::stable_sort(tracked, {}, [](const Ref<TrackedPose>& each) { return each->source; });
    const Ref<SceneObject> floor = tracked.empty() ? nullptr : tracked.front()->Owner().Parent();
    return floor ? floor->WorldPose() : Pose();
}

void Person::Glide(Pose& device, const Pose& target, double seconds) {
    // Device poses are relative to the play area, so the world target is converted, once at the
    // start. A floor that moves during the glide is not followed.
    const Pose from = device, to = PlayArea().Inverse() * target;
    for (int frame = 1, frames = FramesIn(seconds); frame <= frames; ++frame) {
        const float t = static_cast<float>(frame) / frames;
        device = {Lerp(from.position, to.position, t), Slerp(from.rotation, to.rotation, t)};
        Step();
    }
}

void Person::MoveHead(Vec3 position, double seconds) {
    // The rotation is read back in world space, so the head keeps facing the same way.
    Glide(headset->head.pose, {position, (PlayArea() * headset->head.pose).rotation}, seconds);
}

void Person::LookAt(Vec3 point, double seconds) {
    const Vec3 eyes = PlayArea() * headset->head.pose.position;
    // The eyes stay where they are; just the rotation changes.
    Glide(headset->head.pose, {eyes, Quat::Look(point - eyes)}, seconds);
}

Pose Person::HandPose(HandSide side) {
    return PlayArea() * headset->Hand(side).pose;
}

void Person::PlaceHand(HandSide side, const Pose& pose, double seconds) {
    Glide(headset->Hand(side).pose, pose, seconds);
}

void Person::MoveHand(HandSide side, Vec3 position, double seconds) {
    PlaceHand(side, {position, HandPose(side).rotation}, seconds);
}

void Person::AimHand(HandSide side, Vec3 point, double seconds) {
    const Vec3 hand = HandPose(side).position;
    PlaceHand(side, {hand, Quat::Look(point - hand)}, seconds);
}

void Person::SetButton(HandSide side, DeviceButton button, bool held) {
    DeviceState& hand = headset->Hand(side);
    hand.Set(button, held);
    // Trigger and grip also have an analogue value, which goes fully to 1 or 0 with the button.
    if (button == DeviceButton::Trigger) hand.trigger = held;
    if (button == DeviceButton::Grip) hand.grip = held;
    Step();
}

void Person::Hold(HandSide side, DeviceButton button) {
    SetButton(side, button, true);
}
void Person::Release(HandSide side, DeviceButton button) {
    SetButton(side, button, false);
}

void Person::Press(HandSide side, DeviceButton button, double seconds) {
    Hold(side, button);
    Step(FramesIn(seconds) - 1);
    Release(side, button);
}

void Person::PushStick(HandSide side, Vec2 direction) {
    // The stick stays pushed until another call changes it; a zero direction lets it go.
    headset->Hand(side).stick = direction;
    Step();
}

}  // namespace support
