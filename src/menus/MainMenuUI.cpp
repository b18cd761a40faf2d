/*
 * Runs the main menu as a set of tabs whose panels replace one another, and passes what concerns
 * the session or the current room on to MenuHost. Buttons are bound once on creation, while every
 * activation picks a starting tab and refreshes names and permissions. All tab handlers go through
 * SwitchTo, which resets the panels and tabs before opening one. Invite codes travel from a dialog
 * through the platform client to the room popup; seminar codes take a similar path through
 * SeminarHelper, which enters the seminar itself.
 */
#include "menus/MainMenuUI.h"

#include "shell/settings/SettingsManager.h"

#include "backend/CustomizationSetting.h"
#include "backend/OrvanePlatformClient.h"
#include "engine/scene/Search.h"
#include "engine/ui/text/RichText.h"
#include "menus/ContentListManager.h"
#include "menus/MenuHost.h"
#include "menus/StartMenuUI.h"
#include "menus/WelcomeUI.h"

namespace Orvane {

using Platform::OrvanePlatformClient;

void MainMenuUI::Describe(Type<MainMenuUI>& type) {
    // The two name texts and the Rooms and Workspaces buttons are used further down without a null
    // check, so they have to stay required. Optional fields are tested before each use.
    type.Field("displayNameText", &MainMenuUI::displayNameText).Required();
    type.Field("uniqueUsernameText", &MainMenuUI::uniqueUsernameText).Required();
    type.Field("button_Campus", &MainMenuUI::button_Campus);
    type.Field("button_Rooms", &MainMenuUI::button_Rooms).Required();
    type.Field("button_Workspaces", &MainMenuUI::button_Workspaces).Required();
    type.Field("button_Avatar", &MainMenuUI::button_Avatar).Required();
    type.Field("button_MediaCenter", &MainMenuUI::button_MediaCenter);
    type.Field("button_Settings", &MainMenuUI::button_Settings);
    type.Field("button_Impress", &MainMenuUI::button_Impress);
    type.Field("button_Developer", &MainMenuUI::button_Developer);
    type.Field("button_Logout", &MainMenuUI::button_Logout);
    type.Field("button_Leave", &MainMenuUI::button_Leave);
    type.Field("button_Close_Window", &MainMenuUI::button_Close_Window);
    type.Field("button_Close_App", &MainMenuUI::button_Close_App);
    type.Field("button_Enter_Code", &MainMenuUI::button_Enter_Code);
    type.Field("content_Campus", &MainMenuUI::content_Campus);
    type.Field("content_Workspaces", &MainMenuUI::content_Workspaces).Required();
    type.Field("content_LearningOrvane", &MainMenuUI::content_LearningOrvane).Required();
    type.Field("content_Avatar", &MainMenuUI::content_Avatar).Required();
    type.Field("content_MediaCenter", &MainMenuUI::content_MediaCenter);
    type.Field("content_Settings", &MainMenuUI::content_Settings);
    type.Field("content_Impress", &MainMenuUI::content_Impress);
    type.Field("content_Developer", &MainMenuUI::content_Developer);
    type.Field("SaveLoadWorkspaceButtons", &MainMenuUI::SaveLoadWorkspaceButtons);
    type.Field("roomEnteringPopup", &MainMenuUI::roomEnteringPopup);
    type.Field("mediumEditingPopup", &MainMenuUI::mediumEditingPopup);
    type.Field("campusImage", &MainMenuUI::campusImage);
    type.Field("campusName", &MainMenuUI::campusName);
    type.Field("campusEnterButton", &MainMenuUI::campusEnterButton);
    type.Field("iconButton_Impress", &MainMenuUI::iconButton_Impress);
    type.Field("uploadButton", &MainMenuUI::uploadButton);
    type.Operation("OpenMenu", &MainMenuUI::OpenMenu);
    type.Operation("CloseMenu", &MainMenuUI::CloseMenu);
    type.Operation("OpenHelp", &MainMenuUI::OpenHelp);
    type.Operation("OpenSettingsPanel", &MainMenuUI::OpenSettingsPanel);
    type.Operation("OnButtonLogout", &MainMenuUI::OnButtonLogout);
    type.Operation("OnButtonLeave", &MainMenuUI::OnButtonLeave);
    type.Operation("OnButtonAvatar", &MainMenuUI::OnButtonAvatar);
    type.Operation("EnterCode", &MainMenuUI::EnterCode);
}

// Signed-in users always may; the deployment's setting decides for guests alone. A guest with
// showWorkspacesForGuests off gets false, and the Rooms tab follows the same answer.
bool MainMenuUI::MayUseWorkspaces() {
    return !MenuHost::IsGuest() || CustomizationLoader::Setting().showWorkspacesForGuests;
}

bool MainMenuUI::MayUseMediaCenter() {
    return !MenuHost::IsGuest() || CustomizationLoader::Setting().showMediathekForGuests;
}

void MainMenuUI::OnCreate() {
    // Optional buttons may be unset in a given menu, so the null check lets one list serve them
    // all. The campus enter button is missing here because UpdateCI binds it, and only when there
    // is a main campus.
    const auto bind = [this](const Ref<ui::Button>& button, void (MainMenuUI::*handler)()) {
        if (button) button->OnClick.Subscribe(this, handler);
    };
    bind(button_Campus, &MainMenuUI::OnButtonCampus);
    bind(button_Rooms, &MainMenuUI::OnButtonRooms);
    bind(button_Workspaces, &MainMenuUI::OnButtonWorkpaces);
    bind(button_Avatar, &MainMenuUI::OnButtonAvatar);
    bind(button_MediaCenter, &MainMenuUI::OnButtonMediaCenter);
    bind(button_Settings, &MainMenuUI::OnButtonSettings);
    bind(button_Impress, &MainMenuUI::OnButtonImpress);
    bind(button_Developer, &MainMenuUI::OnButtonDeveloper);
    bind(iconButton_Impress, &MainMenuUI::OnButtonImpress);
    bind(button_Close_Window, &MainMenuUI::OnButtonClose);
    bind(button_Close_App, &MainMenuUI::CloseApp);
    bind(button_Enter_Code, &MainMenuUI::EnterCode);
    bind(button_Logout, &MainMenuUI::OnButtonLogout);
    bind(button_Leave, &MainMenuUI::OnButtonLeave);
}

void MainMenuUI::OnStart() {
    // These subscriptions last until OnDestroy rather than OnDisable, so closing the menu, which
    // merely deactivates it, does not end them.
    MenuHost::OnDisplayNameChanged().Subscribe(this, &MainMenuUI::UpdateDisplayname);
    MenuHost::OnUniqueNameChanged().Subscribe(this, &MainMenuUI::UpdateUniqueUsername);
    UpdateCI();
}

void MainMenuUI::OnDestroy() {
    MenuHost::OnDisplayNameChanged().UnsubscribeAll(this);
    MenuHost::OnUniqueNameChanged().UnsubscribeAll(this);
}

void MainMenuUI::OpenMenu() {
    // The search includes inactive objects, so finding a welcome screen does not mean that it is
    // showing. Only one that is active in the hierarchy keeps the menu closed.
    const auto welcome = FindFirst<WelcomeUI>(Inactive::Include);
    if (welcome && welcome->Owner().ActiveInHierarchy()) return;
    Owner().SetActive(true);
}

void MainMenuUI::OnEnable() {
    // Each opening chooses its tab afresh, in this order: the avatar tab while an avatar or a name
    // is missing, then the campus if the deployment has one, then the workspaces. A guest who may
    // not use workspaces still ends on the avatar tab, because OnButtonWorkpaces redirects there.
    if (MenuHost::AvatarID().empty() || MenuHost::PlayerName(false).empty()) {
        OnButtonAvatar();
    } else if (CustomizationLoader::Setting().hasMainCampus) {
        OnButtonCampus();
    } else {
        OnButtonWorkpaces();
    }
    UpdateScreen();
    UpdateDisplayname({});
    UpdateUniqueUsername(MenuHost::User().unique_username.value_or(""));
    CustomizationAdjustments();
}

// Returns the menu to a neutral state without having to know which tab was open. The two popups
// are in the list as well, so changing tabs also closes a popup left open. Tabs with a guest
// restriction get their permission back instead of a plain true, otherwise each switch would
// unlock them for guests.
void MainMenuUI::DisableContents() {
    for (const auto& panel :
         {content_Campus, content_Workspaces, content_LearningOrvane, content_Avatar, content_MediaCenter,
          content_Settings, content_Impress, content_Developer, roomEnteringPopup, mediumEditingPopup}) {
        if (panel) panel->SetActive(false);
    }
    for (const auto& button :
         {button_Campus, button_Avatar, button_Settings, button_Impress, iconButton_Impress, button_Developer}) {
        if (button) button->SetInteractable(true);
    }
    button_Rooms->SetInteractable(MayUseWorkspaces());
    button_Workspaces->SetInteractable(MayUseWorkspaces());
    if (button_MediaCenter) button_MediaCenter->SetInteractable(MayUseMediaCenter());
}

void MainMenuUI::SwitchTo(const Ref<SceneObject>& panel, const Ref<ui::Button>& tab) {
    // This has to come first: it closes every panel and frees the tabs, and would undo the two
    // steps below. The open tab is then locked, which marks it and stops a second click from
    // reopening it.
    DisableContents();
    if (panel) panel->SetActive(true);
    if (tab) tab->SetInteractable(false);
}

void MainMenuUI::OnButtonCampus() {
    SwitchTo(content_Campus, button_Campus);
}

// The tab buttons are only dimmed for guests; the handlers keep them out as well.
void MainMenuUI::OnButtonRooms() {
    // OnButtonAvatar checks no permission itself, so this redirect always ends there.
    if (!MayUseWorkspaces()) return OnButtonAvatar();
    SwitchTo(content_LearningOrvane, button_Rooms);
    if (SaveLoadWorkspaceButtons) SaveLoadWorkspaceButtons->SetActive(false);
}

void MainMenuUI::OnButtonWorkpaces() {
    if (!MayUseWorkspaces()) return OnButtonAvatar();
    SwitchTo(content_Workspaces, button_Workspaces);
}

void MainMenuUI::OnButtonAvatar() {
    Log::Info("MainMenuUI: OnButtonAvatar");
    SwitchTo(content_Avatar, button_Avatar);
}

void MainMenuUI::OnButtonMediaCenter() {
    if (!MayUseMediaCenter()) return OnButtonAvatar();
    SwitchTo(content_MediaCenter, button_MediaCenter);
    // Guests admitted to the media centre can look around but get no upload button.
    if (uploadButton) uploadButton->Owner().SetActive(!MenuHost::IsGuest());
}

void MainMenuUI::OnButtonSettings() {
    SwitchTo(content_Settings, button_Settings);
}

void MainMenuUI::OnButtonImpress() {
    SwitchTo(content_Impress, button_Impress);
}

void MainMenuUI::OnButtonDeveloper() {
    SwitchTo(content_Developer, button_Developer);
}

// DisableContents only sets whether these tabs react; this also sets how they look, through
// ShadeButton.
void MainMenuUI::CustomizationAdjustments() {
    const auto adjust = [](const Ref<ui::Button>& button, bool allowed) {
        if (!button) return;
        allowed ? SetButtonEnabled(*button) : SetButtonDisabled(*button);
    };
    adjust(button_Workspaces, MayUseWorkspaces());
    adjust(button_Rooms, MayUseWorkspaces());
    adjust(button_MediaCenter, MayUseMediaCenter());
}

namespace {

// The plate is the image on the button's own object and keeps its colour, changing only in alpha.
// Graphics on child objects are set to white with the given alpha, so a tint of their own is lost.
// A disabled button thus has an invisible plate and half-transparent parts.
void ShadeButton(ui::Button& button, float plateAlpha, float partsAlpha) {
    if (const auto plate = button.GetComponent<ui::Image>()) plate->SetAlpha(plateAlpha);
    for (const auto& graphic : button.Owner().GetComponentsInChildren<ui::Graphic>()) {
        // The search also returns graphics on the button itself, which would otherwise overwrite
        // the plate's alpha with partsAlpha.
        if (&graphic->Owner() == &button.Owner()) continue;
        graphic->SetColor(Color::white.WithAlpha(partsAlpha));
    }
}

}  // namespace

void MainMenuUI::SetButtonDisabled(ui::Button& button) {
    button.SetInteractable(false);
    ShadeButton(button, 0, 0.5f);
}

void MainMenuUI::SetButtonEnabled(ui::Button& button) {
    button.SetInteractable(true);
    ShadeButton(button, 1, 1);
}

// Fits the campus tab to the deployment, once, from OnStart. The subscription to the enter button
// is made here without removing an earlier one, so a second call would add another.
void MainMenuUI::UpdateCI() {
    Log::Info("MainMenuUI: UpdateCI");
    const CustomizationSetting& setting = CustomizationLoader::Setting();
    if (setting.hasMainCampus) {
        // Without an image in the setting, the one already in the menu stays.
        if (campusImage && setting.campusImage) campusImage->sprite = setting.campusImage;
        if (campusName) campusName->SetText(ui::Literal(setting.campusName));
        if (campusEnterButton) campusEnterButton->OnClick.Subscribe(this, &MainMenuUI::EnterCampus);
        return;
    }
    if (button_Campus) button_Campus->Owner().SetActive(false);
    // The campus tab has just been hidden, so a menu still showing its panel moves on to the
    // workspaces.
    if (Owner().ActiveInHierarchy() && content_Campus && content_Campus->ActiveSelf()) OnButtonWorkpaces();
}

void MainMenuUI::UpdateScreen() {
    // Leaving leads to the start room, so the button is hidden for someone already there.
    if (button_Leave) button_Leave->Owner().SetActive(!MenuHost::Instance()->InStartroom());
}

void MainMenuUI::UpdateDisplayname(const std::string&) {
    // The name is read from MenuHost, not taken from the argument, which is why OnEnable can pass
    // an empty one.
    displayNameText->SetText(ui::Literal(MenuHost::PlayerName(true)));
}

void MainMenuUI::UpdateUniqueUsername(const std::string& id) {
    // A user without a unique name arrives here as an empty string and is shown as a single space.
    uniqueUsernameText->SetText(id.empty() ? " " : ui::Literal(id));
}

void MainMenuUI::OnButtonLogout() {
    // Guests are signed out at once, with allDevices true. Others are asked first, and the
    // dialog's toggle becomes the allDevices argument of SignOut.
    if (MenuHost::IsGuest()) {
        SignOut(true);
        return;
    }
    MenuHost::Instance()->Dialog().AskToggle("Abmelden", "Von allen Geräten abmelden", true, "Abbrechen", "Abmelden",
                                             {this, &MainMenuUI::SignOut});
}

// Signs out first, then sets the start menu to its welcome page and closes this menu. The trip to
// the start room comes last and is skipped when the user is already in it.
void MainMenuUI::SignOut(bool allDevices) {
    MenuHost& host = *MenuHost::Instance();
    host.Logout(allDevices);
    if (const auto startMenu = FindFirst<StartMenuUI>(Inactive::Include)) startMenu->SwitchToWelcomeRegister();
    CloseMenu();
    if (!host.InStartroom()) host.GotoStartroom(false);
}

void MainMenuUI::OnButtonLeave() {
    MenuHost::Instance()->GotoStartroom(false);
}

void MainMenuUI::EnterCampus() {
    MenuHost::Instance()->EnterCampus();
}

// The shell's settings panel stands in front of the menu: sound, microphone, picture, the log and the keys.
void MainMenuUI::OpenHelp() {
    if (const auto settings = FindFirst<SettingsManager>(Inactive::Include)) settings->OpenHelp();
}

void MainMenuUI::OpenSettingsPanel() {
    if (const auto settings = FindFirst<SettingsManager>(Inactive::Include)) settings->OpenGeneral();
}

void MainMenuUI::CloseApp() {
    MenuHost::Instance()->Quit();
}

// Works in two steps: the dialog delivers the typed code, then the back end checks it. A failed
// request and a reply without a workspace show the same message, so the user sees no difference
// between them.
void MainMenuUI::EnterCode() {
    MenuHost::Instance()->Dialog().AskText(
        "Invite Code...", "", true,
        {this, [this](const std::string& code) {
             OrvanePlatformClient::instance()->CheckInviteCode(
                 {this, &MainMenuUI::ShowInviteWorkspace},
                 {this, [](const std::string&) { MenuHost::Instance()->ShowText("Invalid Code", 3); }}, code);
         }});
}

void MainMenuUI::ShowInviteWorkspace(const ApiMessage& reply) {
    if (!reply.workspace) {
        MenuHost::Instance()->ShowText("Invalid Code", 3);
        return;
    }
    // An invite brings no picture from a list row, so the thumbnail is passed empty.
    if (const auto popup = RoomEnteringPopup::Instance()) popup->Show(*reply.workspace, {});
}

void SeminarHelper::Describe(Type<SeminarHelper>& type) {
    type.Field("messageText", &SeminarHelper::messageText);
    type.Operation("EnterSeminar", &SeminarHelper::EnterSeminar);
}

void SeminarHelper::EnterSeminar(const std::string& seminarCode) {
    Log::Info("Meeting Code: {}", Masked(seminarCode));
    // Kept before the request goes out, because OnReply needs the code again to enter the seminar.
    lastSeminarCode = seminarCode;
    OrvanePlatformClient::instance()->PostJoinSeminar({this, &SeminarHelper::OnReply}, {this, &SeminarHelper::OnFail},
                                                      seminarCode);
}

void SeminarHelper::OnReply(const ApiMessage& reply) {
    Log::Info("Success: {}", reply.message);
    if (messageText) messageText->SetText(ui::Literal(reply.message));
    // The back end's message is shown in any case, but entering needs both a seminar and the name
    // of its asset bundle. A reply without them ends here with the text alone.
    if (!reply.seminar || reply.seminar->assetBundleName.empty()) return;
    const Platform::Seminar& seminar = *reply.seminar;
    Log::Info("Entering Meeting, location: {}, assetBundle: {}", seminar.locationName, seminar.assetBundleName);
    MenuHost::Instance()->EnterSeminar(lastSeminarCode, seminar.sessionRoomName, seminar.assetBundleName,
                                       static_cast<LoadMode>(seminar.assetBundleLoadMode));
}

// Failures use the same text as replies, so the latest answer replaces the one before.
void SeminarHelper::OnFail(const std::string& text) {
    Log::Info("Fail: {}", text);
    if (messageText) messageText->SetText(ui::Literal(text));
}

void SeminarUI::Describe(Type<SeminarUI>& type) {
    type.Field("helper", &SeminarUI::helper).Required();
    type.Operation("StartEnterMeetingCode", &SeminarUI::StartEnterMeetingCode);
}

void SeminarUI::StartEnterMeetingCode() {
    // The callback belongs to the helper, not to this component, so the entered code goes straight
    // to EnterSeminar.
    MenuHost::Instance()->Dialog().AskText("Seminar Code...", "", true, {helper.Get(), &SeminarHelper::EnterSeminar});
}

}  // namespace Orvane
