/*
 * Runs the avatar tab: it shows the user's data, takes changes to name, height, organisation and
 * avatar, and puts the avatar's model on a small stage. `MenuHost` holds the user's state; methods
 * here write to it and refresh their texts from it, directly or through its signals. Avatar loads
 * for the preview go through `LoadPreviewModel`, whose counter `newestLoad` lets a later choice
 * overtake an earlier one, and a successful one ends in `PreviewAvatar`. `OnCreate` must have
 * built the stage and `OnEnable` found the grid before `OnStart` fills the pages and calls
 * `UpdateProfileWindow`. The portrait button at the end loads on its own and keeps its own record
 * of pending ids.
 */
#include "menus/profile/ProfileWindowController.h"

#include <charconv>

#include "backend/OrvanePlatformClient.h"
#include "engine/anim/Animator.h"
#include "engine/core/Text.h"
#include "engine/core/math/Random.h"
#include "engine/core/storage/Preferences.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Localization.h"
#include "engine/scene/Search.h"
#include "engine/ui/text/RichText.h"
#include "engine/xr/Xr.h"
#include "menus/ContentListManager.h"
#include "menus/MainMenuUI.h"
#include "menus/MenuHost.h"
#include "presence/avatars/AvatarDataManagement.h"
#include "rooms/InfoPopup.h"

namespace Orvane {

using Common::InfoPopup;
using Platform::OrvanePlatformClient;
using Feedback = ProfileWindowController::FeedbackState;

namespace {

/// A message of the table "Messages" in the user's language, with the avatar service's name where it has "{}".
std::string AboutService(const char* message, const std::string& service) {
    // The pattern comes from a translation and is known only at run time, hence `fmt::runtime`.
    // One argument is passed, so a translation with a second "{}" would make the formatting fail.
    return fmt::format(fmt::runtime(InfoPopup::Localized(message).Resolve()), service);
}

bool DecimalComma() {
    return Localization::Current() == Language::German;
}

// Writes a fixed number of decimals, then swaps the point for the language's sign: 1.8 with two
// decimals gives "1.80", and "1,80" in German.
std::string FormatDecimal(float value, int decimals) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    if (DecimalComma()) std::ranges::replace(text, '.', ',');
    return text;
}

// Takes comma and point alike in either language, because `from_chars` knows only the point:
// "1,75" gives 1.75. The whole text must be a number, so "1,75 m" and "1.234,5" give nothing, as
// does an empty text. "inf" and "nan" do parse; the caller has to rule them out.
std::optional<float> ParseDecimal(std::string_view typed) {
    std::string text(Trim(typed));
    std::ranges::replace(text, ',', '.');
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

Shared<BuiltInAvatarList> ProfileWindowController::builtInAvatars() {
    return AvatarDataManagement::BuiltInAvatars();
}

bool ProfileWindowController::IsBuiltIn(std::string_view avatarID) {
    const auto list = builtInAvatars();
    // While the list is null, an id counts as not built-in, so the callers treat it like one from
    // the avatar service.
    if (!list || avatarID.empty()) return false;
    const auto& avatars = list->BuiltInAvatars();
    return std::ranges::find(avatars, avatarID, &BuiltInAvatar::Name) != avatars.end();
}

void ProfileWindowController::Describe(Type<ProfileWindowController>& type) {
    using C = ProfileWindowController;
    // The names are the keys under which the fields are registered. References marked `Required()`
    // are used below without a check, while the optional ones are tested for null before use; keep
    // the two in step when a field changes sides.
    type.Field("previewStage", &C::previewStage);
    type.Field("previewImage", &C::previewImage);
    type.Field("previewLoadingCircle", &C::previewLoadingCircle);
    type.Field("preview_F_AnimControl", &C::preview_F_AnimControl);
    type.Field("preview_M_AnimControl", &C::preview_M_AnimControl);
    type.Field("previewSwing", &C::previewSwing);
    type.Field("previewSwingPeriod", &C::previewSwingPeriod);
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
    // The cast picks the overload without a parameter, since the name alone would be ambiguous.
    type.Operation("StartEditName", static_cast<void (C::*)()>(&C::StartEditName));
    type.Operation("StartInputCustomAvatarID", &C::StartInputCustomAvatarID);
    type.Operation("LoadCustomIDFromCache", &C::LoadCustomIDFromCache);
    type.Operation("ResetCustomAvatarID_Text", &C::ResetCustomAvatarID_Text);
    type.Operation("LoadCustomAvatar", &C::LoadCustomAvatar);
}

void ProfileWindowController::OnCreate() {
    // Comes before the early return, so that the indicator is hidden even when there is no stage.
    if (previewLoadingCircle) previewLoadingCircle->SetActive(false);
    if (!previewStage) return;
    stage = Instantiate(previewStage);
    // Puts the whole stage on the layer "Thumbnail". `PreviewAvatar` later gives each model the
    // layer of its holder, so that both stay on the same one.
    stage->SetLayerRecursively(Layer::Named("Thumbnail"));
    previewCamera = stage->GetComponentInChildren<Camera>(Inactive::Include);
    previewAvatarHolder = stage->FindDescendant("Holder");
    if (previewCamera) previewCamera->SetEnabled(false);
    // The image shows the camera's target itself, so later pictures appear without being copied.
    // Without a target the image stays as it was laid out.
    if (previewImage && previewCamera && previewCamera->target) {
        previewImage->sprite = previewCamera->target;
        previewImage->SetColor(Color::white);
    }
}

void ProfileWindowController::OnEnable() {
    if (previewCamera) previewCamera->SetEnabled(true);
    // The search includes inactive objects because the grid's window is switched off while the
    // custom page is open.
    builtInSelectionController = builtInAvatarWindow->GetComponentInChildren<BuiltInAvatarSelection>(Inactive::Include);
    SetFeedbackMessage(Feedback::CLEAR);
    Xr::IsActive() ? OnSwitchToVR() : OnSwitchToDesktop();
    // A guest without a name must give one, so this dialog is opened without a way to cancel.
    if (MenuHost::IsGuest() && MenuHost::PlayerName(false).empty()) StartEditName(false);
    // The grid has no pages until `OnStart` has filled it. From then on, opening the window again
    // marks a guest's current avatar and loads its model if it is not the one previewed.
    if (MenuHost::IsGuest() && builtInSelectionController && !builtInSelectionController->pages.empty()) {
        SelectBuiltInAvatar(MenuHost::AvatarID());
    }
}

void ProfileWindowController::OnDisable() {
    if (previewCamera) previewCamera->SetEnabled(false);
}

// The model turns to and fro, so that it shows its sides and never its back for long.
void ProfileWindowController::OnFrame() {
    // A period of 0 would divide by zero below; the holder simply keeps the rotation it has.
    if (!previewAvatarHolder || previewSwingPeriod <= 0) return;
    swingTime += Time::Delta();
    // One sine wave per period. With 40 degrees and 10 seconds the angle is 0 at the start, 40
    // after 2.5 s, 0 after 5 s and -40 after 7.5 s.
    const float angle = previewSwing * std::sin(swingTime * 2 * pi / previewSwingPeriod);
    previewAvatarHolder->SetLocalRotation(Quat::AngleAxis(angle, Vec3::up));
}

void ProfileWindowController::OnStart() {
    // Must be read before `UpdateProfileWindow` runs, because that overwrites `disabledColor` for
    // a guest and needs this value to restore it after a sign-in.
    openTabColor = customAvatarTabButton->disabledColor;
    const auto list = builtInAvatars();
    // An unavailable list is passed on as an empty one. The grid gets `SelectBuiltInAvatar` as its
    // click handler, so a click comes back here with the avatar's id.
    builtInSelectionController->SetupBuiltInAvatarPages(list ? list->BuiltInAvatars() : std::vector<BuiltInAvatar>{},
                                                        {this, &ProfileWindowController::SelectBuiltInAvatar},
                                                        MenuHost::AvatarID());
    SelectAvatarWindowOnStart();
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
    // These signals belong to the host and the localisation rather than to the window, so
    // `OnDestroy` takes the subscriptions back. A new one here needs its counterpart there.
    MenuHost::OnLogin().Subscribe(this, &ProfileWindowController::UpdateProfileWindow);
    MenuHost::OnDisplayNameChanged().Subscribe(this, &ProfileWindowController::UpdateDisplayedName);
    MenuHost::OnAvatarIDChanged().Subscribe(this, &ProfileWindowController::PreviewChangedAvatar);
    // A new language can change the decimal sign, so the height is written again.
    Localization::OnChanged().Subscribe(this, &ProfileWindowController::UpdateBodyHeight);
    MenuHost::OnUserReplaced().Subscribe(this, &ProfileWindowController::UpdateDisplayedEmailAndOrg);
    // The content list names the organisation of a guest.
    if (const auto list = ContentListManager::instance()) {
        list->OnContentListUpdate.Subscribe(this, &ProfileWindowController::UpdateDisplayedEmailAndOrg);
    }
    // Comes last, since it needs the filled grid and the saved tab colour.
    UpdateProfileWindow();
}

void ProfileWindowController::OnDestroy() {
    // Loads still under way are cancelled. The coroutines also test `IsDestroyed()` after their
    // waits, before they touch the window's fields.
    avatarLoader.cancelTokenSource.Cancel();
    // `OnCreate` made the stage without giving it a parent, so it is destroyed explicitly; a model
    // standing under its holder belongs to that tree.
    if (stage) stage->Destroy();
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

// The tab of the open page is not clickable, which is why its disabled colour serves as the look
// of the open tab. For a guest the custom tab stays disabled in both cases.
void ProfileWindowController::SetAvatarSelectionWindow(bool custom) {
    builtInAvatarWindow->SetActive(!custom);
    customPage->SetActive(custom);
    builtInAvatarTabButton->SetInteractable(custom);
    customAvatarTabButton->SetInteractable(!custom && !MenuHost::IsGuest());
}

void ProfileWindowController::SelectAvatarWindowOnStart() {
    SetAvatarSelectionWindow(!IsBuiltIn(MenuHost::AvatarID()) && !MenuHost::IsGuest());
}

// Brings the whole window in line with the host's state, at the start and after a sign-in. It may
// also start a load, through `LoadSelectedAvatar`.
void ProfileWindowController::UpdateProfileWindow() {
    Log::Info("UpdateProfileWindow");
    const std::string avatarID = MenuHost::AvatarID();
    if (avatarID.empty() && builtInSelectionController) builtInSelectionController->SelectBuiltInAvatar("");
    // The field first gets the code entered last, even one that was never loaded; an avatar in use
    // that is not built-in replaces it below.
    displayLoadedCustomID->SetText(ui::Literal(Preferences::GetString(MenuHost::PPREF_CUSTOM_AVATAR_ID)));
    const bool guest = MenuHost::IsGuest();
    // A user with no avatar yet is not counted as custom, so the built-in page opens for them to
    // choose from.
    const bool custom = !IsBuiltIn(avatarID) && !guest && !avatarID.empty();
    if (custom) displayLoadedCustomID->SetText(ui::Literal(avatarID));
    SetAvatarSelectionWindow(custom);
    // Unavailable must not look like the tab whose page is open.
    customAvatarTabButton->disabledColor = guest ? customAvatarTabButton->normalColor : openTabColor;
    customAvatarTabButton->disabledOpacity = guest ? 0.6f : 1;
    if (const auto label = customAvatarTabButton->Owner().GetComponentInChildren<ui::Text>()) {
        const std::string service = avatarServiceName;
        label->SetText(guest ? service + InfoPopup::Localized(" (als Gast nicht verfügbar)").Resolve() : service);
        label->SetColor(guest ? Color{0.8f, 0.8f, 0.8f, 1} : Color::white);
    }
    if (switchOrgButton) {
        switchOrgButton->Owner().SetActive(!guest && !MenuHost::User().member_organizations.empty());
    }
    LoadSelectedAvatar(avatarID);
    UpdateDisplayedName();
    UpdateDisplayedEmailAndOrg();
}

// The name sent with the signal is ignored and read from the host instead, so direct calls and the
// signal show the same text.
void ProfileWindowController::UpdateDisplayedName(const std::string&) {
    userNameText->SetText(ui::Literal(MenuHost::PlayerName(true)));
}

void ProfileWindowController::UpdateDisplayedEmailAndOrg() {
    userEmailText->SetPhrase(MenuHost::IsGuest() ? InfoPopup::Localized("- Gast - nicht registriert -")
                                                 : ui::Literal(MenuHost::UserEmail()));
    organizationText->SetText(ui::Literal("Organisation: " + MenuHost::OrgName()));
}

void ProfileWindowController::UpdateBodyHeight() {
    // Written without notification, so that a refresh does not count as the user's input.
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
    // A height of 0 stands for none and leaves the dialog's field empty instead of offering
    // "0.00".
    MenuHost::Instance()->Dialog().AskText("Größe in Metern...", height == 0 ? "" : FormatDecimal(height, 2), true,
                                           {this, &ProfileWindowController::SetAvatarHeight});
}

// Only a real height counts: a typing error must not shrink the avatar to nothing or blow it up.
void ProfileWindowController::SetAvatarHeight(const std::string& heightString) {
    const auto height = ParseDecimal(heightString);
    // Rejects what `ParseDecimal` lets through but no body can have: "nan", "inf", 0 and negative
    // values.
    if (height && std::isfinite(*height) && *height > 0) MenuHost::SetBodyHeight(*height);
    // Runs after a rejected entry too, so that the field goes back to the height in force.
    UpdateBodyHeight();
}

void ProfileWindowController::StartSwitchOrganization() {
    const AppUser& user = MenuHost::User();
    const auto& organizations = user.member_organizations;
    const auto current = std::ranges::find(organizations, user.org_name.value_or(""));
    // The index of the user's organisation in the list, or -1 when it is not there or the user has
    // none.
    const int selected = current == organizations.end() ? -1 : static_cast<int>(current - organizations.begin());
    MenuHost::Instance()->Dialog().AskChoice(
        ui::Phrase::Translated("Organisation wechseln", "Switch organisation").Resolve(), organizations, selected,
        ui::Phrase::Translated("Abbrechen", "Cancel").Resolve(), ui::Phrase::Translated("Speichern", "Save").Resolve(),
        {this, &ProfileWindowController::ConfirmSwitchOrg});
}

void ProfileWindowController::ConfirmSwitchOrg(int selected) {
    const auto& organizations = MenuHost::User().member_organizations;
    // The index comes from the dialog, but the list is read anew and may have changed meanwhile,
    // so the range is checked against its present size.
    if (selected < 0 || selected >= static_cast<int>(organizations.size())) return;
    const std::string name = organizations[selected];
    Log::Info("Confirm Switch Org to option: {} ({})", selected, name);
    // Choosing the present organisation again sends no request and causes no change of room.
    if (name == MenuHost::User().org_name.value_or("")) return;
    Log::Info("Switching Organisation!");
    OrvanePlatformClient::instance()->SwitchOrganization({this,
                                                          [](const ApiMessage&) {
                                                              // Runs on the answer to the request: the user's data
                                                              // is fetched again and the user goes to the start
                                                              // room.
                                                              MenuHost::Instance()->FetchUser();
                                                              MenuHost::Instance()->GotoStartroom(false);
                                                          }},
                                                         {}, name);
}

void ProfileWindowController::CalibrateAvatarHeight() {
    // While the handle tests true, another click starts no second countdown.
    if (calibrating) return;
    calibrating = StartRoutine(Calibration());
}

Routine ProfileWindowController::Calibration() {
    MenuHost& host = *MenuHost::Instance();
    // Each entry holds the text, how long it is shown and how long the routine waits. The waits
    // add up to 3 + 1 + 1 + 0.95 = 5.95 s, so the measurement falls just before the last text's
    // time is up.
    for (const auto& [text, shown, waited] : {std::tuple{"Bitte schauen Sie geradeaus.", 3.f, 3.},
                                              {"Kalibrierung erfolgt in 3", 1.f, 1.},
                                              {"Kalibrierung erfolgt in 2", 1.f, 1.},
                                              {"Kalibrierung erfolgt in 1", 1.f, 0.95}}) {
        host.ShowText(text, shown);
        co_await Seconds(waited);
    }
    if (const auto camera = Camera::Main()) {
        // The height is the camera's `y` relative to its parent, so where the parent stands in the
        // room does not count. A reading of 0 or less is dropped and the old height stays.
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
    // Clears the display alone; the stored code stays and is what `LoadCustomAvatar` reads.
    displayLoadedCustomID->SetText("");
}

// Typed and pasted codes both arrive here. The code is stored as entered, before the check, and
// the result decides the message and whether the load button can be pressed.
void ProfileWindowController::SetCustomID(const std::string& code) {
    displayLoadedCustomID->SetText(ui::Literal(code));
    Preferences::SetString(MenuHost::PPREF_CUSTOM_AVATAR_ID, code);
    const bool valid = !AvatarDataManagement::IsolateAvatarID(code).empty();
    if (!valid) {
        Log::Warning("Avatar ID entspricht nicht den Code Pattern. Bitte Code und Pattern ueberpruefen:\n{}", code);
    }
    SetFeedbackMessage(valid ? Feedback::CODE_SUCCESS : Feedback::CODE_ERROR);
    loadCustomAvatarButton->SetInteractable(valid);
}

void ProfileWindowController::LoadCustomAvatar() {
    DownloadCustomAvatar(Preferences::GetString(MenuHost::PPREF_CUSTOM_AVATAR_ID));
}

void ProfileWindowController::DownloadCustomAvatar(const std::string& avatarID) {
    DownloadCustomAvatarAsync(avatarID);
}

// The id is taken by value because the coroutine goes on after its caller has returned, when a
// reference might no longer be valid.
Task<> ProfileWindowController::DownloadCustomAvatarAsync(std::string avatarID) {
    SetFeedbackMessage(Feedback::LOADING);
    const auto loaded = co_await LoadPreviewModel(avatarID);
    if (IsDestroyed()) co_return;
    if (!loaded) {
        SetFeedbackMessage(Feedback::CLEAR);
        co_return;
    }
    // A half-body model is turned down before it reaches the stage: it is destroyed here, as
    // nothing else takes it over, and the user's avatar id stays unchanged.
    if (loaded->metadata.bodyType == AvatarMetadata::BodyType::HalfBody) {
        SetFeedbackMessage(Feedback::ERROR_HALFBODY);
        loaded->avatar->Destroy();
        // `LoadPreviewModel` leaves the indicator on after a success because `PreviewAvatar`
        // normally hides it; this way out skips that call.
        if (previewLoadingCircle) previewLoadingCircle->SetActive(false);
        // The rejected id must not stay recorded as previewed, so the record goes back to the
        // user's avatar.
        previewedAvatarID = MenuHost::AvatarID();
        co_return;
    }
    PreviewAvatar(*loaded);
    SetFeedbackMessage(Feedback::LOAD_SUCCESS);
    // The code may have been entered as a longer text; the host gets the id taken out of it.
    MenuHost::Instance()->SetAvatarID(AvatarDataManagement::IsolateAvatarID(avatarID));
    // The avatar in use is now not one from the grid, so the grid is told of an empty id.
    builtInSelectionController->SelectBuiltInAvatar("");
}

void ProfileWindowController::SelectBuiltInAvatar(const std::string& avatarID) {
    if (avatarID.empty()) return;
    SelectBuiltInAvatarAsync(avatarID);
}

// The tile is marked at once, but the avatar changes only once its model has come: a failed load keeps the old one.
Task<> ProfileWindowController::SelectBuiltInAvatarAsync(std::string avatarID) {
    const std::string id = AvatarDataManagement::IsolateAvatarID(avatarID);
    if (id.empty()) co_return;
    builtInSelectionController->SelectBuiltInAvatar(id);
    // An id already shown or on its way is not loaded a second time; its tile is still marked.
    if (id != previewedAvatarID) {
        // The number `LoadPreviewModel` is about to take. It is needed because that method returns
        // nothing both for a failed load and for an overtaken one: after a failure the mark goes
        // back to the avatar in use, but after an overtaking it must stay with the newer choice.
        const std::uint64_t load = newestLoad + 1;
        const auto loaded = co_await LoadPreviewModel(id);
        // A newer choice takes over from here.
        if (IsDestroyed() || load != newestLoad) co_return;
        if (!loaded) {
            builtInSelectionController->SelectBuiltInAvatar(MenuHost::AvatarID());
            co_return;
        }
        PreviewAvatar(*loaded);
    }
    // Skips the host when nothing changes, as when `UpdateProfileWindow` selects the avatar the
    // user already has.
    if (id != MenuHost::AvatarID()) MenuHost::Instance()->SetAvatarID(id);
}

void ProfileWindowController::LoadSelectedAvatar(const std::string& avatarID) {
    const auto list = builtInAvatars();
    const std::vector<BuiltInAvatar> avatars = list ? list->BuiltInAvatars() : std::vector<BuiltInAvatar>{};
    if (avatarID.empty()) {
        // Before the sign-in an empty id may just mean that the user is not known yet.
        // `UpdateProfileWindow` runs again on login and comes back here.
        if (!MenuHost::HasLoggedIn() || avatars.empty()) return;
        Log::Info("No avatarID found, selecting random built in avatar.");
        // Goes the same way as a click on a tile, so the random choice also becomes the user's
        // avatar once its model is there.
        SelectBuiltInAvatar(avatars[Service<Random>().Range(0, static_cast<int>(avatars.size()))].Name());
        return;
    }
    if (MenuHost::IsGuest()) return;
    if (IsBuiltIn(avatarID)) {
        Log::Info("Selecting Build in Avatar");
        SelectBuiltInAvatar(avatarID);
    } else if (avatarID != previewedAvatarID) {
        Log::Info("AvatarID not found in built in avatars, trying to load custom avatar.");
        DownloadCustomAvatar(avatarID);
    }
}

// The id may change elsewhere too: after a sign-in, or on another device.
void ProfileWindowController::PreviewChangedAvatar(const std::string& avatarID) {
    // `LoadPreviewModel` records the id before loading, so when the host reports a built-in avatar
    // chosen in this window, it is not loaded twice.
    if (avatarID.empty() || avatarID == previewedAvatarID) return;
    ShowModel(avatarID);
}

// Changes the preview alone. The id came from the host, so it is not set there again.
Task<> ProfileWindowController::ShowModel(std::string avatarID) {
    const auto loaded = co_await LoadPreviewModel(std::move(avatarID));
    if (loaded && !IsDestroyed()) PreviewAvatar(*loaded);
}

Task<std::optional<AvatarLoadResult>> ProfileWindowController::LoadPreviewModel(std::string avatarID) {
    // Gives this load its number. If A gets 1 and B gets 2 before A arrives, A finds 1 against a
    // newest of 2 and is dropped.
    const std::uint64_t load = ++newestLoad;
    // Recorded before the wait, so that requests for the same id made meanwhile can see that it is
    // on its way.
    const std::string before = std::exchange(previewedAvatarID, avatarID);
    if (previewLoadingCircle) previewLoadingCircle->SetActive(true);
    auto loaded = co_await avatarLoader.GetAvatar(avatarID, AvatarLevelOfDetail::Low, AvatarTextureAtlas::Low);
    if (IsDestroyed() || load != newestLoad) {
        // The caller gets nothing in this case, so the late model has to be destroyed here or it
        // would be left in the scene. The indicator is not touched, as it now belongs to the newer
        // load.
        if (loaded) loaded->avatar->Destroy();
        co_return std::nullopt;
    }
    if (!loaded) {
        if (previewLoadingCircle) previewLoadingCircle->SetActive(false);
        // Left at the failed id, the record would make a second click on the same tile skip the
        // load.
        previewedAvatarID = before;
        MenuHost::Instance()->ShowText(
            ui::Phrase::Translated("Der Avatar konnte nicht geladen werden.", "The avatar could not be loaded.")
                .Resolve(),
            3);
    }
    co_return loaded;
}

// Takes over the model in `result`: it is destroyed when the next one comes, or at once when there
// is no holder to put it on.
void ProfileWindowController::PreviewAvatar(const AvatarLoadResult& result) {
    if (previewLoadingCircle) previewLoadingCircle->SetActive(false);
    if (currentlyPreviewedAvatar) currentlyPreviewedAvatar->Destroy();
    currentlyPreviewedAvatar = result.avatar;
    if (!previewAvatarHolder) {
        currentlyPreviewedAvatar->Destroy();
        return;
    }
    previewAvatarHolder->DestroyChildren();
    SceneObject& model = *result.avatar;
    // The model keeps its local pose, so it is placed relative to the holder and turns with it in
    // `OnFrame`.
    model.SetParent(previewAvatarHolder, Keep::LocalPose);
    model.SetLayerRecursively(previewAvatarHolder->GetLayer());
    // Starts the swing at angle 0, so that a new model is first seen in the holder's unturned
    // position.
    swingTime = 0;
    if (result.metadata.bodyType == AvatarMetadata::BodyType::FullBody) {
        const bool masculine = result.metadata.outfitGender == AvatarMetadata::OutfitGender::Masculine;
        const auto controller = masculine ? preview_M_AnimControl : preview_F_AnimControl;
        if (controller) {
            // A model may come without an `Animator`, in which case one is added to carry the idle
            // animation.
            const auto animator =
                model.GetComponent<Animator>() ? model.GetComponent<Animator>() : model.AddComponent<Animator>();
            animator->SetController(controller);
        }
    } else if (result.metadata.bodyType == AvatarMetadata::BodyType::HalfBody) {
        // Half-body models get no idle animation; scaling the hand bones to zero makes the hands
        // vanish. Custom codes with such a body are turned down earlier, but `ShowModel` can still
        // bring one here.
        for (const char* hand : {"RightHand", "LeftHand"}) {
            if (const auto bone = model.FindDescendant(hand)) bone->SetLocalScale(Vec3::zero);
        }
    }
}

void ProfileWindowController::SetFeedbackMessage(FeedbackState state) {
    const std::string service = avatarServiceName;
    struct Look {
        std::string text;
        Color color;
    };
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, clear{0, 0, 0, 0};
    // The lambda lets the `switch` yield one constant value. Its last return covers a number
    // outside the enumeration.
    const Look look = [&]() -> Look {
        switch (state) {
        case Feedback::CLEAR:
        case Feedback::LOADING: return {" ", clear};
        case Feedback::CODE_ERROR:
            return {AboutService("Eingegebener Code entspricht keinem bekannten {} Format.", service), red};
        case Feedback::CODE_SUCCESS:
            return {AboutService("Eingegebener Code entspricht bekanntem {} Format.", service), green};
        case Feedback::ERROR_HALFBODY:
            return {
                "Halfbody Avatar erkannt. Bitte verwenden Sie den Link unten, um einen Fullbody Avatar zu erstellen.",
                red};
        case Feedback::LOAD_SUCCESS: return {"Avatar erfolgreich geladen.", green};
        }
        return {" ", clear};
    }();
    codeFeedback->SetPhrase(InfoPopup::Localized(look.text));
    codeFeedback->SetColor(look.color);
    // Every state but LOADING hides the indicator, so a download that has set LOADING must set
    // another state when it ends while the window lives.
    if (loadingCircle) loadingCircle->SetActive(state == Feedback::LOADING);
}

void UserIconBehaviour::Describe(Type<UserIconBehaviour>& type) {
    type.Field("portraitButton", &UserIconBehaviour::portraitButton).Required();
    type.Field("portrait", &UserIconBehaviour::portrait).Required();
    type.Field("loadingCircle", &UserIconBehaviour::loadingCircle);
}

void UserIconBehaviour::OnCreate() {
    portraitButton->OnClick.Subscribe(this, &UserIconBehaviour::ForwardToProfileWindow);
    if (loadingCircle) loadingCircle->SetActive(false);
    // Hidden until a portrait has arrived, so that no empty picture shows.
    portrait->Owner().SetActive(false);
}

void UserIconBehaviour::OnEnable() {
    // The signal is followed only while the icon is enabled; the direct call after it catches a
    // change made in the meantime.
    MenuHost::OnAvatarIDChanged().Subscribe(this, &UserIconBehaviour::UpdatePortrait);
    UpdatePortrait(MenuHost::AvatarID());
}

void UserIconBehaviour::OnDisable() {
    MenuHost::OnAvatarIDChanged().UnsubscribeAll(this);
}

void UserIconBehaviour::OnDestroy() {
    avatarLoader.cancelTokenSource.Cancel();
}

void UserIconBehaviour::UpdatePortrait(const std::string& avatarID) {
    // Nothing is requested without an id, for the portrait already shown or for one already on its
    // way.
    if (avatarID.empty() || avatarID == currentAvatarIDofPortrait || avatarID == loadingAvatarID) return;
    Log::Info("UpdatePortrait: Loading portait for avatarID: {}", avatarID);
    loadingAvatarID = avatarID;
    if (loadingCircle) loadingCircle->SetActive(true);
    // The service may answer after another avatar was chosen, or after the menu has gone.
    const Ref<UserIconBehaviour> self(this);
    // Both replies ask this first. If A was requested and then B, A's reply finds B in
    // `loadingAvatarID` and is dropped without hiding the indicator. A valid reply clears the id,
    // which ends the request.
    const auto answered = [self, avatarID] {
        if (!self || self->loadingAvatarID != avatarID) return false;
        self->loadingAvatarID.clear();
        if (self->loadingCircle) self->loadingCircle->SetActive(false);
        return true;
    };
    avatarLoader.GetPortrait(
        avatarID,
        [self, answered, avatarID](ui::Sprite sprite) {
            if (!answered()) return;
            self->portrait->sprite = std::move(sprite);
            self->portrait->Owner().SetActive(true);
            // Recorded on success alone, so the id stands for a portrait that is really shown.
            self->currentAvatarIDofPortrait = avatarID;
        },
        [self, answered] {
            if (!answered()) return;
            // The shown portrait is no longer the avatar's; the same id is tried again at the next change or opening.
            Log::Warning("UpdatePortrait failed");
            self->portrait->Owner().SetActive(false);
            self->currentAvatarIDofPortrait.clear();
        });
}

void UserIconBehaviour::ForwardToProfileWindow() {
    // The menu is looked up at the click, inactive ones included; without one the click does
    // nothing.
    if (const auto menu = FindFirst<MainMenuUI>(Inactive::Include)) menu->OnButtonAvatar();
}

}  // namespace Orvane
