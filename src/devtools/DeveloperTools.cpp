/*
 * Applies one answer, whether the developer tools are offered, in two places: when a
 * `DeveloperOnly` object is created, and again when a tool's scene is requested, so hiding the tab
 * is not the only barrier.
 */
#include "devtools/DeveloperTools.h"

#include "backend/CustomizationSetting.h"
#include "rooms/lifecycle/RoomController.h"

namespace Orvane {

bool DeveloperTools::Enabled() {
    return Service<DeveloperTools>().enabled || CustomizationLoader::Setting().developerTools;
}

void DeveloperOnly::Describe(Type<DeveloperOnly>&) {}

void DeveloperOnly::OnCreate() {
    if (!DeveloperTools::Enabled()) Owner().SetActive(false);
}

void DeveloperPage::Describe(Type<DeveloperPage>& type) {
    type.Operation("OpenTool", &DeveloperPage::OpenTool);
}

void DeveloperPage::OpenTool(const std::string& scene) {
    if (!DeveloperTools::Enabled()) return Log::Warning("The developer tools are not enabled in this run");
    const Ref<RoomController> room = RoomController::instance();
    // Presses during a room change are dropped, not queued.
    if (!room || room->IsLoading()) return;
    Log::Info("Opening the developer tool {}", scene);
    room->EnterRoom("", scene, LoadMode::BuiltIn, false);
}

}  // namespace Orvane
