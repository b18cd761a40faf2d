#include "menus/ContentListManager.h"

#include "backend/CustomizationSetting.h"
#include "backend/OrvanePlatformClient.h"
#include "backend/RoomLoadingHelper.h"
#include "engine/core/storage/Preferences.h"
#include "engine/ui/text/RichText.h"
#include "menus/MenuHost.h"
#include "menus/workspaces/EditWorkspaceWindowController.h"
#include "menus/workspaces/WorkspaceUIController.h"
#include "rooms/InfoPopup.h"

namespace Orvane {

using Platform::OrvanePlatformClient;

void ContentListManager::Describe(Type<ContentListManager>& type) {
    type.Field("firstUpdateDelay", &ContentListManager::firstUpdateDelay);
    type.Operation("UpdateContentList", &ContentListManager::UpdateContentList);
}

void ContentListManager::OnCreate() {
    if (instance()) {
        Owner().Destroy();
        return;
    }
    instance() = this;
    OrvanePlatformClient::OnSignedOut().Subscribe(this, &ContentListManager::UpdateContentList);
}

void ContentListManager::OnStart() {
    StartRoutine(UpdateLater());
}

void ContentListManager::OnDestroy() {
    if (instance().Get() == this) instance() = {};
}

Routine ContentListManager::UpdateLater() {
    co_await Seconds(firstUpdateDelay);
    UpdateContentList();
}

void ContentListManager::UpdateContentList() {
    if (!CustomizationLoader::Setting().useOrvanePlatform) {
        LoadDefaultList();
        return;
    }
    OrvanePlatformClient::instance()->GetContent({this, &ContentListManager::UpdateContentListCallback},
                                                 {this, &ContentListManager::CallbackOnFail});
}

std::vector<Platform::Content> ContentListManager::GetContentList() const {
    if (!contentListContainer) LoadDefaultList();
    return contentListContainer->contentList;
}

void ContentListManager::Replace(ContentListContainer container) const {
    contentListContainer = std::move(container);
    const_cast<ContentListManager*>(this)->OnContentListUpdate.Raise();
}

void ContentListManager::LoadDefaultList() const {
    const char* cacheKey = "Orvane.ContentList";
    if (CustomizationLoader::Setting().useOrvanePlatform && Preferences::Has(cacheKey)) {
        Log::Info("Loading cached content list");
        try {
            const std::string cached = Preferences::GetString(cacheKey);
            auto container = JsonRecord::Read<ContentListContainer>(Json::Parse(cached));
            Log::Info("{}", cached);
            Replace(std::move(container));
            return;
        } catch (const std::exception& error) {
            Log::Warning("Unreadable cached content list: {}", error.what());
        }
    }
    Log::Info("Loading builtin Default Roomlist");
    ContentListContainer container;
    for (const auto& room : CustomizationLoader::Setting().rooms) {
        container.contentList.push_back({.locationName = room.label,
                                         .assetBundleName = room.roomName,
                                         .loadMode = static_cast<int>(room.assetBundleLoadMode)});
    }
    Replace(std::move(container));
}

void ContentListManager::UpdateContentListCallback(const ApiMessage& msg) {
    if (!msg.startRoomAssetBundleName.empty()) {
        Preferences::SetString(OrvanePlatformClient::PPREF_STARTROOM_ASSETBUNDLENAME, msg.startRoomAssetBundleName);
        Preferences::SetInt("Orvane.StartRoomLoadMode", msg.startRoomLoadMode);
    } else {
        Preferences::Delete(OrvanePlatformClient::PPREF_STARTROOM_ASSETBUNDLENAME);
    }
    if (!msg.org_identifier.empty() && msg.org_identifier != OrvanePlatformClient::GetOrgId()) {
        Log::Info("Updating OrgID (old ID: {}, new ID: {})", OrvanePlatformClient::GetOrgId(), msg.org_identifier);
        OrvanePlatformClient::SetOrgId(msg.org_identifier);
    }
    if (!msg.org_name.empty() && msg.org_name != OrvanePlatformClient::GetOrgName()) {
        Log::Info("Updating OrgName (old Name: {}, new Name: {})", OrvanePlatformClient::GetOrgName(), msg.org_name);
        OrvanePlatformClient::SetOrgName(msg.org_name);
    }
    Preferences::Save();
    if (msg.content.empty()) {
        Log::Info("Got empty Content List, loading default list");
        LoadDefaultList();
        return;
    }
    Log::Info("Got Content List:");
    for (const auto& entry : msg.content) {
        Log::Info("  LocationName: {}, assetBundleName: {}, assetBundleLoadMode: {}", entry.locationName,
                  entry.assetBundleName, entry.loadMode);
    }
    Replace({.contentList = msg.content, .spaces = msg.spaces, .workspaces = msg.workspaces});
}

void ContentListManager::CallbackOnFail(const std::string& msg) {
    Log::Error("Fail: {}", msg);
}

void RoomEnteringPopup::Describe(Type<RoomEnteringPopup>& type) {
    type.Field("completePopup", &RoomEnteringPopup::completePopup).Required();
    type.Field("singleModeIcon", &RoomEnteringPopup::singleModeIcon);
    type.Field("multiModeIcon", &RoomEnteringPopup::multiModeIcon);
    type.Field("image", &RoomEnteringPopup::image);
    type.Field("defaultThumbnail", &RoomEnteringPopup::defaultThumbnail);
    type.Field("roomName", &RoomEnteringPopup::roomName).Required();
    type.Field("roomDescription", &RoomEnteringPopup::roomDescription).Required();
    type.Field("singleUserEnterButton", &RoomEnteringPopup::singleUserEnterButton).Required();
    type.Field("multiUserEnterButton", &RoomEnteringPopup::multiUserEnterButton).Required();
    type.Field("closeButton", &RoomEnteringPopup::closeButton);
    type.Field("editButton", &RoomEnteringPopup::editButton);
    type.Field("changeAccessButton", &RoomEnteringPopup::changeAccessButton);
    type.Field("workspaceUIController", &RoomEnteringPopup::workspaceUIController);
    type.Field("EditInviteCodeButton", &RoomEnteringPopup::EditInviteCodeButton);
    type.Operation("Close", &RoomEnteringPopup::Close);
    type.Operation("EnterAlone", &RoomEnteringPopup::EnterAlone);
    type.Operation("EnterTogether", &RoomEnteringPopup::EnterTogether);
}

void RoomEnteringPopup::OnCreate() {
    if (Instance()) {
        Log::Error("Multiple instances of RoomEnteringPopup found. Destroying the new one.");
        Owner().Destroy();
        return;
    }
    Instance() = this;
}

void RoomEnteringPopup::AddListeners() {
    if (closeButton) closeButton->OnClick.Subscribe(this, &RoomEnteringPopup::Close);
    const auto toEditor = [this](auto open) {
        // The editor opens beside the list, where the popup would cover it.
        return [this, open] {
            if (!workspace || !workspaceUIController) return;
            (workspaceUIController.Get()->*open)(workspace->identifier);
            completePopup->SetActive(false);
        };
    };
    using Workspace::UI::WorkspaceUIController;
    if (editButton) editButton->OnClick.Subscribe(this, toEditor(&WorkspaceUIController::EditWorkspace));
    if (changeAccessButton) {
        changeAccessButton->OnClick.Subscribe(this, toEditor(&WorkspaceUIController::EditAccessWorkspace));
    }
    if (EditInviteCodeButton) {
        EditInviteCodeButton->OnClick.Subscribe(this, toEditor(&WorkspaceUIController::EditInviteCodeWorkspace));
    }
    singleUserEnterButton->OnClick.Subscribe(this, &RoomEnteringPopup::EnterAlone);
    multiUserEnterButton->OnClick.Subscribe(this, &RoomEnteringPopup::EnterTogether);
}

void RoomEnteringPopup::Fill(const std::string& name, const std::optional<std::string>& description,
                             const std::string& bundle, Ref<ui::Image> thumbnail) {
    roomName->SetPhrase(Common::InfoPopup::LocalizedName(name));
    const std::string text = description.value_or("");
    roomDescription->SetPhrase(description && text.empty() ? ui::Phrase(ui::Literal(" "))
                                                           : Common::InfoPopup::LocalizedName(text));
    if (!image) return;
    if (thumbnail && thumbnail->sprite.texture) {
        image->sprite = thumbnail->sprite;
        image->SetColor(Color::white);
        return;
    }
    image->sprite = defaultThumbnail;
    if (const auto preview = completePopup->GetComponentInChildren<IAssetBundlePreview>(Inactive::Include)) {
        preview->SetIdentifier(bundle);
    }
}

void RoomEnteringPopup::ShowOwnerButtons(bool show) {
    for (const auto& button : {editButton, changeAccessButton, EditInviteCodeButton}) {
        if (button) button->Owner().SetActive(show);
    }
}

void RoomEnteringPopup::Show(const Platform::Workspace& shown, Ref<ui::Image> thumbnail) {
    workspace = shown;
    content.reset();
    Fill(shown.name, shown.description, shown.asset_bundle_identifier, thumbnail);
    const std::string uuid = MenuHost::UserUuid();
    ShowOwnerButtons(!uuid.empty() && uuid == shown.owner_uuid);
    multiUserEnterButton->Owner().SetActive(true);
    singleUserEnterButton->Owner().SetActive(false);
    if (singleModeIcon) singleModeIcon->SetActive(false);
    if (multiModeIcon) multiModeIcon->SetActive(false);
    completePopup->SetActive(true);
}

void RoomEnteringPopup::Show(const Platform::Content& shown, Ref<ui::Image> thumbnail) {
    content = shown;
    workspace.reset();
    Fill(shown.locationName, shown.description, shown.assetBundleName, thumbnail);
    ShowOwnerButtons(false);
    if (singleModeIcon) singleModeIcon->SetActive(true);
    singleUserEnterButton->Owner().SetActive(true);
    if (multiModeIcon) multiModeIcon->SetActive(!shown.singleUserOnly);
    multiUserEnterButton->Owner().SetActive(!shown.singleUserOnly);
    completePopup->SetActive(true);
}

void RoomEnteringPopup::Close() {
    if (workspaceUIController) workspaceUIController->EditController().CloseWindow();
    completePopup->SetActive(false);
}

void RoomEnteringPopup::Enter(bool multiuser) {
    MenuHost& host = *MenuHost::Instance();
    if (host.IsLoading()) return;
    if (const Ref<RoomLoadingHelper> target = RoomLoadingHelper::Instance())
        target->placeName = workspace ? workspace->name
                            : content ? Common::InfoPopup::LocalizedName(content->locationName).Resolve()
                                      : "";
    if (workspace) {
        host.EnterWorkspace(workspace->identifier, workspace->asset_bundle_identifier, multiuser);
    } else if (content) {
        host.EnterRoom(content->assetBundleName, content->assetBundleName, static_cast<LoadMode>(content->loadMode),
                       multiuser);
    }
}

}  // namespace Orvane
