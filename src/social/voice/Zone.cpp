/*
 * Keeps the members, lock and visibility of zones in step between peers, and keeps the registry in
 * which rigs look for a zone. A change of presence or lock is applied by a LocalChange method,
 * then called on the other peers, whose handlers check it and run the same LocalChange method.
 * Changes to the networked state also arrive through the callbacks bound in Describe, which tell
 * the same listeners. CheckStatus follows membership and lock changes, and takes the lock off an
 * emptied zone. Networked state is readable only while the zone is spawned, so Gone saves what is
 * needed later and closes the zone once.
 */
#include "social/voice/Zone.h"

#include "engine/physics/Collider.h"
#include "presence/rig/NetworkRig.h"
#include "social/voice/ZoneUser.h"
#include "sync/SharedAuthorityExtensions.h"

namespace XR::Zone {

void ZoneManager::Describe(Type<ZoneManager>&) {}

Ref<ZoneManager> ZoneManager::FindUnder(const Ref<NetworkRunner>& runner) {
    return runner ? runner->GetComponentInChildren<ZoneManager>(Inactive::Include) : nullptr;
}

void ZoneManager::RegisterZone(Zone& zone) {
    // A zone already listed is skipped, so registering it again neither lists it twice nor tells
    // the listeners a second time.
    if (std::ranges::find(zones, Ref(&zone)) != zones.end()) return;
    zones.emplace_back(&zone);
    listeners.ForEach([&](IZoneManagerListener& listener) { listener.OnRegisterZone(zone); });
}

void ZoneManager::UnregisterZone(Zone& zone) {
    const auto found = std::ranges::find(zones, Ref(&zone));
    if (found == zones.end()) return;
    // Erased before the listeners are told, so a listener that walks `zones` in its callback no
    // longer meets this zone.
    zones.erase(found);
    listeners.ForEach([&](IZoneManagerListener& listener) { listener.OnUnRegisterZone(zone); });
}

void Zone::Describe(Type<Zone>& type) {
    type.Field("RigsInzone", &Zone::RigsInzone).OnChange(&Zone::OnRigsInZoneChanged);
    type.Field("IsForceLocked", &Zone::IsForceLocked).OnChange(&Zone::OnForceLockedChanged);
    type.Field("IsVisible", &Zone::IsVisible).OnChange(&Zone::OnIsVisibleChanged);
    type.Field("VoiceInterestGroup", &Zone::VoiceInterestGroup);
    type.Field("NetworkedSize", &Zone::NetworkedSize);
    type.Field("zoneManager", &Zone::zoneManager);
    type.Field("registerAutomatically", &Zone::registerAutomatically);
    type.Field("hasAudioInterestGroup", &Zone::hasAudioInterestGroup).Header("Audio interest group");
    type.Field("shape", &Zone::shape).Header("Zone description");
    type.Field("boundCollider", &Zone::boundCollider);
    type.Field("size", &Zone::size).Tooltip("At which distance of the Zone center a ZoneUser triggers an enter/exit");
    type.Field("maxCapacity", &Zone::maxCapacity);
    type.Field("allowEmptyZoneLocking", &Zone::allowEmptyZoneLocking);
    type.Field("centerTransform", &Zone::centerTransform);
    type.Field("onlyRigInZoneCanLock", &Zone::onlyRigInZoneCanLock);
    type.Operation("ToggleLock", &Zone::ToggleLock);
    type.Operation("Lock", &Zone::Lock);
    type.Operation("Unlock", &Zone::Unlock);
    // Others leaves out the caller, which has already applied the change to itself in
    // ChangeRigPresence or ChangeForcedLock.
    DescribeRemoteCall(type, &Zone::RPC_ChangeRigPresence, CallTo::Others);
    DescribeRemoteCall(type, &Zone::Rpc_ChangeForcedLock, CallTo::Others);
}

void Zone::OnCreate() {
    if (!centerTransform) centerTransform = &Owner();
    // RigsInzone has room for MaxMembers ids. With a capacity of 25, CanAcceptNewRig would still
    // say yes at 20 members and LocalChangeRigPresence would then drop the newcomer at its IsFull
    // test, so 25 is cut to 20.
    if (maxCapacity > MaxMembers) {
        Log::Error(this, "maxCapacity {} is more than a zone holds ({})", maxCapacity, MaxMembers);
        maxCapacity = MaxMembers;
    }
}

void Zone::OnSpawned() {
    // A scene's zone stays when its session ends, and is spawned again in the next one.
    spawned = true;
    gone = false;
    if (NetworkedSize > 0) size = NetworkedSize;
    if (!zoneManager) zoneManager = ZoneManager::FindUnder(Runner());
    if (!zoneManager) Log::Error(this, "No zone manager. Add one to runner childs");
    if (registerAutomatically) RegisterInZoneManager();
    Runner()->OnPlayerLeft.Subscribe(this, [this] { RemoveDepartedRigs(); });
    listeners.ForEach([&](IZoneListener& listener) { listener.OnZoneChanged(*this); });
}

void Zone::OnDespawned() {
    Gone();
}

void Zone::OnDestroy() {
    Gone();
}

void Zone::Gone() {
    // Despawning and destruction both lead here; the exchange lets the first one through and turns
    // the second away, until OnSpawned clears the flag. From here on InterestGroup answers with
    // groupWhenGone.
    if (std::exchange(gone, true)) return;
    // The despawned callbacks can still read the state; after them nobody can.
    if (IsSpawned()) groupWhenGone = VoiceInterestGroup;
    // Cleared before UnregisterInZoneManager, which then takes the zone off the registry but
    // returns before it reads RigsInzone or sends departures.
    spawned = false;
    listeners.ForEach([&](IZoneListener& listener) { listener.OnZoneDestroyed(*this); });
    UnregisterInZoneManager();
}

void Zone::Enter(NetworkRig& rig) {
    if (!CanEnter(rig)) {
        Log::Error(this, "Cannot enter");
        return;
    }
    ChangeRigPresence(true, rig.NetId());
}

void Zone::Exit(NetworkRig& rig) {
    ChangeRigPresence(false, rig.NetId());
}

bool Zone::CanEnter(const NetworkRig& rig) const {
    // A rig that is already a member passes even when the zone is full or locked.
    // ZoneUser::CanMoveHeadset relies on this to let members move about inside a locked zone.
    return RigsInzone.Contains(rig.NetId()) || CanAcceptNewRig();
}

void Zone::ChangeRigPresence(bool present, NetworkComponentId rigId) {
    LocalChangeRigPresence(present, rigId);
    if (IsSpawned() && Runner()->IsRunning()) CallRemote(&Zone::RPC_ChangeRigPresence, present, rigId);
}

// With a capacity of 10 and nine members, two peers can each admit a tenth. The holder takes the
// first to arrive; for the second, 10 < 10 fails and it answers with a departure. That changes
// nothing in its own list, where the rig never was, but removes the rig on the other peers.
void Zone::RPC_ChangeRigPresence(bool present, NetworkComponentId rigId) {
    // Two peers may let rigs in at once; the holder of the zone has the last word on its capacity and lock.
    if (present && HasStateAuthority() && !RigsInzone.Contains(rigId) && !CanAcceptNewRig())
        return ChangeRigPresence(false, rigId);
    LocalChangeRigPresence(present, rigId);
}

void Zone::LocalChangeRigPresence(bool present, NetworkComponentId rigId) {
    // A change that is already in place ends here, so a repeated call causes no second round of
    // callbacks.
    if (RigsInzone.Contains(rigId) == present) return;
    if (present) {
        if (RigsInzone.IsFull()) return;
        RigsInzone.Add(rigId);
    } else {
        RigsInzone.Remove(rigId);
    }
    // Runs before the ZoneUser is looked up: a rig that cannot be found on this peer, or has no
    // ZoneUser, still counts as a member and can still empty the zone.
    CheckStatus();
    const Ref<ZoneUser> user = ZoneUserForRigId(rigId);
    if (!user) return;
    if (present) {
        user->DidEnterZone(*this);
        listeners.ForEach([&](IZoneListener& listener) { listener.OnZoneUserEnterZone(*user); });
    } else {
        user->DidExitZone(*this);
        listeners.ForEach([&](IZoneListener& listener) { listener.OnZoneUserExitZone(*user); });
    }
}

void Zone::CheckStatus() {
    // A locked zone accepts no newcomer, so one that kept its lock after the last member left
    // could not be entered again.
    if (RigsInzone.IsEmpty() && IsForceLocked && !allowEmptyZoneLocking) IsForceLocked = false;
    listeners.ForEach([&](IZoneListener& listener) { listener.OnZoneChanged(*this); });
}

// Compares the old list with the new one, departures first. From {A, B} to {B, C}, A exits, then B
// and C are both announced as entering. B's ZoneUser ignores this if the zone is already its
// current one, but the zone's listeners hear of B again, so their enter callback must bear
// repeats.
void Zone::OnRigsInZoneChanged() {
    const std::vector<NetworkComponentId> before = RigsInzone.Previous(), after = RigsInzone.Get();
    for (const NetworkComponentId id : before) {
        if (std::ranges::find(after, id) != after.end()) continue;
        if (const Ref<ZoneUser> user = ZoneUserForRigId(id)) {
            user->DidExitZone(*this);
            listeners.ForEach([&](IZoneListener& listener) { listener.OnZoneUserExitZone(*user); });
        }
    }
    for (const NetworkComponentId id : after) {
        if (const Ref<ZoneUser> user = ZoneUserForRigId(id)) {
            user->DidEnterZone(*this);
            listeners.ForEach([&](IZoneListener& listener) { listener.OnZoneUserEnterZone(*user); });
        }
    }
    CheckStatus();
}

void Zone::ToggleLock() {
    const Ref<Shared::Rig::RigInfo> info = Shared::Rig::RigInfo::FindRigInfo(Runner(), false);
    if (onlyRigInZoneCanLock && info && info->localNetworkedRig &&
        !RigsInzone.Contains(info->localNetworkedRig->NetId())) {
        // A refused toggle still refreshes the listeners, so one that shows the lock can read the
        // real state again.
        listeners.ForEach([&](IZoneListener& listener) { listener.OnZoneChanged(*this); });
        return;
    }
    ChangeForcedLock(!IsForceLocked);
}

void Zone::ChangeForcedLock(bool locked) {
    // Applies to unlocking as well; an emptied zone needs no unlocking, as CheckStatus has already
    // done it.
    if (RigsInzone.IsEmpty() && !allowEmptyZoneLocking) {
        listeners.ForEach([&](IZoneListener& listener) { listener.OnZoneChanged(*this); });
        return;
    }
    LocalChangeForcedLock(locked);
    if (IsSpawned() && Runner()->IsRunning()) CallRemote(&Zone::Rpc_ChangeForcedLock, locked);
}

void Zone::Rpc_ChangeForcedLock(bool locked) {
    // The sender checked its membership itself, but any peer can send this call: the members are known everywhere,
    // so every peer, the state authority first of all, checks it again.
    if (onlyRigInZoneCanLock && !HasMember(CallSender())) {
        // Every peer refuses the call, but only the holder of the zone writes the log line.
        if (HasStateAuthority())
            Log::Warning(this, "A lock change from {}, who is not in the zone, is refused", CallSender().ToString());
        return;
    }
    LocalChangeForcedLock(locked);
}

// Members are stored as rig ids, so each is resolved to its object and matched by input authority.
// A rig not found on this peer matches nobody.
bool Zone::HasMember(PlayerId player) const {
    return std::ranges::any_of(RigsInzone.Get(), [&](NetworkComponentId id) {
        const Ref<NetworkComponent> rig = Runner()->Find(id);
        return rig && rig->NetObject()->InputAuthority() == player;
    });
}

void Zone::LocalChangeForcedLock(bool locked) {
    if (IsForceLocked == locked) return;
    IsForceLocked = locked;
    CheckStatus();
}

void Zone::OnForceLockedChanged() {
    // CheckStatus may itself take the lock off, so OnLockChange comes after it and listeners read
    // the settled value.
    CheckStatus();
    listeners.ForEach([&](IZoneListener& listener) { listener.OnLockChange(*this); });
}

void Zone::ChangeVisibility(bool visible) {
    // An inactive zone (pooled, or in a room still loading) hears the change too; it cannot animate, so it shows or
    // hides at once.
    if (!Owner().ActiveInHierarchy()) {
        visibility.Stop();
        InstantChangeVisibility(visible);
        return;
    }
    visibility = StartRoutine(VisibilityRoutine(visible));
}

void Zone::InstantChangeVisibility(bool visible) {
    listeners.ForEach([&](IZoneListener& listener) { listener.InstantChangeZoneVisibility(*this, visible); });
    listeners.ForEach([&](IZoneListener& listener) { listener.DidEndChangeZoneVisibility(*this, visible); });
}

Routine Zone::VisibilityRoutine(bool visible) {
    std::vector<IZoneListener*> order;
    listeners.ForEach([&](IZoneListener& listener) { order.push_back(&listener); });
    for (IZoneListener* listener : order) co_await listener->ChangeZoneVisibility(*this, visible);
    // Told only after the last animation has ended. The list is read afresh here, so a listener
    // added meanwhile hears it too.
    listeners.ForEach([&](IZoneListener& listener) { listener.DidEndChangeZoneVisibility(*this, visible); });
}

void Zone::RegisterInZoneManager() {
    if (!zoneManager) return;
    zoneManager->RegisterZone(*this);
    isRegistered = true;
}

void Zone::UnregisterInZoneManager() {
    if (zoneManager) {
        // Off the registry before the members leave, so that a ZoneUser looking for a zone in the
        // meantime does not choose this one again.
        zoneManager->UnregisterZone(*this);
        isRegistered = false;
    }
    if (!spawned) return;
    // A copy: each departure rewrites the list.
    const std::vector<NetworkComponentId> rigs = RigsInzone.Get();
    for (const NetworkComponentId id : rigs) ChangeRigPresence(false, id);
}

bool Zone::IsRigHeadPositionInZone(Vec3 position) const {
    switch (shape) {
    case ZoneShape::SphereZone: {
        const Vec3 offset = position - centerTransform->Position();
        // Squares are compared to spare a root, and the edge counts as inside: with size 3, an
        // offset of (2, 2, 1) gives 9 <= 9.
        return Dot(offset, offset) <= size * size;
    }
    case ZoneShape::CircleZone: {
        // Measured in the centre's own space and without y, so height does not matter: with size
        // 3, the local point (0, 50, 2) is inside, as 4 <= 9.
        const Vec3 local = centerTransform->InverseTransformPoint(position);
        return local.x * local.x + local.z * local.z <= size * size;
    }
    // Tests the collider's bounds, not its exact form, and ignores `size`. Without a collider
    // nobody is inside.
    case ZoneShape::ColliderBounds: return boundCollider && boundCollider->WorldBounds().Contains(position);
    }
    return false;
}

Ref<ZoneUser> Zone::ZoneUserForRigId(NetworkComponentId rigId) const {
    const Ref<NetworkComponent> found = IsSpawned() ? Runner()->Find(rigId) : nullptr;
    return found ? found->GetComponentInChildren<ZoneUser>(Inactive::Include) : nullptr;
}

Task<> Zone::RemoveDepartedRigs() {
    const Ref<Zone> self(this);
    co_await Xr::Shared::SharedAuthorityExtensions::EnsureAuthorityIsAttributedAsync(NetObject());
    // The zone may be destroyed or despawned during the wait, so both are tested before its state
    // is read.
    if (!self || !self->IsSpawned()) co_return;
    bool removed = false;
    // A copy: removing from the networked list changes the one that is walked.
    const std::vector<NetworkComponentId> rigs(self->RigsInzone.Get().begin(), self->RigsInzone.Get().end());
    for (const NetworkComponentId id : rigs) {
        if (self->Runner()->Find(id)) continue;
        // Removed directly, not through LocalChangeRigPresence: the rig is not found any more, so
        // there is no ZoneUser to tell.
        self->RigsInzone.Remove(id);
        removed = true;
    }
    // Once for the whole batch; this also unlocks the zone if the last members are the ones that
    // left.
    if (removed) self->CheckStatus();
}

}  // namespace XR::Zone
