/*
 * Keeps the content of a snap field the same on all peers. Local placements and removals become a
 * published object id or a release, and an id that arrives from another peer is snapped into the
 * local field. The handlers are attached only while the component is enabled.
 */
#include "sync/sockets/SnapFieldSync.h"

#include "engine/core/Finally.h"

namespace Orvane::Demo {

void SnapFieldSync::Describe(Type<SnapFieldSync>& type) {
    type.Base<SharedSocket>();
    type.Requires<Tavorin::SnapField>();
}

void SnapFieldSync::OnEnable() {
    snapfield = GetComponent<Tavorin::SnapField>();
    snapfield->IsValidItemNetworkDelegate = {this, &SnapFieldSync::IsValidNetworkItem};
    snapfield->OnItemPlaced.Subscribe(this, &SnapFieldSync::SyncOnItemPlaced);
    snapfield->OnItemRemoved.Subscribe(this, &SnapFieldSync::SyncOnItemRemoved);
}

void SnapFieldSync::OnDisable() {
    snapfield->OnItemPlaced.UnsubscribeAll(this);
    snapfield->OnItemRemoved.UnsubscribeAll(this);
    snapfield->IsValidItemNetworkDelegate = nullptr;
}

bool SnapFieldSync::IsValidNetworkItem(Tavorin::Snappable& snappable) const {
    // An object without a NetworkObject is refused as well, as it has no id to share.
    const auto object = snappable.GetComponent<NetworkObject>();
    return object && object->HasStateAuthority();
}

void SnapFieldSync::SyncOnItemPlaced() {
    // Once spawned, only the peer with authority over the placed object publishes it.
    if (!IsSpawned() || IsValidNetworkItem(*snapfield->snappedObject)) ShareHeldObject();
}

void SnapFieldSync::SyncOnItemRemoved() {
    Log::Info("SnapFieldSync.SyncOnItemRemoved");
    // The socket's holder handles the release itself, while another peer asks it by remote call.
    if (IsSpawned() && !isReplacing) HasStateAuthority() ? SyncOnItemReleased() : RequestRelease();
}

void SnapFieldSync::OnRemoteSnap() {
    const auto snappable = snappedNetworkObject->GetComponent<Tavorin::Snappable>();
    if (!snappable) return Log::Warning(this, "{} has no Snappable.", snappedNetworkObject->Name());
    if (snapfield->snappedObject) {
        Log::Warning(
            this, "Got a remote updated for the SnappedObjectSync, but there is another object being snapped already!");
    }
    Log::Info("Update snappedObject reference to {}", snappable->Name());
    // Releasing the old object here must not ask the authority to release the new one.
    isReplacing = true;
    // Resets the flag on every way out, or later removals would go unreported.
    const Finally replaced([this] { isReplacing = false; });
    snapfield->SnapObjectRemote(*snappable);
}

}  // namespace Orvane::Demo
