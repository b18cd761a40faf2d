#pragma once

#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "menus/Prelude.h"
#include "presence/avatars/AvatarList.h"
#include "presence/avatars/AvatarThumbnailBehaviour.h"

namespace Orvane {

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
    Shared<Template> pageTemplate;
    /// A tile: an `AvatarThumbnailBehaviour` with a `Button`.
    Shared<Template> thumbnailPrefab;
    Ref<ui::Button> prevPageButton, nextPageButton;
    Ref<ui::Text> pageCounter;
    int maxThumbnailsPerPage = 12;

    std::vector<std::vector<BuiltInAvatar>> templatePagesData;
    std::vector<Ref<SceneObject>> pages;
    std::vector<std::vector<Ref<AvatarThumbnailBehaviour>>> thumbnailButtons;
    int currentPage = 0;
    Ref<AvatarThumbnailBehaviour> selectedThumbnail;

private:
    Ref<AvatarThumbnailBehaviour> TileOf(const std::string& avatarID, int* page = nullptr) const;
};

}  // namespace Orvane
