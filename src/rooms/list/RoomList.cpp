/*
 * Fills the room selection and passes the user's choice on. RoomListManager rebuilds its buttons
 * from the content list when it is enabled and whenever the list reports an update; a click on a
 * button opens the entering popup for its content. Joining by session code skips the popup:
 * RoomButton and SessionButton build the session name from bundle name and code and call
 * RoomController's EnterRoom directly.
 */
#include "rooms/list/RoomList.h"

#include "backend/CustomizationSetting.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Template.h"
#include "rooms/InfoPopup.h"
#include "rooms/lifecycle/RoomController.h"

namespace Orvane {

void RoomListManager::Describe(Type<RoomListManager>& type) {
    type.Field("RoomButtonPrefab", &RoomListManager::RoomButtonPrefab).Required();
    type.Field("showContent", &RoomListManager::showContent);
    type.Operation("UpdateButtonList", &RoomListManager::UpdateButtonList);
}

void RoomListManager::OnEnable() {
    // The reference is kept so that OnDisable unsubscribes from the same list it subscribed to
    // here.
    contentList = FindFirst<IContentList>(Inactive::Include);
    if (contentList) contentList->OnContentListUpdate.Subscribe(this, &RoomListManager::UpdateButtonList);
    // Builds the list once right away, since updates raised while this component was disabled did
    // not reach it.
    UpdateButtonList();
}

void RoomListManager::OnDisable() {
    if (contentList) contentList->OnContentListUpdate.Unsubscribe(this, &RoomListManager::UpdateButtonList);
}

void RoomListManager::UpdateButtonList() {
    Log::Info("UpdateButtonList");
    // Old buttons go first, whatever follows. Rebuilding from nothing avoids duplicates, and with
    // showContent off or no content list the selection simply ends up empty.
    for (const Ref<RoomButton>& button : GetComponentsInChildren<RoomButton>(Inactive::Include))
        button->Owner().Destroy();
    if (!showContent || !contentList) return;
    Log::Info("ShowContent");
    for (const auto& content : contentList->GetContentList()) AddButton(content);
}

void RoomListManager::AddButton(const Quendral::Orvane::Platform::Content& content) {
    const Ref<SceneObject> made = Instantiate(RoomButtonPrefab, {.parent = &Owner()});
    const Ref<RoomButton> button = made->GetComponentInChildren<RoomButton>(Inactive::Include);
    // A prefab without a RoomButton still leaves its instance in the list, but with no texts and
    // no click handler.
    if (!button) return;
    const Ref<RoomButton> target = button;
    button->SetRoom(content.locationName, content.description.value_or(""), content.assetBundleName,
                    content.singleUserOnly, LoadMode(content.loadMode),
                    {button.Get(), [content, target] {
                         if (const Ref<IRoomEnteringPopup> popup = FindFirst<IRoomEnteringPopup>(Inactive::Include))
                             popup->Show(content, target->Thumbnail());
                     }});
    if (const Ref<IAssetBundlePreview> preview = made->GetComponentInChildren<IAssetBundlePreview>(Inactive::Include))
        preview->SetIdentifier(content.assetBundleName);
}

void RoomButton::Describe(Type<RoomButton>& type) {
    type.Field("labelText", &RoomButton::labelText);
    type.Field("descriptionText", &RoomButton::descriptionText);
    type.Field("thumbnail", &RoomButton::thumbnail);
    type.Field("multiModeIcon", &RoomButton::multiModeIcon);
    type.Field("button", &RoomButton::button);
    type.Field("assetBundleName", &RoomButton::assetBundleName);
    type.Field("title", &RoomButton::title);
    type.Field("loadMode", &RoomButton::loadMode);
    type.Operation("OnJoinedSession", &RoomButton::OnJoinedSession);
}

void RoomButton::SetRoom(std::string title_, const std::string& description, std::string assetBundleName_,
                         bool singleUserOnly, LoadMode assetBundleLoadMode, Delegate<void()> onClick) {
    // The labels are set before the strings are moved into the members; after the move, title_
    // could no longer be relied on.
    if (labelText) labelText->SetPhrase(Common::InfoPopup::LocalizedName(title_));
    if (descriptionText) descriptionText->SetPhrase(Common::InfoPopup::LocalizedName(description));
    title = std::move(title_);
    assetBundleName = std::move(assetBundleName_);
    loadMode = assetBundleLoadMode;
    if (multiModeIcon) multiModeIcon->SetActive(!singleUserOnly);
    // A button component without a widget keeps its texts and data, and the click handler is
    // dropped.
    if (!button) return;
    // Cleared first, so that setting a room again replaces the old handler; otherwise one click
    // would open the popup for both rooms.
    button->OnClick.Clear();
    button->OnClick.Subscribe(std::move(onClick));
}

void RoomButton::OnJoinedSession(const std::string& sessionCode) {
    // The bundle name serves twice, as the start of the session name and as the bundle to load:
    // "lobby" with code "1234" enters session "lobby-1234" with bundle "lobby". Users meet only if
    // both parts match.
    RoomController::instance()->EnterRoom(assetBundleName + "-" + sessionCode, assetBundleName, loadMode, true);
}

void SessionButton::Describe(Type<SessionButton>& type) {
    type.Field("labelText", &SessionButton::labelText);
    type.Field("sessionCode", &SessionButton::sessionCode);
    type.Field("roomName", &SessionButton::roomName);
    type.Field("title", &SessionButton::title);
    type.Operation("OnJoinedSession", &SessionButton::OnJoinedSession);
}

void SessionButton::SetSession(std::string title_, std::string sessionCode_, std::string roomName_) {
    // Title "Lobby" with code "1234" reads "Lobby (Code: 1234)". The text is built before the
    // strings are moved away.
    if (labelText) labelText->SetText(title_ + " (Code: " + sessionCode_ + ")");
    title = std::move(title_);
    sessionCode = std::move(sessionCode_);
    roomName = std::move(roomName_);
}

void SessionButton::OnJoinedSession(const std::string& code) {
    if (const Ref<RoomController> room = FindFirst<RoomController>())
        room->EnterRoom(roomName + "-" + code, roomName, LoadMode::OnlineClassic, true);
}

void RoomSelectionTitle::OnStart() {
    // Read once at the start; a later change of the setting does not reach the label.
    if (const Ref<ui::Text> label = GetComponent<ui::Text>()) label->SetText(CustomizationLoader::Setting().title);
}

}  // namespace Orvane
