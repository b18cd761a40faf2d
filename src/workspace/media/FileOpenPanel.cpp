/*
 * Runs a file picker as one coroutine that alternates between listing a folder on a worker and
 * waiting for a click. The click handlers do no listing themselves: `Choose`, `Browse` and
 * `Cancel` only write `chosen`, `nextFolder` and `answered`, and `OpenFilePanel` waits on these
 * three and reacts. As they are members, one component serves one selection at a time. The two
 * listing functions touch no members, which lets them run on the worker.
 */
#include "workspace/media/FileOpenPanel.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ui/widgets/Button.h"

namespace Orvane {

namespace {

std::string Lowered(std::string text) {
    // The cast matters: `std::tolower` is undefined for negative values, which the bytes of a
    // non-ASCII name can be where `char` is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    return home ? std::filesystem::path(home) : std::filesystem::current_path();
}

}  // namespace

void FileOpenPanel::Describe(Type<FileOpenPanel>& type) {
    type.Field("panel", &FileOpenPanel::panel);
    type.Field("titleText", &FileOpenPanel::titleText);
    type.Field("folderText", &FileOpenPanel::folderText);
    type.Field("list", &FileOpenPanel::list);
    type.Field("entryTemplate", &FileOpenPanel::entryTemplate);
    type.Field("folderTemplate", &FileOpenPanel::folderTemplate);
    type.Operation("Cancel", &FileOpenPanel::Cancel);
}

std::vector<std::filesystem::path> FileOpenPanel::ListFiles(const std::filesystem::path& folder,
                                                            const std::vector<Filter>& filters) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With `error` passed, a folder that cannot be opened gives an empty range, so the result is
    // an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) continue;
        std::string extension = Lowered(entry.path().extension().string());
        // "Photo.PNG" gives ".png" and then "png", the form the filters use. A name without an
        // extension stays empty, so it passes only if there are no filters or one lists an empty
        // extension.
        if (!extension.empty()) extension.erase(0, 1);
        const bool accepted = filters.empty() || std::ranges::any_of(filters, [&](const Filter& filter) {
                                  return std::ranges::find(filter.extensions, extension) != filter.extensions.end();
                              });
        if (accepted) files.push_back(entry.path());
    }
    std::ranges::sort(files);
    return files;
}

std::vector<std::filesystem::path> FileOpenPanel::ListFolders(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_directory(error) && !entry.path().filename().string().starts_with('.'))
            folders.push_back(entry.path());
    }
    std::ranges::sort(folders);
    return folders;
}

Task<std::vector<std::filesystem::path>> FileOpenPanel::OpenFilePanel(std::string title, std::filesystem::path folder,
                                                                      std::vector<Filter> filters, bool multiselect) {
    isOpen = true;
    answered = false;
    chosen.clear();
    nextFolder = folder.empty() ? HomeFolder() : folder;
    if (titleText) titleText->SetText(title);
    if (panel) panel->SetActive(true);
    const auto done = [this, multiselect] { return answered || (!multiselect && !chosen.empty()); };
    while (!done()) {
        if (nextFolder) {
            // Emptying `nextFolder` before the wait lets a `Browse` made during the listing count
            // as a new request, which the next turn of the loop serves.
            const std::filesystem::path shown = *std::exchange(nextFolder, std::nullopt);
            Listing listing;
            const bool browsing = bool(folderTemplate);
            // The captures by reference hold because the locals of this coroutine stay alive
            // across the `co_await`.
            co_await RunOnWorker([&] {
                if (browsing) listing.folders = ListFolders(shown);
                listing.files = ListFiles(shown, filters);
            });
            ShowEntries(shown, listing);
        }
        co_await Until([this, done] { return nextFolder || done(); });
    }
    if (panel) panel->SetActive(false);
    isOpen = false;
    co_return chosen;
}

void FileOpenPanel::ShowEntries(const std::filesystem::path& folder, const Listing& listing) {
    // Set before the check below, so `ShownFolder` is up to date even without a list to fill.
    shownFolder = folder;
    if (folderText) folderText->SetText(folder.string());
    if (!list || !entryTemplate) return;
    list->DestroyChildren();
    // At a root such as "/", `parent_path()` gives the same path again, so no ".." entry is added
    // there.
    if (folderTemplate && folder.has_parent_path() && folder.parent_path() != folder)
        AddEntry(folderTemplate, "..", [this, up = folder.parent_path()] { Browse(up); });
    for (const std::filesystem::path& inner : listing.folders)
        AddEntry(folderTemplate, inner.filename().string(), [this, inner] { Browse(inner); });
    for (const std::filesystem::path& file : listing.files)
        AddEntry(entryTemplate, file.filename().string(), [this, file] { Choose(file); });
}

void FileOpenPanel::AddEntry(const Shared<Template>& look, const std::string& label, std::function<void()> onClick) {
    const auto entry = Instantiate(look, {.parent = list});
    if (const auto text = entry->GetComponentInChildren<ui::Text>(Inactive::Include)) text->SetText(label);
    if (const auto button = entry->GetComponentInChildren<ui::Button>(Inactive::Include))
        button->OnClick.Subscribe(this, std::move(onClick));
}

void FileOpenPanel::Choose(std::filesystem::path file) {
    if (isOpen) chosen.push_back(std::move(file));
}

void FileOpenPanel::Browse(std::filesystem::path folder) {
    if (isOpen) nextFolder = std::move(folder);
}

void FileOpenPanel::Cancel() {
    // Dropping the picks is what makes `OpenFilePanel` return an empty list.
    chosen.clear();
    answered = true;
}

}  // namespace Orvane
