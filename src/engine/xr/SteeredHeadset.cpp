#include "engine/xr/SteeredHeadset.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

constexpr float walkSpeed = 1.2f, degreesPerPixel = 0.2f;
/// Seconds of walking that one frame may take: on a machine that draws a few frames a second a tap of a key is still a
/// short step, not one of half a metre.
constexpr float longestStep = 0.05f;
constexpr Vec3 rightHandAtRest{0.2f, -0.26f, 0.42f};
/// Between these distances the hand moves out from its rest to what is under the pointer.
constexpr float reachStarts = 1.1f, armLength = 0.8f;
/// Metres from the eyes. Things nearer than `ownBody` are the user's own; up to `touchReach` the hand goes right to
/// what is under the pointer, and further away only as far as the wheel says. Past arm's length the wheel presses the
/// hand up to `deepestPress` into the thing, enough to push a button and not so far that it misses a small one. A hand
/// that grips presses nothing: its palm, ahead of it, would pass a small thing such as a wire's end.
constexpr float ownBody = 0.25f, touchReach = 1.5f, deepestPress = 0.05f;
/// A gripping hand draws back from the surface under the pointer by this much, over `liftTime` seconds once it has
/// taken hold, so that what it carries rides over the surface and does not drag through it, to fall through when let
/// go.
constexpr float carryLift = 0.05f, liftStarts = 0.1f, liftTime = 0.2f;
/// How far short of the surface under the pointer a held working point stops: on a thing that lies there, not in
/// the table under it.
constexpr float workingPointClearance = 0.004f;

float KeyAxis(Key negative, Key positive) {
    return static_cast<float>(Input::KeyHeld(positive) - Input::KeyHeld(negative));
}

/// Nearer than this the resting hand would point past the thing, or backwards.
constexpr float nearestAim = 0.6f;

/// Where the mouse points from the eyes, in the head's space: the direction, and the first thing there if any.
struct UnderMouse {
    Vec3 direction = Vec3::forward;
    std::optional<Vec3> point;
    bool thin = false;  ///< The point is on a thin thing in front of what the ray meets.
};

/// Whether the steered hand carries this hit's body: the search for a thin thing looks past what the hand holds,
/// which lies right on the ray once its working point is brought there.
bool HeldBy(HandSide side, const RayHit& hit) {
    const auto& holds = Service<HeldWorkingPoint>().holds;
    return holds && holds(side, hit.BodyObject());
}

/// A panel that the pointer would meet, or else the first solid thing.
std::optional<float> DistanceAlong(const Ray& view) {
    if (const auto& measure = Service<PointedDistance>().along) {
        if (const std::optional<float> found = measure(view)) return found;
    }
    for (const RayHit& hit : Physics::CastRayAll(view, infinity, Physics::DefaultLayers(), Triggers::Ignore)) {
        if (hit.distance > ownBody) return hit.distance;
    }
    return std::nullopt;
}

/// A small thing, such as a wire, its end or a screw, that the ray meets or passes within `thinReach` of; on any
/// layer, as such things are often what hands take. The bench under them is no such thing. A line of spheres, such as
/// the reel's, is found between its spheres too. The distance is that of the point of the ray nearest the thing, so
/// that a tip brought there meets it in depth as well.
constexpr float thinReach = 0.01f, smallest = 0.06f;
std::optional<float> ThinThingAlong(const Ray& view, HandSide side) {
    const Ray past{view.PointAt(ownBody), view.direction};
    for (const RayHit& hit : Physics::CastSphereAll(past, thinReach, infinity, LayerMask::all, Triggers::Ignore)) {
        if (HeldBy(side, hit)) continue;
        const Bounds bounds = hit.collider->WorldBounds();
        const Vec3 size = bounds.Max() - bounds.Min();
        if (std::max({size.x, size.y, size.z}) > smallest) return std::nullopt;
        return std::max(ownBody + hit.distance, Dot(bounds.center - view.origin, view.direction));
    }
    return std::nullopt;
}

/// With `thin`, a thin thing near the ray counts as under the mouse, so that a hand or a tool can be brought to it.
UnderMouse UnderPointer(bool thin, HandSide side) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return {};
    const SceneObject& eyes = camera->Owner();
    const Ray view = camera->ScreenPointToRay(Input::MousePosition());
    UnderMouse under{eyes.InverseTransformDirection(view.direction)};
    std::optional<float> found = DistanceAlong(view);
    if (thin) {
        if (const std::optional<float> nearer = ThinThingAlong(view, side)) {
            found = nearer;
            under.thin = true;
        }
    }
    if (found) under.point = eyes.InverseTransformPoint(view.PointAt(*found));
    return under;
}

void ReadControls(DeviceState& hand) {
    // Or a click would count twice: as the trigger and as the mouse.
    hand.SetTrigger(Input::Claim(MouseButton::Left));
    hand.SetGrip(Input::KeyHeld(Key::Space));
    hand.stick = {KeyAxis(Key::LeftArrow, Key::RightArrow), KeyAxis(Key::DownArrow, Key::UpArrow)};
    hand.Set(DeviceButton::Primary, Input::KeyHeld(Key::Digit1));
    hand.Set(DeviceButton::Secondary, Input::KeyHeld(Key::Digit2));
    hand.Set(DeviceButton::Menu, Input::KeyHeld(Key::Digit3));
    hand.Set(DeviceButton::StickClick, Input::KeyHeld(Key::Digit4));
    hand.Set(DeviceButton::TriggerTouch, hand.trigger > 0);
    hand.Set(DeviceButton::StickTouch, hand.stick != Vec2());
}

}  // namespace

void SteeredHeadset::Start() {
    Log::Info("The headset is simulated:\n{}", controls);
}

bool SteeredHeadset::Track(Tracking& tracking) {
    refreshRate = Input::ScreenRefreshRate();
    distance = Clamp(distance * std::pow(1.1f, Input::Wheel().y), 0.3f, 10);
    const bool gripping = Input::KeyHeld(Key::Space);
    letGoFor = gripping || gripHeldFor > 0 ? 0 : letGoFor + Time::RealDelta();
    gripHeldFor = gripping ? gripHeldFor + Time::RealDelta() : 0;
    SteerHead();
    SteerHand(HandSide::Left, Input::ShiftHeld());
    SteerHand(HandSide::Right, !Input::ShiftHeld());
    return SimulatedHeadset::Track(tracking);
}

void SteeredHeadset::SteerHead() {
    if (Input::MouseDown(MouseButton::Right)) Input::SetCursorLocked(true);
    if (Input::MouseUp(MouseButton::Right)) Input::SetCursorLocked(false);
    if (Input::MouseHeld(MouseButton::Right)) {
        yaw += Input::MouseDelta().x * degreesPerPixel;
        pitch = Clamp(pitch - Input::MouseDelta().y * degreesPerPixel, -85, 85);
    }
    const auto& typing = Service<TypingFocus>().typing;
    if (!typing || !typing()) {
        const Vec3 direction{KeyAxis(Key::A, Key::D), KeyAxis(Key::V, Key::R), KeyAxis(Key::S, Key::W)};
        head.pose.position +=
            Quat::Euler(0, yaw, 0) * direction.Normalized() * (walkSpeed * std::min(Time::RealDelta(), longestStep));
    }
    head.pose.position.y = Clamp(head.pose.position.y, 0.3f, 2.2f);
    head.pose.rotation = Quat::Euler(pitch, yaw, 0);
}

void SteeredHeadset::SteerHand(HandSide side, bool chosen) {
    const Vec3 rest = rightHandAtRest * Vec3{side == HandSide::Left ? -1.f : 1.f, 1, 1};
    DeviceState& hand = Hand(side);
    hand = {.tracked = true, .pose = head.pose * (chosen ? Pointing(side, rest) : Pose{rest})};
    if (chosen) ReadControls(hand);
}

// The hand's ray goes through the point under the mouse, so that it hits what the mouse shows. Reaching out, the hand
// goes to that point if it is within touch, and the wheel then presses it a little into the surface.
Pose SteeredHeadset::Pointing(HandSide side, Vec3 rest) {
    const auto& held = Service<HeldWorkingPoint>().of;
    const std::optional<Vec3> tip = held && gripHeldFor > liftStarts ? held(side) : std::nullopt;
    // An empty hand, too, reaches for a small thing such as a wire end hanging in front of what lies behind it.
    const UnderMouse under = UnderPointer(true, side);
    const float reach = InverseLerp(reachStarts, armLength, distance);
    if (reach <= 0) {
        TellIfOutOfReach(std::nullopt);
        const bool found = under.point && under.point->Length() > nearestAim;
        return {rest, Quat::Look((found ? *under.point : under.direction * distance) - rest)};
    }
    const bool touches = under.point && under.point->Length() < touchReach;
    TellIfOutOfReach(under.point && !touches ? std::optional(under.point->Length()) : std::nullopt);
    // A hand that lets go stays where it carried the thing for that frame, and only then eases back to pressing, so
    // that what it lays down is let go over the surface and not pushed into it.
    float press = Clamp(armLength - distance, 0, deepestPress);
    if (Input::KeyHeld(Key::Space)) {
        press = liftAtLetGo = -carryLift * Clamp((gripHeldFor - liftStarts) / liftTime, 0, 1);
    } else if (letGoFor < liftTime) {
        press = Lerp(liftAtLetGo, press, letGoFor / liftTime);
    }
    const Vec3 goal = touches ? *under.point + under.direction * press : under.direction * distance;
    const Quat aim = Quat::Look(under.direction * std::max(goal.Length(), armLength) - rest);
    // Carried over a plain surface, a tool keeps clear of it; brought to a wire or an end, its tip meets it.
    if (touches && tip && under.thin) {
        const Vec3 at = *under.point - under.direction * workingPointClearance;
        return {Lerp(rest, at - aim * *tip, reach), aim};
    }
    return {Lerp(rest, goal, reach), aim};
}

// A hand that stops short in front of something further away looks, on the flat screen, as if it held it.
void SteeredHeadset::TellIfOutOfReach(std::optional<float> away) {
    if (away && !outOfReach) {
        Log::Info("What the hand reaches for is {:.1f} m away, beyond its reach of {} m: walk closer with W", *away,
                  touchReach);
    }
    outOfReach = away.has_value();
}

}  // namespace engine
