#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/net/NetworkedCollections.h"
#include "social/Prelude.h"

namespace engine {
class Collider;
}

namespace XR::Shared::Rig {
class NetworkRig;
}

namespace XR::Zone {

using Shared::Rig::NetworkRig;

class Zone;
class ZoneUser;

/// Told about one zone's members, lock and visibility. Defaults do nothing.
class IZoneListener {
public:
    virtual ~IZoneListener() = default;
    virtual void OnZoneChanged(Zone&) {}
    virtual void OnLockChange(Zone&) {}
    virtual void OnZoneDestroyed(Zone&) {}
    virtual void OnZoneUserEnterZone(ZoneUser&) {}
    virtual void OnZoneUserExitZone(ZoneUser&) {}
    virtual void InstantChangeZoneVisibility(Zone&, bool /*visible*/) {}
    /// Runs to its end before the next listener's starts.
    virtual Routine ChangeZoneVisibility(Zone&, bool /*visible*/) { co_return; }
    virtual void DidEndChangeZoneVisibility(Zone&, bool /*visible*/) {}
};

class IZoneManagerListener {
public:
    virtual ~IZoneManagerListener() = default;
    virtual void OnRegisterZone(Zone& zone) = 0;
    virtual void OnUnRegisterZone(Zone& zone) = 0;
};

/// Listeners that are components, kept in order without duplicates; destroyed ones are skipped.
template <class Listener>
class ListenerList {
public:
    void Add(Listener& listener) {
        if (!Contains(listener)) entries.push_back({&listener, dynamic_cast<Object*>(&listener)});
    }
    void Remove(Listener& listener) {
        std::erase_if(entries, [&](const Entry& entry) { return entry.listener == &listener; });
    }
    bool Contains(Listener& listener) const {
        return std::ranges::any_of(entries, [&](const Entry& entry) { return entry.listener == &listener; });
    }
    /// Over the list as it stood when the call began.
    template <class F>
    void ForEach(F&& call) const {
        for (const Entry& entry : std::vector(entries))
            if (entry.alive) call(*entry.listener);
    }

private:
    struct Entry {
        Listener* listener;
        Ref<Object> alive;
    };
    std::vector<Entry> entries;
};

/// The registry of a session's active zones. It belongs below the network runner's object.
class ZoneManager : public Component {
public:
    static void Describe(Type<ZoneManager>& type);

    void RegisterZone(Zone& zone);
    void UnregisterZone(Zone& zone);
    void RegisterListener(IZoneManagerListener& listener) { listeners.Add(listener); }
    void UnregisterListener(IZoneManagerListener& listener) { listeners.Remove(listener); }

    /// In order of registration.
    std::vector<Ref<Zone>> zones;

    /// The one below the runner's object.
    static Ref<ZoneManager> FindUnder(const Ref<NetworkRunner>& runner);

private:
    ListenerList<IZoneManagerListener> listeners;
};

enum class ZoneShape { SphereZone = 0, CircleZone = 1, ColliderBounds = 2 };

/// A region of a room whose members form a voice group. It counts and caps its members, can be locked against
/// newcomers and shown or hidden; membership and lock changes are applied at once and sent to every other peer.
class Zone : public NetworkComponent {
public:
    static void Describe(Type<Zone>& type);

    static constexpr int MaxMembers = 20;

    void Enter(NetworkRig& rig);
    void Exit(NetworkRig& rig);
    bool CanEnter(const NetworkRig& rig) const;
    void ChangeRigPresence(bool present, NetworkComponentId rigId);
    void LocalChangeRigPresence(bool present, NetworkComponentId rigId);

    /// Only a member may toggle while `onlyRigInZoneCanLock`.
    void ToggleLock();
    void Lock() { ChangeForcedLock(true); }
    void Unlock() { ChangeForcedLock(false); }
    /// Does nothing but refresh the listeners for an empty zone, unless `allowEmptyZoneLocking`.
    void ChangeForcedLock(bool locked);
    void LocalChangeForcedLock(bool locked);

    /// Animated by the listeners, one after the other.
    void ChangeVisibility(bool visible);
    void InstantChangeVisibility(bool visible);

    void RegisterListener(IZoneListener& listener) { listeners.Add(listener); }
    void UnregisterListener(IZoneListener& listener) { listeners.Remove(listener); }
    void RegisterInZoneManager();
    /// Also lets every member leave, on every peer, while the zone is spawned.
    void UnregisterInZoneManager();

    /// It was despawned or destroyed: it holds nobody any more, and its networked state cannot be read.
    bool IsGone() const { return gone; }
    bool IsRigHeadPositionInZone(Vec3 position) const;
    Ref<ZoneUser> ZoneUserForRigId(NetworkComponentId rigId) const;

    bool CanAcceptNewRig() const { return RigsInzone.Size() < maxCapacity && !IsForceLocked; }
    /// Its members speak in the broadcast group.
    virtual bool IsGlobalAudioGroup() const { return hasAudioInterestGroup && InterestGroup() == 0; }
    /// `VoiceInterestGroup`, and after the zone has gone the one it had then, so that its members can leave it.
    uint8_t InterestGroup() const { return gone ? groupWhenGone : VoiceInterestGroup.Get(); }

    NetworkedList<NetworkComponentId, MaxMembers> RigsInzone;  ///< In order of entry.
    Networked<bool> IsForceLocked;
    Networked<bool> IsVisible;
    Networked<uint8_t> VoiceInterestGroup;
    /// Metres; unless 0 it replaces `size` on every peer, for zones whose size is chosen at run time.
    Networked<float> NetworkedSize;

    Ref<ZoneManager> zoneManager;
    bool registerAutomatically = true;
    bool hasAudioInterestGroup = false;
    ZoneShape shape = ZoneShape::SphereZone;
    Ref<Collider> boundCollider;
    float size = 3;  ///< Metres: "At which distance of the Zone center a ZoneUser triggers an enter/exit".
    int maxCapacity = 10;
    bool allowEmptyZoneLocking = false;
    Ref<SceneObject> centerTransform;
    bool onlyRigInZoneCanLock = true;

    bool isRegistered = false;
    bool spawned = false;

private:
    void OnCreate() override;
    void OnSpawned() override;
    void OnDespawned() override;
    void OnDestroy() override;

    void RPC_ChangeRigPresence(bool present, NetworkComponentId rigId);
    void Rpc_ChangeForcedLock(bool locked);
    /// Whether the rig of `player` is in the zone.
    bool HasMember(PlayerId player) const;
    void OnRigsInZoneChanged();
    void OnForceLockedChanged();
    void OnIsVisibleChanged() { ChangeVisibility(IsVisible); }
    void CheckStatus();
    Routine VisibilityRoutine(bool visible);
    Task<> RemoveDepartedRigs();
    void Gone();

    ListenerList<IZoneListener> listeners;
    RoutineHandle visibility;
    bool gone = false;
    uint8_t groupWhenGone = 0;
};

}  // namespace XR::Zone
