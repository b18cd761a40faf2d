#include "sync/syncers/OrvaneNetworkComponentSync.h"

#include "sdk/adapters/InteractableAdapters.h"
#include "sdk/adapters/OrvaneNetworkTransform.h"
#include "sdk/adapters/SnapAdapters.h"
#include "sdk/quiz/OrvaneNetworkQuiz.h"

namespace Orvane::Sync {

using Self = OrvaneNetworkComponentSync;

void Self::Describe(Type<Self>& type) {
    type.Base<OrvaneNetworkSync>();
    type.Field("networkTransformSync", &Self::networkTransformSync).OnChange(&Self::OnNetworkTransformChanged);
    type.Field("networkRotatableSync", &Self::networkRotatableSync).OnChange(&Self::OnNetworkRotatableChanged);
    type.Field("networkSnapFieldSync", &Self::networkSnapFieldSync).OnChange(&Self::OnNetworkSnapFieldChanged);
    type.Field("networkQuizSync", &Self::networkQuizSync).OnChange(&Self::OnNetworkQuizChanged);
    type.Field("networkFlipSwitchSync", &Self::networkFlipSwitchSync).OnChange(&Self::OnNetworkFlipSwitchChanged);
    type.Field("networkPressableSync", &Self::networkPressableSync).OnChange(&Self::OnNetworkPressableChanged);
    type.Field("networkKinematicPullableSync", &Self::networkKinematicPullableSync)
        .OnChange(&Self::OnNetworkKinematicPullableChanged);
}

void Self::ConnectTo(OrvaneNetworkIdentity& identity) {
    if (IsConnected()) return Log::Error(this, "OrvaneNetworkComponentSync is already connected!");
    OrvaneNetworkSync::ConnectTo(identity);
}

void Self::LocalToNetwork() {
    if (!HasStateAuthority()) return;
    TransformLocalToNetwork();
    RotatableLocalToNetwork();
    SnapFieldLocalToNetwork();
    QuizLocalToNetwork();
    FlipSwitchLocalToNetwork();
    PressableLocalToNetwork();
    KinematicPullableLocalToNetwork();
}

void Self::NetworkToLocal() {
    TransformNetworkToLocal();
    RotatableNetworkToLocal();
    SnapFieldNetworkToLocal();
    QuizNetworkToLocal();
    FlipSwitchNetworkToLocal();
    PressableNetworkToLocal();
    KinematicPullableNetworkToLocal();
}

void Self::TransformLocalToNetwork() {
    const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkTransform>();
    if (!adapter) return;
    adapter->Setup();
    networkTransformSync = {adapter->targetPosition, adapter->targetRotation, adapter->Owner().LocalScale(),
                            adapter->targetIsGrabbed};
}

void Self::TransformNetworkToLocal() {
    const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkTransform>();
    if (!adapter) return;
    adapter->Setup();
    adapter->targetPosition = networkTransformSync->position;
    adapter->targetRotation = networkTransformSync->rotation;
    adapter->targetScale = networkTransformSync->scale;
    adapter->targetIsGrabbed = networkTransformSync->isGrabbed;
}

void Self::RotatableLocalToNetwork() {
    if (const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkRotatable>()) {
        networkRotatableSync = NetworkRotatableStruct{adapter->rotatable().TotalTurnedAngle()};
    }
}

void Self::RotatableNetworkToLocal() {
    if (const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkRotatable>()) {
        adapter->targetTotalTurnAngle = networkRotatableSync->totalTurnAngle;
    }
}

void Self::SnapFieldLocalToNetwork() {
    if (const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkSnapfield>()) {
        networkSnapFieldSync = NetworkSnapFieldStruct{adapter->snappedObjectID};
    }
}

void Self::SnapFieldNetworkToLocal() {
    const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkSnapfield>();
    if (!adapter) return;
    adapter->snappedObjectID = networkSnapFieldSync->snappedObjectId;
    adapter->NetworkToLocal();
}

void Self::QuizLocalToNetwork() {
    if (const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkQuiz>()) {
        networkQuizSync = {adapter->currentRandomSeed(), adapter->currentQuizAttempts(),
                           adapter->currentQuestionIndex(), adapter->currentAnswerIndex()};
    }
}

void Self::QuizNetworkToLocal() {
    const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkQuiz>();
    if (!adapter) return;
    adapter->targetRandomSeed = networkQuizSync->randomSeed;
    adapter->targetQuizAttempts = networkQuizSync->quizAttempts;
    adapter->targetQuestionIndex = networkQuizSync->questionIndex;
    adapter->targetAnswerIndex = networkQuizSync->answerIndex;
    StartRoutine(adapter->NetworkToLocal());
}

void Self::FlipSwitchLocalToNetwork() {
    if (const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkFlipSwitch>()) {
        networkFlipSwitchSync = NetworkFlipSwitchStruct{adapter->isFlippedUp};
    }
}

void Self::FlipSwitchNetworkToLocal() {
    const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkFlipSwitch>();
    if (!adapter) return;
    adapter->isFlippedUp = networkFlipSwitchSync->isFlippedUp;
    adapter->NetworkToLocal();
}

void Self::PressableLocalToNetwork() {
    if (const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkPressable>()) {
        networkPressableSync = NetworkPressableStruct{adapter->pressable().IsButtonPressed()};
    }
}

void Self::PressableNetworkToLocal() {
    if (const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkPressable>()) {
        adapter->NetworkToLocal(networkPressableSync->isPressed);
    }
}

void Self::KinematicPullableLocalToNetwork() {
    if (const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkKinematicPullable>()) {
        networkKinematicPullableSync = NetworkKinematicPullableStruct{adapter->kinematicPullable().distance()};
    }
}

void Self::KinematicPullableNetworkToLocal() {
    const auto adapter = FirstOfTypeOrDefault<OrvaneNetworkKinematicPullable>();
    if (!adapter) return;
    adapter->targetDistance = networkKinematicPullableSync->distance;
    adapter->SyncValue();
}

}  // namespace Orvane::Sync
