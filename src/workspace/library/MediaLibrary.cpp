/*
 * Runs the media library: a list of built-in and uploaded media that users can filter, sort,
 * preview, share and place in the room. MediaListManager rebuilds its entries when the filter, the
 * order, the ownership choice or the media change; it adds built-in media first and the server's
 * media once the reply is in. Each entry is a MediumButton, which places its medium through the
 * media controller and changes its access through AccessDialog. The previews load their pictures
 * in routines of their own, so entries appear before their images do. An empty identifier marks a
 * built-in medium throughout.
 */
#include "workspace/library/MediaLibrary.h"

#include <algorithm>

#include "backend/OrvanePlatformClient.h"
#include "engine/net/NetworkRunner.h"
#include "engine/render/Camera.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Library.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/widgets/ScrollView.h"
#include "rooms/InfoPopup.h"
#include "rooms/players/LocalPlayer.h"
#include "workspace/library/MediumEditingPopup.h"
#include "workspace/media/MediaController.h"
#include "workspace/notes/StickyNote.h"

namespace Orvane {

using Quendral::Orvane::MediaController;
using Quendral::Orvane::Platform::OrvanePlatformClient;

namespace {

constexpr const char* builtInFolders[] = {"workspace/MediaCenter/Primitives", "workspace/MediaCenter/Other"};

constexpr float placingDistance = 1.5f;  ///< Metres from the viewer, for a library over the window.

/// Where a medium picked by its image appears: at the image on a panel in the room. A panel over the window has no
/// place in the room, so the medium appears in the middle of the view, turned like it.
Pose PlacementOf(SceneObject& image) {
    const Ref<ui::Canvas> canvas = image.GetComponentInParent<ui::Canvas>();
    const Ref<Camera> camera = Camera::Main();
    // A panel in the room has a useful pose of its own. The image's pose also serves when there is
    // no canvas or no main camera to measure from.
    if (!canvas || !canvas->IsOnScreen() || !camera) return image.WorldPose();
    // Half the pixel size is the middle of the view: 1920 by 1080 gives the point 960, 540.
    const Ray ray = camera->ScreenPointToRay(camera->PixelSize() / 2);
    const Vec3 ahead = camera->Owner().Forward();
    // Drops the height from the viewing direction so that the medium stands upright. Looking along
    // (0.6, -0.8, 0) leaves (0.6, 0, 0), normalised below to (1, 0, 0). Looking straight down
    // leaves almost no length to normalise, so the world's forward direction is used.
    const Vec3 level = Vec3{ahead.x, 0, ahead.z}.Length() > 1e-3f ? Vec3{ahead.x, 0, ahead.z} : Vec3::forward;
    return {ray.PointAt(placingDistance), Quat::Look(level.Normalized())};
}

bool IsConnected() {
    const auto runner = FindFirst<NetworkRunner>(Inactive::Include);
    return runner && runner->IsRunning();
}

// The text shown under an entry that has no description of its own.
std::string Kind(MediaType type) {
    switch (type) {
    case MediaType::glb: return "3D-Modell (GLB)";
    case MediaType::png: return "Bild (PNG)";
    case MediaType::jpg: return "Bild (JPG)";
    default: return "Objekt";
    }
}

}  // namespace

// Empty when there is no local player or the player has no uuid. AddServerEntries treats that as a
// guest.
std::string LocalUserUuid() {
    const auto player = LocalPlayer::Instance();
    return player ? player->LocalAppUser().uuid.value_or("") : "";
}

void BuiltInMediaProperties::Describe(Type<BuiltInMediaProperties>& type) {
    type.Field("Description", &BuiltInMediaProperties::Description);
    type.Field("Thumbnail", &BuiltInMediaProperties::Thumbnail);
}

// The filter

void MediaListFilter::Describe(Type<MediaListFilter>& type) {
    type.Field("filterPanel", &MediaListFilter::filterPanel);
    type.Field("filterTogglePrefab", &MediaListFilter::filterTogglePrefab);
}

void MediaListFilter::InitFilter() {
    if (!filterPanel || !filterTogglePrefab) return;
    for (const MediaType type : {MediaType::other, MediaType::glb, MediaType::png, MediaType::jpg}) {
        const std::string name(EnumName(type));
        const auto object = Instantiate(filterTogglePrefab, {.parent = filterPanel});
        object->SetName(name);
        if (const auto label = object->GetComponentInChildren<ui::Text>(Inactive::Include)) label->SetText(name);
        const auto toggle = object->GetComponentInChildren<ui::Toggle>(Inactive::Include);
        if (!toggle) continue;
        toggle->SetIsOnWithoutNotify(true);
        // Each toggle recomputes the whole mask from all toggles, so its own new value is not
        // needed.
        toggle->OnValueChanged.Subscribe(this, [this](bool) { UpdateFilterValue(); });
        toggleDict.emplace_back(type, toggle);
    }
    // The toggles were switched on silently, so the first mask is computed here, when all of them
    // are in toggleDict.
    UpdateFilterValue();
}

void MediaListFilter::UpdateFilterValue() {
    // Without toggles the mask would be 0, as if every type were switched off. The former value is
    // kept instead, and no event is raised.
    if (toggleDict.empty()) {
        Log::Error(this, "No filter toggles active, abort!");
        return;
    }
    int mask = 0;
    // Bit i belongs to the toggle at position i of toggleDict. With four toggles and only the
    // third one off, the mask is 1 + 2 + 8 = 11.
    for (int i = 0; i < int(toggleDict.size()); ++i)
        if (toggleDict[i].second && toggleDict[i].second->IsOn()) mask |= 1 << i;
    // Stored before the event goes out, because the list answers it by rebuilding and asks the
    // filter about each entry.
    filterValue() = mask;
    filterChanged.Raise();
}

void MediaThumbnailManager::Describe(Type<MediaThumbnailManager>& type) {
    type.Field("_3D", &MediaThumbnailManager::_3D);
    type.Field("PNG", &MediaThumbnailManager::PNG);
    type.Field("JPG", &MediaThumbnailManager::JPG);
    type.Field("GLB", &MediaThumbnailManager::GLB);
}

ui::Sprite MediaThumbnailManager::GetThumbnail(MediaType type) const {
    switch (type) {
    case MediaType::glb: return GLB;
    case MediaType::png: return PNG;
    case MediaType::jpg: return JPG;
    default: return _3D;
    }
}

// Previews

void MediaPreview::Describe(Type<MediaPreview>& type) {
    type.Field("identifierToLoadOnEnable", &MediaPreview::identifierToLoadOnEnable);
}

// Loads at once on an active component. Otherwise the identifier waits for OnEnable, and a later
// call replaces the one that is waiting.
void MediaPreview::SetIdentifier(std::string identifier) {
    if (IsActiveAndEnabled()) {
        StartRoutine(Load(std::move(identifier)));
    } else {
        identifierToLoadOnEnable = std::move(identifier);
    }
}

void MediaPreview::OnEnable() {
    if (identifierToLoadOnEnable.empty()) return;
    // The exchange empties the field, so enabling the preview again does not repeat the load.
    StartRoutine(Load(std::exchange(identifierToLoadOnEnable, {})));
}

Routine MediaPreview::Load(std::string identifier) {
    const auto image = GetComponent<ui::Image>();
    const auto client = OrvanePlatformClient::instance();
    if (!image || !client) co_return;
    // Hidden while loading, so no earlier or empty picture shows in the meantime.
    image->SetEnabled(false);
    // The reply may come after this routine was stopped, so it writes where the routine's end cannot free.
    const auto address = std::make_shared<std::optional<std::string>>();
    const auto request = client->GetMediaObjectThumbnailURL(
        {this, [address](const auto& reply) { *address = reply.thumbnail_url; }}, {}, identifier);
    co_await Until([request] { return request->isDone(); });
    // The entry's type icon stands in while there is no preview.
    const auto entry = GetComponentInParent<MediumButton>(Inactive::Include);
    const auto icon = entry ? entry->genericThumbnail : Ref<ui::Image>();
    const Shared<Texture> picture =
        *address && !(*address)->empty() ? co_await MediaController::GetRemoteTexture(**address) : nullptr;
    // No address, an empty address and a failed download all end here: the preview is switched off
    // and the type icon takes its place. The comparison with image covers an entry that uses one
    // image for both roles.
    if (!picture) {
        Owner().SetActive(false);
        if (icon && icon != image) icon->Owner().SetActive(true);
        co_return;
    }
    image->sprite = picture;
    image->SetEnabled(true);
    if (icon && icon != image) icon->Owner().SetActive(false);
}

// An entry

void MediumButton::Describe(Type<MediumButton>& type) {
    type.Field("addButton", &MediumButton::addButton);
    type.Field("accessChangeButton", &MediumButton::accessChangeButton);
    type.Field("accessImage", &MediumButton::accessImage);
    type.Field("privateAccessSprite", &MediumButton::privateAccessSprite);
    type.Field("publicAccessSprite", &MediumButton::publicAccessSprite);
    type.Field("genericThumbnail", &MediumButton::genericThumbnail);
    type.Field("uploadedThumbnail", &MediumButton::uploadedThumbnail);
    type.Field("LabelText", &MediumButton::LabelText);
    type.Field("detailText", &MediumButton::detailText);
    type.Operation("SpawnMedium", &MediumButton::SpawnMedium);
    type.Operation("OnAccessChangeButton", &MediumButton::OnAccessChangeButton);
}

void MediumButton::OnCreate() {
    if (addButton) addButton->OnClick.Subscribe(this, [this] { SpawnMedium(); });
    if (accessChangeButton) accessChangeButton->OnClick.Subscribe(this, [this] { OnAccessChangeButton(); });
}

void MediumButton::SetMediaInfo(std::string mediumName, std::string mediaObjectId, MediaType mimeType,
                                std::string description, bool isPublic, std::string owner_uuid) {
    // The parameters share their names with the members, so the members are written with this->
    // here.
    this->description = std::move(description);
    this->mediumName = std::move(mediumName);
    if (LabelText) LabelText->SetText(ui::Literal(this->mediumName));
    if (detailText) detailText->SetText(ui::Literal(this->description.empty() ? Kind(mimeType) : this->description));
    mediumType = mimeType;
    identifier = std::move(mediaObjectId);
    this->owner_uuid = std::move(owner_uuid);
    this->isPublic = isPublic;
    // Must follow the assignments, since it reads the identifier, the owner and the visibility
    // stored above.
    ShowAccess();
}

void MediumButton::ShowAccess() {
    // Both ids must be filled in. A guest's uuid is empty, and without the test for an owner it
    // would match an entry that has none, giving the guest the access button.
    const bool owned = !identifier.empty() && !owner_uuid.empty() && LocalUserUuid() == owner_uuid;
    if (accessImage) accessImage->sprite = isPublic ? publicAccessSprite : privateAccessSprite;
    if (accessChangeButton) accessChangeButton->Owner().SetActive(owned);
}

void NewStickyNoteButton::Describe(Type<NewStickyNoteButton>& type) {
    type.Operation("CreateNote", &NewStickyNoteButton::CreateNote);
}

// Places an empty small yellow note where the button is, or in front of the viewer if the library
// lies over the window.
void NewStickyNoteButton::CreateNote() {
    const Pose placed = PlacementOf(Owner());
    WorkspaceObjectProperties props{.name = "StickyNote", .type = WorkspaceObjectType::StickyNote};
    props.noteProperties = StickyNoteProperties({}, StickyNote::yellow, StickyNoteProperties::Size::small);
    props.position = placed.position;
    props.rotation = placed.rotation;
    if (const auto media = MediaController::Instance()) media->CreateWorkspaceObject(props, false);
}

// Fills in the name, identifier, pose and colour. SpawnMedium adds the two types, which depend on
// where the medium comes from.
WorkspaceObjectProperties MediumButton::CreateProps() const {
    WorkspaceObjectProperties props{.name = mediumName, .identifier = identifier};
    // Without its picture the button itself says where: never the room's origin, where visitors arrive.
    const Pose placed = PlacementOf(genericThumbnail ? genericThumbnail->Owner() : Owner());
    props.position = placed.position;
    props.rotation = placed.rotation;
    if (genericThumbnail) props.color = genericThumbnail->GetColor();
    return props;
}

void MediumButton::SpawnMedium() {
    WorkspaceObjectProperties props = CreateProps();
    Log::Info(this, "Media Button pressed for {}", props.name);
    // AddBuiltInEntry passes an empty identifier, so that alone tells a built-in medium from an
    // uploaded one.
    props.type = identifier.empty() ? WorkspaceObjectType::BuiltIn : WorkspaceObjectType::MediaObject;
    props.mediumType = mediumType;
    if (const auto media = MediaController::Instance()) media->CreateWorkspaceObject(props, false);
}

void MediumButton::ToggleAddMediumButton(bool state) {
    if (addButton) addButton->Owner().SetActive(state);
}

void MediumButton::OnAccessChangeButton() {
    if (const auto dialog = FindFirst<AccessDialog>(Inactive::Include)) {
        // Rebuilding the list destroys its entries, possibly while the dialog is still open. The
        // callback therefore holds a reference that it can test, not a bare this.
        dialog->Open(isPublic, [self = Ref<MediumButton>(this)](int selected) {
            if (self) self->ConfirmAccessChange(selected);
        });
    } else {
        // With no dialog in the scene the click simply flips the access: a public medium gives 0,
        // which makes it private.
        ConfirmAccessChange(isPublic ? 0 : 1);
    }
}

void MediumButton::ConfirmAccessChange(int selected) {
    const auto client = OrvanePlatformClient::instance();
    // A built-in medium has no record on the server to change.
    if (!client || identifier.empty()) return;
    // Option 1 is public and 0 is private, the same numbering that AccessDialog::Open uses to
    // preselect.
    const bool value = selected == 1;
    // isPublic and the icon change only in the reply, so the entry does not run ahead of the
    // server.
    client->SetMediaObjectIsPublic({this, [this, value](const auto&) { isPublic = value, ShowAccess(); }}, {},
                                   identifier, value);
}

// The list

void MediaListManager::Describe(Type<MediaListManager>& type) {
    type.Field("mediaLibraryEntryPrefab", &MediaListManager::mediaLibraryEntryPrefab);
    type.Field("mediaListFilter", &MediaListManager::mediaListFilter);
    type.Field("sortingDropdown", &MediaListManager::sortingDropdown);
    type.Field("sortOrderToggle", &MediaListManager::sortOrderToggle);
    type.Field("ownershipDropdown", &MediaListManager::ownershipDropdown);
    type.Field("sortingProperty", &MediaListManager::sortingProperty);
    type.Field("sortDescending", &MediaListManager::sortDescending);
    type.Field("thumbnails", &MediaListManager::thumbnails);
    type.Operation("UpdateButtonList", &MediaListManager::UpdateButtonList);
    type.Operation("OnPropertyFilterChanged", &MediaListManager::OnPropertyFilterChanged);
    type.Operation("OnSortOrderChanged", &MediaListManager::OnSortOrderChanged);
    type.Operation("OnOwnersipFilterChanged", &MediaListManager::OnOwnersipFilterChanged);
}

void MediaListManager::OnCreate() {
    if (sortingDropdown) sortingDropdown->OnValueChanged.Subscribe(this, &MediaListManager::OnPropertyFilterChanged);
    if (sortOrderToggle) sortOrderToggle->OnValueChanged.Subscribe(this, &MediaListManager::OnSortOrderChanged);
    if (ownershipDropdown)
        ownershipDropdown->OnValueChanged.Subscribe(this, &MediaListManager::OnOwnersipFilterChanged);
    if (mediaListFilter) mediaListFilter->filterChanged.Subscribe(this, &MediaListManager::UpdateButtonList);
    MediaController::OnMediaChanged().Subscribe(this, &MediaListManager::UpdateButtonList);
    // Comes after the subscriptions, so that a change of the ownership dropdown made here can
    // reach its handler.
    SetStartValues();
}

void MediaListManager::SetStartValues() {
    showAllContents = false;
    // Index 1 matches showAllContents being false, since OnOwnersipFilterChanged takes only index
    // 0 as everything.
    if (ownershipDropdown) ownershipDropdown->SetValue(1);
}

// Rebuilds the list from nothing. Built-in media need no client, so they are in place before the
// routine returns early without one or waits for the server. isMediaLoadingDone becomes true only
// when the server's entries are there as well.
Routine MediaListManager::UpdateMediaList() {
    const bool connected = IsConnected();
    isMediaLoadingDone = false;
    Owner().DestroyChildren();
    // Has to be emptied together with the children, because AddServerEntries skips every
    // identifier it still finds here.
    allButtons.clear();
    if (showAllContents)
        for (const char* folder : builtInFolders)
            for (const std::string& name : MediaController::BuiltInNames(folder))
                AddBuiltInEntry(folder, name, connected);
    const auto client = OrvanePlatformClient::instance();
    if (!client) {
        Log::Warning(this, "OrvaneClient not initialized, yet!");
        co_return;
    }
    const auto request = client->GetMediaList({this,
                                               [this](const auto& reply) {
                                                   serverMediaObjects = reply.media_objects;
                                                   ResetMenuView();
                                               }},
                                              {}, false);
    co_await Until([request] { return request->isDone(); });
    // Runs after the request is done, so the entries are made from the list that the reply has
    // stored.
    AddServerEntries(connected);
    isMediaLoadingDone = true;
}

// Climbs from the button to the direct child of this list, which is the root of the entry's
// prefab. For list, entry, panel, button it returns the entry. A button outside the list would
// give its topmost ancestor.
SceneObject& MediaListManager::EntryOf(MediumButton& button) const {
    SceneObject* entry = &button.Owner();
    while (entry->Parent() && entry->Parent().Get() != &Owner()) entry = entry->Parent().Get();
    return *entry;
}

// Gives an empty reference if the prefab holds no MediumButton, so callers test the result. The
// add button is shown only while the network is running.
Ref<MediumButton> MediaListManager::AddEntry(bool connected) {
    const auto entry = Instantiate(mediaLibraryEntryPrefab, {.parent = Owner()});
    const auto button = entry->GetComponentInChildren<MediumButton>(Inactive::Include);
    if (button) button->ToggleAddMediumButton(connected);
    return button;
}

void MediaListManager::AddBuiltInEntry(const std::string& folder, const std::string& name, bool connected) {
    const auto button = AddEntry(connected);
    if (!button) return;
    // The empty identifier makes SpawnMedium treat the medium as built in, and with the empty
    // owner it keeps the access button hidden.
    button->SetMediaInfo(name, "", MediaType::other, "", true, "");
    const Json& described = Service<Library>().Description(Json(folder + "/" + name))["BuiltInMediaProperties"];
    // A missing description or one that is not text becomes an empty string, so an incomplete
    // entry is still listed.
    const std::string thumbnail = described["Thumbnail"].IsString() ? described["Thumbnail"].AsString() : "";
    // The medium's own icon and the generic one exclude each other: with an icon the generic image
    // goes off, without one the uploaded image does.
    if (!thumbnail.empty() && button->uploadedThumbnail) {
        button->uploadedThumbnail->sprite = ui::Sprite::Icon(thumbnail);
        if (button->genericThumbnail) button->genericThumbnail->Owner().SetActive(false);
    } else if (button->uploadedThumbnail) {
        button->uploadedThumbnail->Owner().SetActive(false);
    }
    if (button->accessChangeButton) button->accessChangeButton->SetInteractable(false);
    // An entry that the filter rejects is switched off but still counts in allButtons.
    EntryOf(*button).SetActive(MediaListFilter::MatchFilter(MediaType::other));
    // The click handler runs long after this method, so it takes copies of the text and the icon
    // and does not depend on the description looked up above.
    struct {
        std::string Description;
        ui::Sprite Thumbnail;
    } properties{described["Description"].IsString() ? described["Description"].AsString() : "",
                 thumbnail.empty() ? ui::Sprite() : ui::Sprite::Icon(thumbnail)};
    if (const auto root = EntryOf(*button).GetComponent<ui::Button>())
        root->OnClick.Subscribe(this, [name, properties] {
            if (const auto popup = MediumEditingPopup::Instance())
                popup->Show(name, Common::InfoPopup::LocalizedName(properties.Description).Resolve(),
                            properties.Thumbnail);
        });
    allButtons.push_back(button);
    Log::Info(this, "Created local media button for {} added button for {}", name, button->mediumName);
}

void MediaListManager::AddServerEntries(bool connected) {
    if (serverMediaObjects.empty()) return;
    Log::Info(this, "media files found: {}", serverMediaObjects.size());
    // Guests see the access button of an entry only as a disabled control, if at all: ShowAccess
    // decides whether it is visible, this whether it can be used.
    const bool isGuest = LocalUserUuid().empty();
    for (const MediaObject& medium : Sorted()) {
        // An identifier that already has an entry is passed over, so a medium that the reply
        // contains twice is listed once.
        const bool known = std::ranges::any_of(allButtons, [&](const Ref<MediumButton>& button) {
            return button && button->identifier == medium.identifier;
        });
        if (known) continue;
        const MediaType type = MediaController::ParseMimeToEnum(medium.mime_type);
        const auto button = AddEntry(connected);
        if (!button) continue;
        button->SetMediaInfo(medium.name, medium.identifier, type, medium.description, medium.is_public,
                             medium.owner_uuid);
        if (button->genericThumbnail) button->genericThumbnail->sprite = thumbnails.GetThumbnail(type);
        if (const auto preview = EntryOf(*button).GetComponentInChildren<MediaPreview>(Inactive::Include)) {
            // Without an identifier there is no thumbnail to ask for, so the preview is hidden and
            // no request is sent.
            if (medium.identifier.empty()) {
                preview->Owner().SetActive(false);
            } else {
                preview->SetIdentifier(medium.identifier);
            }
        }
        if (button->accessChangeButton) button->accessChangeButton->SetInteractable(!isGuest);
        EntryOf(*button).SetActive(MediaListFilter::MatchFilter(type));
        if (const auto root = EntryOf(*button).GetComponent<ui::Button>()) {
            const std::string identifier = medium.identifier;
            // The click looks the medium up again by its identifier, so the popup shows the record
            // held at that moment. If the medium has left the list by then, nothing opens.
            root->OnClick.Subscribe(this, [this, identifier, button] {
                const auto popup = MediumEditingPopup::Instance();
                for (const MediaObject& held : serverMediaObjects)
                    if (popup && held.identifier == identifier) popup->Show(held, GetThumbnailImage(*button));
            });
        }
        allButtons.push_back(button);
    }
}

// Sorts a copy and leaves serverMediaObjects in the server's order. A property other than name or
// type sorts by the time of the last update.
std::vector<MediaObject> MediaListManager::Sorted() const {
    std::vector<MediaObject> sorted = serverMediaObjects;
    const auto by = [this](const MediaObject& a, const MediaObject& b) {
        switch (sortingProperty) {
        case MediaSortingProperty::Name: return CompareText(a.name, b.name) < 0;
        case MediaSortingProperty::Type: return CompareText(a.mime_type, b.mime_type) < 0;
        default: return a.updated_at < b.updated_at;
        }
    };
    // Descending swaps the two arguments and does not reverse the result. Together with the stable
    // sort, media that compare equal keep the server's order in both directions: two files named
    // "Plan" do not change places.
    std::ranges::stable_sort(
        sorted, [&](const MediaObject& a, const MediaObject& b) { return sortDescending ? by(b, a) : by(a, b); });
    return sorted;
}

void MediaListManager::ToggleContentCreation(bool state) {
    for (const Ref<MediumButton>& button : allButtons)
        if (button && button->Owner().ActiveInHierarchy()) button->ToggleAddMediumButton(state);
}

void MediaListManager::ResetMenuView() {
    if (const auto scroll = GetComponentInParent<ui::ScrollView>(Inactive::Include)) scroll->SetVerticalPosition(1);
}

void MediaListManager::OnPropertyFilterChanged(int index) {
    // The index is cast straight to the enum, so the dropdown's options must stand in the order of
    // MediaSortingProperty.
    const auto chosen = static_cast<MediaSortingProperty>(index);
    // Compared before the property is overwritten. Changing from name to type sorts descending,
    // while a call with the property already in use sorts ascending.
    sortDescending = chosen != sortingProperty;
    sortingProperty = chosen;
    UpdateButtonList();
}

void MediaListManager::OnSortOrderChanged(bool descending) {
    sortDescending = descending;
    UpdateButtonList();
}

void MediaListManager::OnOwnersipFilterChanged(int index) {
    // Index 0 shows everything, which also brings in the built-in media that UpdateMediaList
    // otherwise leaves out.
    showAllContents = index == 0;
    UpdateButtonList();
}

// Finds the preview through the entry's root, since it need not sit below the button. The result
// is empty if the entry has no preview.
Ref<ui::Image> MediaListManager::GetThumbnailImage(MediumButton& button) const {
    const auto preview = EntryOf(button).GetComponentInChildren<MediaPreview>(Inactive::Include);
    return preview ? preview->GetComponent<ui::Image>() : Ref<ui::Image>();
}

}  // namespace Orvane

namespace Orvane {

void AccessDialog::Describe(Type<AccessDialog>& type) {
    type.Field("dialog", &AccessDialog::dialog);
    type.Field("options", &AccessDialog::options);
    type.Operation("Confirm", &AccessDialog::Confirm);
    type.Operation("Cancel", &AccessDialog::Cancel);
}

void AccessDialog::Open(bool isPublic, std::function<void(int)> onConfirm) {
    // There is room for one waiting callback. Opening the dialog again replaces it, and the
    // earlier caller gets no answer.
    confirmed = std::move(onConfirm);
    // Preselects the present access, so confirming without a change sends the same value again.
    if (options) options->SetValueWithoutNotify(isPublic ? 1 : 0);
    if (dialog) dialog->SetActive(true);
}

void AccessDialog::Confirm() {
    if (dialog) dialog->SetActive(false);
    // The callback is taken out before it runs, so a second confirm finds nothing to call, and the
    // callback can open the dialog anew. Without a dropdown the answer is 0, which callers read as
    // private.
    if (const auto answer = std::exchange(confirmed, {})) answer(options ? options->Value() : 0);
}

void AccessDialog::Cancel() {
    // Dropping the callback means a cancelled question is never answered, and whatever it captured
    // is released.
    confirmed = {};
    if (dialog) dialog->SetActive(false);
}

void AssetBundlePreview::Describe(Type<AssetBundlePreview>& type) {
    type.Field("identifierToLoadOnEnable", &AssetBundlePreview::identifierToLoadOnEnable);
}

// Works like MediaPreview: an inactive component keeps the latest identifier and loads it when it
// is enabled.
void AssetBundlePreview::SetIdentifier(std::string identifier) {
    if (IsActiveAndEnabled()) {
        StartLoading(std::move(identifier));
    } else {
        identifierToLoadOnEnable = std::move(identifier);
    }
}

void AssetBundlePreview::OnEnable() {
    if (!identifierToLoadOnEnable.empty()) StartLoading(std::exchange(identifierToLoadOnEnable, {}));
}

void AssetBundlePreview::StartLoading(std::string identifier) {
    // Ends a load that is still running, so a slow earlier picture cannot replace the one asked
    // for last.
    loading.Stop();
    loading = StartRoutine(Load(std::move(identifier)));
}

// Each step that fails returns without touching the image. Unlike MediaPreview there is no icon to
// fall back on, so the image keeps the look it had.
Routine AssetBundlePreview::Load(std::string identifier) {
    const auto image = GetComponent<ui::Image>();
    const auto client = OrvanePlatformClient::instance();
    if (!image || !client) co_return;
    // Shared with the reply's callback, because StartLoading may stop this routine and free its
    // locals before the reply comes.
    const auto address = std::make_shared<std::optional<std::string>>();
    const auto request = client->GetAssetBundleThumbnailURL(
        {this, [address](const auto& reply) { *address = reply.thumbnail_url; }}, {}, identifier);
    co_await Until([request] { return request->isDone(); });
    if (!*address || (*address)->empty()) co_return;
    const Shared<Texture> picture = co_await MediaController::GetRemoteTexture(**address);
    if (!picture) co_return;
    image->sprite = picture;
    image->SetColor(Color::white);  // The image stays clear until it has a picture.
}

}  // namespace Orvane
