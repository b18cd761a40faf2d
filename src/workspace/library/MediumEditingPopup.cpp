/*
 * Fills a popup with one medium and sends the owner's changes to the back end. The two `Show`
 * overloads set `mediaObject`, the record that the later handlers work on; for a built-in object
 * it is left blank, which makes the confirm methods return early. A confirmed name, description or
 * access change goes out through the platform client, and only its callback writes the new value,
 * through `Edit`, into that record and the library's list. `Close` hides the popup and has the
 * list rebuilt.
 */
#include "workspace/library/MediumEditingPopup.h"

#include "backend/OrvanePlatformClient.h"
#include "engine/scene/Search.h"
#include "workspace/media/MediaController.h"
#include "workspace/media/ThumbnailCreator.h"

namespace Orvane {

using Quendral::Orvane::Platform::OrvanePlatformClient;

// Registers the widgets and sprites by name, and `Close` as a named operation. The record being
// shown is not registered, as it is set anew by each `Show`.
void MediumEditingPopup::Describe(Type<MediumEditingPopup>& type) {
    type.Field("completePopup", &MediumEditingPopup::completePopup);
    type.Field("loadingImage", &MediumEditingPopup::loadingImage);
    type.Field("image", &MediumEditingPopup::image);
    type.Field("accessImage", &MediumEditingPopup::accessImage);
    type.Field("privateAccessSprite", &MediumEditingPopup::privateAccessSprite);
    type.Field("publicAccessSprite", &MediumEditingPopup::publicAccessSprite);
    type.Field("defaultThumbnail", &MediumEditingPopup::defaultThumbnail);
    type.Field("objectName", &MediumEditingPopup::objectName);
    type.Field("objectDescription", &MediumEditingPopup::objectDescription);
    type.Field("objectNameInput", &MediumEditingPopup::objectNameInput);
    type.Field("objectDescriptionInput", &MediumEditingPopup::objectDescriptionInput);
    type.Field("closeButton", &MediumEditingPopup::closeButton);
    type.Field("changeAccessButton", &MediumEditingPopup::changeAccessButton);
    type.Field("createThumbnailButton", &MediumEditingPopup::createThumbnailButton);
    type.Operation("Close", &MediumEditingPopup::Close);
}

void MediumEditingPopup::OnCreate() {
    Singleton::OnCreate();
    // A second popup stops here, before subscribing, so its own buttons and fields trigger
    // nothing.
    if (!IsInstance()) {
        Log::Error(this, "There is more than one MediumEditingPopup");
        return;
    }
    if (closeButton) closeButton->OnClick.Subscribe(this, &MediumEditingPopup::Close);
    if (changeAccessButton) changeAccessButton->OnClick.Subscribe(this, &MediumEditingPopup::OnAccessChangeButton);
    // The lambda drops the task that the coroutine returns, so the handler itself returns nothing.
    if (createThumbnailButton) createThumbnailButton->OnClick.Subscribe(this, [this] { OnButtonCreateThumbnail(); });
    if (objectNameInput) objectNameInput->OnSubmitted.Subscribe(this, &MediumEditingPopup::ConfirmNameChange);
    if (objectDescriptionInput)
        objectDescriptionInput->OnSubmitted.Subscribe(this, &MediumEditingPopup::ConfirmDescriptionChange);
}

void MediumEditingPopup::Show(const std::string& name, const std::string& description, const ui::Sprite& thumbnail) {
    // A blank record has an empty identifier, so a confirm method called while a built-in object
    // is shown sends nothing.
    mediaObject = {};
    ShowRows(false);
    if (createThumbnailButton) createThumbnailButton->Owner().SetActive(false);
    if (objectName) objectName->SetText(ui::Literal(name));
    if (objectDescription) objectDescription->SetText(ui::Literal(description));
    if (image) image->sprite = thumbnail ? thumbnail : defaultThumbnail;
    // Built-in objects carry no access setting of their own and are shown with the team icon.
    ShowAccess(true);
    if (changeAccessButton) changeAccessButton->Owner().SetActive(false);
    if (completePopup) completePopup->SetActive(true);
}

void MediumEditingPopup::Show(const MediaObject& shown, Ref<ui::Image> thumbnail) {
    // The popup keeps its own copy, so it does not depend on the list's records, which may be
    // replaced while it is open. This is why `Edit` has to update both.
    mediaObject = shown;
    // An empty description becomes a single space, in the input field as well as in the label.
    const std::string description = shown.description.empty() ? " " : shown.description;
    // Filling the field without notifying keeps the mere showing of a medium from counting as
    // input by the user.
    if (objectNameInput) objectNameInput->SetTextWithoutNotify(shown.name);
    if (objectName) objectName->SetText(ui::Literal(shown.name));
    if (objectDescriptionInput) objectDescriptionInput->SetTextWithoutNotify(description);
    if (objectDescription) objectDescription->SetText(ui::Literal(description));
    // A guest's id is empty. Without the first test, a medium with no recorded owner would match
    // it, "" against "", and the guest would get the owner's controls.
    const bool owner = !shown.owner_uuid.empty() && shown.owner_uuid == LocalUserUuid();
    ShowRows(owner);
    if (createThumbnailButton) createThumbnailButton->Owner().SetActive(owner);
    SetImage(thumbnail);
    ShowAccess(shown.is_public);
    if (changeAccessButton) changeAccessButton->Owner().SetActive(owner);
    if (completePopup) completePopup->SetActive(true);
}

// Switches between labels for reading and input fields for the owner, so one set shows at a time.
void MediumEditingPopup::ShowRows(bool owner) {
    if (objectName) objectName->Owner().SetActive(!owner);
    if (objectDescription) objectDescription->Owner().SetActive(!owner);
    // The field's parent is switched, not the field alone, so whatever shares that parent appears
    // and disappears with it.
    if (objectNameInput && objectNameInput->Owner().Parent()) objectNameInput->Owner().Parent()->SetActive(owner);
    if (objectDescriptionInput && objectDescriptionInput->Owner().Parent())
        objectDescriptionInput->Owner().Parent()->SetActive(owner);
}

void MediumEditingPopup::ShowAccess(bool isPublic) {
    if (accessImage) accessImage->sprite = isPublic ? publicAccessSprite : privateAccessSprite;
}

void MediumEditingPopup::Close() {
    if (completePopup) completePopup->SetActive(false);
    // The list is looked up even when inactive. Its rebuild brings the entries up to date with
    // edits made here.
    if (const auto list = FindFirst<MediaListManager>(Inactive::Include)) list->UpdateButtonList();
}

void MediumEditingPopup::SetImage(const Ref<ui::Image>& thumbnail) {
    if (!image) return;
    // Falls back to the default picture both when no image is passed and when the image has no
    // sprite yet.
    image->sprite = thumbnail && thumbnail->sprite ? thumbnail->sprite : defaultThumbnail;
}

// The popup may show another medium by the time a reply arrives, so its record changes only if the
// identifier still matches. The list is searched to the end, and each record with that identifier
// is changed.
void MediumEditingPopup::Edit(const std::string& identifier, const std::function<void(MediaObject&)>& change) {
    if (mediaObject.identifier == identifier) change(mediaObject);
    if (const auto list = FindFirst<MediaListManager>(Inactive::Include))
        for (MediaObject& held : list->serverMediaObjects)
            if (held.identifier == identifier) change(held);
}

void MediumEditingPopup::ConfirmNameChange(const std::string& newName) {
    const auto client = OrvanePlatformClient::instance();
    if (!client || mediaObject.identifier.empty()) return;
    // Copied so that the callback names the medium that was edited, whatever `mediaObject` holds
    // by then.
    const std::string identifier = mediaObject.identifier;
    client->SetMediaObjectName({this,
                                [this, identifier, newName](const auto&) {
                                    // Runs from the callback, so until then both records keep the
                                    // old name.
                                    Edit(identifier, [&](MediaObject& medium) { medium.name = newName; });
                                    if (objectNameInput) objectNameInput->SetTextWithoutNotify(newName);
                                }},
                               {}, identifier, newName);
}

void MediumEditingPopup::ConfirmDescriptionChange(const std::string& newDescription) {
    const auto client = OrvanePlatformClient::instance();
    if (!client || mediaObject.identifier.empty()) return;
    const std::string identifier = mediaObject.identifier;
    client->SetMediaObjectDescription({this,
                                       [this, identifier, newDescription](const auto&) {
                                           // As with the name, the records take the new
                                           // description only once the callback runs.
                                           Edit(identifier,
                                                [&](MediaObject& medium) { medium.description = newDescription; });
                                           if (objectDescriptionInput)
                                               objectDescriptionInput->SetTextWithoutNotify(newDescription);
                                       }},
                                      {}, identifier, newDescription);
}

void MediumEditingPopup::OnAccessChangeButton() {
    // Passes the opposite of the current state: a team medium gives 0, private, and a private one
    // gives 1, team.
    ConfirmAccessChange(mediaObject.is_public ? 0 : 1);
}

void MediumEditingPopup::ConfirmAccessChange(int selected) {
    const auto client = OrvanePlatformClient::instance();
    if (!client || mediaObject.identifier.empty()) return;
    const std::string identifier = mediaObject.identifier;
    // Only 1 means team; any other selection makes the medium private.
    const bool value = selected == 1;
    client->SetMediaObjectIsPublic({this,
                                    [this, identifier, value](const auto&) {
                                        Edit(identifier, [&](MediaObject& medium) { medium.is_public = value; });
                                        // The icon follows the callback, not the click, so it
                                        // keeps showing the old access while the request is under
                                        // way.
                                        ShowAccess(value);
                                    }},
                                   {}, identifier, value);
}

Task<> MediumEditingPopup::OnButtonCreateThumbnail() {
    const auto creator = FindFirst<ThumbnailCreator>(Inactive::Include);
    if (!creator) co_return;
    if (loadingImage) loadingImage->SetActive(true);
    // The coroutine is suspended here until the creator is done, with the loading image visible
    // meanwhile.
    const bool made = co_await creator->CreateNewThumbnail(mediaObject.identifier, {}, mediaObject.name);
    // The previous picture stays if creation reports failure or leaves no texture.
    if (made && image && creator->TextureResult()) image->sprite = creator->TextureResult();
    if (loadingImage) loadingImage->SetActive(false);
}

}  // namespace Orvane
