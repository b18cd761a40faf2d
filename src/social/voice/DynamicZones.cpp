/*
 * Gives two users who stay near each other outside every zone a zone of their own, taken from a
 * pool or spawned on demand. On network ticks a source compares headset positions with the other
 * sources in the pool; once another has been close for long enough, it picks a zone, takes
 * authority over it and enters both rigs. Changes of the networked IsUsed flag move a zone between
 * the pool's two lists, and the zone's state authority releases it when too few rigs remain.
 * Sources and zones reach the pool through Managers, so nothing registers until that is found.
 */
#include "social/voice/DynamicZones.h"

#include "engine/core/math/Random.h"
#include "engine/scene/Search.h"
#include "engine/voice/VoiceConnection.h"
#include "presence/rig/NetworkRig.h"
#include "sync/SharedAuthorityExtensions.h"

namespace XR::DynamicZones {
namespace {

template <class T>
bool Contains(const std::vector<Ref<T>>& list, const T& item) {
    return std::ranges::find(list, Ref(&item)) != list.end();
}

float Now() {
    return float(Time::Now());
}

}  // namespace

void Managers::Describe(Type<Managers>& type) {
    type.Field("zoneManager", &Managers::zoneManager);
    type.Field("dynamicZonespool", &Managers::dynamicZonespool);
    type.Field("voiceConnection", &Managers::voiceConnection);
    type.Field("runner", &Managers::runner);
}

void Managers::OnCreate() {
    if (!runner) runner = GetComponentInParent<NetworkRunner>(Inactive::Include);
}

Ref<Managers> Managers::FindInstance(Ref<NetworkRunner> runner) {
    if (!runner) runner = FindFirst<NetworkRunner>();
    Ref<Managers> found = runner ? runner->GetComponentInChildren<Managers>(Inactive::Include) : nullptr;
    if (!found) found = FindFirst<Managers>(Inactive::Include);
    if (!found) Log::Error("Unable to find Managers");
    return found;
}

void DynamicZonesPool::Describe(Type<DynamicZonesPool>& type) {
    type.Field("dynamicZonesStorage", &DynamicZonesPool::dynamicZonesStorage);
    type.Field("size", &DynamicZonesPool::size)
        .Tooltip(
            "At which distance of a DynamicZoneSource an other DynamicZoneSource will trigger a Dynamiczone spawn");
    type.Field("dynamiczonePrefab", &DynamicZonesPool::dynamiczonePrefab);
    type.Field("managers", &DynamicZonesPool::managers);
}

void DynamicZonesPool::OnCreate() {
    if (!dynamicZonesStorage) dynamicZonesStorage = SceneObject::Create("DynamicZonesStorage");
    // Squared here so that sources can compare squared distances; the default size of 4 gives 16.
    // A later change of size alone does not update it.
    sizeSqr = size * size;
    if (!managers) managers = GetComponentInParent<Managers>(Inactive::Include);
}

void DynamicZonesPool::Register(DynamicZone& zone) {
    // Both lists are checked because NotifyPool may have put the zone in usedZones before it
    // registers; a zone must stand in one list at most.
    if (!Contains(unusedZones, zone) && !Contains(usedZones, zone)) unusedZones.emplace_back(&zone);
}

void DynamicZonesPool::Activate(DynamicZone& zone) {
    // Makes a repeated call harmless: Pick activates a zone locally, and the later change of
    // IsUsed activates it again.
    if (Contains(usedZones, zone)) return;
    std::erase(unusedZones, Ref(&zone));
    usedZones.emplace_back(&zone);
    if (zone.zone) zone.zone->RegisterInZoneManager();
}

void DynamicZonesPool::Deactivate(DynamicZone& zone) {
    // A zone that is not in use is left alone, so a repeated release cannot list it twice among
    // the unused ones.
    if (!Contains(usedZones, zone)) return;
    if (zone.zone) zone.zone->UnregisterInZoneManager();
    std::erase(usedZones, Ref(&zone));
    unusedZones.emplace_back(&zone);
}

Ref<DynamicZone> DynamicZonesPool::Pick() {
    if (unusedZones.empty()) return nullptr;
    // A copy of the reference, since Activate erases this element from unusedZones.
    const Ref<DynamicZone> zone = unusedZones.back();
    Activate(*zone);
    return zone;
}

// Collects the groups that no zone in this pool holds and chooses one at random, which makes it
// less likely that two peers spawning at once take the same group. If 11 and 12 are held, the
// choice is among the 243 groups from 13 to 255.
Task<Ref<DynamicZone>> DynamicZonesPool::CreateZone() {
    std::vector<int> free;
    for (int group = FirstInterestGroup; group < 256; ++group) {
        const auto holds = [&](const Ref<DynamicZone>& zone) { return zone->zone->VoiceInterestGroup == group; };
        if (std::ranges::none_of(unusedZones, holds) && std::ranges::none_of(usedZones, holds)) free.push_back(group);
    }
    if (!managers) managers = Managers::FindInstance(nullptr);
    if (free.empty() || !dynamiczonePrefab || !managers || !managers->runner) co_return nullptr;
    const int group = free[size_t(Service<Random>().Range(0, int(free.size())))];
    // Spawning completes at once; its first state carries the group to every peer.
    const Ref<NetworkObject> spawned = managers->runner->Spawn(dynamiczonePrefab);
    const Ref<DynamicZone> zone = spawned->GetComponentInChildren<DynamicZone>(Inactive::Include);
    if (zone) zone->zone->VoiceInterestGroup = uint8_t(group);
    // Unlike DynamicZonesPool::Pick, this does not move the zone to usedZones; that follows when
    // DynamicZoneSource::Pick sets IsUsed.
    co_return zone;
}

void DynamicZone::Describe(Type<DynamicZone>& type) {
    type.Field("IsUsed", &DynamicZone::IsUsed).OnChange(&DynamicZone::NotifyPool);
    type.Field("maxAllocatedUnusedDuration", &DynamicZone::maxAllocatedUnusedDuration);
    type.Field("displayDomeIfNotLocked", &DynamicZone::displayDomeIfNotLocked);
}

void DynamicZone::OnCreate() {
    zone = GetComponent<Zone::Zone>();
    // The zone manager should know this zone only while it is in use, so Activate and Deactivate
    // register and unregister it instead.
    if (zone) zone->registerAutomatically = false;
}

void DynamicZone::OnSpawned() {
    if (zone) zone->InstantChangeVisibility(false);
    // Has to come before Pool(), which is empty without managers.
    if (!managers) managers = Managers::FindInstance(Runner());
    const Ref<DynamicZonesPool> pool = Pool();
    if (!pool) return;
    pool->Register(*this);
    if (pool->dynamicZonesStorage) Owner().SetParent(pool->dynamicZonesStorage);
    if (zone) Owner().SetName(fmt::format("{}-{}", Owner().Name(), int(zone->VoiceInterestGroup)));
}

void DynamicZone::NotifyPool() {
    const Ref<DynamicZonesPool> pool = Pool();
    if (!pool) return;
    IsUsed ? pool->Activate(*this) : pool->Deactivate(*this);
}

// Only the state authority runs the timer, because Release writes networked state. With the
// default of 1 second, a zone that drops below two rigs at 10.0 is released on the first tick
// after 11.0; a second rig entering before then sets the start back to -1.
void DynamicZone::OnNetworkTick() {
    if (!HasStateAuthority() || !zone) return;
    if (!IsUsed || zone->RigsInzone.Size() >= 2) {
        allocatedUnusedStartTime = -1;
    } else if (allocatedUnusedStartTime < 0) {
        allocatedUnusedStartTime = Now();
    } else if (Now() - allocatedUnusedStartTime > maxAllocatedUnusedDuration) {
        Release();
    }
}

void DynamicZone::Release() {
    IsUsed = false;
    if (zone) zone->IsVisible = false;
}

void DynamicZoneSource::Describe(Type<DynamicZoneSource>& type) {
    type.Field("maxProximityDuration", &DynamicZoneSource::maxProximityDuration);
}

void DynamicZoneSource::OnCreate() {
    zoneUser = GetComponent<Zone::ZoneUser>();
    if (zoneUser) zoneUser->RegisterListener(*this);
}

void DynamicZoneSource::OnSpawned() {
    if (!managers) managers = Managers::FindInstance(Runner());
    RegisterInPool();
}

void DynamicZoneSource::OnDestroy() {
    UnregisterFromPool();
}

void DynamicZoneSource::RegisterInPool() {
    // The flag keeps a source from being listed twice, and UnregisterFromPool relies on it to know
    // whether there is an entry to erase.
    if (!managers || !managers->dynamicZonespool || registeredInPool) return;
    managers->dynamicZonespool->sources.emplace_back(this);
    registeredInPool = true;
}

void DynamicZoneSource::UnregisterFromPool() {
    if (!managers || !managers->dynamicZonespool || !registeredInPool) return;
    std::erase(managers->dynamicZonespool->sources, Ref(this));
    registeredInPool = false;
}

void DynamicZoneSource::OnNetworkTick() {
    if (!IsValidSource()) return UnregisterFromPool();
    // Started without being awaited, so ticks go on while an allocation is suspended;
    // allocatingZone makes those later calls return at once.
    CheckAllocatedZone();
}

void DynamicZoneSource::OnZoneChanged(Zone::Zone*, Zone::Zone* current) {
    // Leaving a zone needs no reset; entering one does, so that closeness is timed afresh after
    // the user comes out.
    if (!current) return;
    proximitySource = nullptr;
    proximityStartTime = -1;
}

PlayerId DynamicZoneSource::Player() const {
    return IsSpawned() ? NetObject()->StateAuthority() : PlayerId();
}

// Looks for a valid source outside zones that is within range, and takes a zone once closeness has
// lasted longer than maxProximityDuration. With the defaults, heads 3 m apart give 9 < 16 and
// start the timer; started at 10.0, it leads to an allocation on the first tick after 10.2. At
// exactly 4 m the pair does not count as close.
Task<> DynamicZoneSource::CheckAllocatedZone() {
    if (!HasStateAuthority() || !IsValidSource() || allocatingZone || zoneUser->IsInZone()) co_return;
    if (!managers || !managers->dynamicZonespool) co_return;
    // This component can be destroyed while the task is suspended, so the loop works through a
    // reference that can be tested afterwards.
    const Ref<DynamicZoneSource> self(this);
    const Ref<DynamicZonesPool> pool = managers->dynamicZonespool;
    bool proximity = false;
    // Iterates over a copy, because sources may join or leave the pool during the await below and
    // invalidate iterators into the original.
    for (const Ref<DynamicZoneSource>& other : std::vector(pool->sources)) {
        if (!self || !other || other == self || !other->IsValidSource()) continue;
        if (other->zoneUser->IsInZone()) {
            if (other == self->proximitySource) self->proximityStartTime = -1;
            continue;
        }
        const Vec3 offset = self->HeadsetPosition() - other->HeadsetPosition();
        if (Dot(offset, offset) >= pool->sizeSqr) continue;
        if (self->proximityStartTime < 0) {
            // Only one side of a pair starts the timer, or both would allocate a zone. Of players
            // 3 and 5, player 3 starts it, while 5 leaves its own start time negative and stops
            // here.
            if (self->Player() < other->Player()) {
                self->proximityStartTime = Now();
                self->proximitySource = other;
            }
            proximity = true;
            break;
        }
        if (Now() - self->proximityStartTime <= self->maxProximityDuration) {
            proximity = true;
            break;
        }
        // Set before the await and cleared on each path that continues with this source alive;
        // left set, it would block all later allocations.
        self->allocatingZone = true;
        const Ref<Zone::Zone> zone = co_await self->Pick();
        if (!self) co_return;
        const auto elsewhere = [&](const Ref<Zone::ZoneUser>& user) {
            return user->currentZone && user->currentZone != zone;
        };
        // Another pair may have taken the same bubble from the pool meanwhile; then this pair tries again later.
        if (!zone || !other || elsewhere(other->zoneUser) || elsewhere(self->zoneUser) ||
            !zone->CanEnter(*self->zoneUser->rig) || !zone->CanEnter(*other->zoneUser->rig)) {
            self->allocatingZone = false;
            break;
        }
        // Midway between the two rigs, replacing the position that Pick set: x values of 1 and 3
        // give 2.
        zone->Owner().SetPosition((self->Owner().Position() + other->Owner().Position()) * 0.5f);
        zone->Enter(*self->zoneUser->rig);
        zone->Enter(*other->zoneUser->rig);
        self->allocatingZone = false;
    }
    // A failed allocation arrives here with proximity still false, so the pair must stay close for
    // the full duration again before the next attempt.
    if (self && !proximity) self->proximityStartTime = -1;
}

// Needs managers and its pool to be set, which CheckAllocatedZone has verified. A new zone is
// spawned only when the pool has no unused one.
Task<Ref<Zone::Zone>> DynamicZoneSource::Pick() {
    const Ref<DynamicZoneSource> self(this);
    const Ref<DynamicZonesPool> pool = managers->dynamicZonespool;
    Ref<DynamicZone> picked = pool->Pick();
    if (!picked) picked = co_await pool->CreateZone();
    if (!self) co_return nullptr;
    if (!picked) {
        Log::Error(self, "No free zone to pick");
        co_return nullptr;
    }
    // Authority has to be held before the networked state and the transform below are written.
    co_await Xr::Shared::SharedAuthorityExtensions::RequestAllAuthority(picked->NetObject(), 8);
    if (!self || !picked) co_return nullptr;
    // A bubble in the pool has no members; one that an entry arriving after its release left inside is let out.
    const std::vector<NetworkComponentId> stale = picked->zone->RigsInzone.Get();
    for (const NetworkComponentId rig : stale) picked->zone->ChangeRigPresence(false, rig);
    picked->IsUsed = true;
    picked->Owner().SetPosition(self->Owner().Position());
    picked->Owner().SetRotation(self->Owner().Rotation());
    picked->zone->IsVisible = true;
    co_return picked->zone;
}

void DynamicZoneAudioFeedback::OnCreate() {
    zone = GetComponent<Zone::Zone>();
    if (zone) zone->RegisterListener(*this);
}

void DynamicZoneAudioFeedback::OnDestroy() {
    if (zone) zone->UnregisterListener(*this);
}

void DynamicZoneAudioFeedback::OnZoneChanged(Zone::Zone& changed) {
    // The lookup runs once, on the first change; a failure is logged once and not retried.
    if (!std::exchange(lookedForRigInfo, true)) {
        rigInfo = Shared::Rig::RigInfo::FindRigInfo(IsSpawned() ? Runner() : nullptr, false);
        if (!rigInfo) Log::Error(this, "DynamicZoneAudioFeedback : rigInfo not found !");
    }
    if (!rigInfo || !rigInfo->localNetworkedRig) return;
    // The count is updated only while the local user is a member, so after leaving it keeps its
    // last value.
    if (changed.RigsInzone.IsEmpty() || !changed.RigsInzone.Contains(rigInfo->localNetworkedRig->NetId())) {
        localUserWasInZone = false;
        return;
    }
    localUserWasInZone = true;
    numberOfUsersInZone = changed.RigsInzone.Size();
}

}  // namespace XR::DynamicZones
