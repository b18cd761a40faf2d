#include "menus/profile/ProfileWindowController.h"

#include <charconv>

#include "backend/OrvanePlatformClient.h"
#include "engine/core/Text.h"
#include "engine/core/math/Random.h"
#include "engine/core/storage/Preferences.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Localization.h"
#include "engine/scene/Search.h"
#include "engine/ui/text/RichText.h"
#include "engine/xr/Xr.h"
#include "menus/ContentListManager.h"
#include "menus/MainMenuUI.h"
#include "menus/MenuHost.h"

namespace Orvane {

using Platform::OrvanePlatformClient;
using Feedback = ProfileWindowController::FeedbackState;

namespace {

bool DecimalComma() {
    return Localization::Current() == Language::German;
}

std::string FormatDecimal(float value, int decimals) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    if (DecimalComma()) std::ranges::replace(text, '.', ',');
    return text;
}

std::optional<float> ParseDecimal(std::string_view typed) {
    std::string text(Trim(typed));
    std::ranges::replace(text, ',', '.');
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void ShowPortrait(ui::Image& image, const BuiltInAvatarList* avatars, const std::string& avatarID) {
    const BuiltInAvatar* builtIn = avatars ? avatars->Find(avatarID) : nullptr;
    image.sprite = builtIn ? builtIn->thumbnail : ui::Sprite::Icon("face");
    image.SetColor(builtIn ? builtIn->color : Color::white);
}

void ProfileWindowController::Describe(Type<ProfileWindowController>& type) {
    using C = ProfileWindowController;
    type.Field("builtInAvatars", &C::builtInAvatars).Required();
    type.Field("previewImage", &C::previewImage);
    type.Field("previewLoadingCircle", &C::previewLoadingCircle);
    type.Field("builtInAvatarWindow", &C::builtInAvatarWindow).Required();
    type.Field("customPage", &C::customPage).Required();
    type.Field("loadingCircle", &C::loadingCircle);
    type.Field("builtInAvatarTabButton", &C::builtInAvatarTabButton).Required();
    type.Field("customAvatarTabButton", &C::customAvatarTabButton).Required();
    type.Field("loadCustomAvatarButton", &C::loadCustomAvatarButton).Required();
    type.Field("displayLoadedCustomID", &C::displayLoadedCustomID).Required();
    type.Field("codeFeedback", &C::codeFeedback).Required();
    type.Field("userNameText", &C::userNameText).Required();
    type.Field("userEmailText", &C::userEmailText).Required();
    type.Field("organizationText", &C::organizationText).Required();
    type.Field("userHeightInput", &C::userHeightInput).Required();
    type.Field("heightCallibrationButton", &C::heightCallibrationButton);
    type.Field("switchOrgButton", &C::switchOrgButton);
    type.Field("editNameButton", &C::editNameButton);
    type.Operation("StartEditName", static_cast<void (C::*)()>(&C::StartEditName));
    type.Operation("StartInputCustomAvatarID", &C::StartInputCustomAvatarID);
    type.Operation("LoadCustomIDFromCache", &C::LoadCustomIDFromCache);
    type.Operation("ResetCustomAvatarID_Text", &C::ResetCustomAvatarID_Text);
    type.Operation("LoadCustomAvatar", &C::LoadCustomAvatar);
}

void ProfileWindowController::OnEnable() {
    builtInSelectionController = builtInAvatarWindow->GetComponentInChildren<BuiltInAvatarSelection>(Inactive::Include);
    SetFeedbackMessage(Feedback::CLEAR);
    Xr::IsActive() ? OnSwitchToVR() : OnSwitchToDesktop();
    if (MenuHost::IsGuest() && MenuHost::PlayerName(false).empty()) StartEditName(false);
    if (MenuHost::IsGuest() && builtInSelectionController && !builtInSelectionController->pages.empty()) {
        builtInSelectionController->SelectBuiltInAvatar(MenuHost::AvatarID());
    }
}

void ProfileWindowController::OnStart() {
    openTabColor = customAvatarTabButton->disabledColor;
    builtInSelectionController->SetupBuiltInAvatarPages(
        builtInAvatars->builtInAvatar, {this, &ProfileWindowController::SelectBuiltInAvatar}, MenuHost::AvatarID());
    SetAvatarSelectionWindow(!builtInAvatars->Find(MenuHost::AvatarID()) && !MenuHost::IsGuest());
    UpdateBodyHeight();
    builtInAvatarTabButton->OnClick.Subscribe(this, &ProfileWindowController::ShowBuiltInPage);
    customAvatarTabButton->OnClick.Subscribe(this, &ProfileWindowController::ShowCustomPage);
    userHeightInput->OnEndEdit.Subscribe(this, &ProfileWindowController::SetAvatarHeight);
    if (switchOrgButton) switchOrgButton->OnClick.Subscribe(this, &ProfileWindowController::StartSwitchOrganization);
    if (heightCallibrationButton) {
        heightCallibrationButton->OnClick.Subscribe(this, &ProfileWindowController::CalibrateAvatarHeight);
    }
    if (editNameButton) editNameButton->OnClick.Subscribe(this, [this] { StartEditName(true); });
    loadCustomAvatarButton->OnClick.Subscribe(this, &ProfileWindowController::LoadCustomAvatar);
    MenuHost::OnLogin().Subscribe(this, &ProfileWindowController::UpdateProfileWindow);
    MenuHost::OnDisplayNameChanged().Subscribe(this, &ProfileWindowController::UpdateDisplayedName);
    MenuHost::OnAvatarIDChanged().Subscribe(this, &ProfileWindowController::ShowPreview);
    Localization::OnChanged().Subscribe(this, &ProfileWindowController::UpdateBodyHeight);
    MenuHost::OnUserReplaced().Subscribe(this, &ProfileWindowController::UpdateDisplayedEmailAndOrg);
    // The content list names the organisation of a guest.
    if (const auto list = ContentListManager::instance()) {
        list->OnContentListUpdate.Subscribe(this, &ProfileWindowController::UpdateDisplayedEmailAndOrg);
    }
    UpdateProfileWindow();
}

void ProfileWindowController::OnDestroy() {
    MenuHost::OnLogin().UnsubscribeAll(this);
    MenuHost::OnDisplayNameChanged().UnsubscribeAll(this);
    MenuHost::OnAvatarIDChanged().UnsubscribeAll(this);
    Localization::OnChanged().UnsubscribeAll(this);
    MenuHost::OnUserReplaced().UnsubscribeAll(this);
}

void ProfileWindowController::OnSwitchToVR() {
    if (heightCallibrationButton) heightCallibrationButton->Owner().SetActive(true);
}

void ProfileWindowController::OnSwitchToDesktop() {
    if (heightCallibrationButton) heightCallibrationButton->Owner().SetActive(false);
}

void ProfileWindowController::SetAvatarSelectionWindow(bool custom) {
    builtInAvatarWindow->SetActive(!custom);
    customPage->SetActive(custom);
    builtInAvatarTabButton->SetInteractable(custom);
    customAvatarTabButton->SetInteractable(!custom && !MenuHost::IsGuest());
}

void ProfileWindowController::UpdateProfileWindow() {
    Log::Info("UpdateProfileWindow");
    const std::string avatarID = MenuHost::AvatarID();
    if (avatarID.empty() && builtInSelectionController) builtInSelectionController->SelectBuiltInAvatar("");
    displayLoadedCustomID->SetText(ui::Literal(Preferences::GetString(MenuHost::PPREF_CUSTOM_AVATAR_ID)));
    const bool guest = MenuHost::IsGuest();
    const bool custom = !builtInAvatars->Find(avatarID) && !guest && !avatarID.empty();
    if (custom) displayLoadedCustomID->SetText(ui::Literal(avatarID));
    SetAvatarSelectionWindow(custom);
    // Unavailable must not look like the tab whose page is open.
    customAvatarTabButton->disabledColor = guest ? customAvatarTabButton->normalColor : openTabColor;
    customAvatarTabButton->disabledOpacity = guest ? 0.6f : 1;
    if (const auto label = customAvatarTabButton->Owner().GetComponentInChildren<ui::Text>()) {
        const std::string service = ToUpper(avatarServiceName);
        label->SetText(guest ? service + " (als Gast nicht verfügbar)" : service);
        label->SetColor(guest ? Color{0.8f, 0.8f, 0.8f, 1} : Color::white);
    }
    if (switchOrgButton) {
        switchOrgButton->Owner().SetActive(!guest && !MenuHost::User().member_organizations.empty());
    }
    LoadSelectedAvatar(avatarID);
    UpdateDisplayedName();
    UpdateDisplayedEmailAndOrg();
}

void ProfileWindowController::UpdateDisplayedName(const std::string&) {
    userNameText->SetText(ui::Literal(MenuHost::PlayerName(true)));
}

void ProfileWindowController::UpdateDisplayedEmailAndOrg() {
    userEmailText->SetText(MenuHost::IsGuest() ? "- Gast - nicht registriert -" : ui::Literal(MenuHost::UserEmail()));
    organizationText->SetText(ui::Literal("Organisation: " + MenuHost::OrgName()));
}

void ProfileWindowController::UpdateBodyHeight() {
    userHeightInput->SetTextWithoutNotify(FormatDecimal(MenuHost::BodyHeight(), 2));
}

void ProfileWindowController::StartEditName(bool allowCancel) {
    MenuHost::Instance()->Dialog().AskText("Name...", MenuHost::PlayerName(false), allowCancel,
                                           {this, &ProfileWindowController::SetName});
}

void ProfileWindowController::SetName(const std::string& name) {
    MenuHost::Instance()->SetPlayerName(name);
    UpdateDisplayedName();
}

void ProfileWindowController::StartSetHeight() {
    const float height = MenuHost::BodyHeight();
    MenuHost::Instance()->Dialog().AskText("Größe in Metern...", height == 0 ? "" : FormatDecimal(height, 2), true,
                                           {this, &ProfileWindowController::SetAvatarHeight});
}

// Only a real height counts: a typing error must not shrink the avatar to nothing or blow it up.
void ProfileWindowController::SetAvatarHeight(const std::string& heightString) {
    const auto height = ParseDecimal(heightString);
    if (height && std::isfinite(*height) && *height > 0) MenuHost::SetBodyHeight(*height);
    UpdateBodyHeight();
}

void ProfileWindowController::StartSwitchOrganization() {
    const AppUser& user = MenuHost::User();
    const auto& organizations = user.member_organizations;
    const auto current = std::ranges::find(organizations, user.org_name.value_or(""));
    const int selected = current == organizations.end() ? -1 : static_cast<int>(current - organizations.begin());
    MenuHost::Instance()->Dialog().AskChoice(
        ui::Phrase::Translated("Organisation wechseln", "Switch organisation").Resolve(), organizations, selected,
        ui::Phrase::Translated("Abbrechen", "Cancel").Resolve(), ui::Phrase::Translated("Speichern", "Save").Resolve(),
        {this, &ProfileWindowController::ConfirmSwitchOrg});
}

void ProfileWindowController::ConfirmSwitchOrg(int selected) {
    const auto& organizations = MenuHost::User().member_organizations;
    if (selected < 0 || selected >= static_cast<int>(organizations.size())) return;
    const std::string name = organizations[selected];
    Log::Info("Confirm Switch Org to option: {} ({})", selected, name);
    if (name == MenuHost::User().org_name.value_or("")) return;
    Log::Info("Switching Organisation!");
    OrvanePlatformClient::instance()->SwitchOrganization({this,
                                                          [](const ApiMessage&) {
                                                              MenuHost::Instance()->FetchUser();
                                                              MenuHost::Instance()->GotoStartroom(false);
                                                          }},
                                                         {}, name);
}

void ProfileWindowController::CalibrateAvatarHeight() {
    if (calibrating) return;
    calibrating = StartRoutine(Calibration());
}

Routine ProfileWindowController::Calibration() {
    MenuHost& host = *MenuHost::Instance();
    for (const auto& [text, shown, waited] : {std::tuple{"Bitte schauen Sie geradeaus.", 3.f, 3.},
                                              {"Kalibrierung erfolgt in 3", 1.f, 1.},
                                              {"Kalibrierung erfolgt in 2", 1.f, 1.},
                                              {"Kalibrierung erfolgt in 1", 1.f, 0.95}}) {
        host.ShowText(text, shown);
        co_await Seconds(waited);
    }
    if (const auto camera = Camera::Main()) {
        const float height = camera->Owner().LocalPosition().y;
        if (std::isfinite(height) && height > 0) MenuHost::SetBodyHeight(height);
    }
    UpdateBodyHeight();
}

void ProfileWindowController::StartInputCustomAvatarID() {
    MenuHost::Instance()->Dialog().AskText("Code...", "", true, {this, &ProfileWindowController::SetCustomID});
}

void ProfileWindowController::LoadCustomIDFromCache() {
    SetCustomID(Input::Clipboard());
}

void ProfileWindowController::ResetCustomAvatarID_Text() {
    displayLoadedCustomID->SetText("");
}

void ProfileWindowController::SetCustomID(const std::string& code) {
    displayLoadedCustomID->SetText(ui::Literal(code));
    Preferences::SetString(MenuHost::PPREF_CUSTOM_AVATAR_ID, code);
    const bool valid = !IsolateAvatarID(code).empty();
    if (!valid) {
        Log::Warning("Avatar ID entspricht nicht den Code Pattern. Bitte Code und Pattern ueberpruefen:\n{}", code);
    }
    SetFeedbackMessage(valid ? Feedback::CODE_SUCCESS : Feedback::CODE_ERROR);
    loadCustomAvatarButton->SetInteractable(valid);
}

void ProfileWindowController::LoadCustomAvatar() {
    DownloadCustomAvatar(Preferences::GetString(MenuHost::PPREF_CUSTOM_AVATAR_ID));
}

void ProfileWindowController::DownloadCustomAvatar(const std::string& code) {
    const std::string id = IsolateAvatarID(code);
    if (id.empty()) {
        SetFeedbackMessage(Feedback::CODE_ERROR);
        return;
    }
    MenuHost::Instance()->SetAvatarID(id);
    ShowPreview(id);
    SetFeedbackMessage(Feedback::LOAD_SUCCESS);
    builtInSelectionController->SelectBuiltInAvatar("");
}

void ProfileWindowController::SelectBuiltInAvatar(const std::string& avatarID) {
    if (avatarID.empty()) return;
    const std::string id = IsolateAvatarID(avatarID);
    if (id.empty()) return;
    MenuHost::Instance()->SetAvatarID(id);
    builtInSelectionController->SelectBuiltInAvatar(id);
    ShowPreview(id);
}

void ProfileWindowController::LoadSelectedAvatar(const std::string& avatarID) {
    const auto& avatars = builtInAvatars->builtInAvatar;
    if (avatarID.empty()) {
        if (!MenuHost::HasLoggedIn() || avatars.empty()) return;
        Log::Info("No avatarID found, selecting random built in avatar.");
        SelectBuiltInAvatar(avatars[Service<Random>().Range(0, static_cast<int>(avatars.size()))].id);
        return;
    }
    if (MenuHost::IsGuest()) return;
    if (builtInAvatars->Find(avatarID)) {
        Log::Info("Selecting Build in Avatar");
        SelectBuiltInAvatar(avatarID);
    } else {
        Log::Info("AvatarID not found in built in avatars, trying to load custom avatar.");
        DownloadCustomAvatar(avatarID);
    }
}

void ProfileWindowController::ShowPreview(const std::string& avatarID) {
    if (previewLoadingCircle) previewLoadingCircle->SetActive(false);
    if (previewImage) ShowPortrait(*previewImage, builtInAvatars.get(), avatarID);
}

void ProfileWindowController::SetFeedbackMessage(FeedbackState state) {
    const std::string service = avatarServiceName;
    struct Look {
        std::string text;
        Color color;
    };
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, clear{0, 0, 0, 0};
    const Look look = [&]() -> Look {
        switch (state) {
        case Feedback::CLEAR:
        case Feedback::LOADING: return {" ", clear};
        case Feedback::CODE_ERROR:
            return {"Eingegebener Code entspricht keinem bekannten " + service + " Format.", red};
        case Feedback::CODE_SUCCESS: return {"Eingegebener Code entspricht bekanntem " + service + " Format.", green};
        case Feedback::ERROR_HALFBODY:
            return {
                "Halfbody Avatar erkannt. Bitte verwenden Sie den Link unten, um einen Fullbody Avatar zu erstellen.",
                red};
        case Feedback::LOAD_SUCCESS: return {"Avatar erfolgreich geladen.", green};
        }
        return {" ", clear};
    }();
    codeFeedback->SetText(look.text);
    codeFeedback->SetColor(look.color);
    if (loadingCircle) loadingCircle->SetActive(state == Feedback::LOADING);
}

void UserIconBehaviour::Describe(Type<UserIconBehaviour>& type) {
    type.Field("portraitButton", &UserIconBehaviour::portraitButton).Required();
    type.Field("portrait", &UserIconBehaviour::portrait).Required();
    type.Field("loadingCircle", &UserIconBehaviour::loadingCircle);
    type.Field("builtInAvatars", &UserIconBehaviour::builtInAvatars);
}

void UserIconBehaviour::OnCreate() {
    portraitButton->OnClick.Subscribe(this, &UserIconBehaviour::ForwardToProfileWindow);
    if (loadingCircle) loadingCircle->SetActive(false);
    portrait->Owner().SetActive(false);
}

void UserIconBehaviour::OnEnable() {
    MenuHost::OnAvatarIDChanged().Subscribe(this, &UserIconBehaviour::UpdatePortrait);
    UpdatePortrait(MenuHost::AvatarID());
}

void UserIconBehaviour::OnDisable() {
    MenuHost::OnAvatarIDChanged().UnsubscribeAll(this);
}

void UserIconBehaviour::UpdatePortrait(const std::string& avatarID) {
    if (avatarID.empty() || avatarID == currentAvatarIDofPortrait) return;
    Log::Info("UpdatePortrait: Loading portait for avatarID: {}", avatarID);
    ShowPortrait(*portrait, builtInAvatars.get(), avatarID);
    portrait->Owner().SetActive(true);
    currentAvatarIDofPortrait = avatarID;
}

void UserIconBehaviour::ForwardToProfileWindow() {
    if (const auto menu = FindFirst<MainMenuUI>(Inactive::Include)) menu->OnButtonAvatar();
}

}  // namespace Orvane
