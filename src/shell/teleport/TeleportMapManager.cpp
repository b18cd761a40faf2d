/*
 * Prepares a room's teleport map once the room has loaded and removes it when the room is left.
 * Markers are replaced by buttons first, wherever they stand; after that the map, if the room has
 * one, moves below the menu's map root. A click raises the teleport event and closes both menus.
 */
#include "shell/teleport/TeleportMapManager.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "sdk/bridge/HostEvents.h"
#include "shell/menu/PlayerMenu.h"

namespace Orvane {

using Quendral::Orvane::OrvaneTeleportMap;
using Quendral::Orvane::OrvaneTeleportMapButton;
using Quendral::Orvane::TeleportHelper;

void TeleportMapManager::Describe(Type<TeleportMapManager>& type) {
    type.Field("playerMapPanel", &TeleportMapManager::playerMapPanel);
    type.Field("teleportMapRoot", &TeleportMapManager::teleportMapRoot);
    type.Field("buttonPrefab", &TeleportMapManager::buttonPrefab).Required();
    type.Operation("DestroyMap", &TeleportMapManager::DestroyMap);
}

void TeleportMapManager::OnStart() {
    playerMenu = FindFirst<PlayerMenu>(Inactive::Include);
    mainMenu = FindCollaborator<IStartMenuPage>();
    RoomEvents::OnRoomLoaded().Subscribe(this, &TeleportMapManager::InitTeleportMap);
    RoomEvents::OnRoomLeft().Subscribe(this, &TeleportMapManager::DestroyMap);
}

void TeleportMapManager::InitTeleportMap(const std::string& /*roomName*/) {
    for (const auto& marker : FindAll<OrvaneTeleportMapButton>()) {
        const auto button = CreateTeleportButton(*marker);
        // A prefab without a button still replaces its marker and label, but there is nothing to
        // wire.
        if (!button) continue;
        WireButton(*button, marker->target);
        if (const auto canvas = button->GetComponentInParent<ui::Canvas>(Inactive::Include))
            canvas->eventCamera = Camera::Main();
    }

    // Inactive objects are included because a room may ship its map switched off; it is activated
    // further down.
    teleportMap = FindFirst<OrvaneTeleportMap>(Inactive::Include);
    if (!teleportMap) {
        Log::Info("Could not find teleport map");
        if (playerMapPanel) playerMapPanel->SetActive(false);
        return;
    }
    if (!playerMapPanel) {
        Log::Error("No teleport map panel has been assigned.");
        return;
    }
    Log::Info("Setting up teleport map");
    // Keeping the local pose makes the map take its place relative to the menu, not stay where it
    // stood in the room.
    if (teleportMapRoot) teleportMap->Owner().SetParent(teleportMapRoot, Keep::LocalPose);
    teleportMap->Owner().SetActive(true);
    playerMapPanel->SetActive(true);
}

void TeleportMapManager::WireButton(ui::Button& button, Ref<SceneObject> target) {
    // The target is captured by value and checked at the click, as it may have gone by then; the
    // menus close all the same.
    button.OnClick.Subscribe(this, [target] {
        if (target) TeleportHelper::OnTeleportPlayerTo().Raise(target);
    });
    button.OnClick.Subscribe(this, [this] {
        if (playerMenu) playerMenu->Close();
    });
    button.OnClick.Subscribe(this, [this] {
        if (mainMenu) mainMenu->CloseMainMenu();
    });
}

Ref<ui::Button> TeleportMapManager::CreateTeleportButton(OrvaneTeleportMapButton& marker) {
    SceneObject& place = marker.Owner();
    // The object's own state is taken, not its visibility: a marker under a hidden parent yields
    // an active button, which appears along with that parent.
    const bool active = place.ActiveSelf();
    const auto copy = Instantiate(buttonPrefab, {.parent = place.Parent(), .pose = place.WorldPose()});
    copy->SetName(marker.buttonText);
    if (const auto label = copy->GetComponentInChildren<ui::Text>(Inactive::Include)) label->SetText(marker.buttonText);
    // Parent, pose and text have been copied by now, so the marker can go.
    place.Destroy();
    copy->SetActive(active);
    return copy->GetComponentInChildren<ui::Button>(Inactive::Include);
}

void TeleportMapManager::DestroyMap() {
    // The map may have been moved out of the room's hierarchy, so it is destroyed explicitly.
    if (teleportMap) teleportMap->Owner().Destroy();
}

}  // namespace Orvane
