#include "social/voice/ZoneUser.h"

namespace XR::Zone {

void ZoneUser::Describe(Type<ZoneUser>& type) {
    type.Field("zoneManager", &ZoneUser::zoneManager);
    type.Field("forbidZoneToNonUserRig", &ZoneUser::forbidZoneToNonUserRig);
}

void ZoneUser::OnCreate() {
    rig = GetComponentInParent<NetworkRig>(Inactive::Include);
    if (rig) nonUserRig = rig->GetComponent<INonUserRig>().Get();
}

void ZoneUser::OnStart() {
    FindZoneManager();
}

bool ZoneUser::FindZoneManager() {
    if (zoneManager) return true;
    // A rig that is not spawned yet has no runner; it looks again when it moves.
    if (!rig || !rig->IsSpawned()) return false;
    zoneManager = ZoneManager::FindUnder(rig->Runner());
    if (!zoneManager) {
        if (!std::exchange(toldMissingManager, true)) Log::Error(this, "No zone manager. Add one to runner childs");
        return false;
    }
    zoneManager->RegisterListener(*this);
    return true;
}

void ZoneUser::OnDestroy() {
    if (zoneManager) zoneManager->UnregisterListener(*this);
}

Vec3 ZoneUser::HeadsetPosition() const {
    return rig && rig->headset ? rig->headset->Owner().Position() : Owner().Position();
}

void ZoneUser::OnDidMove() {
    // Only the peer that moves a rig knows where it is; a copy elsewhere may still be on its way in.
    if (IsNonUserRig() || !rig || !rig->IsSpawned() || !rig->HasStateAuthority()) return;
    const Vec3 head = HeadsetPosition();
    // A zone that went with its session (a spawned one lingers until the end of the frame, a scene's stays) holds
    // nobody any more.
    if (currentZone && currentZone->IsGone()) DidExitZone(*currentZone);
    if (currentZone) {
        if (currentZone->IsRigHeadPositionInZone(head)) return;
        currentZone->Exit(*rig);
    }
    if (!FindZoneManager()) return;
    for (const Ref<Zone>& zone : std::vector(zoneManager->zones)) {
        if (zone && zone->IsRigHeadPositionInZone(head) && zone->CanEnter(*rig)) {
            zone->Enter(*rig);
            return;
        }
    }
}

bool ZoneUser::CanMoveHeadset(Vec3 position) {
    if (!zoneManager || !rig) return true;
    return std::ranges::none_of(zoneManager->zones, [&](const Ref<Zone>& zone) {
        return zone && zone->IsRigHeadPositionInZone(position) && (IsNonUserRig() || !zone->CanEnter(*rig));
    });
}

void ZoneUser::DidEnterZone(Zone& zone) {
    Log::Info(this, "ZoneUser.DidEnterZone: {}", zone.Owner().Name());
    if (currentZone.Get() == &zone) return;
    // Leaving the old zone tells the listeners itself, so they hear of it once.
    if (currentZone && rig) currentZone->Exit(*rig);
    const Ref<Zone> previous = currentZone;
    currentZone = &zone;
    listeners.ForEach([&](IZoneUserListener& listener) { listener.OnZoneChanged(previous.Get(), &zone); });
}

void ZoneUser::DidExitZone(Zone& zone) {
    Log::Info(this, "ZoneUser.DidExitZone: {}", zone.Owner().Name());
    if (currentZone.Get() != &zone) return;
    currentZone = nullptr;
    listeners.ForEach([&](IZoneUserListener& listener) { listener.OnZoneChanged(&zone, nullptr); });
}

}  // namespace XR::Zone
