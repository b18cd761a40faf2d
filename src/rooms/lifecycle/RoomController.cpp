/*
 * Runs both ends of a room change. The Enter methods fill `RoomLoadingHelper`, show the panel and
 * end in `GotoStartroom(true)`; after the reload, `StartUp` in the new controller reads the same
 * fields and awaits either the stored entry or the start room. Since the two ends share nothing
 * but that helper, a value the entry needs must be written there before the reload begins.
 * `EnterSeminar` is the exception and runs its routine in the present controller. Panel text and
 * bar progress pass through `ShowLoadMessage` and `SetLoadProgress`, which share `loadProgress`.
 */
#include "rooms/lifecycle/RoomController.h"

#include "backend/CustomizationSetting.h"
#include "backend/OrvanePlatformClient.h"
#include "backend/RoomLoadingHelper.h"
#include "engine/core/storage/Preferences.h"
#include "engine/http/WebRequest.h"
#include "engine/scene/Search.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "rooms/Collaborators.h"
#include "rooms/InfoPopup.h"
#include "rooms/lifecycle/AssetBundleLoader.h"
#include "rooms/lifecycle/SessionConnectionManager.h"
#include "rooms/rigs/PlayerSpawner.h"
#include "rooms/rigs/XRDesktopSwitching.h"
#include "sdk/bridge/HostEvents.h"

namespace Orvane {

using Quendral::Orvane::OrvaneHelper;
using Quendral::Orvane::Platform::OrvanePlatformClient;

// The two required fields are the ones `ShowLoadMessage` uses without a null check. The optional
// scene references are tested before each use in this code, so a scene may leave them out; a new
// use has to test them as well.
void RoomController::Describe(Type<RoomController>& type) {
    type.Field("desktopCanvas", &RoomController::desktopCanvas);
    type.Field("loadingRoomUI", &RoomController::loadingRoomUI).Required();
    type.Field("messageText", &RoomController::messageText).Required();
    type.Field("loadingTitle", &RoomController::loadingTitle);
    type.Field("loadingBar", &RoomController::loadingBar);
    type.Field("BackupFloorPlane", &RoomController::BackupFloorPlane);
    type.Field("playerSpawner", &RoomController::playerSpawner);
    type.Field("SyncvarSyncerPrefab", &RoomController::SyncvarSyncerPrefab);
    type.Field("WorkspaceSyncerPrefab", &RoomController::WorkspaceSyncerPrefab);
    type.Field("startRoom", &RoomController::startRoom);
    type.Field("startRoomAssetBundleLoadMode", &RoomController::startRoomAssetBundleLoadMode);
    type.Field("overrideNetworkRoomName", &RoomController::overrideNetworkRoomName)
        .Tooltip(
            "Set to non-empty string to override network room name. Ignores location/space/customization settings.");
    type.Operation("GotoStartroom", &RoomController::GotoStartroom);
    type.Operation("ReloadStartRoomIfNecessary", &RoomController::ReloadStartRoomIfNecessary);
    type.Operation(
        "EnterCampus", +[](RoomController& room, std::string spawnLocation) { room.EnterCampus(spawnLocation); });
    type.Operation(
        "EnterLocation", +[](RoomController& room, std::string id) { room.EnterLocation(id, room.IsMultiUser()); });
}

void RoomController::OnCreate() {
    // The first controller keeps the slot. A second one destroys its whole owner object, not just
    // this component, and returns before it can replace the registered instance.
    if (instance()) {
        Owner().Destroy();
        return;
    }
    instance() = this;
}

void RoomController::OnEnable() {
    OrvaneHelper::OnReloadRoomCallback().Subscribe(this, &RoomController::ReloadRoom);
}

void RoomController::OnDisable() {
    OrvaneHelper::OnReloadRoomCallback().Unsubscribe(this, &RoomController::ReloadRoom);
}

void RoomController::OnStart() {
    startUp = StartRoutine(StartUp());
}

Routine RoomController::StartUp() {
    // The order matters: the stored place is taken first so that the first message can already
    // show it, and the player is initialised before any entry tries to position it.
    // `std::exchange` empties the stored name, so it titles one entry and does not leak into the
    // next.
    RoomLoadingHelper& target = *RoomLoadingHelper::Instance();
    // On the way to a room the panel stays up from the click on, across the reload of this scene.
    shownPlace = std::exchange(target.placeName, "");
    if (target.loadRoomOnStartup) {
        // Progress is set before the message, because a non-empty message copies `loadProgress` to
        // the bar. A new controller begins at 0, so the bar appears at 0.05.
        SetLoadProgress(0.05f);
        ShowLoadMessage("Loading...");
    } else {
        ShowLoadMessage("");
    }
    isMultiUser = target.isMultiUser;
    if (const Ref<XRDesktopSwitching> switching = FindFirst<XRDesktopSwitching>())
        co_await switching->InitializeLocalPlayer();
    co_await Frames(3);
    if (target.loadRoomOnStartup) {
        co_await EnterStoredTarget();
        target.loadRoomOnStartup = false;
    } else {
        SetInStartroom(true);
        co_await StartRoomRoutine();
        // Reached only on the start room path; a stored target goes straight into its room with no
        // menu. Inactive objects are searched too, so a menu that is hidden at this point is still
        // found.
        if (const Ref<IStartMenu> menu = FindFirst<IStartMenu>(Inactive::Include)) co_await menu->ShowStartOrMainMenu();
    }
    CheckInternet();
}

Routine RoomController::EnterStoredTarget() {
    const RoomLoadingHelper& target = *RoomLoadingHelper::Instance();
    if (CustomizationLoader::Instance()) UseBundleServer();
    SetInStartroom(false);
    // A non-empty workspace identifier wins over the room fields, whatever these hold. That is why
    // `EnterRoom` clears it, while `EnterWorkspace` can leave the room fields alone.
    if (target.workspaceIdentifierToLoad.empty()) {
        co_await EnterRoutine(target.networkRoomName, target.assetBundleName, target.assetBundleLoadMode);
    } else {
        co_await WorkspaceRoutine(target.workspaceIdentifierToLoad, target.asset_bundle_identifier);
    }
}

// Has to run before a room is loaded, since it replaces the address that the loader downloads
// from. Both callers do so only when a customization exists; otherwise the loader keeps the
// address it was set up with.
void RoomController::UseBundleServer() {
    if (const Ref<AssetBundleLoader> loader = GetComponent<AssetBundleLoader>())
        loader->bundleBaseURL = CustomizationLoader::Setting().roomAssetBundleBaseURL;
}

Routine RoomController::StartRoomRoutine() {
    // Later sources override earlier ones: the fields set in the scene, then the customization,
    // then the stored preference if the platform is in use. With "lobby" in the scene, "hall" in
    // the setting and "studio" in the preferences, "studio" is loaded; with `useOrvanePlatform`
    // off it is "hall". Name and load mode are replaced together, and a preference without a
    // stored mode falls back to `LoadMode(0)`.
    if (CustomizationLoader::Instance()) {
        const CustomizationSetting& setting = CustomizationLoader::Setting();
        startRoom = setting.startRoom;
        startRoomAssetBundleLoadMode = setting.startRoomLoadMode;
        UseBundleServer();
        if (setting.useOrvanePlatform && Preferences::Has(OrvanePlatformClient::PPREF_STARTROOM_ASSETBUNDLENAME)) {
            startRoom = Preferences::GetString(OrvanePlatformClient::PPREF_STARTROOM_ASSETBUNDLENAME);
            startRoomAssetBundleLoadMode = LoadMode(Preferences::GetInt(PPREF_STARTROOM_LOADMODE, 0));
        }
    }
    isLoading = true;
    ShowLoadMessage("Loading startroom...");
    co_await LoadRoomScene(startRoom, startRoomAssetBundleLoadMode);
    ShowLoadMessage("");
    isLoading = false;
    if (playerSpawner) {
        // After a failed load the backup floor stays, so the player still has something to stand
        // on. The player is placed and `OnStartroomLoaded` is raised in either case, so listeners
        // can't take the event as proof of success.
        if (loadingSuccessful && BackupFloorPlane) BackupFloorPlane->SetActive(false);
        playerSpawner->SetPlayerToStartPosition();
    }
    OnStartroomLoaded().Raise();
}

// Informs only: it runs after the entry or the start room has been dealt with, and its result
// stops nothing.
void RoomController::CheckInternet() {
    if (IsReachable(CustomizationLoader::Setting().ServerBaseURL)) {
        Log::Info("Internet connection present.");
        return;
    }
    Log::Info("Internet connection not available");
    InfoPopup::Announce("No internet connection available.", 5);
}

void RoomController::ShowLoadMessage(const std::string& msg, const std::string& roomName) {
    loadingRoomUI->SetActive(!msg.empty());
    // Hiding the panel also ends the progress of this entry. Without the reset, `SetLoadProgress`
    // would hold the next entry at the old value, as it never lowers the bar.
    if (msg.empty()) {
        loadProgress = 0;
        return;
    }
    messageText->SetPhrase(InfoPopup::Localized(msg));
    // An explicit name wins over `shownPlace`. If both are empty the title is left untouched. The
    // name is set as literal text, whereas the message above goes through localisation.
    const std::string& place = roomName.empty() ? shownPlace : roomName;
    if (loadingTitle && !place.empty()) loadingTitle->SetText(ui::Literal(place));
    if (loadingBar) loadingBar->fillAmount = loadProgress;
}

void RoomController::SetLoadProgress(float fraction) {
    // At 0.9, a call with 0.05 leaves 0.9 and a call with 1.2 gives 1. Stages may therefore report
    // their own figures without checking how far the bar has come.
    loadProgress = std::clamp(std::max(loadProgress, fraction), 0.f, 1.f);
    if (loadingBar) loadingBar->fillAmount = loadProgress;
}

std::string RoomController::GetSessionNetworkRoomName() const {
    const Ref<SessionConnectionManager> connector = FindFirst<SessionConnectionManager>(Inactive::Include);
    return connector ? connector->roomName : "";
}

void RoomController::EnterRoom(const std::string& networkRoomName, const std::string& assetBundleName,
                               LoadMode assetBundleLoadMode, bool multiUser, const std::string& spawnLocation) {
    Log::Info("EnterRoom, NetworkRoom: {}, Room AssetBundle: {}, LoadMode: {}", networkRoomName, assetBundleName,
              EnumName(assetBundleLoadMode));
    isMultiUser = multiUser;
    RoomLoadingHelper& target = *RoomLoadingHelper::Instance();
    target.networkRoomName = CustomizationLoader::Setting().networkRoomPrefix + networkRoomName;
    target.assetBundleName = assetBundleName;
    // A workspace left from an earlier entry would otherwise take precedence in
    // `EnterStoredTarget`, and this room would never be loaded.
    target.workspaceIdentifierToLoad.clear();
    target.assetBundleLoadMode = assetBundleLoadMode;
    target.spawnLocation = spawnLocation;
    target.loadRoomOnStartup = true;
    target.isMultiUser = multiUser;
    Log::Info("  -- Save target location and initiate reload ");
    // The helper keeps the name here, since the next controller takes it from there; this copy
    // serves the panel until the reload.
    shownPlace = target.placeName;
    SetLoadProgress(0.02f);
    ShowLoadMessage("Loading...");
    // Comes last, once the target is complete and the panel is up. Passing true keeps the target
    // for the next controller.
    GotoStartroom(true);
}

void RoomController::EnterWorkspace(const std::string& workspace_identifier,
                                    std::optional<std::string> asset_bundle_identifier, bool multiUser) {
    isMultiUser = multiUser;
    Log::Info("EnterWorkspace, workspace_identifier: {}, asset_bundle_identifier: {}", workspace_identifier,
              asset_bundle_identifier.value_or("null"));
    Log::Info("  -- Save target location and inítiate reload ");
    RoomLoadingHelper& target = *RoomLoadingHelper::Instance();
    target.workspaceIdentifierToLoad = workspace_identifier;
    // Moved only after the log line above has read it. An absent value is stored as such and makes
    // `WorkspaceRoutine` ask for the bundle.
    target.asset_bundle_identifier = std::move(asset_bundle_identifier);
    target.loadRoomOnStartup = true;
    target.isMultiUser = multiUser;
    shownPlace = target.placeName;
    SetLoadProgress(0.02f);
    ShowLoadMessage("Loading...");
    GotoStartroom(true);
}

void RoomController::EnterLocation(const std::string& assetBundleIdentifier, bool multiUser) {
    Log::Info("EnterLocation({})", assetBundleIdentifier);
    // One identifier serves as both session name and bundle name, so users who enter the same
    // location meet in the same session.
    EnterRoom(assetBundleIdentifier, assetBundleIdentifier, LoadMode::OnlinePlatform, multiUser);
}

void RoomController::EnterCampus(const std::string& spawnLocation) {
    const std::string& campus = CustomizationLoader::Setting().campusAssetBundleIdentifier;
    // With the campus identifier "park" and the prefix "dev-", the session is "dev-park-default"
    // and the bundle "park". The campus is entered as multi-user in each case.
    EnterRoom(campus + "-default", campus, LoadMode::OnlinePlatform, true, spawnLocation);
}

void RoomController::EnterSeminar(const std::string& /*seminarCode*/, const std::string& sessionRoomName,
                                  const std::string& roomBundleName, LoadMode assetBundleLoadMode) {
    Log::Info("Entering Session: {}, Room AssetBundle: {}", sessionRoomName, roomBundleName);
    // Neither `RoomLoadingHelper` nor `isMultiUser` is touched, so the mode of the last entry
    // carries over. The session name is used as given, without the deployment's prefix.
    seminarEntry = StartRoutine(SeminarRoutine(sessionRoomName, roomBundleName, assetBundleLoadMode));
}

void RoomController::ReloadRoom() {
    throw Error("RoomController.ReloadRoom is not implemented yet!");
}

}  // namespace Orvane
