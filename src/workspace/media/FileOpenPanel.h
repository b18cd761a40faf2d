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
    /// nothing when the user cancels. One pick unless `multiselect`.
    Task<std::vector<std::filesystem::path>> OpenFilePanel(std::string title, std::filesystem::path folder,
                                                           std::vector<Filter> filters, bool multiselect);
    void Choose(std::filesystem::path file);
    void Cancel();
    bool IsOpen() const { return isOpen; }

    /// The files directly in `folder` that pass one of the filters, by name. Safe on any thread.
    static std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder,
                                                        const std::vector<Filter>& filters);

    Ref<SceneObject> panel;
    Ref<ui::Text> titleText;
    Ref<SceneObject> list;           ///< Takes one entry per file.
    Shared<Template> entryTemplate;  ///< With a `Text` and a `Button` below it.

private:
    void ShowEntries(const std::vector<std::filesystem::path>& files);

    std::vector<std::filesystem::path> chosen;
    bool isOpen = false, answered = false;
};

}  // namespace Orvane
