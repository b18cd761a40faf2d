/*
 * Brings a room's scene in, from the built-in scenes or from an asset bundle, and swaps it for the
 * one before. Both loaders load additively, activate the new scene and hand it to
 * ReplaceRoomScene, which alone removes the old scene and its bundle, so a failed load leaves the
 * previous room's scene loaded. They report through loadingSuccessful, which is false until the
 * swap is done. RegisterNetworkObjects then works on the active scene, and DisableOverlayCanvases
 * on currentRoomScene, so both need a finished load.
 */
#include <filesystem>

#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkRunner.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Bundle.h"
#include "engine/ui/Canvas.h"
#include "interaction/utilities/TOV_ScreenFader.h"
#include "rooms/lifecycle/AssetBundleLoader.h"
#include "rooms/lifecycle/RoomController.h"

namespace Orvane {

Routine RoomController::LoadRoomScene(std::string name, LoadMode mode) {
    if (mode == LoadMode::BuiltIn) {
        co_await LoadLocalRoomRoutine(name);
    } else {
        co_await LoadSceneFromAssetBundle(name, mode);
    }
}

// The name is taken by value because the routine suspends: its own copy is still valid when the
// error message needs it after the download.
Routine RoomController::LoadSceneFromAssetBundle(std::string assetBundleName, LoadMode assetBundleLoadMode) {
    loadingSuccessful = false;
    // The bar: the bundle up to 60%, the scene up to 85%, then the connection.
    SetLoadProgress(0.05f);
    ShowLoadMessage("Downloading...");
    const Ref<AssetBundleLoader> loader = GetComponent<AssetBundleLoader>();
    loader->LoadAssetBundle(assetBundleName,
                            {this,
                             [this, loader](const std::string& text) {
                                 // A fraction of 0.5 gives 0.325 and a fraction of 1 gives 0.6,
                                 // exactly where the next stage continues.
                                 SetLoadProgress(0.05f + 0.55f * loader->Fraction());
                                 if (!text.empty()) ShowLoadMessage(text);
                             }},
                            assetBundleLoadMode);
    co_await Until([loader] { return loader->isDone; });
    SetLoadProgress(0.6f);
    ShowLoadMessage("Preparing Scene...");
    const Shared<Bundle> bundle = loader->loadedAssetBundle;
    // This and the next check return before the fade and before any scene is touched, with
    // loadingSuccessful still false.
    if (!bundle) {
        Log::Error("AssetBundle ({}) loading for scene loading failed!", assetBundleName);
        co_return;
    }
    if (bundle->SceneFiles().empty()) {
        Log::Error("AssetBundle is not a StreamedSceneAssetBundle!");
        co_return;
    }
    const Shared<Template> sceneFile = bundle->SceneFiles().front();
    Log::Info("Loading additional scene: {}", std::filesystem::path(sceneFile->Source()).stem().string());

    // The empty scene is temporary: it is active while the room loads, then unloaded on failure or
    // merged into the room on success, so none is left over.
    const Ref<Scene> empty = Scenes::CreateEmpty("Empty Scene");
    Scenes::SetActive(*empty);
    OnRoomLeaving().Raise();
    const Ref<Tavorin::TOV_ScreenFader> fader = Tavorin::TOV_ScreenFader::Instance();
    if (fader) {
        fader->fadeDuration = 0.5f;
        fader->FadeOut();
        co_await Seconds(0.5);
        co_await NextFrame();
        // The short duration holds for this fade-out only. LeaveRoutine waits as many seconds as
        // stand here, so its fade takes 1 second after a bundle load.
        fader->fadeDuration = 1;
    }
    const auto load = Scenes::Load(sceneFile, SceneMode::Additive);
    co_await Until([load] { return load->isDone; });
    SetLoadProgress(0.85f);
    // The screen is already dark here, so a failure has to fade in again before it returns.
    if (!load->scene) {
        if (empty) Scenes::Unload(*empty);
        if (fader) fader->FadeIn();
        co_return;
    }
    Scenes::SetActive(*load->scene);
    if (empty) Scenes::Merge(*empty, *load->scene);
    ReplaceRoomScene(*load->scene, bundle);
    loadingSuccessful = true;
    co_await NextFrame();
    if (fader) fader->FadeIn();
}

Routine RoomController::LoadLocalRoomRoutine(std::string sceneName) {
    loadingSuccessful = false;
    Log::Info("Loading additional scene: {}", sceneName);
    const auto load = Scenes::LoadBuiltIn(sceneName, SceneMode::Additive);
    // Without a load handle, or without a scene at the end of the load, the previous room stays
    // and loadingSuccessful stays false.
    if (!load) co_return;
    co_await Until([load] { return load->isDone; });
    if (!load->scene) co_return;
    Scenes::SetActive(*load->scene);
    ReplaceRoomScene(*load->scene, nullptr);
    co_await NextFrame();
    loadingSuccessful = true;
}

// The old scene goes before the bundle it came from, and the new bundle is stored only after the
// old one is unloaded; stored earlier, it would be the one unloaded. A null bundle is valid and
// stands for a built-in room.
void RoomController::ReplaceRoomScene(Scene& scene, Shared<Bundle> bundle) {
    // A scene that is already the current one is kept, since unloading it would remove the room
    // just loaded.
    if (currentRoomScene && currentRoomScene.Get() != &scene) {
        Log::Info("Destroying all rootObjects in old scene.");
        Scenes::Unload(*currentRoomScene);
    }
    UnloadAssetBundles();
    roomAssetBundle = std::move(bundle);
    currentRoomScene = &scene;
}

// The pointer is cleared after unloading, so a repeated call, or one for a built-in room, does
// nothing.
void RoomController::UnloadAssetBundles() {
    if (roomAssetBundle) roomAssetBundle->Unload();
    roomAssetBundle = nullptr;
}

std::vector<Ref<NetworkObject>> RoomController::FindNetworkObjects(const Scene& scene) {
    std::vector<Ref<NetworkObject>> found;
    for (const Ref<SceneObject>& root : scene.Roots()) {
        for (const Ref<NetworkObject>& object : root->GetComponentsInChildren<NetworkObject>(Inactive::Include)) {
            // Takes objects placed in the scene that are active and not spawned yet. An object
            // below an inactive parent is left out, even if it is switched on itself.
            if (object->IsSceneObject() && object->Owner().ActiveInHierarchy() && !object->IsSpawned())
                found.push_back(object);
        }
    }
    return found;
}

void RoomController::RegisterNetworkObjects(NetworkRunner& runner) {
    Log::Info("Registering NetworkObjects for dynamically loaded scene.");
    // The map sorts by guid, so the runner gets the same order however the hierarchy is arranged:
    // guids found as 30, 10, 20 are registered as 10, 20, 30. If two objects share a guid, emplace
    // keeps the first.
    std::map<std::uint64_t, Ref<NetworkObject>> byGuid;
    for (const Ref<NetworkObject>& object : FindNetworkObjects(*Scenes::Active())) {
        Log::Info("Add scene object {}", object->Owner().Name());
        byGuid.emplace(object->SceneGuid(), object);
    }
    std::vector<Ref<NetworkObject>> objects;
    for (const auto& [guid, object] : byGuid) objects.push_back(object);
    runner.RegisterSceneObjects(objects);
}

void RoomController::DisableOverlayCanvases() {
    // Only what the room brought along: scene 0's own overlays belong to the application.
    const Ref<RoomController> room = instance();
    const Ref<Scene> roomScene = room ? room->currentRoomScene : nullptr;
    if (!roomScene) return;
    for (const Ref<ui::Canvas>& canvas : FindAll<ui::Canvas>(Inactive::Include)) {
        if (!canvas->IsOnScreen() || !canvas->Enabled() || canvas->Owner().GetScene() != roomScene) continue;
        Log::Warning("Disabling Overlay Canvas: {}", canvas->Owner().Name());
        // Only the canvas component is switched off; its object and the other components on it
        // stay as they are.
        canvas->SetEnabled(false);
    }
}

}  // namespace Orvane
