/*
 * Registers the workspace's types with the scene registry. The types named here go in first, and
 * the drawing, edit mode and wall areas then add their own through one register function each, so
 * a new type in one of those areas belongs in its function and not in this list.
 */
#include "workspace/Register.h"

#include "workspace/drawing/RegisterDrawing.h"
#include "workspace/editmode/RegisterEditMode.h"
#include "workspace/library/MediaLibrary.h"
#include "workspace/library/MediumEditingPopup.h"
#include "workspace/media/FileOpenPanel.h"
#include "workspace/media/MediaController.h"
#include "workspace/media/ScreenshotController.h"
#include "workspace/media/ThumbnailCreator.h"
#include "workspace/notes/StickyNote.h"
#include "workspace/objects/OrvaneColorProperty.h"
#include "workspace/persistence/WorkspaceController.h"
#include "workspace/persistence/WorkspaceSyncer.h"
#include "workspace/wall/RegisterWall.h"

namespace Orvane {

void RegisterWorkspace(Registry& registry) {
    registry.Add<WorkspaceObject, OrvaneColorProperty, WorkspaceController, WorkspaceSyncer>();
    // These two live in the inner namespace and need their full name, since Prelude.h opens Orvane
    // to Quendral::Orvane and not the reverse.
    registry.Add<Quendral::Orvane::MediaController, Quendral::Orvane::StickyNote>();
    registry.Add<FileOpenPanel, ThumbnailCreator, ScreenshotController>();
    registry.Add<BuiltInMediaProperties, UploadButton, NewStickyNoteButton, MediaListFilter, MediaPreview, MediumButton,
                 MediaListManager>();
    registry.Add<MediumEditingPopup, AccessDialog, AssetBundlePreview>();
    Quendral::Orvane::RegisterDrawing(registry);
    Quendral::Orvane::RegisterEditMode(registry);
    Quendral::Orvane::RegisterWall(registry);
}

}  // namespace Orvane
