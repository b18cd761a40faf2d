#pragma once

#include "common/LoadMode.h"
#include "common/RoomEvents.h"
#include "engine/scene/Scene.h"
#include "rooms/Prelude.h"

namespace engine {
class Bundle;
class NetworkObject;
class NetworkRunner;
namespace ui {
class EventSystem;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace Orvane {

class PlayerSpawner;

/// The spine of the application. Every change of room stores its target in `RoomLoadingHelper` and reloads scene 0,
/// whose new controller enters that room or else loads the start room. Its events are those of `RoomEvents`.
class RoomController : public Component, public RoomEvents {
public:
    static void Describe(Type<RoomController>& type);

    static inline const Static<Ref<RoomController>> instance;
    static constexpr const char* PPREF_STARTROOM_LOADMODE = "Orvane.StartRoomLoadMode";
    static constexpr const char* PPREF_HELP_SHOWN_TO = "NeetToShowHelpUI";

    static bool InStartroom() { return !outsideStartroom(); }
    static void SetInStartroom(bool value) { outsideStartroom() = !value; }
    bool IsMultiUser() const { return isMultiUser; }
    bool IsLoading() const { return isLoading; }
    /// From `GotoStartroom` until scene 0 is reloaded.
    bool IsLeaving() const { return bool(startRoomLoadRoutine); }

    /// The deployment's prefix goes before `networkRoomName`. `spawnLocation` names the object to arrive at.
    void EnterRoom(const std::string& networkRoomName, const std::string& assetBundleName, LoadMode assetBundleLoadMode,
                   bool multiUser, const std::string& spawnLocation = {});
    /// Without a bundle identifier, the back end is asked for it.
    void EnterWorkspace(const std::string& workspace_identifier, std::optional<std::string> asset_bundle_identifier,
                        bool multiUser);
    void EnterLocation(const std::string& assetBundleIdentifier, bool multiUser);
    void EnterCampus(const std::string& spawnLocation = {});
    /// Enters in place, without a reload, and alone if the last room was entered alone.
    void EnterSeminar(const std::string& seminarCode, const std::string& sessionRoomName,
                      const std::string& roomBundleName, LoadMode assetBundleLoadMode);

    /// Saves, fades out and reloads scene 0. With `keepTargetRoom` the stored target is entered after that.
    void GotoStartroom(bool keepTargetRoom);
    /// Ends a shared session and forgets the room's identities, at once.
    void LeaveRoom();
    void UnloadAssetBundles();
    /// Reloads if the back end has named another start room than the one that is loaded.
    void ReloadStartRoomIfNecessary();
    /// Throws: content cannot have its room reloaded.
    void ReloadRoom();

    /// The name of the session that was started.
    std::string GetSessionNetworkRoomName() const;
    /// An empty message hides the loading panel. The panel names the place being entered, and its bar shows
    /// `loadProgress`.
    void ShowLoadMessage(const std::string& msg, const std::string& roomName = {});
    /// 0..1 over the whole entry: the download, the loading of the scene and the connection. Never goes back
    /// during one entry.
    void SetLoadProgress(float fraction);
    static std::vector<Ref<NetworkObject>> FindNetworkObjects(const Scene& scene);
    static void DisableOverlayCanvases();

    Ref<SceneObject> desktopCanvas, loadingRoomUI, BackupFloorPlane;
    Ref<ui::Text> messageText;
    Ref<ui::Text> loadingTitle;  ///< The name of the place; the panel's own words where it has none.
    Ref<ui::Image> loadingBar;   ///< Filled as far as the entry has come.
    Ref<PlayerSpawner> playerSpawner;
    Shared<Template> SyncvarSyncerPrefab, WorkspaceSyncerPrefab;
    std::string startRoom;
    LoadMode startRoomAssetBundleLoadMode = LoadMode::BuiltIn;
    std::string overrideNetworkRoomName;  ///< Unless empty, the name of every shared session.

    Ref<Scene> currentRoomScene;
    bool isMultiUser = true;
    bool isLoading = false;
    bool loadingSuccessful = false;  ///< Of the last scene load.
    bool isFirstUser = false;        ///< This peer was alone in the shared session when it connected.
    float loadProgress = 0;          ///< 0..1.
    std::string shownPlace;          ///< What the loading panel calls the place being entered.

private:
    static inline const Static<bool> outsideStartroom;

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override { UnloadAssetBundles(); }

    Routine StartUp();
    Routine EnterStoredTarget();
    Routine StartRoomRoutine();
    void UseBundleServer();
    void CheckInternet();

    // RoomEntry.cpp
    Routine EnterRoutine(std::string networkRoomName, std::string assetBundleName, LoadMode mode);
    Routine WorkspaceRoutine(std::string workspace, std::optional<std::string> bundle);
    Routine SeminarRoutine(std::string session, std::string bundle, LoadMode mode);
    Routine StartSingleSession(std::string networkRoomName, LoadMode mode);
    Routine StartSharedSession(std::string networkRoomName, LoadMode mode);
    void Arrive();
    void OpenHelpForNewUsers();
    void DisableForeignUi();
    void RemoveRoomCameras();

    // RoomScenes.cpp
    Routine LoadRoomScene(std::string name, LoadMode mode);
    Routine LoadSceneFromAssetBundle(std::string assetBundleName, LoadMode assetBundleLoadMode);
    Routine LoadLocalRoomRoutine(std::string sceneName);
    void ReplaceRoomScene(Scene& scene, Shared<Bundle> bundle);
    static void RegisterNetworkObjects(NetworkRunner& runner);

    // RoomExit.cpp
    Routine LeaveRoutine();
    Routine SaveDirtyWorkspace(bool connected);
    Routine WaitForSave();
    Routine ConnectionWatchdog(Ref<NetworkRunner> runner);

    Shared<Bundle> roomAssetBundle;
    Ref<ui::EventSystem> ownEventSystem;
    RoutineHandle startUp, seminarEntry, startRoomLoadRoutine, watchdog;
    bool entered = false;  ///< The last entry reached its end.
    bool saveStarted = false;
};

}  // namespace Orvane
