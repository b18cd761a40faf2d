#pragma once

#include "interaction/grab/BaseGrabbable.h"

namespace Tavorin {

/// Puts a dropped object back 2 s after it touched something tagged "Teleport" or "Reset", unless it is picked up.
class ReturnToStartPosition : public Component {
public:
    static void Describe(Type<ReturnToStartPosition>& type);

    void ReturnToStart();

    Ref<SceneObject> customPosition;  ///< Optional; in place of the pose it was created with.

private:
    static constexpr float returnTime = 2;  ///< Seconds.

    void OnCreate() override;
    void OnStart() override { baseGrabbable = GetComponent<BaseGrabbable>(); }
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override { NoteContact(other); }
    void OnCollisionEnter(const Collision& collision) override;

    void NoteContact(const Collider& other);

    Vec3 startPos;  ///< World metres.
    Quat startRot;
    Ref<RigidBody> ownRB;
    bool isReturning = false;
    double isReturningStarttime = 0;  ///< Seconds of game time.
    Ref<BaseGrabbable> baseGrabbable;
};

}  // namespace Tavorin
