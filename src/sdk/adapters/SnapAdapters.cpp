/*
 * Ties snapping to network authority and shares the id of the object that a field holds. A local
 * placement or removal reaches the field's adapter as an event, which records the id and sends it.
 * A delivered id goes the other way through `NetworkToLocal`, and `isApplyingRecord` keeps a
 * removal that this causes from being sent as a local one. Both adapters note their start-up state
 * a few frames after the start, and `ResetObject` goes back to it.
 */
#include "sdk/adapters/SnapAdapters.h"

#include "engine/core/Finally.h"
#include "engine/net/SyncedFields.h"
#include "sdk/adapters/OrvaneNetworkTransform.h"

namespace Quendral::Orvane {
namespace {

/// The scene's own start-up snaps come first.
Routine TakeSnapshotAfter(int frames, IResettable* holder) {
    co_await Frames(frames);
    holder->SetCurrentStateAsOriginal();
}

}  // namespace

void OrvaneNetworkSnappable::Describe(Type<OrvaneNetworkSnappable>& type) {
    type.Requires<OrvaneNetworkTransform>();
}

void OrvaneNetworkSnappable::Validate() {
    if (!GetComponent<Tavorin::Snappable>())
        throw Error("OrvaneNetworkSnappable needs a Snappable on the same scene object");
}

void OrvaneNetworkSnappable::OnCreate() {
    snappable().HasNetworkAuthorityDelegate = {this, &OrvaneNetworkSnappable::HasAuthority};
    snappable().OnSnappedInteraction.Subscribe(this, &OrvaneNetworkSnappable::OnSnappedInteraction);
}

void OrvaneNetworkSnappable::OnStart() {
    StartRoutine(TakeSnapshotAfter(2, this));
}

void OrvaneNetworkSnappable::ResetObject() {
    const auto field = snappable().CurrentSnapField();
    // A loose object is not put back here; its original field does that in its own reset. One that
    // began loose and now sits in a field is released and snapped nowhere.
    if (!field || field == originalSnapField) return;
    field->ExtReleaseObject();
    if (originalSnapField) originalSnapField->ExtSnapObject(snappable());
}

void OrvaneNetworkSnapfield::Describe(Type<OrvaneNetworkSnapfield>& type) {
    type.Base<OrvaneNetworkComponent>();
    type.Requires<Tavorin::SnapField>();
    SyncedFields(type)
        .Field<std::uint32_t>(
            "snappedObjectId", [](OrvaneNetworkSnapfield& self) { return self.snappedObjectID; },
            [](OrvaneNetworkSnapfield& self, std::uint32_t id) { self.snappedObjectID = id; })
        .AfterDelivery(&OrvaneNetworkSnapfield::NetworkToLocal);
}

void OrvaneNetworkSnapfield::OnCreate() {
    snapField().OnItemPlaced.Subscribe(this, &OrvaneNetworkSnapfield::ItemPlaced);
    snapField().OnItemRemoved.Subscribe(this, &OrvaneNetworkSnapfield::ItemRemoved);
    snapField().IsValidItemNetworkDelegate = {this, &OrvaneNetworkSnapfield::HasAuthority};
}

void OrvaneNetworkSnapfield::OnStart() {
    // One frame more than the objects wait. The snapshot copies `networkSnappable`, so
    // `ItemPlaced` must have run for a start-up snap by then.
    StartRoutine(TakeSnapshotAfter(3, this));
}

bool OrvaneNetworkSnapfield::HasAuthority(Tavorin::Snappable& snappable) const {
    const auto adapter = snappable.GetComponent<OrvaneNetworkSnappable>();
    // An object without the adapter is refused.
    return adapter && adapter->HasAuthority();
}

void OrvaneNetworkSnapfield::ItemPlaced() {
    // Noted before the authority check, so that a peer without authority also knows the held
    // object when it resets the field.
    networkSnappable = snapField().snappedObject->GetComponent<OrvaneNetworkSnappable>();
    if (!networkSnappable) return Log::Error(this, "Snapped object does not have a OrvaneNetworkSnappable component.");
    if (!networkSnappable->HasAuthority()) return;
    const std::uint32_t id = networkSnappable->identity().netId;
    // Only a changed id is sent: 0 to 7 goes out, but placing object 7 while 7 is already recorded
    // does not.
    if (std::exchange(snappedObjectID, id) != id) LocalToNetwork();
}

void OrvaneNetworkSnapfield::ItemRemoved() {
    networkSnappable = nullptr;
    // Without this, a removal made while applying a received id would write 0 over that id and
    // send it.
    if (isApplyingRecord) return;
    snappedObjectID = 0;
    LocalToNetwork();
}

Task<> OrvaneNetworkSnapfield::LocalToNetwork() {
    if (co_await SendWithAuthority()) identity().ReleaseAuthority(0);
}

void OrvaneNetworkSnapfield::NetworkToLocal() {
    isApplyingRecord = true;
    // Clears the flag on the early returns too. Left set, it would make `ItemRemoved` ignore later
    // local removals.
    const Finally applied([this] { isApplyingRecord = false; });
    if (snappedObjectID == 0) return snapField().ExtReleaseObject();
    const auto held = OrvaneNetworkIdentity::GetByID(snappedObjectID);
    // The id stays recorded, and the field is not told to release what it held.
    if (!held) return Log::Warning(this, "Could not find NetworkSnappable with ID: {}", snappedObjectID);
    const auto snappable = held->GetComponent<Tavorin::Snappable>();
    if (!snappable) return Log::Error(this, "Snapped object does not have a Snappable component.");
    snapField().SnapObjectRemote(*snappable);
}

void OrvaneNetworkSnapfield::SetCurrentStateAsOriginal() {
    originalSnappable = networkSnappable;
    originalIsLocked = snapField().IsLocked();
}

void OrvaneNetworkSnapfield::ResetObject() {
    if (!originalSnappable) {
        snapField().ExtReleaseObject();
    } else if (networkSnappable != originalSnappable) {
        snapField().SnapObjectRemote(originalSnappable->snappable());
    }
    // Comes last, so that the original lock state stands whatever the release or snap did to it.
    snapField().SetIsLocked(originalIsLocked);
}

}  // namespace Quendral::Orvane
