/*
 * Packs the synced fields of one identity's adapters into a fixed byte array and unpacks them on
 * other peers. ConnectTo assigns each record its offset, which LocalToNetwork and Deliver then
 * share. The offsets follow component order, so peers must agree on the adapters and their record
 * sizes.
 */
#include "sync/syncers/OrvaneNetworkComponentSync.h"

#include <algorithm>

namespace Orvane::Sync {

using Self = OrvaneNetworkComponentSync;

void Self::Describe(Type<Self>& type) {
    type.Base<OrvaneNetworkSync>();
    type.Field("records", &Self::records).OnChange(&Self::OnRecordsChanged);
}

void Self::ConnectTo(OrvaneNetworkIdentity& identity) {
    if (IsConnected()) return Log::Error(this, "OrvaneNetworkComponentSync is already connected!");
    served.clear();
    size_t offset = 0;
    for (const Ref<OrvaneNetworkComponent>& adapter : identity.GetComponents<OrvaneNetworkComponent>()) {
        SyncedRecord record(*adapter);
        if (!record) continue;
        // Two records of 41 bytes end at 82; a third would need 123 of the 96 and is left out,
        // though a smaller one after it may still fit.
        if (offset + record.Size() > recordCapacity) {
            Log::Error(this, "The synced fields of {} do not fit beside the others, and are not shared",
                       adapter->Name());
            continue;
        }
        const size_t size = record.Size();
        served.push_back({std::move(record), offset});
        offset += size;
    }
    // Comes last because the base stores or loads the records at once, using the list built above.
    OrvaneNetworkSync::ConnectTo(identity);
}

void Self::LocalToNetwork() {
    if (!HasStateAuthority()) return;
    // Changes a copy and assigns it once, so the networked value is not written piecemeal.
    Records written = records;
    for (const Served& adapter : served) adapter.record.Store(written.data() + adapter.offset);
    records = written;
}

void Self::NetworkToLocal() {
    Deliver(nullptr);
}

void Self::OnRecordsChanged() {
    if (HasStateAuthority()) return;
    const Records previous = records.Previous();
    Deliver(&previous);
}

void Self::Deliver(const Records* previous) {
    const Records current = records;
    for (const Served& adapter : served) {
        const auto begin = current.begin() + adapter.offset, end = begin + adapter.record.Size();
        if (previous && std::equal(begin, end, previous->begin() + adapter.offset)) continue;
        adapter.record.Load(current.data() + adapter.offset);
    }
}

}  // namespace Orvane::Sync
