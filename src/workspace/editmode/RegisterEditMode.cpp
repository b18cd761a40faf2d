/*
 * Makes the components of edit mode known to the engine's registry in a single call.
 */
#include "workspace/editmode/RegisterEditMode.h"

#include "workspace/editmode/EditMode.h"
#include "workspace/editmode/EditorPanels.h"
#include "workspace/editmode/Gizmos.h"
#include "workspace/editmode/ModifiableObject.h"
#include "workspace/editmode/MouseOverInteractiveObject.h"
#include "workspace/editmode/ObjectList.h"
#include "workspace/objects/Deletable.h"

namespace Quendral::Orvane {

// Inside this namespace a plain Orvane would mean Quendral::Orvane. The directive needs its
// leading colons to reach the types of the outer namespace, which are registered beside
// MouseOverInteractiveObject.
void RegisterEditMode(Registry& registry) {
    using namespace ::Orvane;
    registry.Add<Deletable, DeleteHandler, MouseOverInteractiveObject>();
    registry.Add<ModifiableObject, ModifiableObjectList, ModifiableObjectListEntry, OrvaneEditmodeObjectLocker>();
    registry.Add<EditModeController, BoundsGizmo, SelectionGizmo, OrvaneColorLivePreview, OrvaneEditmodeStopDragDrop>();
    registry.Add<UIScaleOverride, OpenLibraryButtonHandler, EditModeToolbar, OrvaneEditmodeLayout>();
}

}  // namespace Quendral::Orvane
