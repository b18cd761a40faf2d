/*
 * Keeps the local user's interaction mode and announces it through OnGamemodeChanged. gameMode is
 * written before the event is raised, so listeners that read it see the new mode. ChangeGamemode
 * applies any mode unchecked, while the edit methods first ask for a connection.
 */
#include "shell/modes/GamemodeManager.h"

#include "backend/CustomizationSetting.h"
#include "backend/OrvanePlatformClient.h"
#include "engine/core/storage/Preferences.h"
#include "rooms/lifecycle/SessionConnectionManager.h"
#include "shell/input/HotkeyManager.h"

namespace Orvane {

void GamemodeManager::Describe(Type<GamemodeManager>& type) {
    type.Operation("ChangeGamemode", &GamemodeManager::ChangeGamemode);
    type.Operation("ToggleEditMode", &GamemodeManager::ToggleEditMode);
    type.Operation("DisableEditMode", &GamemodeManager::DisableEditMode);
}

void GamemodeManager::ChangeGamemode(Gamemode newMode) {
    gameMode = newMode;
    OnGamemodeChanged.Raise(newMode);
}

void GamemodeManager::ToggleEditMode() {
    const auto hotkeys = HotkeyManager::Instance();
    // Each condition can refuse on its own, and a missing hotkey manager refuses too.
    if (!hotkeys || !hotkeys->enableHotkeys || !hotkeys->enableEditHotkey || !IsConnected() || !MayEdit()) return;
    // From Draw this leads to Edit, and a second toggle then leads to Default, so Draw is not
    // restored.
    if (gameMode == Gamemode::Edit) {
        gameMode = Gamemode::Default;
    } else {
        gameMode = Gamemode::Edit;
        if (const auto menu = HotkeyManager::MainMenu(); menu && menu->IsOpen()) menu->CloseMenu();
    }
    OnGamemodeChanged.Raise(gameMode);
    Log::Info("changed gameMode to {}", EnumName(gameMode));
}

void GamemodeManager::DisableEditMode() {
    if (!IsConnected()) return;
    gameMode = Gamemode::Default;
    OnGamemodeChanged.Raise(gameMode);
    Log::Info("disable editMode");
}

bool GamemodeManager::IsConnected() const {
    const auto& runner = SessionConnectionManager::runner();
    return runner && runner->IsConnected();
}

bool GamemodeManager::MayEdit() {
    // The account's e-mail address is stored for as long as someone is signed in.
    const bool guest = !Preferences::Has(Quendral::Orvane::Platform::OrvanePlatformClient::PPREF_USER_EMAIL);
    // For a signed-in user the first half already decides, and the customization setting is not
    // consulted.
    return !guest || CustomizationLoader::Setting().allowEditModeForGuests;
}

}  // namespace Orvane
