#pragma once

#include "devtools/Prelude.h"

namespace Orvane {

/// Whether this run offers the developer tools: `orvane --developer`, or a deployment whose `developerTools` is true.
struct DeveloperTools {
    static bool Enabled();

    bool enabled = false;  ///< Set from the command line.
};

/// Hides its object, for good, in a run without the developer tools: the main menu's "Developer" tab.
class DeveloperOnly : public Component {
public:
    static void Describe(Type<DeveloperOnly>& type);

private:
    void OnCreate() override;
};

/// The main menu's developer page: each of its buttons enters one tool's scene alone, as a room of its own, so that
/// the player menu's leave returns to the start room as from any other room.
class DeveloperPage : public Component {
public:
    static void Describe(Type<DeveloperPage>& type);

    /// A built-in scene by its name, e.g. "developer-api". Refused without the developer tools.
    void OpenTool(const std::string& scene);
};

}  // namespace Orvane
