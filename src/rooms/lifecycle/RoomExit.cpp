/*
 * Takes the user out of a room and back to scene 0, and watches for two reasons to do so: a lost
 * connection and a changed start room. Both go through GotoStartroom, which starts LeaveRoutine at
 * most once at a time. That routine saves, fades out, disconnects, unloads the bundle and then
 * loads scene 0, in this order, because saving needs the session that LeaveRoom ends. The member
 * saveStarted carries the result of SaveDirtyWorkspace to WaitForSave.
 */
#include "backend/OrvanePlatformClient.h"
#include "backend/RoomLoadingHelper.h"
#include "engine/core/storage/Preferences.h"
#include "engine/scene/Search.h"
#include "interaction/utilities/TOV_ScreenFader.h"
#include "rooms/Collaborators.h"
#include "rooms/InfoPopup.h"
#include "rooms/OrvaneConfig.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/lifecycle/SessionConnectionManager.h"
#include "sdk/identity/OrvaneNetworkActiveState.h"
#include "sdk/identity/OrvaneNetworkIdentity.h"

namespace Orvane {

using Quendral::Orvane::Platform::OrvanePlatformClient;

void RoomController::GotoStartroom(bool keepTargetRoom) {
    Log::Info("<color=purple>RoomController: Going to Startroom</color>");
    // True leaves the flag as it is; false clears it.
    if (!keepTargetRoom) RoomLoadingHelper::Instance()->loadRoomOnStartup = false;
    // A lost session can arrive here twice, from ConnectionWatchdog and from
    // SessionConnectionManager; the second call finds the routine running and starts no other.
    if (!startRoomLoadRoutine.IsRunning()) startRoomLoadRoutine = StartRoutine(LeaveRoutine());
}

Routine RoomController::LeaveRoutine() {
    const Ref<NetworkRunner> runner = SessionConnectionManager::runner();
    // The save is begun before the fade, so both run side by side; WaitForSave below collects it
    // before the session is cut.
    co_await SaveDirtyWorkspace(runner && runner->IsConnected());
    if (const Ref<IOnScreenHelp> help = FindFirst<IOnScreenHelp>(Inactive::Include)) help->HideHelp();
    OnRoomLeaving().Raise();
    if (const Ref<Tavorin::TOV_ScreenFader> fader = Tavorin::TOV_ScreenFader::Instance()) {
        fader->FadeOut();
        co_await Seconds(fader->fadeDuration);
    }
    co_await WaitForSave();
    Log::Info("Leave Room");
    LeaveRoom();
    UnloadAssetBundles();
    // LeaveRoom disconnects through the runner's session, so its object may go only after that
    // call.
    if (runner) runner->Owner().Destroy();
    Log::Info("Load Scene 0");
    Scenes::LoadBuiltIn(0, SceneMode::Replace);
}

Routine RoomController::SaveDirtyWorkspace(bool connected) {
    saveStarted = false;
    const Ref<IWorkspaceController> workspace = FindFirst<IWorkspaceController>(Inactive::Include);
    if (!workspace) co_return;
    co_await workspace->DirtyCheckRoutine(false);
    // A failed save is logged and does not stop the leaving: with saveStarted false, WaitForSave
    // returns at once.
    try {
        if (connected && workspace->WorkspaceIsDirty()) {
            Log::Info("Workspace is dirty, Save.");
            workspace->Save();
            saveStarted = true;
        }
    } catch (const std::exception& error) {
        Log::Error("Saving the workspace failed: {}", error.what());
        saveStarted = false;
    }
}

Routine RoomController::WaitForSave() {
    if (!saveStarted) co_return;
    const Ref<IWorkspaceController> workspace = FindFirst<IWorkspaceController>(Inactive::Include);
    // A workspace that disappears while saving also ends the wait; otherwise the user would be
    // stuck behind the faded screen.
    co_await Until([workspace] { return !workspace || !workspace->IsSaving(); });
    saveStarted = false;
}

void RoomController::LeaveRoom() {
    // Stopped first, so that the deliberate disconnect below is not reported as a lost connection.
    watchdog.Stop();
    if (!OrvaneConfig::OfflineMode() && isMultiUser) {
        if (const Ref<SessionConnectionManager> connector = FindFirst<SessionConnectionManager>(Inactive::Include))
            connector->Disconnect();
        if (const Ref<IWorkspaceController> workspace = FindFirst<IWorkspaceController>(Inactive::Include))
            workspace->SetWorkspaceIdentifier("");
    }
    Quendral::Orvane::OrvaneNetworkIdentity::Flush();
    Quendral::Orvane::OrvaneNetworkPooledComponent::Flush();
    OnRoomLeft().Raise();
}

Routine RoomController::ConnectionWatchdog(Ref<NetworkRunner> runner) {
    Log::Info("ConnectionWatchdog: Wuff!");
    do {
        // The wait comes before the check, so a loss is noticed up to 3.14 seconds late. A
        // connection that drops 1 second after a check is noticed 2.14 seconds later, and the
        // leaving starts 3 seconds after that.
        co_await Seconds(3.14);
    } while (runner && runner->IsConnected());
    // The room is being left already: a session that ends on the way out is no lost connection to announce.
    if (startRoomLoadRoutine.IsRunning()) co_return;
    Log::Warning("ConnectionWatchdog: Connection lost!");
    InfoPopup::Announce("Connection lost!", 10);
    co_await Seconds(3);
    GotoStartroom(false);
}

void RoomController::ReloadStartRoomIfNecessary() {
    // Both preferences must be present; with only one of them there is nothing complete to compare
    // the loaded start room with.
    if (!Preferences::Has(OrvanePlatformClient::PPREF_STARTROOM_ASSETBUNDLENAME) ||
        !Preferences::Has(PPREF_STARTROOM_LOADMODE))
        return;
    const bool nameChanged = Preferences::GetString(OrvanePlatformClient::PPREF_STARTROOM_ASSETBUNDLENAME) != startRoom;
    const bool modeChanged = LoadMode(Preferences::GetInt(PPREF_STARTROOM_LOADMODE)) != startRoomAssetBundleLoadMode;
    // Either change means that another room would be loaded.
    if (!nameChanged && !modeChanged) return;
    Log::Info("Startroom has changed with new content in ContentListManager. Reloading!");
    GotoStartroom(false);
}

}  // namespace Orvane
