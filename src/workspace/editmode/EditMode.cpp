/*
 * Switches between the player's view and the run-time editor when the game mode changes.
 * ToggleEditMode does the whole switch in one call: movement, look, editor parts, the two cameras
 * and the selection. The editor camera is placed at the player on the first entry and then keeps
 * its pose until a room load clears isEditorCameraSet.
 */
#include "workspace/editmode/EditMode.h"

#include "shell/input/HotkeyManager.h"

namespace Orvane {
namespace {

using MovementOptions = HotkeyManager::MovementOptions;

}  // namespace

void EditModeController::Describe(Type<EditModeController>& type) {
    type.Field("canvas", &EditModeController::canvas).Required();
    type.Field("transformHandles", &EditModeController::transformHandles);
    type.Field("handlesPipelineObject", &EditModeController::handlesPipelineObject);
    type.Field("editorRoot", &EditModeController::editorRoot);
    type.Field("playerCamera", &EditModeController::playerCamera);
    // Required: OnStart and ToggleEditMode use it without a check.
    type.Field("editorCamera", &EditModeController::editorCamera).Required();
    type.Field("hiddenWhileEditing", &EditModeController::hiddenWhileEditing);
    type.Operation("ToggleEditMode", &EditModeController::ToggleEditMode);
}

void EditModeController::OnCreate() {
    Singleton::OnCreate();
}

void EditModeController::OnStart() {
    editor = RuntimeEditor::Find();
    if (const Ref<GamemodeManager> modes = GamemodeManager::Instance())
        modes->OnGamemodeChanged.Subscribe(this, &EditModeController::GamemodeChanged);
    ::Orvane::RoomEvents::OnRoomLoaded().Subscribe(this, [this] { ResetEditorCamera(); });
    // Brings the scene into the state outside edit mode, whatever was left active in it.
    ToggleEditMode(false);
    editorCamera->Owner().SetTag("MainCamera");
    editorCamera->nearClip = 0.2f;
}

// Kept once found: the player's camera is switched off while editing, where a search would no longer find it.
Ref<Camera> EditModeController::PlayerCamera() {
    if (playerCamera) return playerCamera;
    for (const Ref<Camera>& camera : FindAll<Camera>()) {
        // The editor's camera carries the same tag after OnStart, so the tag alone would not tell
        // the two apart.
        if (camera != editorCamera && !camera->target && camera->Owner().Tag() == "MainCamera") {
            playerCamera = camera;
            break;
        }
    }
    return playerCamera;
}

// The player's menu closes on any mode change, but modes other than Edit and Default leave the
// editor as it is.
void EditModeController::GamemodeChanged(GamemodeManager::Gamemode mode) {
    if (const Ref<IPlayerMenu> menu = FindFirst<IPlayerMenu>(Inactive::Include)) menu->Close();
    if (mode == GamemodeManager::Gamemode::Edit) ToggleEditMode(true);
    if (mode == GamemodeManager::Gamemode::Default) ToggleEditMode(false);
}

void EditModeController::ToggleEditMode(bool state) {
    if (const Ref<HotkeyManager> hotkeys = HotkeyManager::Instance()) {
        if (state) {
            hotkeys->DisablePlayerMovement(MovementOptions::All);
            hotkeys->DisableToggleFlightModeHotkey();
        } else {
            hotkeys->EnablePlayerMovement(MovementOptions::All);
            hotkeys->EnableToggleFlightModeHotkey();
        }
        hotkeys->EnablePlayerMouseLook(!state);
    }
    // Found before the player's camera goes dark, which would leave the editor's as the main one.
    const Ref<Camera> player = PlayerCamera();
    for (const Ref<SceneObject>& part : {canvas, transformHandles, handlesPipelineObject, editorRoot})
        if (part) part->SetActive(state);
    for (const Ref<Component>& hidden : hiddenWhileEditing)
        if (hidden) hidden->SetEnabled(!state);
    // The flag is touched only on entering. Enter, leave and enter again keeps the camera where
    // the user left it; after a room load the next entry places it anew. It is set even when no
    // player camera was found.
    if (state && !std::exchange(isEditorCameraSet, true)) SetEditorCameraToPlayer();
    editorCamera->Owner().SetActive(state);
    if (player) player->Owner().SetActive(!state);
    // The selection is emptied in both directions, so nothing stays selected after leaving.
    if (editor) editor->Select({});
}

void EditModeController::SetEditorCameraToPlayer() {
    const Ref<Camera> player = PlayerCamera();
    if (!player) return;
    SceneObject& camera = editorCamera->Owner();
    // One unit above the player's camera.
    camera.SetPosition(player->Owner().Position() + Vec3{0, 1, 0});
    const Vec3 ahead = player->Owner().Forward();
    // The height is dropped and the rest normalised, so the downward tilt does not depend on where
    // the player looks. A forward of (0, -0.6, 0.8) becomes (0, 0, 1), then (0, -1.1, 2.5), about
    // 24 degrees below the horizontal.
    camera.SetRotation(Quat::Look(Vec3{ahead.x, 0, ahead.z}.Normalized() * 2.5f + Vec3{0, -1.1f, 0}));
}

}  // namespace Orvane
