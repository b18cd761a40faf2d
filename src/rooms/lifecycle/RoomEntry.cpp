/*
 * Carries an entry from the loaded scene to a running session. `EnterRoutine` leaves the old room,
 * loads the new one, places the player and then hands over to the single or the shared session;
 * `WorkspaceRoutine` and `SeminarRoutine` wrap it with work that belongs before or after. The
 * routines report to each other through members: `loadingSuccessful` tells whether the scene came
 * up, `entered` whether the session part reached its end. `isLoading` keeps a second entry out
 * meanwhile. Each wait may outlast the session, so the runner is tested again after it.
 */
#include "backend/OrvanePlatformClient.h"
#include "backend/RoomLoadingHelper.h"
#include "engine/core/math/Random.h"
#include "engine/core/storage/Preferences.h"
#include "engine/net/NetworkObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/Search.h"
#include "engine/ui/pointer/EventSystem.h"
#include "rooms/Collaborators.h"
#include "rooms/InfoPopup.h"
#include "rooms/OrvaneConfig.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/lifecycle/SessionConnectionManager.h"
#include "rooms/players/LocalPlayer.h"
#include "rooms/rigs/PlayerSpawner.h"
#include "rooms/rigs/TeleportController.h"
#include "sdk/bridge/HostEvents.h"
#include "sync/syncvars/SyncvarNetworkSyncer.h"

namespace Orvane {

using Quendral::Orvane::OrvaneHelper;
using Quendral::Orvane::Platform::ApiMessage;
using Quendral::Orvane::Platform::OrvanePlatformClient;

namespace {

// Seconds. `Until` also returns when this limit passes, so its callers have to look at the runner
// themselves.
constexpr double connectTimeout = 30;

template <class T>
void SetComponentEnabled(const Ref<T>& found, bool enabled) {
    // `T` may be an interface that does not derive from `Component`, hence the dynamic cast. If
    // nothing was found, or the object is no component, the call does nothing.
    if (auto* component = dynamic_cast<Component*>(found.Get())) component->SetEnabled(enabled);
}

}  // namespace

Routine RoomController::EnterRoutine(std::string networkRoomName, std::string assetBundleName, LoadMode mode) {
    Log::Info("EnterRoutine, NetworkRoom: {}, Room AssetBundle: {}", networkRoomName, assetBundleName);
    if (isLoading) {
        Log::Warning("RoomController Enter called twice, isLoading already!");
        co_return;
    }
    // Cleared before anything can fail, so that `WorkspaceRoutine` does not mistake the success of
    // an earlier entry for this one.
    entered = false;
    LeaveRoom();
    isLoading = true;
    OnStartLoading().Raise();
    // Must be read before the room is loaded, because the room may bring an event system of its
    // own. `DisableForeignUi` later spares this one.
    ownEventSystem = ui::EventSystem::Current();

    co_await LoadRoomScene(assetBundleName, mode);
    co_await NextFrame();
    // The message stays for three seconds before the panel closes. Resetting `isLoading` lets
    // another entry start, and `entered` stays false.
    if (!loadingSuccessful) {
        ShowLoadMessage("<color=red>Loading room failed!</color>");
        co_await Seconds(3);
        ShowLoadMessage("");
        isLoading = false;
        co_return;
    }
    // `EnterStoredTarget` has done this already, but a seminar can be entered from the start room
    // without passing through it.
    SetInStartroom(false);
    if (BackupFloorPlane) BackupFloorPlane->SetActive(false);
    RemoveRoomCameras();
    Arrive();
    if (OrvaneConfig::OfflineMode() || !isMultiUser) {
        co_await StartSingleSession(networkRoomName, mode);
    } else {
        co_await StartSharedSession(networkRoomName, mode);
    }
}

void RoomController::RemoveRoomCameras() {
    for (const Ref<SceneObject>& root : Scenes::Active()->Roots()) {
        const Ref<Camera> camera = root->GetComponentInChildren<Camera>();
        if (!camera || !camera->Enabled()) continue;
        Log::Warning("Room has a camera on {}, destroying it!", root->Name());
        // The whole root goes, with everything below it, not just the camera. Room content that
        // must survive can't share a root with an enabled camera.
        root->Destroy();
    }
}

void RoomController::Arrive() {
    const std::string& spawnLocation = RoomLoadingHelper::Instance()->spawnLocation;
    const Ref<SceneObject> arrival = spawnLocation.empty() ? nullptr : FindByName(spawnLocation);
    // Only an object whose name equals the stored text counts as the place of arrival. Without
    // one, or with no location given, the player goes to the normal start position.
    if (arrival && arrival->Name() == spawnLocation) {
        TeleportController::TeleportPlayerTo(arrival);
    } else if (playerSpawner) {
        playerSpawner->SetPlayerToStartPosition();
    }
    if (const Ref<IStartMenu> menu = FindFirst<IStartMenu>(Inactive::Include)) menu->CloseMainMenu();
    OpenHelpForNewUsers();
    if (desktopCanvas) desktopCanvas->SetActive(false);
}

void RoomController::OpenHelpForNewUsers() {
    const Ref<LocalPlayer> player = LocalPlayer::Instance();
    const std::string uuid = player ? player->LocalAppUser().uuid.value_or("") : "";
    // Guests see the help at every entry and nothing is stored for them. For signed-in users only
    // the last uuid is kept: "a" sees it once, then "b" sees it, and when "a" returns it opens
    // again, because "b" has replaced the entry.
    const bool guest = uuid.empty() || !Preferences::Has(OrvanePlatformClient::PPREF_USER_EMAIL);
    if (!guest && Preferences::GetString(PPREF_HELP_SHOWN_TO) == uuid) return;
    if (!guest) Preferences::SetString(PPREF_HELP_SHOWN_TO, uuid);
    if (const Ref<IFirstTimeHelp> help = FindFirst<IFirstTimeHelp>(Inactive::Include)) help->Open();
}

Routine RoomController::StartSingleSession(std::string networkRoomName, LoadMode mode) {
    Log::Info("{} Orvane SinlgeUser / Offline mode, NOT connecting to Network", Owner().Name());
    SetComponentEnabled(FindFirst<IVoiceClient>(Inactive::Include), false);
    const Ref<SessionConnectionManager> connector = FindFirst<SessionConnectionManager>(Inactive::Include);
    // The mode has to be set before `Connect`, and the runner is read after it. A missing runner
    // ends the wait at once.
    connector->mode = SessionMode::Single;
    connector->Connect();
    const Ref<NetworkRunner> runner = SessionConnectionManager::runner();
    co_await Until([runner] { return !runner || runner->IsRunning(); }, connectTimeout);
    Log::Info("The session runs in single-user mode");
    ShowLoadMessage("");
    co_await NextFrame();
    // The entry goes on even if the runner did not start in time; only the registration of network
    // objects depends on it. Built-in rooms skip that step.
    if (mode != LoadMode::BuiltIn && runner && runner->IsRunning()) RegisterNetworkObjects(*runner);
    DisableForeignUi();
    // A lone user is by definition the first one, so both events are raised, unlike in a shared
    // session. Listeners get a marked name: "lobby" arrives as "lobby-single".
    OnNewRoomLoaded().Raise();
    OnRoomLoaded().Raise(networkRoomName + "-single");
    isLoading = false;
    entered = true;
}

Routine RoomController::StartSharedSession(std::string networkRoomName, LoadMode mode) {
    // The last tenth of the bar belongs to the connection; what was reported for download and
    // scene lies before it.
    SetLoadProgress(0.9f);
    ShowLoadMessage("Connecting...");
    co_await Seconds(1);
    Log::Info("Connecting to the session...");
    InfoPopup::Announce("Connecting...", 1);
    const Ref<SessionConnectionManager> connector = FindFirst<SessionConnectionManager>(Inactive::Include);
    // The override replaces the whole name, including any prefix. The events below still carry
    // `networkRoomName`.
    connector->roomName = overrideNetworkRoomName.empty() ? networkRoomName : overrideNetworkRoomName;
    connector->Connect();
    const Ref<NetworkRunner> runner = SessionConnectionManager::runner();
    co_await Until([runner] { return !runner || runner->IsConnected(); }, connectTimeout);
    // True after the time-out as well as when there is no runner. `entered` remains false, which
    // keeps `WorkspaceRoutine` from loading into a room that is being left.
    if (!runner || !runner->IsConnected()) {
        ShowLoadMessage("");
        Log::Warning("Timeout while trying to connect.");
        InfoPopup::Announce("Connection failed!", 10);
        co_await Seconds(3);
        GotoStartroom(false);
        co_return;
    }
    Log::Info("Connected to {}", connector->roomName);
    Log::Info("We're player No.: {}", runner->PlayerCount());
    // The count includes this peer, so 1 means that nobody else is here. It is taken once on
    // connecting and does not change when others join later.
    isFirstUser = runner->PlayerCount() == 1;
    SetLoadProgress(0.95f);
    if (isFirstUser) Log::Info("First user!");
    if (mode != LoadMode::BuiltIn) RegisterNetworkObjects(*runner);
    // The random part spreads out peers that connected together, so they don't all look for a
    // syncer at the same moment. The pause also gives objects already in the session time to
    // appear.
    co_await Seconds(1 + Service<Random>().Value());
    // The session may be lost meanwhile: then nothing may be spawned into it, and the user goes back.
    if (!runner || !runner->IsRunning()) {
        Log::Warning("The session ended while the room was being entered.");
        isLoading = false;
        GotoStartroom(false);
        co_return;
    }
    // The others are seen by now: nobody arrives inside somebody else.
    if (playerSpawner) playerSpawner->KeepClearOfOthers();
    // Spawned only if no syncer is found, since one is shared by the whole session. The search
    // must therefore come after the pause.
    if (SyncvarSyncerPrefab && !FindFirst<Common::SyncVars::SyncvarNetworkSyncer>()) runner->Spawn(SyncvarSyncerPrefab);
    DisableForeignUi();
    ShowLoadMessage("");
    // Only the first user raises `OnNewRoomLoaded`; for those who follow, the room already exists
    // in the session. `OnRoomLoaded` is raised for everyone.
    if (isFirstUser) OnNewRoomLoaded().Raise();
    OnRoomLoaded().Raise(networkRoomName);
    OrvaneHelper::OnRoomFullyLoaded().Raise();
    watchdog = StartRoutine(ConnectionWatchdog(runner));
    isLoading = false;
    entered = true;
}

void RoomController::DisableForeignUi() {
    for (const Ref<ui::EventSystem>& events : FindAll<ui::EventSystem>(Inactive::Include)) {
        // Spared are the event system that was current before the load and those in the
        // controller's own scene. For the others the owning object is switched off, so that one
        // set of UI input remains.
        if (events == ownEventSystem || events->Owner().GetScene() == Owner().GetScene()) continue;
        Log::Info("Roomcontroller: disabling eventSystem {}", events->Owner().Name());
        events->Owner().SetActive(false);
    }
    DisableOverlayCanvases();
}

Routine RoomController::WorkspaceRoutine(std::string workspace, std::optional<std::string> bundle) {
    if (!bundle) {
        Log::Info("Fetching AssetBundleIdentifier for workspace: {}", workspace);
        // The reply may come after this routine was stopped, so it is kept where the routine's end cannot free it.
        const auto found = std::make_shared<std::optional<std::string>>();
        const auto request = OrvanePlatformClient::instance()->GetSingleWorkspaceInfo(
            [found](const ApiMessage& reply) {
                // A reply may carry no workspace at all.
                if (reply.workspace) *found = reply.workspace->asset_bundle_identifier;
            },
            {}, workspace);
        co_await Until([request] { return request->isDone(); });
        bundle = *found;
        // Status 0 stands for a request that never had a web request. A 200 alone is not enough: a
        // reply without a workspace, or with an empty identifier, ends here too, before the
        // present room is left.
        const int status = request->webRequest ? request->webRequest->Status() : 0;
        if (status != 200 || !bundle || bundle->empty()) {
            Log::Warning("Failed to fetch AssetBundleIdentifier for Workspace: {}", workspace);
            ShowLoadMessage("");
            co_return;
        }
        Log::Info("Got AssetBundleIdentifier: {}", *bundle);
    }
    Log::Info("Workspace Identifier: {}", workspace);
    // Workspace "42" gives the session "ws-42", so all who open that workspace share one session.
    // The dereference relies on the check above or on the caller's value.
    co_await EnterRoutine("ws-" + workspace, *bundle, LoadMode::Workspace);
    // A time-out leaves while the entry is still under way: then nothing is to be loaded.
    if (!loadingSuccessful || !entered) co_return;
    const Ref<IWorkspaceController> workspaces = FindFirst<IWorkspaceController>(Inactive::Include);
    if (!workspaces) co_return;
    workspaces->SetWorkspaceIdentifier(workspace);
    // A syncer that is already present means the workspace is live in this session. Loading it
    // again would bring in the stored state beside the shared one, so only the identifier is set.
    if (FindFirst<IWorkspaceSyncer>()) co_return;
    Log::Info("Restore Workspace state");
    // The session may have been lost while the room loaded; then the workspace loads alone.
    if (const Ref<NetworkRunner> runner = SessionConnectionManager::runner();
        WorkspaceSyncerPrefab && runner && runner->IsRunning())
        runner->Spawn(WorkspaceSyncerPrefab);
    workspaces->LoadOnline();
}

Routine RoomController::SeminarRoutine(std::string session, std::string bundle, LoadMode mode) {
    // The seminar replaces the room in place, so what the old room owes is settled first.
    const Ref<NetworkRunner> runner = SessionConnectionManager::runner();
    // `EnterRoutine` calls `LeaveRoom`, which ends the session at once and forgets the room's
    // identities. Both steps must be finished before that, or the save would lose what it works
    // on. Without a runner, the save is told that there is no connection.
    co_await SaveDirtyWorkspace(runner && runner->IsConnected());
    co_await WaitForSave();
    co_await EnterRoutine(session, bundle, mode);
}

}  // namespace Orvane
