/*
 * Moves a character by the input axes and lays a bobbing offset over its camera. A frame turns the
 * view first, so that `Walk` moves along the new heading, and `Bob` comes last. `rising` carries
 * the vertical speed from frame to frame, and `ShiftCamera` remembers the offset it applied so
 * that it can be replaced or undone.
 */
#include "engine/input/firstperson/FirstPersonController.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

/// Metres per second downwards while on the ground, so that walking down a slope is not a series of falls.
constexpr float groundPull = 2;
// Greater than `groundPull`, so that being pulled down at 2 while walking does not count as a
// landing.
constexpr float noticeableLanding = 3;

}  // namespace

void FirstPersonController::Describe(Type<FirstPersonController>& type) {
    type.Requires<CharacterController>();
    type.Field("walkSpeed", &FirstPersonController::walkSpeed);
    type.Field("runSpeed", &FirstPersonController::runSpeed);
    type.Field("jumpSpeed", &FirstPersonController::jumpSpeed);
    type.Field("stepLength", &FirstPersonController::stepLength);
    type.Field("useHeadBob", &FirstPersonController::useHeadBob);
    type.Field("mouseLook", &FirstPersonController::mouseLook);
    type.Field("headBob", &FirstPersonController::headBob);
    type.Field("jumpBob", &FirstPersonController::jumpBob);
}

void FirstPersonController::InitMouseLook() {
    const Ref<Camera> found = GetComponentInChildren<Camera>(Inactive::Include);
    if (!found) return;
    camera = found->Owner();
    mouseLook.Init(Owner(), *camera);
}

void FirstPersonController::OnEnable() {
    character = GetComponent<CharacterController>();
    rising = 0;
    // With a rest position of zero, `Advance` yields an offset, as `ShiftCamera` expects.
    headBob.Setup({}, stepLength);
    InitMouseLook();
}

void FirstPersonController::OnDisable() {
    mouseLook.FreeCursor();
    ShiftCamera(sway = {});
}

void FirstPersonController::OnFrame() {
    if (Input::FindDevice(DeviceTraits::HeadMounted).IsValid()) return;
    mouseLook.Update();
    Walk();
    if (useHeadBob) Bob();
}

void FirstPersonController::Walk() {
    if (!character->Enabled()) return;
    if (character->IsGrounded()) rising = Input::ButtonDown("Jump") ? jumpSpeed : -groundPull;
    const Vec3 wanted = ClampLength({Input::Axis("Horizontal"), 0, Input::Axis("Vertical")}, 1);
    const Vec3 velocity = Owner().TransformDirection(wanted) * (Input::ShiftHeld() ? runSpeed : walkSpeed);

    const bool wasGrounded = character->IsGrounded();
    const MoveContacts contacts = character->Move(velocity.WithY(rising) * Time::Delta());
    if (contacts.below && rising < -noticeableLanding) jumpBob.Start();
    const bool walkedOffEdge = wasGrounded && !contacts.below && rising < 0;
    // A fall from an edge starts at 0 instead of at the ground pull of 2, and a bump against a
    // ceiling ends the climb at once. A jump leaves the ground with `rising` above 0, so it does
    // not count as walking off.
    if (walkedOffEdge || (contacts.above && rising > 0)) rising = 0;
    rising += Physics::gravity.y * Time::Delta();
}

void FirstPersonController::Bob() {
    const float speed = character->IsGrounded() ? character->Velocity().WithY(0).Length() : 0;
    // Below 1 metre per second the sway shrinks with the speed. At 60 frames a second it covers a
    // third of the way to its goal in a frame, which softens stops and landings.
    sway = Lerp(sway, headBob.Advance(speed) * Clamp01(speed), 20 * Time::Delta());
    ShiftCamera(sway + Vec3::down * jumpBob.Offset());
}

// By differences, because others set the camera's height too.
void FirstPersonController::ShiftCamera(Vec3 offset) {
    // Going from an offset of 0.02 to one of 0.03 moves the camera by 0.01.
    if (camera) camera->SetLocalPosition(camera->LocalPosition() + offset - cameraOffset);
    cameraOffset = offset;
}

}  // namespace engine
