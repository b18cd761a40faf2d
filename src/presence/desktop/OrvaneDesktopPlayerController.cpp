/*
 * Walks the desktop character in two rhythms. OnFrame turns the view, reads the keys for running,
 * crouching and jumping, notices landings and eases the camera holder's height; OnPhysicsStep
 * turns input into a velocity, moves the capsule, and from its actual speed drives footsteps and
 * head bob. They share m_MoveDir and m_Jump, a request set in a frame and cleared by the physics
 * step that carries it out. The public speeds are 0 while movement is disabled, and the private
 * copies taken in OnStart restore them.
 */
#include "presence/desktop/OrvaneDesktopPlayerController.h"

#include "engine/core/math/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

namespace Orvane {

namespace {

// Impulse per metre per second of wanted speed: walking at 2 m/s into a body pushes it with 0.2.
constexpr float pushFactor = 0.1f;

}  // namespace

void OrvaneDesktopPlayerController::Describe(Type<OrvaneDesktopPlayerController>& type) {
    type.Requires<CharacterController>();
    type.Field("m_WalkSpeed", &OrvaneDesktopPlayerController::m_WalkSpeed);
    type.Field("m_RunSpeed", &OrvaneDesktopPlayerController::m_RunSpeed);
    type.Field("m_CrouchSpeed", &OrvaneDesktopPlayerController::m_CrouchSpeed);
    type.Field("m_JumpSpeed", &OrvaneDesktopPlayerController::m_JumpSpeed);
    type.Field("m_CrouchHeight", &OrvaneDesktopPlayerController::m_CrouchHeight);
    type.Field("m_CrouchEnterExitTime", &OrvaneDesktopPlayerController::m_CrouchEnterExitTime);
    type.Field("m_RunstepLenghten", &OrvaneDesktopPlayerController::m_RunstepLenghten);
    type.Field("m_CrouchstepLenghten", &OrvaneDesktopPlayerController::m_CrouchstepLenghten);
    type.Field("m_StickToGroundForce", &OrvaneDesktopPlayerController::m_StickToGroundForce);
    type.Field("m_GravityMultiplier", &OrvaneDesktopPlayerController::m_GravityMultiplier);
    type.Field("m_MouseLook", &OrvaneDesktopPlayerController::m_MouseLook);
    type.Field("m_UseHeadBob", &OrvaneDesktopPlayerController::m_UseHeadBob);
    type.Field("m_HeadBob", &OrvaneDesktopPlayerController::m_HeadBob);
    type.Field("m_JumpBob", &OrvaneDesktopPlayerController::m_JumpBob);
    type.Field("m_StepInterval", &OrvaneDesktopPlayerController::m_StepInterval);
    type.Field("m_FootstepSounds", &OrvaneDesktopPlayerController::m_FootstepSounds);
    type.Field("m_JumpSound", &OrvaneDesktopPlayerController::m_JumpSound);
    type.Field("m_LandSound", &OrvaneDesktopPlayerController::m_LandSound);
    type.Operation("EnablePlayerMovement", &OrvaneDesktopPlayerController::EnablePlayerMovement);
    type.Operation("DisablePlayerMovement", &OrvaneDesktopPlayerController::DisablePlayerMovement);
    type.Operation("SwitchCrouchingState", &OrvaneDesktopPlayerController::SwitchCrouchingState);
}

void OrvaneDesktopPlayerController::OnStart() {
    movementEnabled = true;
    // The copies are taken once. A public speed changed later lasts until the next
    // EnablePlayerMovement, which writes these values back.
    walkSpeed = m_WalkSpeed, runSpeed = m_RunSpeed, crouchSpeed = m_CrouchSpeed, jumpSpeed = m_JumpSpeed;
    controller = GetComponent<CharacterController>();
    controller->OnHit.Subscribe(this, &OrvaneDesktopPlayerController::OnHit);
    defaultHeight = Holder().LocalPosition().y;
    if (const Ref<Camera> camera = Holder().GetComponentInChildren<Camera>(Inactive::Include))
        m_Camera = camera->Owner();
    if (m_Camera) m_OriginalCameraPosition = m_Camera->LocalPosition();
    // Needs the camera's resting position from the line above; without a camera that stays at
    // zero.
    m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval);
    m_Jumping = false, m_StepCycle = 0, m_NextStep = 0;
    m_AudioSource = GetComponent<AudioSource>();
    InitMouseLook();
}

SceneObject& OrvaneDesktopPlayerController::Holder() const {
    return Owner().Child(0);
}

void OrvaneDesktopPlayerController::EnablePlayerMovement() {
    // All zeros mean that OnStart has not saved the speeds yet; copying them would wipe the
    // configured ones.
    if (walkSpeed == 0 && runSpeed == 0 && jumpSpeed == 0 && crouchSpeed == 0) return;
    m_WalkSpeed = walkSpeed, m_RunSpeed = runSpeed, m_JumpSpeed = jumpSpeed, m_CrouchSpeed = crouchSpeed;
    movementEnabled = true;
    InitMouseLook();
    Log::Info("Movement Enabled");
}

void OrvaneDesktopPlayerController::DisablePlayerMovement() {
    // Stops the physics step altogether, gravity included, so a character disabled in mid-air
    // stays there. Looking around goes on, because OnFrame turns the view before it checks this
    // flag.
    movementEnabled = false;
    m_WalkSpeed = m_RunSpeed = m_JumpSpeed = m_CrouchSpeed = 0;
    InitMouseLook();
    m_MouseLook.SetCursorLock(false);
    Log::Info("Movement Disabled");
}

void OrvaneDesktopPlayerController::InitMouseLook() {
    if (m_Camera) m_MouseLook.Init(Owner(), Holder());
}

void OrvaneDesktopPlayerController::SwitchCrouchingState(bool isCrouching) {
    RestartCrouchTransition();
    m_IsCrouching = isCrouching;
    if (isCrouching) m_IsWalking = false;
}

void OrvaneDesktopPlayerController::RestartCrouchTransition() {
    crouchEnterExitTimer = 0;
    // Easing starts from the height reached so far, so a crouch that is reversed halfway does not
    // jump.
    crouchStateChangeHeight = currentHeight;
}

void OrvaneDesktopPlayerController::OnFrame() {
    if (MouseLookEnabled) m_MouseLook.LookRotation(Owner(), Holder());
    if (!movementEnabled) return;

    if (Input::KeyHeld(Key::LeftShift)) {
        SwitchCrouchingState(false);  // Again on every frame of the key, so that rising from a crouch is slow.
        m_IsWalking = false;
    } else {
        m_IsWalking = !m_IsCrouching;
    }
    if (Input::KeyDown(Key::LeftControl) || Input::KeyDown(Key::X)) SwitchCrouchingState(!m_IsCrouching);
    if (!m_Jump && Input::ButtonDown("Jump")) {
        // The press is visible for one frame, which may have no physics step, so it is kept until
        // a step on the ground uses it. A press in mid-air therefore jumps on landing.
        m_Jump = true;
        if (m_IsCrouching) SwitchCrouchingState(false);
    }

    const bool grounded = controller->IsGrounded();
    if (!m_PreviouslyGrounded && grounded) {
        m_JumpBob.Start();
        Play(m_LandSound);
        // Puts the next footstep a little later, so that it does not fall together with the
        // landing sound.
        m_NextStep = m_StepCycle + 0.5f;
        m_MoveDir.y = 0;
        m_Jumping = false;
    }
    // On the ground the vertical speed is held at -m_StickToGroundForce. Walking off an edge would
    // start the fall at that 10 m/s, so it is cleared; a jump keeps its upward speed.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0;

    EaseHeight();
    Holder().SetLocalPosition({0, currentHeight, 0});
    m_PreviouslyGrounded = grounded;
}

void OrvaneDesktopPlayerController::EaseHeight() {
    if (crouchEnterExitTimer < m_CrouchEnterExitTime) crouchEnterExitTimer += Time::Delta();
    const float target = m_IsCrouching ? m_CrouchHeight : defaultHeight;
    // A transition time of 0 jumps straight to the target and avoids a division by zero. With 0.3
    // s, a timer of 0.15 s gives 0.5, so crouching from 1.6 m to 1 m is then at 1.3 m. The timer
    // can overshoot its end by part of a frame, hence the clamp on the curve's value.
    const float progress = m_CrouchEnterExitTime > 0 ? crouchEnterExitTimer / m_CrouchEnterExitTime : 1;
    currentHeight =
        crouchStateChangeHeight + (target - crouchStateChangeHeight) * Clamp(easeInOut.Evaluate(progress), 0.f, 1.f);
}

float OrvaneDesktopPlayerController::Speed() const {
    // Crouching is asked first, because m_IsWalking is false both when crouching and when running.
    if (m_IsCrouching) return m_CrouchSpeed;
    return m_IsWalking ? m_WalkSpeed : m_RunSpeed;
}

void OrvaneDesktopPlayerController::OnPhysicsStep() {
    if (!movementEnabled || !controller) return;
    const float speed = Speed();
    m_Input = {Input::Axis("Horizontal"), Input::Axis("Vertical")};
    if (m_Input.LengthSquared() > 1) m_Input = m_Input.Normalized();
    hasInput = m_Input != Vec2{};

    Vec3 desiredMove = Owner().Forward() * m_Input.y + Owner().Right() * m_Input.x;
    const Vec3 centre = Owner().TransformPoint(controller->Center());
    const auto ground = Physics::CastSphere({centre, Vec3::down}, controller->Radius(), controller->Height() / 2,
                                            LayerMask::all, Triggers::Ignore);
    if (ground && ground->normal != Vec3{}) desiredMove = ProjectOnPlane(desiredMove, ground->normal);
    // The direction has length 1 again, so a half-pressed axis still moves at full speed. On a
    // slope that speed counts along the ground: straight up 45 degrees, a walk of 2 m/s has about
    // 1.4 m/s of horizontal speed.
    desiredMove = desiredMove.Length() < 1e-5f ? Vec3{} : desiredMove.Normalized();
    m_MoveDir.x = desiredMove.x * speed;
    m_MoveDir.z = desiredMove.z * speed;

    if (controller->IsGrounded()) {
        // The steady downward speed keeps the capsule on the ground down slopes and steps. A jump
        // has to overwrite it, so it is set first.
        m_MoveDir.y = -m_StickToGroundForce;
        if (m_Jump) {
            m_MoveDir.y = m_JumpSpeed;
            Play(m_JumpSound);
            m_Jump = false;
            m_Jumping = true;
        }
    } else {
        m_MoveDir += Physics::gravity * m_GravityMultiplier * Time::Delta();
    }
    if (controller->Enabled()) m_CollisionFlags = controller->Move(m_MoveDir * Time::Delta());

    ProgressStepCycle(speed);
    UpdateCameraPosition(speed);
}

void OrvaneDesktopPlayerController::ProgressStepCycle(float speed) {
    const float velocity = controller->Velocity().Length();
    if (velocity > 0 && hasInput) {
        const float lengthen = m_IsCrouching ? m_CrouchstepLenghten : m_IsWalking ? 1 : m_RunstepLenghten;
        // At a full walk of 2 m/s the cycle grows by 2 + 2 * 1 = 4 a second, so an interval of 5
        // gives a step every 1.25 s. Running at 5 m/s it grows by 5 + 5 * 0.7 = 8.5, a step about
        // every 0.6 s.
        m_StepCycle += (velocity + speed * lengthen) * Time::Delta();
    }
    if (m_StepCycle <= m_NextStep) return;
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

void OrvaneDesktopPlayerController::PlayFootStepAudio() {
    if (!controller->IsGrounded() || m_FootstepSounds.size() < 2) return;
    const int n = Service<Random>().Range(1, static_cast<int>(m_FootstepSounds.size()));
    Play(m_FootstepSounds[n]);
    // The clip just played moves to the front, which the draw leaves out, so it is not heard twice
    // in a row. Two clips simply alternate.
    std::swap(m_FootstepSounds[n], m_FootstepSounds[0]);
}

// The camera's depth is left alone, because the view changer moves it behind the character.
void OrvaneDesktopPlayerController::UpdateCameraPosition(float speed) {
    if (!m_UseHeadBob || !m_Camera) return;
    Vec3 position = m_Camera->LocalPosition();
    const float velocity = controller->Velocity().Length();
    if (velocity > 0 && controller->IsGrounded()) {
        const Vec3 bob = m_HeadBob.Advance(velocity + speed * (m_IsWalking ? 1 : m_RunstepLenghten));
        position.x = bob.x;
        position.y = bob.y - m_JumpBob.Offset();
    } else {
        // Standing or in the air, the height returns to rest less the landing dip, while the
        // sideways offset keeps its last value.
        position.y = m_OriginalCameraPosition.y - m_JumpBob.Offset();
    }
    m_Camera->SetLocalPosition(position);
}

void OrvaneDesktopPlayerController::OnHit(const CharacterHit& hit) {
    const Ref<RigidBody> body = hit.collider->Body();
    // Colliders without a body have nothing to push, and kinematic bodies do not react to forces.
    if (!body || body->IsKinematic()) return;
    // Contact below alone means that the character is standing on something, which should not be
    // shoved along by its walking.
    if (m_CollisionFlags == MoveContacts{.below = true}) return;
    // By the wanted speed: a capsule that the body blocks reports none of its own.
    body->AddForceAt(m_MoveDir.WithY(0) * pushFactor, hit.point, Push::Impulse);
}

void OrvaneDesktopPlayerController::Play(const Shared<AudioClip>& clip) {
    if (m_AudioSource) m_AudioSource->PlayOnce(clip);
}

}  // namespace Orvane
