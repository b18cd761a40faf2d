#pragma once

#include "backend/Records.h"
#include "common/RoomEvents.h"
#include "engine/core/records/WorkspaceSnapshot.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Template.h"
#include "rooms/Collaborators.h"
#include "shell/Prelude.h"

// What the shell asks of components on higher floors: the menus, the desktop character, edit mode, the workspace
// and the voice recorder. Each is searched for in the scene when it is needed, inactive objects included, and a
// step whose collaborator is absent is skipped.

namespace Orvane {

/// The in-room main menu.
struct IMainMenu {
    virtual ~IMainMenu() = default;
    virtual bool IsOpen() const = 0;
    /// Does nothing while the welcome or registration screen is shown.
    virtual void OpenMenu() = 0;
    virtual void CloseMenu() = 0;
    virtual void OnButtonMediaCenter() = 0;
};

/// The start menu's own main-menu page, which dialogs close while they are open.
struct IStartMenuPage {
    virtual ~IStartMenuPage() = default;
    virtual bool IsMainMenuOpen() const = 0;
    virtual void OpenMainMenu() = 0;
    virtual void CloseMainMenu() = 0;
};

/// The desktop character's walking, flight and view.
struct IDesktopMovement {
    virtual ~IDesktopMovement() = default;
    virtual void EnableMovement(bool enable) = 0;
    virtual void EnableMouseLook(bool enable) = 0;
    virtual void ToggleMovementMode() = 0;
    virtual void SetForcedFlightMode(bool forced) = 0;
    virtual void SetForcedNoFlightMode(bool forced) = 0;
};

struct IPlayerViewChanger {
    virtual ~IPlayerViewChanger() = default;
    virtual void SetForcedFirstPersonView(bool forced) = 0;
};

/// The runtime editor of a workspace.
struct IEditMode {
    virtual ~IEditMode() = default;
    /// Whether its canvas is shown.
    virtual bool IsEditModeShown() const = 0;
};

/// The placed objects of the open workspace.
struct IWorkspaceObjects {
    virtual ~IWorkspaceObjects() = default;
    /// Empty in an ordinary room.
    virtual std::string WorkspaceIdentifier() const = 0;
    virtual void CreateWorkspaceObject(const WorkspaceObjectProperties& properties, bool isRestoredFromSave) = 0;
};

template <class T>
Ref<T> FindCollaborator() {
    return FindFirst<T>(Inactive::Include);
}

}  // namespace Orvane
