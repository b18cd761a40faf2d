#pragma once

#include "engine/core/records/WorkspaceSnapshot.h"
#include "workspace/Prelude.h"

// What a workspace object may carry besides its `WorkspaceObject`.

namespace Orvane {

/// A pen drawing, beside the `WorkspaceObject`.
struct IDrawing {
    virtual ~IDrawing() = default;
    /// From the networked state alone: it is also asked before the drawing's own `OnSpawned`.
    virtual DrawProperties GetDrawProperties() const = 0;
    /// On the restoring peer, before the spawned callbacks. The record is as it was stored, so its count may be wrong.
    virtual void RestoreDraw(const DrawProperties& properties) = 0;
    /// It lies on a board while erasing is enabled.
    virtual bool IsErasedByMouseGrab() const = 0;
};

/// The edit-mode side of a workspace object, beside its `WorkspaceObject`.
struct IModifiable {
    virtual ~IModifiable() = default;
    /// `state` is false while the object is locked.
    virtual void InteractabilityChanged(bool state) = 0;
    virtual void StateAuthorityChanged() = 0;
    /// The medium has loaded; with the stored name of the object.
    virtual void ContentLoaded(const std::string& name) = 0;
};

/// Something that the desktop camera can focus on, anywhere in a workspace object.
struct IFocusTarget {
    virtual ~IFocusTarget() = default;
    /// The object is going away. Does nothing unless the focus is on it.
    virtual void LeaveFocus() = 0;
};

}  // namespace Orvane
