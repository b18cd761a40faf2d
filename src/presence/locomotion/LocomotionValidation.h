#pragma once

#include "presence/rig/RigInfo.h"

namespace XR::Shared::Locomotion {

using namespace Rig;

class ILocomotionValidator {
public:
    virtual ~ILocomotionValidator() = default;
    virtual bool CanMoveHeadset(Vec3 headsetNewPosition) = 0;
};

class ILocomotionObserver {
public:
    virtual ~ILocomotionObserver() = default;
    virtual void OnDidMove() = 0;
    virtual void OnDidMoveFadeFinished() = 0;
};

class ILocomotionValidationHandler : public ILocomotionValidator, public ILocomotionObserver {};

/// Asks the validators below it, in order, and tells the observers below it, leaving itself out of both.
class ChildrenBasedLocomotionValidation : public NetworkComponent, public ILocomotionValidationHandler {
public:
    static void Describe(Type<ChildrenBasedLocomotionValidation>&) {}

    bool CanMoveHeadset(Vec3 position) override;
    void OnDidMove() override;
    void OnDidMoveFadeFinished() override;

    std::vector<ILocomotionValidator*> locomotionValidators;
    std::vector<ILocomotionObserver*> locomotionObservers;

protected:
    void OnCreate() override;

private:
    // Beside the lists, so that a destroyed member is skipped.
    std::vector<Ref<Component>> validatorComponents, observerComponents;
};

class NetworkLocomotionValidation;

/// On the hardware rig: also asks and tells the local networked rig's validation, and reports head movements.
class HardwareLocomotionValidation : public ChildrenBasedLocomotionValidation {
public:
    static void Describe(Type<HardwareLocomotionValidation>& type);

    bool CanMoveHeadset(Vec3 position) override;
    void OnDidMove() override;
    void OnDidMoveFadeFinished() override;
    /// Found anew on each use; empty without a local networked rig.
    Ref<NetworkLocomotionValidation> NetworkValidation() const;

    bool checkHeadMovements = true;
    Vec3 lastHeadMovement;                  ///< Metres.
    float minHeadMovementDetected = 0.05f;  ///< Metres.
    Ref<HardwareRig> hardwareRig;
    Ref<RigInfo> rigInfo;

private:
    void OnCreate() override;
    void OnFrame() override;

    float minHeadMovementDetectedSqr = 0;  ///< Square metres.
};

/// On the networked rig: reports each tick in which the rig moved.
class NetworkLocomotionValidation : public ChildrenBasedLocomotionValidation {
public:
    static void Describe(Type<NetworkLocomotionValidation>& type);

    float minimalDetectedMoveSqr = 0.001f;  ///< Square metres.
    Vec3 lastCheckedPosition;               ///< Metres, in the world.
    Ref<NetworkRig> rig;

private:
    void OnCreate() override;
    void OnNetworkTick() override;
};

/// Darkens the view while the head is somewhere that the hardware rig's validation refuses.
class InvalidMoveCameraFader : public Component, public ILocomotionObserver {
public:
    static void Describe(Type<InvalidMoveCameraFader>& type);

    void OnDidMove() override;
    void OnDidMoveFadeFinished() override {}

    bool fadeIfMovingHeadInInvalidZone = true;
    bool isInInvalidZone = false;
    Ref<HardwareRig> rig;
    Ref<HardwareLocomotionValidation> hardwareLocomotionValidation;

private:
    void OnCreate() override;
};

}  // namespace XR::Shared::Locomotion
