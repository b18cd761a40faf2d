/*
 * Moves and turns a hardware rig from keyboard and mouse, for use without a headset. Each frame
 * the controller finds the ground below the head, turns the rig, and hands a new root position to
 * the virtual `Move`. The base version teleports there at once; the validated one first works out
 * where the head would land and may refuse. The mouse camera works separately on the headset's
 * rotation, which in turn sets the direction of walking.
 */
#include "presence/standalone/DesktopController.h"

#include "engine/input/Input.h"

namespace XR::Shared::Desktop {

namespace {

// Metres.
constexpr float groundSearch = 10, headClearance = 0.2f, floorSearch = 100, meshReach = 0.8f, aboveFloor = 0.1f;

}  // namespace

void DesktopController::Describe(Type<DesktopController>& type) {
    type.Field("forwardAction", &DesktopController::forwardAction);
    type.Field("rotationAction", &DesktopController::rotationAction);
    type.Field("locomotion", &DesktopController::locomotion);
    type.Field("strafeSpeed", &DesktopController::strafeSpeed);
    type.Field("forwardSpeed", &DesktopController::forwardSpeed);
    type.Field("rotationSpeed", &DesktopController::rotationSpeed);
}

void DesktopController::OnStart() {
    rig = GetComponentInParent<Rig::HardwareRig>(Inactive::Include);
    if (!locomotion) locomotion = GetComponent<Locomotion::RigLocomotion>();
    if (!forwardAction.HasBindings())
        forwardAction.BindVector("<Keyboard>/w", "<Keyboard>/s", "<Keyboard>/a", "<Keyboard>/d");
    if (!rotationAction.HasBindings()) rotationAction.BindAxis("<Keyboard>/q", "<Keyboard>/e");
    forwardAction.Enable();
    rotationAction.Enable();
}

// Falls back to the rig's own position, and so to its present height, when there is no locomotion
// component, no hit within reach, or a hit on a surface that locomotion does not accept.
Vec3 DesktopController::GroundPoint() const {
    const Vec3 down = -Owner().Up();
    if (!locomotion) return rig->Owner().Position();
    const auto hit =
        Physics::CastRay({rig->headset->Owner().Position(), down}, groundSearch, locomotion->locomotionLayerMask);
    return hit && locomotion->ValidLocomotionSurface(*hit->collider) ? hit->point : rig->Owner().Position();
}

void DesktopController::OnFrame() {
    if (!rig) return;
    const Vec3 ground = GroundPoint();
    rig->Rotate(rotationAction.Value() * Time::Delta() * rotationSpeed);

    Vec2 v = forwardAction.Vector();
    if (Input::MouseHeld(MouseButton::Left) && Input::MouseHeld(MouseButton::Right)) v.y = 1;
    // Without input the rig is not moved at all, so its height is not adjusted to the ground
    // either.
    if (v == Vec2{}) return;
    const SceneObject& head = rig->headset->Owner();
    // The head's pitch counts here, and `WithY` then drops the vertical part. At 3 m/s and 60
    // frames a second a level step is 0.05 m; looking 60 degrees down it shrinks to 0.025 m.
    const Vec3 position = rig->Owner().Position() + head.Forward() * (v.y * forwardSpeed * Time::Delta()) +
                          head.Right() * (v.x * strafeSpeed * Time::Delta());
    Move(position.WithY(ground.y));
}

void LocomotionValidatedDesktopController::Describe(Type<LocomotionValidatedDesktopController>& type) {
    type.Base<DesktopController>();
    type.Field("hardwareLocomotionValidation", &LocomotionValidatedDesktopController::hardwareLocomotionValidation);
    type.Field("agent", &LocomotionValidatedDesktopController::agent);
}

void LocomotionValidatedDesktopController::OnCreate() {
    agent = GetComponent<NavigationAgent>();
    // The rig is moved by teleporting, so the agent must not drive the object as well. Here its
    // presence only switches on the mesh check in `IsValidHeadPosition`.
    if (agent) agent->updatesPosition = agent->updatesRotation = false;
}

void LocomotionValidatedDesktopController::OnStart() {
    // The base must run first: it finds the rig, binds the keys and looks for locomotion on this
    // object, before the wider search among the children below.
    DesktopController::OnStart();
    if (!hardwareLocomotionValidation) {
        hardwareLocomotionValidation = GetComponent<Locomotion::HardwareLocomotionValidation>();
    }
    if (!locomotion) locomotion = GetComponentInChildren<Locomotion::RigLocomotion>(Inactive::Include);
}

bool LocomotionValidatedDesktopController::IsValidHeadPosition(Vec3 position) const {
    const bool clear =
        Physics::OverlapBox({position, Quat::identity}, Vec3::one * headClearance, LayerMask::all, Triggers::Ignore)
            .empty();
    // Without an agent, free space around the head is enough.
    if (!clear || !agent) return clear;
    const LayerMask floors = locomotion ? locomotion->locomotionLayerMask : LayerMask::all;
    const auto floor = Physics::CastRay({position, -Owner().Up()}, floorSearch, floors);
    // No floor below means invalid. Otherwise the mesh must lie within 0.8 m of a point 0.1 m
    // above the floor.
    return floor && NavigationMesh::Sample(floor->point + Owner().Up() * aboveFloor, meshReach);
}

// Stepping out of a wall is allowed, so that a head that ended up inside one is not stuck.
void LocomotionValidatedDesktopController::Move(Vec3 newPosition) {
    const Vec3 head = rig->headset->Owner().Position();
    // The checks need the head's landing point, not the root's. With the root at x = 0, the head
    // at x = 0.3 and a new root at x = 1, the head lands at x = 1.3.
    const Vec3 target = newPosition - rig->Owner().Position() + head;
    if (hardwareLocomotionValidation && !hardwareLocomotionValidation->CanMoveHeadset(target)) return;
    if (!IsValidHeadPosition(target) && IsValidHeadPosition(head)) return;
    rig->Teleport(newPosition);
}

void MouseCamera::Describe(Type<MouseCamera>& type) {
    type.Field("mouseXAction", &MouseCamera::mouseXAction);
    type.Field("mouseYAction", &MouseCamera::mouseYAction);
    type.Field("maxMouseInput", &MouseCamera::maxMouseInput);
    type.Field("maxHeadRotationSpeed", &MouseCamera::maxHeadRotationSpeed);
    type.Field("sensitivity", &MouseCamera::sensitivity);
    type.Field("maxHeadAngle", &MouseCamera::maxHeadAngle);
    type.Field("minHeadAngle", &MouseCamera::minHeadAngle);
}

void MouseCamera::OnCreate() {
    if (!mouseXAction.HasBindings()) mouseXAction.Bind("<Mouse>/delta/x");
    if (!mouseYAction.HasBindings()) mouseYAction.Bind("<Mouse>/delta/y");
    mouseXAction.Enable();
    mouseYAction.Enable();
}

void MouseCamera::OnStart() {
    rig = GetComponentInParent<Rig::HardwareRig>(Inactive::Include);
}

void MouseCamera::OnFrame() {
    if (!rig || !Input::MouseHeld(MouseButton::Right)) return;
    SceneObject& head = rig->headset->Owner();
    mouseInput = {Clamp(mouseXAction.Value() * Time::Delta() * sensitivity.x, -maxMouseInput.x, maxMouseInput.x),
                  Clamp(mouseYAction.Value() * Time::Delta() * sensitivity.y, -maxMouseInput.y, maxMouseInput.y)};
    const Vec3 angles = head.EulerAngles();
    // Pitch grows downwards, so moving the mouse up lowers it. Both angles wrap into 0 to 360,
    // which turns 10 degrees up into 350.
    rotation.x = Repeat(angles.x - mouseInput.y, 360);
    rotation.y = Repeat(angles.y + mouseInput.x, 360);
    // With both limits at 65, the forbidden band runs from 65 to 295. A pitch of 100 is 35 from
    // the lower limit and 195 from the upper, so it becomes 65; 280 is nearer to 295 and becomes
    // -65.
    if (rotation.x > maxHeadAngle && rotation.x < 360 - minHeadAngle) {
        const bool nearerDown = std::abs(maxHeadAngle - rotation.x) < std::abs(rotation.x - (360 - minHeadAngle));
        rotation.x = nearerDown ? maxHeadAngle : -minHeadAngle;
    } else if (rotation.x < -minHeadAngle) {
        rotation.x = -minHeadAngle;
    }
    // Blends by a share of the turn: a speed of 30 at 60 frames a second covers half of it. The
    // next frame starts again from the head's actual angles, and the zero roll levels the head.
    head.SetRotation(
        Lerp(head.Rotation(), Quat::Euler(rotation.x, rotation.y, 0), maxHeadRotationSpeed * Time::Delta()));
}

}  // namespace XR::Shared::Desktop
