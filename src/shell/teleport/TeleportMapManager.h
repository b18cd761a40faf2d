#pragma once

#include "sdk/bridge/Markers.h"
#include "shell/Collaborators.h"

namespace engine::ui {
class Button;
}

namespace Orvane {

class PlayerMenu;

/// Turns the teleport map that a room may carry into working buttons, and shows it on a page of the player menu.
/// The room's map markers are used up: after the room has loaded only the buttons remain.
class TeleportMapManager : public Component {
public:
    static void Describe(Type<TeleportMapManager>& type);

    void InitTeleportMap(const std::string& roomName);
    void DestroyMap();
    /// Replaces the marker by a button in its place; it is active if the marker was.
    Ref<ui::Button> CreateTeleportButton(Quendral::Orvane::OrvaneTeleportMapButton& marker);

    Ref<SceneObject> playerMapPanel, teleportMapRoot;
    Shared<Template> buttonPrefab;

private:
    void OnStart() override;
    void WireButton(ui::Button& button, Ref<SceneObject> target);

    Ref<PlayerMenu> playerMenu;
    Ref<IStartMenuPage> mainMenu;
    Ref<Quendral::Orvane::OrvaneTeleportMap> teleportMap;
};

}  // namespace Orvane
