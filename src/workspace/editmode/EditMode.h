#pragma once

#include "engine/editor/Windows.h"
#include "engine/render/Camera.h"
#include "shell/Collaborators.h"
#include "shell/modes/GamemodeManager.h"

namespace Orvane {

/// Turns the run-time editor on in edit mode and off again, with the player's movement, look and camera around it.
class EditModeController : public Singleton<EditModeController>, public IEditMode {
public:
    static void Describe(Type<EditModeController>& type);

    void GamemodeChanged(GamemodeManager::Gamemode mode);
    void ToggleEditMode(bool state);
    /// Above the player, looking down on the room.
    void SetEditorCameraToPlayer();
    void ResetEditorCamera() { isEditorCameraSet = false; }
    bool IsEditModeShown() const override { return canvas && canvas->ActiveSelf(); }

    Ref<SceneObject> canvas, transformHandles, handlesPipelineObject, editorRoot;
    Ref<Camera> playerCamera, editorCamera;
    /// Switched off while editing, such as hints over the window that the editor's panels would lie under.
    std::vector<Ref<Component>> hiddenWhileEditing;

private:
    void OnCreate() override;
    void OnStart() override;
    Ref<Camera> PlayerCamera();

    Ref<RuntimeEditor> editor;
    bool isEditorCameraSet = false;
};

}  // namespace Orvane
