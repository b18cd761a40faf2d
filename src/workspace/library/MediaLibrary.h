#pragma once

#include "backend/Records.h"
#include "engine/core/records/WorkspaceSnapshot.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/pointer/Pointer.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Toggle.h"
#include "rooms/Collaborators.h"
#include "rooms/list/RoomList.h"
#include "workspace/Prelude.h"

namespace Orvane {

using MediaObject = Quendral::Orvane::Platform::MediaObject;

/// The signed-in user's id; empty for a guest.
std::string LocalUserUuid();

/// On every built-in template: what the library shows of it.
class BuiltInMediaProperties : public Component {
public:
    static void Describe(Type<BuiltInMediaProperties>& type);

    std::string Description;
    ui::Sprite Thumbnail;  ///< May be empty.
};

/// On the library's upload button, whose clicks `MediaController` takes; a press asks nothing more of it.
class UploadButton : public Component, public ui::PressHandler {
public:
    static void Describe(Type<UploadButton>&) {}

private:
    void OnPointerDown(const ui::PointerEvent&) override {}
};

/// Places a new sticky note where the library places media.
class NewStickyNoteButton : public Component {
public:
    static void Describe(Type<NewStickyNoteButton>& type);
    void CreateNote();
};

/// The type toggles of the library. Their mask is shared by every filter.
class MediaListFilter : public Component {
public:
    static void Describe(Type<MediaListFilter>& type);

    static int FilterValue() { return filterValue(); }
    static bool MatchFilter(MediaType type) { return (int(type) & filterValue()) != 0; }
    void InitFilter();
    void UpdateFilterValue();

    Ref<SceneObject> filterPanel;
    Shared<Template> filterTogglePrefab;  ///< With a `Toggle` and a `Text` below it.
    std::vector<std::pair<MediaType, Ref<ui::Toggle>>> toggleDict;
    Event<> filterChanged;

private:
    static inline const Static<int> filterValue{-1};

    void OnCreate() override { InitFilter(); }
};

/// The icons of media without a preview of their own.
struct MediaThumbnailManager {
    static void Describe(Type<MediaThumbnailManager>& type);

    ui::Sprite GetThumbnail(MediaType type) const;

    ui::Sprite _3D, PNG, JPG, GLB;
};

/// Loads a medium's preview from the back end into its image, once the image is shown.
class MediaPreview : public Component {
public:
    static void Describe(Type<MediaPreview>& type);

    void SetIdentifier(std::string identifier);

    std::string identifierToLoadOnEnable;

private:
    void OnEnable() override;
    Routine Load(std::string identifier);
};

/// One entry of the library.
class MediumButton : public Component {
public:
    static void Describe(Type<MediumButton>& type);

    void SetMediaInfo(std::string mediumName, std::string mediaObjectId, MediaType mimeType, std::string description,
                      bool isPublic, std::string owner_uuid);
    /// Places the medium where the entry's icon is.
    void SpawnMedium();
    WorkspaceObjectProperties CreateProps() const;
    void ToggleAddMediumButton(bool state);
    /// Asks whether it is private or for the team; without a dialog, switches between the two.
    void OnAccessChangeButton();
    void ConfirmAccessChange(int selected);
    void ShowAccess();

    Ref<ui::Button> addButton, accessChangeButton;
    Ref<ui::Image> accessImage, genericThumbnail, uploadedThumbnail;
    ui::Sprite privateAccessSprite = ui::Sprite::Icon("lock"), publicAccessSprite = ui::Sprite::Icon("group");
    Ref<ui::Text> LabelText;
    Ref<ui::Text> detailText;  ///< The description, or else the kind of medium.

    std::string mediumName, identifier, description, owner_uuid;
    MediaType mediumType = MediaType::other;
    bool isPublic = false;

private:
    void OnCreate() override;
};

/// The scrolling list of what can be placed: the user's media from the back end and, if asked, the built-in objects.
class MediaListManager : public Component, public IMediaList {
public:
    enum class MediaSortingProperty { DateOfChange, Name, Type };

    static void Describe(Type<MediaListManager>& type);

    /// Rebuilds the whole list.
    Routine UpdateMediaList();
    void UpdateButtonList() { StartRoutine(UpdateMediaList()); }
    void ToggleContentCreation(bool state) override;
    void ResetMenuView();
    void OnPropertyFilterChanged(int index);
    void OnSortOrderChanged(bool descending);
    void OnOwnersipFilterChanged(int index);
    Ref<ui::Image> GetThumbnailImage(MediumButton& button) const;
    void SetStartValues();
    /// The back end's media in the order that the controls ask for.
    std::vector<MediaObject> Sorted() const;

    Shared<Template> mediaLibraryEntryPrefab;
    Ref<MediaListFilter> mediaListFilter;
    Ref<ui::Dropdown> sortingDropdown, ownershipDropdown;
    Ref<ui::Toggle> sortOrderToggle;
    std::vector<Ref<MediumButton>> allButtons;
    MediaSortingProperty sortingProperty = MediaSortingProperty::DateOfChange;
    bool sortDescending = true;
    MediaThumbnailManager thumbnails;
    bool showAllContents = false;
    std::vector<MediaObject> serverMediaObjects;
    bool isMediaLoadingDone = false;

private:
    void OnCreate() override;
    void OnEnable() override { UpdateButtonList(); }

    /// The child of the list that holds the entry.
    SceneObject& EntryOf(MediumButton& button) const;
    Ref<MediumButton> AddEntry(bool connected);
    void AddBuiltInEntry(const std::string& folder, const std::string& name, bool connected);
    void AddServerEntries(bool connected);
};

}  // namespace Orvane

namespace Orvane {

/// Asks whether a medium is private or shared with the team.
class AccessDialog : public Component {
public:
    static void Describe(Type<AccessDialog>& type);

    static constexpr const char* title = "Zugriffsberechtigung ändern";

    /// `onConfirm` gets 0 for private and 1 for team.
    void Open(bool isPublic, std::function<void(int)> onConfirm);
    void Confirm();
    void Cancel();

    Ref<SceneObject> dialog;
    Ref<ui::Dropdown> options;

private:
    std::function<void(int)> confirmed;
};

/// Loads the preview picture of a content bundle into its image, once the image is shown.
class AssetBundlePreview : public Component, public IAssetBundlePreview {
public:
    static void Describe(Type<AssetBundlePreview>& type);

    void SetIdentifier(std::string identifier) override;

    std::string identifierToLoadOnEnable;

private:
    void OnEnable() override;
    void StartLoading(std::string identifier);
    Routine Load(std::string identifier);

    RoutineHandle loading;  ///< A picture asked for earlier must not replace a later one.
};

}  // namespace Orvane
