#pragma once

#include "interaction/grab/Grabbable.h"
#include "interaction/snapping/Identification.h"
#include "sync/sockets/SharedSocket.h"

namespace Orvane::Demo {

/// A socket with its own snapping logic for grabbables that have a network object. Its events are raised only on the
/// peer where the step happens; the object's pose reaches the others through its own network transform.
class NetworkSnapField : public SharedSocket {
public:
    static void Describe(Type<NetworkSnapField>& type);

    bool IsItemInPlace() const { return isItemInPlace; }
    void SnapObject();
    void ReleaseObject();
    /// Without the acceptance test. Does nothing unless the socket is free.
    void ExtSnapObject(Ref<Tavorin::BaseGrabbable> item);
    void ExtReleaseObject() override;
    void ExtFinalReleaseObject();
    void EnableSnapField(bool on);
    void EnableGrabbing(bool on);

    bool snapOnContact = true;         ///< Otherwise a held object snaps when it is let go.
    float positioningDuration = 0.3f;  ///< Seconds.
    std::vector<Ref<SceneObject>> itemsThatFit;
    std::vector<Shared<Tavorin::IdentificationTag>> idsThatFit;
    bool snapObjectFromOtherSnapField = false;
    Ref<Tavorin::BaseGrabbable> snappedObject;  ///< Held, or still only in the vicinity.
    SceneEvent<> OnItemPlaced, OnItemRemoved, OnItemEntersVicinity, OnItemExitsVicinity, OnItemPositioned;

private:
    void OnEnable() override { holdInPlace = false; }
    void OnDisable() override;
    void OnLateFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnStateAuthorityChanged() override;

    Ref<Component> HeldObject() const override { return isItemInPlace ? snappedObject : nullptr; }
    void OnRemoteSnap() override;
    void OnRemoteRelease() override { ReleaseObject(); }

    bool IsValidItem(Tavorin::Grabbable& grabbable) const;
    bool IsCandidate(Collider& other) const;
    void AwaitExit();
    Routine ForgetOnceClear();
    Routine Position();
    Task<> TakeOverHolding();

    RoutineHandle positioningRoutine, triggerExitCooldownRoutine;
    int framesNoStay = 0;
    bool isItemInPlace = false, justReleased = false, holdInPlace = false;
};

}  // namespace Orvane::Demo
