#pragma once

#include "engine/scene/content/Template.h"
#include "social/voice/ZoneUser.h"

namespace engine {
class VoiceConnection;
}

namespace XR::DynamicZones {

class DynamicZone;
class DynamicZoneSource;
class DynamicZonesPool;

/// The references of one session: its zone manager, pool of dynamic zones, voice connection and runner.
class Managers : public engine::Component {
public:
    static void Describe(Type<Managers>& type);

    /// Below the runner's object, else the first of the scene.
    static Ref<Managers> FindInstance(Ref<NetworkRunner> runner);

    Ref<Zone::ZoneManager> zoneManager;
    Ref<DynamicZonesPool> dynamicZonespool;
    Ref<VoiceConnection> voiceConnection;
    Ref<NetworkRunner> runner;

private:
    void OnCreate() override;
};

/// The dynamic zones of a session, in use or waiting, and the players' sources that may call for one.
class DynamicZonesPool : public engine::Component {
public:
    static void Describe(Type<DynamicZonesPool>& type);

    static constexpr int FirstInterestGroup = 11;

    void Register(DynamicZone& zone);
    void Activate(DynamicZone& zone);
    void Deactivate(DynamicZone& zone);
    /// The last unused zone, now in use; empty when there is none.
    Ref<DynamicZone> Pick();
    /// Spawns another, with a free group from 11 upward; empty when none is free.
    Task<Ref<DynamicZone>> CreateZone();

    std::vector<Ref<DynamicZone>> unusedZones, usedZones;
    std::vector<Ref<DynamicZoneSource>> sources;
    Ref<SceneObject> dynamicZonesStorage;
    /// Metres: "At which distance of a DynamicZoneSource an other DynamicZoneSource will trigger a Dynamiczone spawn".
    float size = 4;
    float sizeSqr = 0;  ///< Square metres.
    engine::Shared<engine::Template> dynamiczonePrefab;
    Ref<Managers> managers;

private:
    void OnCreate() override;
};

/// Beside a `Zone` that is lent to a pair of users: it is released after a second with fewer than two members.
class DynamicZone : public NetworkComponent {
public:
    static void Describe(Type<DynamicZone>& type);

    void Release();
    void NotifyPool();

    Networked<bool> IsUsed;
    Ref<Zone::Zone> zone;
    Ref<Managers> managers;
    float allocatedUnusedStartTime = -1;   ///< Seconds; -1 while it is in use.
    float maxAllocatedUnusedDuration = 1;  ///< Seconds.
    bool displayDomeIfNotLocked = false;

private:
    void OnCreate() override;
    void OnSpawned() override;
    void OnNetworkTick() override;
    Ref<DynamicZonesPool> Pool() const { return managers ? managers->dynamicZonespool : nullptr; }
};

/// On every player's rig: when its user and another stay near each other outside every zone, gives them a zone of
/// their own. Of a pair, the user with the lower player id allocates.
class DynamicZoneSource : public NetworkComponent, public Zone::IZoneUserListener {
public:
    static void Describe(Type<DynamicZoneSource>& type);

    void RegisterInPool();
    void UnregisterFromPool();
    Task<> CheckAllocatedZone();
    Task<Ref<Zone::Zone>> Pick();
    void OnZoneChanged(Zone::Zone* previous, Zone::Zone* current) override;
    bool IsValidSource() const { return zoneUser && !zoneUser->nonUserRig; }

    Ref<Zone::ZoneUser> zoneUser;
    bool registeredInPool = false;
    Ref<Managers> managers;
    float proximityStartTime = -1;  ///< Seconds; -1 while nobody is close.
    Ref<DynamicZoneSource> proximitySource;
    float maxProximityDuration = 0.2f;  ///< Seconds.
    bool allocatingZone = false;

private:
    void OnCreate() override;
    void OnSpawned() override;
    void OnDestroy() override;
    void OnNetworkTick() override;
    Vec3 HeadsetPosition() const { return zoneUser->HeadsetPosition(); }
    PlayerId Player() const;
};

/// On a dynamic zone: whether the local user is in it, and with how many.
class DynamicZoneAudioFeedback : public NetworkComponent, public Zone::IZoneListener {
public:
    static void Describe(Type<DynamicZoneAudioFeedback>&) {}

    void OnZoneChanged(Zone::Zone& changed) override;
    Routine ChangeZoneVisibility(Zone::Zone&, bool) override { co_await NextFrame(); }

    Ref<Shared::Rig::RigInfo> rigInfo;
    Ref<Zone::Zone> zone;
    int numberOfUsersInZone = 0;
    bool localUserWasInZone = false;

private:
    void OnCreate() override;
    void OnDestroy() override;

    bool lookedForRigInfo = false;
};

}  // namespace XR::DynamicZones
