#include "workspace/media/FileOpenPanel.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ui/widgets/Button.h"

namespace Orvane {

namespace {

std::string Lowered(std::string text) {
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
    type.Field("list", &FileOpenPanel::list);
    type.Field("entryTemplate", &FileOpenPanel::entryTemplate);
    type.Operation("Cancel", &FileOpenPanel::Cancel);
}

std::vector<std::filesystem::path> FileOpenPanel::ListFiles(const std::filesystem::path& folder,
                                                            const std::vector<Filter>& filters) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) continue;
        std::string extension = Lowered(entry.path().extension().string());
        if (!extension.empty()) extension.erase(0, 1);
        const bool accepted = filters.empty() || std::ranges::any_of(filters, [&](const Filter& filter) {
                                  return std::ranges::find(filter.extensions, extension) != filter.extensions.end();
                              });
        if (accepted) files.push_back(entry.path());
    }
    std::ranges::sort(files);
    return files;
}

Task<std::vector<std::filesystem::path>> FileOpenPanel::OpenFilePanel(std::string title, std::filesystem::path folder,
                                                                      std::vector<Filter> filters, bool multiselect) {
    if (folder.empty()) folder = HomeFolder();
    isOpen = true;
    answered = false;
    chosen.clear();
    std::vector<std::filesystem::path> files;
    co_await RunOnWorker([&] { files = ListFiles(folder, filters); });
    if (titleText) titleText->SetText(title);
    ShowEntries(files);
    if (panel) panel->SetActive(true);
    co_await Until([this, multiselect] { return answered || (!multiselect && !chosen.empty()); });
    if (panel) panel->SetActive(false);
    isOpen = false;
    co_return chosen;
}

void FileOpenPanel::ShowEntries(const std::vector<std::filesystem::path>& files) {
    if (!list || !entryTemplate) return;
    list->DestroyChildren();
    for (const std::filesystem::path& file : files) {
        const auto entry = Instantiate(entryTemplate, {.parent = list});
        if (const auto label = entry->GetComponentInChildren<ui::Text>(Inactive::Include))
            label->SetText(file.filename().string());
        if (const auto button = entry->GetComponentInChildren<ui::Button>(Inactive::Include))
            button->OnClick.Subscribe(this, [this, file] { Choose(file); });
    }
}

void FileOpenPanel::Choose(std::filesystem::path file) {
    if (isOpen) chosen.push_back(std::move(file));
}

void FileOpenPanel::Cancel() {
    chosen.clear();
    answered = true;
}

}  // namespace Orvane
