#pragma once

#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "menus/Prelude.h"
#include "shell/Collaborators.h"

namespace Orvane {

/// The main menu: a column of tabs with one panel each, who is signed in, the invite code, signing out, leaving the
/// room and quitting. Guests find dimmed, and cannot open, what the deployment keeps from them.
class MainMenuUI : public Component, public IMainMenu {
public:
    static void Describe(Type<MainMenuUI>& type);

    bool IsOpen() const override { return Owner().ActiveInHierarchy(); }
    void OpenMenu() override;
    void CloseMenu() override { Owner().SetActive(false); }
    void OnButtonClose() { CloseMenu(); }
    void OnButtonCampus();
    void OnButtonRooms();
    void OnButtonWorkpaces();
    void OnButtonAvatar();
    void OnButtonMediaCenter() override;
    void OnButtonSettings();
    void OnButtonImpress();
    void OnButtonDeveloper();
    void OnButtonLogout();
    void OnButtonLeave();
    void EnterCampus();
    void CloseApp();
    void OpenHelp();
    void OpenSettingsPanel();
    void EnterCode();
    void UpdateScreen();
    void UpdateDisplayname(const std::string& name);
    void UpdateUniqueUsername(const std::string& id);
    static void SetButtonEnabled(ui::Button& button);
    static void SetButtonDisabled(ui::Button& button);

    /// Guests may see the workspaces and rooms, or the media centre.
    static bool MayUseWorkspaces();
    static bool MayUseMediaCenter();

    Ref<ui::Text> displayNameText, uniqueUsernameText;
    Ref<ui::Button> button_Campus, button_Rooms, button_Workspaces, button_Avatar, button_MediaCenter, button_Settings,
        button_Impress, button_Developer;
    Ref<ui::Button> button_Logout, button_Leave, button_Close_Window, button_Close_App, button_Enter_Code;
    Ref<SceneObject> content_Campus, content_Workspaces, content_LearningOrvane, content_Avatar, content_MediaCenter,
        content_Settings, content_Impress, content_Developer;
    Ref<SceneObject> SaveLoadWorkspaceButtons, roomEnteringPopup, mediumEditingPopup;
    Ref<ui::Image> campusImage;
    Ref<ui::Text> campusName;
    Ref<ui::Button> campusEnterButton, iconButton_Impress, uploadButton;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;
    void DisableContents();
    void SwitchTo(const Ref<SceneObject>& panel, const Ref<ui::Button>& tab);
    void CustomizationAdjustments();
    void UpdateCI();
    void SignOut(bool allDevices);
    void ShowInviteWorkspace(const ApiMessage& reply);
};

/// Joins a seminar by its code.
class SeminarHelper : public Component {
public:
    static void Describe(Type<SeminarHelper>& type);

    void EnterSeminar(const std::string& seminarCode);

    std::string lastSeminarCode;
    Ref<ui::Text> messageText;  ///< Shows the back end's answer, if set.

private:
    void OnReply(const ApiMessage& reply);
    void OnFail(const std::string& text);
};

/// Asks for a seminar code and joins it.
class SeminarUI : public Component {
public:
    static void Describe(Type<SeminarUI>& type);

    void StartEnterMeetingCode();

    Ref<SeminarHelper> helper;
};

}  // namespace Orvane
