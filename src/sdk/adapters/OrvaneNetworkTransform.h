#pragma once

#include "sdk/identity/OrvaneNetworkComponent.h"
#include "sdk/reset/IResettable.h"

namespace engine {
class RigidBody;
}

namespace Quendral::Orvane {

class OrvaneNetworkGrabbable;

/// Shares an object's pose, scale and grabbed flag. The peer with authority sends what changed; the others ease the
/// object towards it and keep its body kinematic.
class OrvaneNetworkTransform : public OrvaneNetworkComponent, public IResettable {
public:
    enum class SyncMode { LocalSpace, WorldSpace };

    static void Describe(Type<OrvaneNetworkTransform>& type);

    bool ChangedLocally() const;
    void SyncValue();
    void SetCurrentStateAsOriginal() override;
    void ResetObject() override;
    /// Takes the object's state as the target and as the original, once. The creation step does it; a syncer does it
    /// for an object that has never been active.
    void Setup();

    SyncMode syncMode = SyncMode::WorldSpace;  ///< Not `LocalSpace` for an object that a grab re-parents.
    float lerpSpeed = 30;  ///< The share of the way to the received pose covered per second; 30 eases in a few frames.
    float lerpThreshold = 0.001f;  ///< Metres and degrees. Within it the object is left where it is.

    // Last captured on the authority, last received elsewhere.
    Vec3 targetPosition, targetScale;
    Quat targetRotation;
    bool targetIsGrabbed = false;

private:
    void OnCreate() override { Setup(); }
    void OnLateFrame() override;
    void OnDisable() override { SyncValue(); }

    Pose CurrentPose() const { return syncMode == SyncMode::WorldSpace ? Owner().WorldPose() : Owner().LocalPose(); }
    bool IsGrabbed() const;
    void Place(const Pose& pose, Vec3 scale);
    void Capture();
    void Follow();

    Vec3 lastSetPosition, lastSetScale, originalPosition, originalScale;
    Quat lastSetRotation, originalRotation;
    bool lastIsGrabbed = false, isPhysicsObject = false, isSetUp = false;
    Ref<RigidBody> rb;
    Ref<OrvaneNetworkGrabbable> networkGrabbable;
};

}  // namespace Quendral::Orvane
