/*
 * Provides the common ground for the shell tests: a fixture with a camera, the shell's managers
 * and fakes for the collaborators the shell talks to through interfaces. The fakes are ordinary
 * components that either record what they were asked to do or hand back values a test has set.
 * ShellTypes registers the modules and the fakes, and ShellScene passes it to its engine base
 * before loading its first scene text, since that text names those components.
 */
#pragma once

#include "backend/Register.h"
#include "engine/voice/Register.h"
#include "rooms/Register.h"
#include "sdk/Register.h"
#include "shell/Collaborators.h"
#include "shell/Register.h"
#include "support/interaction/Interacting.h"
#include "support/ui/Viewer.h"
#include "sync/Register.h"

namespace Orvane {

using namespace support;

/// Stands in for the desktop character's movement controller.
struct FakeMovement : Component, IDesktopMovement {
    static void Describe(Type<FakeMovement>&) {}

    void EnableMovement(bool enable) override { walking = enable; }
    void EnableMouseLook(bool enable) override { mouseLook = enable; }
    // Calls are counted rather than a flag flipped, so two toggles show up as 2 instead of looking
    // like none.
    void ToggleMovementMode() override { ++flightToggles; }
    void SetForcedFlightMode(bool forced) override { forcedFlight = forced; }
    void SetForcedNoFlightMode(bool) override {}

    bool walking = true, mouseLook = true, forcedFlight = false;
    int flightToggles = 0;
};

/// The menus and the workspace, as far as the player menu asks for them.
struct FakeRooms : Component, IContentList, IWorkspaceObjects, IRoomEnteringPopup {
    static void Describe(Type<FakeRooms>&) {}

    std::vector<Quendral::Orvane::Platform::Content> GetContentList() const override {
        // This one entry is what gives a menu test its "Lab" button to click.
        return {{.locationName = "Lab", .assetBundleName = "lab"}};
    }
    std::string WorkspaceIdentifier() const override { return workspace; }
    void CreateWorkspaceObject(const WorkspaceObjectProperties& properties, bool) override {
        placed.push_back(properties);
    }
    // Both overloads write to `shown`, so a test sees the name last shown, whether of a room or of
    // a workspace.
    void Show(const Quendral::Orvane::Platform::Content& content, Ref<ui::Image>) override {
        shown = content.locationName;
    }
    void Show(const Quendral::Orvane::Platform::Workspace& workspace, Ref<ui::Image>) override {
        shown = workspace.name;
    }

    std::string workspace, shown;
    std::vector<WorkspaceObjectProperties> placed;
};

/// The in-room main menu, as far as the shell sees it.
struct FakeMainMenu : Component, IMainMenu {
    static void Describe(Type<FakeMainMenu>&) {}
    bool IsOpen() const override { return open; }
    void OpenMenu() override { open = true; }
    void CloseMenu() override { open = false; }
    void OnButtonMediaCenter() override {}
    bool open = false;
};

// Inline because the header is included by several test sources, which would otherwise each define
// the function.
inline void ShellTypes(Registry& registry) {
    RegisterUpToInteraction(registry);
    RegisterSdk(registry);
    RegisterBackend(registry);
    RegisterSync(registry);
    RegisterRooms(registry);
    RegisterVoice(registry);
    RegisterShell(registry);
    registry.Add<FakeMovement, FakeRooms, FakeMainMenu>();
}

/// A desktop user before the shell's managers, with a camera at the origin looking along +z.
class ShellScene : public testing::Test, public ViewerAtEngine {
protected:
    // The eye is at a height of 1.65, which is why many scenes place their objects at y = 1.65:
    // they then lie straight ahead of the camera.
    ShellScene() : ViewerAtEngine(ShellTypes) {
        test.Load(R"({ "template": "ui/events" },
                     { "name": "Eye", "tag": "MainCamera", "position": [0, 1.65, 0], "Camera": {} },
                     { "name": "Shell", "HotkeyManager": {}, "GamemodeManager": {}, "FakeMovement": {} })");
        Step();
    }

    template <class T>
    static T& Get(std::string_view name) {
        // Finds inactive objects too, but dereferences both lookups unchecked, so the object and
        // its component must exist.
        return *FindByName(name, Inactive::Include)->GetComponent<T>();
    }
    static FakeMovement& Movement() { return *FindFirst<FakeMovement>(); }

    /// Notes `name` in `heard` whenever the event is raised.
    void Note(auto& event, std::string name) {
        // The handler accepts any arguments, so events with different signatures can be noted in
        // one list, in the order they were raised.
        event.Subscribe(&listener, [this, name](auto&&...) { heard.push_back(name); });
    }
    // Hands over the list and leaves it empty, so each call returns just the names noted since the
    // previous one.
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }

private:
    Object listener;
    std::vector<std::string> heard;
};

}  // namespace Orvane
