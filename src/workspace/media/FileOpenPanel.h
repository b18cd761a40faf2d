#pragma once

#include <filesystem>

#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Text.h"
#include "workspace/Prelude.h"

namespace Orvane {

/// Lets the user pick files of the local disk from a list in a panel.
class FileOpenPanel : public Component {
public:
    struct Filter {
        std::string name;
        std::vector<std::string> extensions;  ///< Without the dot, compared in lower case.
    };

    static void Describe(Type<FileOpenPanel>& type);

    /// Lists `folder` (the user's home when empty) on a worker thread, shows the panel and waits for a choice. Gives
    /// nothing when the user cancels. One pick unless `multiselect`. With a `folderTemplate` the user may go into the
    /// folders shown and up again, each listed anew on the worker.
    Task<std::vector<std::filesystem::path>> OpenFilePanel(std::string title, std::filesystem::path folder,
                                                           std::vector<Filter> filters, bool multiselect);
    void Choose(std::filesystem::path file);
    /// Shows that folder instead.
    void Browse(std::filesystem::path folder);
    void Cancel();
    bool IsOpen() const { return isOpen; }
    const std::filesystem::path& ShownFolder() const { return shownFolder; }

    /// The files directly in `folder` that pass one of the filters, by name. Safe on any thread.
    static std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder,
                                                        const std::vector<Filter>& filters);
    /// The folders directly in `folder` that are not hidden, by name. Safe on any thread.
    static std::vector<std::filesystem::path> ListFolders(const std::filesystem::path& folder);

    Ref<SceneObject> panel;
    Ref<ui::Text> titleText;
    Ref<ui::Text> folderText;         ///< Shows where the list is.
    Ref<SceneObject> list;            ///< Takes one entry per folder and file.
    Shared<Template> entryTemplate;   ///< With a `Text` and a `Button` below it.
    Shared<Template> folderTemplate;  ///< The same for a folder; without one only files are listed.

private:
    struct Listing {
        std::vector<std::filesystem::path> folders, files;
    };

    void ShowEntries(const std::filesystem::path& folder, const Listing& listing);
    void AddEntry(const Shared<Template>& look, const std::string& label, std::function<void()> onClick);

    std::vector<std::filesystem::path> chosen;
    std::optional<std::filesystem::path> nextFolder;
    std::filesystem::path shownFolder;
    bool isOpen = false, answered = false;
};

}  // namespace Orvane
