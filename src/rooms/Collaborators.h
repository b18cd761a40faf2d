#pragma once

#include "backend/Records.h"
#include "engine/ui/graphics/Image.h"
#include "rooms/Prelude.h"
#include "sdk/bridge/Markers.h"

// What the room lifecycle asks of components on higher floors. Each is searched for in the scene when it is needed,
// inactive objects included, and a step whose collaborator is absent is skipped.

namespace Orvane {

struct IStartMenu {
    virtual ~IStartMenu() = default;
    /// Run once the start room has loaded.
    virtual Routine ShowStartOrMainMenu() = 0;
    virtual void CloseMainMenu() = 0;
};

struct IPlayerMenu {
    virtual ~IPlayerMenu() = default;
    virtual void Close() = 0;
};

struct IFirstTimeHelp {
    virtual ~IFirstTimeHelp() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

struct IOnScreenHelp {
    virtual ~IOnScreenHelp() = default;
    virtual void HideHelp() = 0;
    /// Someone joined or left a session of the room; the hints say whether the user is alone.
    virtual void PeersChanged() = 0;
};

/// On the desktop character: takes up the direction in which it was just placed.
struct IMouseLook {
    virtual ~IMouseLook() = default;
    virtual void InitMouseLook() = 0;
};

/// The rooms that the back end offers.
struct IContentList {
    virtual ~IContentList() = default;
    virtual std::vector<Quendral::Orvane::Platform::Content> GetContentList() const = 0;

    Event<> OnContentListUpdate;
};

/// The one popup through which a room or a workspace is entered. An empty thumbnail shows the default picture.
struct IRoomEnteringPopup {
    virtual ~IRoomEnteringPopup() = default;
    virtual void Show(const Quendral::Orvane::Platform::Content& content, Ref<ui::Image> thumbnail) = 0;
    virtual void Show(const Quendral::Orvane::Platform::Workspace& workspace, Ref<ui::Image> thumbnail) = 0;
};

/// Loads and saves the objects of the open workspace.
struct IWorkspaceController {
    virtual ~IWorkspaceController() = default;
    /// Empty when no workspace is open.
    virtual void SetWorkspaceIdentifier(std::string identifier) = 0;
    virtual void LoadOnline() = 0;
    virtual Routine DirtyCheckRoutine(bool throttled) = 0;
    virtual bool WorkspaceIsDirty() = 0;
    virtual void Save() = 0;
    virtual bool IsSaving() const = 0;
};

/// Marks the networked object whose presence says that a peer holds the workspace open.
struct IWorkspaceSyncer {
    virtual ~IWorkspaceSyncer() = default;
};

/// Marks the component that is disabled in a single-user room.
struct IVoiceClient {
    virtual ~IVoiceClient() = default;
};

struct IConnectionStateDisplay {
    virtual ~IConnectionStateDisplay() = default;
    virtual void ToggleImage(bool connected) = 0;
};

struct IMediaList {
    virtual ~IMediaList() = default;
    virtual void ToggleContentCreation(bool connected) = 0;
};

/// Marks a component whose object is switched off while it is far away.
struct IMediaWall {
    virtual ~IMediaWall() = default;
};

/// A button that opens a web page, made from a room's link marker.
struct ILinkButton {
    virtual ~ILinkButton() = default;
    /// Takes the address, the label and the colours of the marker.
    virtual void InitValues(const Quendral::Orvane::LinkButton& marker) = 0;
    /// A flat one lies on a surface; the others stand in the world.
    virtual bool IsFlat() const = 0;
};

struct IInfoObject {
    virtual ~IInfoObject() = default;
    /// Called in every frame in which the information beam rests on it.
    virtual void ShowInfo() = 0;
};

}  // namespace Orvane
