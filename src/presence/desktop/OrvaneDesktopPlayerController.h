#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/math/Curve.h"
#include "engine/input/firstperson/CameraBob.h"
#include "engine/physics/CharacterController.h"
#include "presence/desktop/OrvaneMouseLook.h"
#include "rooms/Collaborators.h"

namespace Orvane {

/// Walks the desktop character: W, A, S, D, Shift to run, Left Control or X to crouch, "Jump" to jump, and the right
/// mouse button to look. Its first child holds the camera at eye height and is the pitch pivot; the main camera is a
/// child of that. Footsteps need at least two clips, since the first one is never picked.
class OrvaneDesktopPlayerController : public Component, public IMouseLook {
public:
    static void Describe(Type<OrvaneDesktopPlayerController>& type);

    /// Does nothing before the controller has started.
    void EnablePlayerMovement();
    /// Also frees the cursor.
    void DisablePlayerMovement();
    /// Takes the present rotations as the mouse look's; for whoever moves the character.
    void InitMouseLook() override;
    void SwitchCrouchingState(bool isCrouching);

    bool IsCrouching() const { return m_IsCrouching; }
    bool IsWalking() const { return m_IsWalking; }
    bool IsJumping() const { return m_Jumping; }
    /// Metres; the camera holder's height now.
    float CurrentHeight() const { return currentHeight; }

    // Metres per second.
    float m_WalkSpeed = 2, m_RunSpeed = 5, m_CrouchSpeed = 1.2f, m_JumpSpeed = 4.5f;  ///< Metres per second.
    float m_CrouchHeight = 1;                                     ///< Of the camera holder, in metres.
    float m_CrouchEnterExitTime = 0.3f;                           ///< Seconds.
    float m_RunstepLenghten = 0.7f, m_CrouchstepLenghten = 0.5f;  ///< Factors of the step.
    float m_StickToGroundForce = 10;                              ///< Metres per second downwards.
    float m_GravityMultiplier = 2;                                ///< Factor of the world's gravity.
    OrvaneMouseLook m_MouseLook;
    bool m_UseHeadBob = true;
    HeadBob m_HeadBob;
    JumpBob m_JumpBob;
    float m_StepInterval = 5;  ///< Metres walked for one step.
    std::vector<Shared<AudioClip>> m_FootstepSounds;
    Shared<AudioClip> m_JumpSound, m_LandSound;

    bool MouseLookEnabled = true;
    bool movementEnabled = false;

private:
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnHit(const CharacterHit& hit);

    SceneObject& Holder() const;
    void RestartCrouchTransition();
    void EaseHeight();
    float Speed() const;
    void ProgressStepCycle(float speed);
    void PlayFootStepAudio();
    void UpdateCameraPosition(float speed);
    void Play(const Shared<AudioClip>& clip);

    bool m_IsWalking = true, m_IsCrouching = false, m_Jump = false, m_Jumping = false, m_PreviouslyGrounded = true;
    bool hasInput = false;
    Vec2 m_Input;    ///< -1 to 1.
    Vec3 m_MoveDir;  ///< Metres per second.
    MoveContacts m_CollisionFlags;
    Vec3 m_OriginalCameraPosition;  ///< Metres, in the parent's space.
    float m_StepCycle = 0, m_NextStep = 0;
    Ref<SceneObject> m_Camera;
    Ref<CharacterController> controller;
    Ref<AudioSource> m_AudioSource;
    float walkSpeed = 0, runSpeed = 0, crouchSpeed = 0, jumpSpeed = 0;  ///< Metres per second.
    /// Metres; the timer in seconds.
    float defaultHeight = 0, currentHeight = 0, crouchEnterExitTimer = 0, crouchStateChangeHeight = 0;
    Curve easeInOut = Curve::EaseInOut(0, 0, 1, 1);
};

}  // namespace Orvane
