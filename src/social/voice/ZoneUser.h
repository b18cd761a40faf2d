#pragma once

#include "presence/locomotion/LocomotionValidation.h"
#include "social/voice/Zone.h"

namespace XR::Zone {

class IZoneUserListener {
public:
    virtual ~IZoneUserListener() = default;
    virtual void OnZoneChanged(Zone* previous, Zone* current) = 0;
};

/// Marks a rig that belongs to no user, such as a recorded one.
class INonUserRig {
public:
    virtual ~INonUserRig() = default;
};

/// On every player's networked rig: finds, from the headset, which zone its user is in, and refuses locomotion into a
/// zone that will not take the user.
class ZoneUser : public Component,
                 public Shared::Locomotion::ILocomotionValidator,
                 public Shared::Locomotion::ILocomotionObserver,
                 public IZoneManagerListener {
public:
    static void Describe(Type<ZoneUser>& type);

    void DidEnterZone(Zone& zone);
    void DidExitZone(Zone& zone);

    void OnDidMove() override;
    void OnDidMoveFadeFinished() override {}
    bool CanMoveHeadset(Vec3 position) override;
    void OnRegisterZone(Zone&) override { OnDidMove(); }
    void OnUnRegisterZone(Zone&) override { OnDidMove(); }

    void RegisterListener(IZoneUserListener& listener) { listeners.Add(listener); }
    void UnregisterListener(IZoneUserListener& listener) { listeners.Remove(listener); }

    bool IsInZone() const { return bool(currentZone); }
    Vec3 HeadsetPosition() const;
    bool IsNonUserRig() const { return forbidZoneToNonUserRig && nonUserRig; }

    Ref<NetworkRig> rig;
    Ref<ZoneManager> zoneManager;
    Ref<Zone> currentZone;
    INonUserRig* nonUserRig = nullptr;
    bool forbidZoneToNonUserRig = true;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    bool FindZoneManager();

    ListenerList<IZoneUserListener> listeners;
    bool toldMissingManager = false;
};

}  // namespace XR::Zone
