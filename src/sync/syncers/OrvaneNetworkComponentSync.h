#pragma once

#include "sync/syncers/OrvaneNetworkSync.h"

namespace Orvane::Sync {

struct NetworkTransformStruct {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    bool isGrabbed;
};
struct NetworkRotatableStruct {
    float totalTurnAngle;  ///< Degrees.
};
struct NetworkSnapFieldStruct {
    std::uint32_t snappedObjectId;  ///< 0 for an empty field.
};
struct NetworkQuizStruct {
    int randomSeed, quizAttempts, questionIndex, answerIndex;
};
struct NetworkFlipSwitchStruct {
    bool isFlippedUp;
};
struct NetworkPressableStruct {
    bool isPressed;
};
struct NetworkKinematicPullableStruct {
    float distance;  ///< In the handle's parent's units.
};

/// Carries the state of one object's adapters, one record for each kind. It never asks for authority: it writes when
/// an adapter that holds it sends, and applies what arrives on the peers that do not.
class OrvaneNetworkComponentSync : public OrvaneNetworkSync<OrvaneNetworkComponent> {
public:
    static void Describe(Type<OrvaneNetworkComponentSync>& type);

private:
    void ConnectTo(OrvaneNetworkIdentity& identity) override;
    void LocalToNetwork() override;
    void NetworkToLocal() override;

    void TransformLocalToNetwork();
    void RotatableLocalToNetwork();
    void SnapFieldLocalToNetwork();
    void QuizLocalToNetwork();
    void FlipSwitchLocalToNetwork();
    void PressableLocalToNetwork();
    void KinematicPullableLocalToNetwork();

    void TransformNetworkToLocal();
    void RotatableNetworkToLocal();
    void SnapFieldNetworkToLocal();
    void QuizNetworkToLocal();
    void FlipSwitchNetworkToLocal();
    void PressableNetworkToLocal();
    void KinematicPullableNetworkToLocal();

    void OnNetworkTransformChanged() { ApplyRemote(&OrvaneNetworkComponentSync::TransformNetworkToLocal); }
    void OnNetworkRotatableChanged() { ApplyRemote(&OrvaneNetworkComponentSync::RotatableNetworkToLocal); }
    void OnNetworkSnapFieldChanged() { ApplyRemote(&OrvaneNetworkComponentSync::SnapFieldNetworkToLocal); }
    void OnNetworkQuizChanged() { ApplyRemote(&OrvaneNetworkComponentSync::QuizNetworkToLocal); }
    void OnNetworkFlipSwitchChanged() { ApplyRemote(&OrvaneNetworkComponentSync::FlipSwitchNetworkToLocal); }
    void OnNetworkPressableChanged() { ApplyRemote(&OrvaneNetworkComponentSync::PressableNetworkToLocal); }
    void OnNetworkKinematicPullableChanged() {
        ApplyRemote(&OrvaneNetworkComponentSync::KinematicPullableNetworkToLocal);
    }
    void ApplyRemote(void (OrvaneNetworkComponentSync::*apply)()) {
        if (!HasStateAuthority()) (this->*apply)();
    }

    Networked<NetworkTransformStruct> networkTransformSync;
    Networked<NetworkRotatableStruct> networkRotatableSync;
    Networked<NetworkSnapFieldStruct> networkSnapFieldSync;
    Networked<NetworkQuizStruct> networkQuizSync;
    Networked<NetworkFlipSwitchStruct> networkFlipSwitchSync;
    Networked<NetworkPressableStruct> networkPressableSync;
    Networked<NetworkKinematicPullableStruct> networkKinematicPullableSync;
};

}  // namespace Orvane::Sync
