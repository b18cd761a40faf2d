/*
 * Spreads the built-in avatars over pages of thumbnails, lets the user leaf through them and marks
 * the chosen one. SetupBuiltInAvatarPages drives the set-up, from slicing the list to building the
 * objects and opening the page of the current avatar. pages and thumbnailButtons run in parallel,
 * so one index means the same page in both. A tile is found again by the name of its object, which
 * is built from the avatar's id.
 */
#include "menus/profile/BuiltInAvatarSelection.h"

#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Text.h"

namespace Orvane {

void BuiltInAvatarSelection::Describe(Type<BuiltInAvatarSelection>& type) {
    type.Field("pageContainer", &BuiltInAvatarSelection::pageContainer).Required();
    type.Field("pageTemplate", &BuiltInAvatarSelection::pageTemplate).Required();
    type.Field("thumbnailPrefab", &BuiltInAvatarSelection::thumbnailPrefab).Required();
    type.Field("prevPageButton", &BuiltInAvatarSelection::prevPageButton);
    type.Field("nextPageButton", &BuiltInAvatarSelection::nextPageButton);
    type.Field("pageCounter", &BuiltInAvatarSelection::pageCounter);
    type.Field("maxThumbnailsPerPage", &BuiltInAvatarSelection::maxThumbnailsPerPage);
    type.Operation("NextPage", &BuiltInAvatarSelection::NextPage);
    type.Operation("PreviousPage", &BuiltInAvatarSelection::PreviousPage);
}

// The order matters: the pages are built from the slices, the jump searches the finished tiles,
// and the counter shows the page the jump has set.
void BuiltInAvatarSelection::SetupBuiltInAvatarPages(const std::vector<BuiltInAvatar>& bAvatars,
                                                     Delegate<void(const std::string&)> templateSelectionMethod,
                                                     const std::string& currentAvatarID) {
    SplitIntoPages(bAvatars);
    SetupPages(std::move(templateSelectionMethod));
    JumpToSelectedBuiltInAvatar(currentAvatarID);
    SetupPageButtons();
}

void BuiltInAvatarSelection::SplitIntoPages(const std::vector<BuiltInAvatar>& avatars) {
    templatePagesData.clear();
    // At least one per page, as a step of zero would keep the loop from ending. With 8 per page,
    // 20 avatars give pages of 8, 8 and 4; an empty list gives none.
    const size_t perPage = std::max(1, maxThumbnailsPerPage);
    for (size_t i = 0; i < avatars.size(); i += perPage) {
        templatePagesData.emplace_back(avatars.begin() + i, avatars.begin() + std::min(avatars.size(), i + perPage));
    }
}

void BuiltInAvatarSelection::SetupPages(Delegate<void(const std::string&)> method) {
    for (const auto& run : templatePagesData) {
        const auto page = Instantiate(pageTemplate, {.parent = pageContainer});
        pages.push_back(page);
        auto& tiles = thumbnailButtons.emplace_back();
        for (const BuiltInAvatar& avatar : run) {
            const auto object = Instantiate(thumbnailPrefab, {.parent = page});
            const std::string id = avatar.Name();
            // TileOf and SelectBuiltInAvatar build the same name to find this tile, so the three
            // spellings must change together.
            object->SetName("BuiltIn Avatar" + id);
            const Ref<AvatarThumbnailBehaviour> tile = object->GetComponent<AvatarThumbnailBehaviour>();
            tile->AssignThumbnail(avatar.thumbnail);
            if (const auto button = object->GetComponent<ui::Button>()) {
                // Holds its own copies of the delegate and the id, since the click comes long
                // after this loop.
                button->OnClick.Subscribe(this, [method, id] { method(id); });
            }
            tiles.push_back(tile);
        }
    }
}

// Writes to page only on a match, so the caller's value survives a failed search.
Ref<AvatarThumbnailBehaviour> BuiltInAvatarSelection::TileOf(const std::string& avatarID, int* page) const {
    const std::string name = "BuiltIn Avatar" + avatarID;
    for (size_t p = 0; p < thumbnailButtons.size(); ++p) {
        for (const auto& tile : thumbnailButtons[p]) {
            if (!tile || tile->Owner().Name() != name) continue;
            if (page) *page = static_cast<int>(p);
            return tile;
        }
    }
    return {};
}

void BuiltInAvatarSelection::JumpToSelectedBuiltInAvatar(const std::string& avatarID) {
    int page = 0;
    const auto tile = avatarID.empty() ? Ref<AvatarThumbnailBehaviour>{} : TileOf(avatarID, &page);
    // With no current avatar, or one that has no tile, the first page opens and nothing is marked.
    if (!tile) {
        ChangePage(0);
        return;
    }
    // ChangePage(int) only switches the objects, so the index is recorded here for the counter and
    // for leafing.
    currentPage = page;
    ChangePage(page);
    tile->Select(true);
    selectedThumbnail = tile;
}

// A single page needs no leafing, so the buttons and the counter are hidden below two pages.
void BuiltInAvatarSelection::SetupPageButtons() {
    const bool paged = pages.size() >= 2;
    for (const auto& button : {prevPageButton, nextPageButton}) {
        if (button) button->Owner().SetActive(paged);
    }
    if (pageCounter) pageCounter->Owner().SetActive(paged);
    if (paged) SetPageCounter();
}

void BuiltInAvatarSelection::ChangePage(int page) {
    for (size_t i = 0; i < pages.size(); ++i) pages[i]->SetActive(static_cast<int>(i) == page);
}

void BuiltInAvatarSelection::ChangePage(bool forward) {
    if (pages.empty()) return;
    const int count = PageCount();
    // Wraps at both ends. Going back adds count - 1 instead of subtracting 1, which keeps the
    // value from turning negative: with 3 pages, page 0 gives (0 + 2) % 3 = 2.
    currentPage = (currentPage + (forward ? 1 : count - 1)) % count;
    SetPageCounter();
    ChangePage(currentPage);
}

// Counts from one for the reader: index 0 of 3 pages shows 1/3.
void BuiltInAvatarSelection::SetPageCounter() {
    if (pageCounter) pageCounter->SetText(fmt::format("{}/{}", currentPage + 1, pages.size()));
}

// Moves the mark only: it neither turns the page nor calls the selection delegate. An empty or
// unknown id leaves nothing marked.
void BuiltInAvatarSelection::SelectBuiltInAvatar(const std::string& avatarID) {
    if (selectedThumbnail && selectedThumbnail->Owner().Name() == "BuiltIn Avatar" + avatarID) return;
    if (selectedThumbnail) selectedThumbnail->Select(false);
    selectedThumbnail = avatarID.empty() ? Ref<AvatarThumbnailBehaviour>{} : TileOf(avatarID);
    if (selectedThumbnail) selectedThumbnail->Select(true);
}

}  // namespace Orvane
