/*
 * Adds the editor's component types to the registry that the caller passes in, so that they can be
 * looked up there by type.
 */
#include "engine/editor/Register.h"

#include "engine/editor/EditorSwitch.h"
#include "engine/editor/SceneViewCamera.h"
#include "engine/editor/TransformHandles.h"
#include "engine/editor/Windows.h"

namespace engine {

void RegisterEditor(Registry& registry) {
    registry.Add<ExposeToEditor, RuntimeEditor, HierarchyItem, HierarchyView, ColorPicker, InspectorView>();
    registry.Add<EditorLayout, TransformHandles, SceneViewCamera, EditorSwitch>();
}

}  // namespace engine
