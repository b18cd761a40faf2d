/*
 * Decides when a workspace session is saved and when a failed load is tried again. A repeating
 * check asks the controller for unsaved changes, gets hold of the state authority and has the
 * controller save. News travels in networked fields: writing `savedAtTime` makes the peers mark
 * the save named by `lastSaveId` as clean, and raising `failedLoads` starts a delayed retry. Peers
 * run the same checks side by side, so the state authority decides which of them acts, and it is
 * tested again after each wait for it.
 */
#include "workspace/persistence/WorkspaceSyncer.h"

#include "engine/net/NetworkRunner.h"
#include "engine/scene/Search.h"
#include "sync/SharedAuthorityExtensions.h"
#include "workspace/media/MediaController.h"
#include "workspace/persistence/WorkspaceController.h"

namespace Orvane {

namespace {

// Seconds: the first check comes 180 after spawning, the following ones 30 apart.
constexpr double firstAutoSave = 180, autoSavePeriod = 30;
/// Seconds before the next try, growing with each failure up to a minute.
double LoadRetryDelay(int failures) {
    // One failure waits 5 seconds, three wait 15, and from twelve on it stays at 60. A count of 0
    // is treated as 1.
    return std::min(5.0 * std::max(failures, 1), 60.0);
}

Ref<WorkspaceController> Controller() {
    return WorkspaceController::Instance();
}

}  // namespace

void WorkspaceSyncer::Describe(Type<WorkspaceSyncer>& type) {
    // `lastSaveId` and `hasUnrestoredRecords` have no callback of their own. They are read in the
    // callbacks of `savedAtTime` and `isRestored`, so they must be written before those.
    type.Field("savedAtTime", &WorkspaceSyncer::savedAtTime).OnChange(&WorkspaceSyncer::OnSavedAtChanged);
    type.Field("lastSaveId", &WorkspaceSyncer::lastSaveId);
    type.Field("isRestored", &WorkspaceSyncer::isRestored).OnChange(&WorkspaceSyncer::OnRestoredChanged);
    type.Field("hasUnrestoredRecords", &WorkspaceSyncer::hasUnrestoredRecords);
    type.Field("failedLoads", &WorkspaceSyncer::failedLoads).OnChange(&WorkspaceSyncer::OnFailedLoadsChanged);
    type.Field("autoSaveInterval", &WorkspaceSyncer::autoSaveInterval);
    DescribeRemoteCall(type, &WorkspaceSyncer::RPC_SaveStarted, CallTo::All);
}

Ref<WorkspaceSyncer> WorkspaceSyncer::Find() {
    Ref<WorkspaceSyncer> chosen;
    for (const Ref<WorkspaceSyncer>& syncer : FindAll<WorkspaceSyncer>(Inactive::Include)) {
        if (!syncer->IsSpawned()) continue;
        // The lowest network id wins, whatever order the search returns.
        if (!chosen || syncer->NetId() < chosen->NetId()) chosen = syncer;
    }
    return chosen;
}

void WorkspaceSyncer::OnSpawned() {
    CallRepeating(firstAutoSave, autoSavePeriod, [this] { AutoSaveChecker(); });
    Runner()->OnPlayerLeft.Subscribe(this, [](PlayerId) {
        if (const auto controller = Controller()) controller->OnPeerLeft();
    });
    // Failures counted before this peer's syncer spawned start a retry here.
    if (failedLoads > 0 && !isRestored) LoadChecker();
}

void WorkspaceSyncer::ReportRestored(bool withUnrestoredRecords) {
    hasUnrestoredRecords = withUnrestoredRecords;
    isRestored = true;
}

void WorkspaceSyncer::ReportLoadFailure() {
    failedLoads = failedLoads + 1;
}

void WorkspaceSyncer::AnnounceSave(std::uint32_t saveId, const std::vector<std::string>& stored) {
    for (const std::string& piece : stored) CallRemote(&WorkspaceSyncer::RPC_SaveStarted, saveId, piece);
}

void WorkspaceSyncer::RPC_SaveStarted(std::uint32_t saveId, const std::string& stored) {
    // The saver takes what it posted as saved, and not its view when this call comes back.
    if (CallSender() == Runner()->LocalPlayer()) return;
    if (const auto controller = Controller()) controller->NoteSaveStarted(CallSender(), saveId, stored);
}

Task<> WorkspaceSyncer::SetSavedAt(std::uint32_t saveId) {
    Log::Info(this, "WorkspaceSyncer.SetSavedAt");
    if (!co_await WaitForStateAuthority(NetObject())) {
        Log::Warning(this, "Trying to update SavedAt time but failed to get StateAuthority!");
        co_return;
    }
    // The id goes first, because the change of `savedAtTime` passes it to `MarkClean`.
    lastSaveId = saveId;
    savedAtTime = static_cast<float>(Runner()->SimulationTime());
}

Task<> WorkspaceSyncer::AutoSaveChecker() {
    const auto controller = Controller();
    // The answer is that of the previous check, so a change may be noticed one period late.
    if (!controller || !controller->WorkspaceIsDirty()) co_return;
    // With an interval of 300 and a save at 1000, the check at 1300 still returns and one at 1330
    // goes on.
    if (Runner()->SimulationTime() - savedAtTime.Get() <= autoSaveInterval) co_return;
    Log::Info(this, "WorkspaceSyncer: Workspace is Dirty! Time to save!");
    // If another peer holds the authority it is not asked for, and the last test leaves the save
    // to that peer.
    if (!NetObject()->StateAuthority()) {
        Log::Info(this, "WorkspaceSyncer: No one has StateAuthority - Trying to get it.");
        const bool gotIt = co_await WaitForStateAuthority(NetObject());
        Log::Info(this, "Got it? {}", gotIt ? "True" : "False");
    }
    if (NetObject() && HasStateAuthority() && controller) controller->Save();
}

void WorkspaceSyncer::OnSavedAtChanged() {
    Log::Info(this, "OnSavedAtChanged");
    if (const auto controller = Controller()) controller->MarkClean(lastSaveId);
}

void WorkspaceSyncer::OnFailedLoadsChanged() {
    if (isRestored || failedLoads <= 0) return;
    // The user is told once; later failures just schedule the next try.
    if (!toldOfFailure) {
        toldOfFailure = true;
        Log::Error(this, "The workspace could not be loaded. Nothing is saved until it is, and loading is retried.");
        if (const auto media = Quendral::Orvane::MediaController::Instance())
            media->ShowTimedMessage("Arbeitsbereich", "Der Arbeitsbereich konnte nicht geladen werden.",
                                    "Änderungen werden erst gespeichert, wenn er geladen ist.", 10);
    }
    LoadChecker();
}

void WorkspaceSyncer::OnRestoredChanged() {
    const auto controller = Controller();
    if (isRestored && hasUnrestoredRecords && controller && !HasStateAuthority()) controller->FetchUnrestoredRecords();
}

Task<> WorkspaceSyncer::LoadChecker() {
    co_await Seconds(LoadRetryDelay(failedLoads));
    // The session may have ended meanwhile, and with it this syncer's shared state.
    const auto controller = Controller();
    // Another peer may have restored the room during the delay.
    if (!IsSpawned() || isRestored || !controller || controller->IsLoading()) co_return;
    if (!NetObject()->StateAuthority()) co_await WaitForStateAuthority(NetObject());
    if (IsSpawned() && HasStateAuthority() && !isRestored) controller->LoadOnline();
}

}  // namespace Orvane
