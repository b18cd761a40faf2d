#pragma once

#include "engine/net/NetworkComponent.h"
#include "rooms/Collaborators.h"
#include "workspace/Prelude.h"

namespace Orvane {

/// One in each workspace session. It tells all peers whether the room was restored and when it was saved; its holder
/// saves for everyone, and loads again after a failure.
class WorkspaceSyncer : public NetworkComponent, public IWorkspaceSyncer {
public:
    static void Describe(Type<WorkspaceSyncer>& type);

    /// The session's syncer, if any. Where peers that entered together have each spawned one, all agree on the same.
    static Ref<WorkspaceSyncer> Find();

    // For the holder.
    void ReportRestored(bool withUnrestoredRecords);
    void ReportLoadFailure();

    /// Has the other peers note which of their records are stored as they see them, from the saver's description.
    void AnnounceSave(std::uint32_t saveId, const std::vector<std::string>& stored);
    /// That save has succeeded.
    Task<> SetSavedAt(std::uint32_t saveId);
    Task<> AutoSaveChecker();

    Networked<Quantised<float, Thousandths::Decimal>>
        savedAtTime;  ///< Simulation time of the last save; 0 before the first.
    Networked<std::uint32_t> lastSaveId;
    Networked<bool> isRestored;  ///< Nobody saves before this is set.
    Networked<bool> hasUnrestoredRecords;
    Networked<int> failedLoads;
    float autoSaveInterval = 300;  ///< Seconds that the last save must be old.

private:
    void OnSpawned() override;
    void OnDespawned() override { CancelCalls(); }

    void RPC_SaveStarted(std::uint32_t saveId, const std::string& stored);
    void OnSavedAtChanged();
    void OnFailedLoadsChanged();
    void OnRestoredChanged();
    Task<> LoadChecker();

    bool toldOfFailure = false;
};

}  // namespace Orvane
