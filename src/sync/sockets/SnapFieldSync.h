#pragma once

#include "interaction/snapping/SnapField.h"
#include "interaction/snapping/Snappable.h"
#include "sync/sockets/SharedSocket.h"

namespace Orvane::Demo {

/// Shares what the `SnapField` beside it holds, for objects that have a network object of their own.
class SnapFieldSync : public SharedSocket {
public:
    static void Describe(Type<SnapFieldSync>& type);

    /// Only objects whose state authority this peer holds may snap.
    bool IsValidNetworkItem(Tavorin::Snappable& snappable) const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void SyncOnItemPlaced();
    void SyncOnItemRemoved();

    Ref<Component> HeldObject() const override { return snapfield->snappedObject; }
    void ExtReleaseObject() override { snapfield->ExtReleaseObject(); }
    void OnRemoteSnap() override;
    void OnRemoteRelease() override { ExtReleaseObject(); }

    Ref<Tavorin::SnapField> snapfield;
    bool isReplacing = false;
};

}  // namespace Orvane::Demo
