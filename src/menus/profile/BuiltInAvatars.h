#pragma once

#include "engine/scene/content/Asset.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/Values.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "menus/Prelude.h"

namespace Orvane::Menus {

/// An avatar that ships with the application. Its id is one that the avatar service knows.
struct BuiltInAvatar {
    static void Describe(Type<BuiltInAvatar>& type);

    std::string id;
    ui::Sprite thumbnail;
    Color color = Color::white;  ///< Of the thumbnail.
};

/// The avatars that ship with the application.
class BuiltInAvatarList : public Asset {
public:
    static void Describe(Type<BuiltInAvatarList>& type);

    const BuiltInAvatar* Find(std::string_view id) const;

    std::vector<BuiltInAvatar> builtInAvatar;
};

/// The first run of 24 lower-case letters and digits anywhere in the text, else the whole text when it is six
/// upper-case letters or digits, else "". So a link that holds an id gives the id.
std::string IsolateAvatarID(std::string_view text);

/// A tile of the avatar grid: a picture, and a border while it is chosen.
class AvatarTile : public Component {
public:
    static void Describe(Type<AvatarTile>& type);

    void AssignThumbnail(const BuiltInAvatar& avatar);
    void Select(bool showSelectionBorder);
    bool IsSelected() const { return selected; }

    Ref<ui::Image> picture, border;
    Ref<ui::Button> button;

private:
    bool selected = false;
};

/// Lays the built-in avatars out on pages of tiles, opens on the page of the user's avatar and marks its tile. A
/// click hands the avatar's id to whoever set the grid up.
class BuiltInAvatarSelection : public Component {
public:
    static void Describe(Type<BuiltInAvatarSelection>& type);

    void SetupBuiltInAvatarPages(const std::vector<BuiltInAvatar>& bAvatars,
                                 Delegate<void(const std::string&)> templateSelectionMethod,
                                 const std::string& currentAvatarID);
    void SplitIntoPages(const std::vector<BuiltInAvatar>& avatars);
    void SetupPages(Delegate<void(const std::string&)> method);
    void JumpToSelectedBuiltInAvatar(const std::string& avatarID);
    void SetupPageButtons();
    void ChangePage(int page);
    void ChangePage(bool forward);
    void NextPage() { ChangePage(true); }
    void PreviousPage() { ChangePage(false); }
    void SetPageCounter();
    void SelectBuiltInAvatar(const std::string& avatarID);
    int PageCount() const { return static_cast<int>(pages.size()); }

    Ref<SceneObject> pageContainer;
    Shared<Template> pageTemplate, thumbnailPrefab;
    Ref<ui::Button> prevPageButton, nextPageButton;
    Ref<ui::Text> pageCounter;
    int maxThumbnailsPerPage = 12;

    std::vector<std::vector<BuiltInAvatar>> templatePagesData;
    std::vector<Ref<SceneObject>> pages;
    std::vector<std::vector<Ref<AvatarTile>>> thumbnailButtons;
    int currentPage = 0;
    Ref<AvatarTile> selectedThumbnail;

private:
    Ref<AvatarTile> TileOf(const std::string& avatarID, int* page = nullptr) const;
};

}  // namespace Orvane::Menus
