#pragma once

#include <array>

#include "engine/net/SyncedFields.h"
#include "sync/syncers/OrvaneNetworkSync.h"

namespace Orvane::Sync {

/// Carries the state of one object's adapters: for each adapter that declares `SyncedFields` in its description, its
/// record, one after another in the identity's order of components, which all peers share. It never asks for
/// authority: it writes when an adapter that holds it sends, and applies what arrives on the peers that do not, to the
/// adapters whose record changed.
class OrvaneNetworkComponentSync : public OrvaneNetworkSync<OrvaneNetworkComponent> {
public:
    static void Describe(Type<OrvaneNetworkComponentSync>& type);

    /// Bytes that the records of one identity's adapters fill together at most; a pose with its scale and grabbed
    /// flag takes 41.
    static constexpr size_t recordCapacity = 96;
    using Records = std::array<std::uint8_t, recordCapacity>;

private:
    struct Served {
        SyncedRecord record;
        size_t offset = 0;  ///< Bytes into the state.
    };

    void ConnectTo(OrvaneNetworkIdentity& identity) override;
    void LocalToNetwork() override;
    void NetworkToLocal() override;
    void OnRecordsChanged();
    /// Hands each adapter its record; with `previous`, only those whose record differs from it.
    void Deliver(const Records* previous);

    std::vector<Served> served;
    Networked<Records> records;
};

}  // namespace Orvane::Sync
