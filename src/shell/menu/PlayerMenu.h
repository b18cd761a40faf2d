#pragma once

#include "backend/Records.h"
#include "shell/Collaborators.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Tavorin {
class TOV_XR_Controller;
}

namespace Orvane {

/// The local user's menu in a room: players, emoji and chat, a button for the current room or workspace, built-in
/// objects to place, and the ways home and out. In VR it floats in front of the head; on the desktop it rides on the
/// character.
class PlayerMenu : public Component, public IPlayerMenu {
public:
    using Content = Quendral::Orvane::Platform::Content;
    using Workspace = Quendral::Orvane::Platform::Workspace;

    static void Describe(Type<PlayerMenu>& type);

    bool MenuIsOpen() const { return menuIsOpen; }
    void Open();
    /// Does nothing when it is not open, even if someone else showed the panel.
    void Close() override;
    void Toggle();
    /// Only closes while the main menu or the panel is shown.
    void ToggleMenu();
    /// A press of the hand controllers' menu gesture in this frame, with that hand empty.
    bool GetPlayerMenuDown();

    void OpenPlayerListPanel() { ShowTab(0); }
    void OpenEmojiPanel() { ShowTab(1); }
    void OpenChatPanel() { ShowTab(2); }
    void SetupPlayerMenuForDesktop();
    void SetupPlayerMenuForXR();

    /// Places a built-in object at the menu and closes it.
    void SpawnObject(Shared<Template> prefab);
    void GotoStartroom();
    void CloseApp();
    void SetRoomButton(const Content& room);
    void SetWorkspaceButton(const Workspace& workspace);

    Ref<SceneObject> menuObject, mainMenu, worldSpaceUnmute;
    Ref<ui::Button> workspaceButton, roomButton;
    Ref<ui::Text> workspaceButtonLabel, roomButtonLabel;
    Ref<ui::Button> playerListPanelButton, emojiPanelButton, chatPanelButton;
    Ref<SceneObject> playerListPanel, emojiPanel, chatPanel;
    /// What takes the user to the start room: the room controller's.
    SceneEvent<> OnGotoStartroom;

    bool menuIsOpen = false;
    bool isContentDisplaySetUp = false;
    /// On the desktop the panel opens this far from the window's edges, in units of the 1280 x 720 screen canvases,
    /// clear of the buttons and hints along them.
    Vec2 hudMargin{176, 96};
    float placeDistance = 1;  ///< Metres ahead of the user at which a built-in object is placed.

private:
    void OnStart() override;
    void OnDestroy() override;

    void ShowTab(int index);
    float DistanceToFit() const;
    Pose PlaceInFront() const;
    void SetCurrentContentDisplay();
    void SetContentButton(ui::Button& shown, ui::Button& hidden, ui::Text* label, const ui::Phrase& text,
                          std::function<void()> onClick);
    void FindControllers();
    static bool MenuGesture(const Tavorin::TOV_XR_Controller* controller, bool withMenuButton);

    SubscriptionId roomCallback = {}, workspaceCallback = {};
    std::array<SubscriptionId, 3> tabCallbacks{};
    Ref<Tavorin::TOV_XR_Controller> leftController, rightController;
};

}  // namespace Orvane
