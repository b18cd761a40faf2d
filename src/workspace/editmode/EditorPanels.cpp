/*
 * Adapts the run-time editor's panels to the workspace through small, independent components. They
 * find the editor or its views when they need them and do nothing if these are absent. The colour
 * preview has the most logic: it passes a picked colour to the selected object, or else to a
 * colour property found in the scene.
 */
#include "workspace/editmode/EditorPanels.h"

#include "engine/scene/Search.h"
#include "rooms/Collaborators.h"
#include "shell/input/HotkeyManager.h"
#include "shell/modes/GamemodeManager.h"
#include "workspace/objects/OrvaneColorProperty.h"
#include "workspace/objects/WorkspaceObject.h"

namespace Orvane {
namespace {

// Compares the squared distance in RGBA with 1e-10, so a colour within 0.00001 of opaque white
// counts. Alpha takes part: white at alpha 0.5 gives 0.25 and is not white.
bool IsWhite(Color color) {
    const float dr = color.r - 1, dg = color.g - 1, db = color.b - 1, da = color.a - 1;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

void OrvaneColorLivePreview::Describe(Type<OrvaneColorLivePreview>& type) {
    type.Operation("OnColorChanged", &OrvaneColorLivePreview::OnColorChanged);
}

void OrvaneColorLivePreview::OnColorChanged(Color color) {
    if (IsWhite(color)) return;
    const Ref<RuntimeEditor> editor = RuntimeEditor::Find();
    // With several objects selected, the first one alone takes the colour.
    const Ref<SceneObject> chosen = editor && !editor->Selection().empty() ? editor->Selection().front() : nullptr;
    // A selected workspace object takes the colour for everyone; selecting it took its state authority.
    if (const Ref<WorkspaceObject> placed = chosen ? chosen->GetComponent<WorkspaceObject>() : nullptr) {
        placed->SetColor(color);
        return;
    }
    Ref<OrvaneColorProperty> property = chosen ? chosen->GetComponentInChildren<OrvaneColorProperty>() : nullptr;
    // With no property on the selection or below it, or with nothing selected, the first enabled
    // property in the scene takes the colour.
    if (!property) {
        for (const Ref<OrvaneColorProperty>& each : FindAll<OrvaneColorProperty>())
            if (each->Enabled()) {
                property = each;
                break;
            }
    }
    if (property) property->SetColor(color);
}

void OrvaneEditmodeStopDragDrop::Describe(Type<OrvaneEditmodeStopDragDrop>& type) {
    type.Field("hierarchy", &OrvaneEditmodeStopDragDrop::hierarchy);
}

void OrvaneEditmodeStopDragDrop::OnEnable() {
    // Inactive views are searched too, so a hierarchy panel that is still hidden is found. Once
    // found it is kept for later enables.
    if (!hierarchy) hierarchy = FindFirst<HierarchyView>(Inactive::Include);
    if (hierarchy) hierarchy->allowDragging = false;
}

void UIScaleOverride::Describe(Type<UIScaleOverride>& type) {
    type.Field("Scale", &UIScaleOverride::Scale);
}

void UIScaleOverride::OnEditorExist() {
    // Does nothing while there is no editor; the method is public, so it can be called again once
    // one exists.
    if (const Ref<RuntimeEditor> editor = RuntimeEditor::Find()) editor->uiScale = Scale;
}

void OpenLibraryButtonHandler::Describe(Type<OpenLibraryButtonHandler>& type) {
    type.Field("library", &OpenLibraryButtonHandler::library);
    type.Operation("OpenLibrary", &OpenLibraryButtonHandler::OpenLibrary);
}

void OpenLibraryButtonHandler::OpenLibrary() {
    // Edit mode is left before anything is opened, because EditModeController closes the player's
    // menu when the mode changes.
    if (const Ref<GamemodeManager> modes = GamemodeManager::Instance()) modes->DisableEditMode();
    if (library) {
        library->SetActive(true);
    } else if (const Ref<IMainMenu> menu = HotkeyManager::MainMenu()) {
        menu->OpenMenu();
        menu->OnButtonMediaCenter();
    }
}

void OrvaneEditmodeLayout::Describe(Type<OrvaneEditmodeLayout>& type) {
    type.Field("hidden", &OrvaneEditmodeLayout::hidden);
}

void OrvaneEditmodeLayout::OnStart() {
    // Happens once, at the start; a part that is activated later stays visible.
    for (const Ref<SceneObject>& part : hidden)
        if (part) part->SetActive(false);
    if (const Ref<EditorLayout> layout = GetComponent<EditorLayout>()) {
        layout->hierarchyShare = 0.125f;
        layout->sceneShare = 0.7692308f;
    }
}

}  // namespace Orvane
