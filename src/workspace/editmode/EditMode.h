#pragma once

#include "engine/editor/Windows.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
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

/// A box around an editable object, shown while it is selected in edit mode.
class BoundsGizmo : public Component {
public:
    static void Describe(Type<BoundsGizmo>& type);

    virtual void Init();
    virtual void CreateBox();
    virtual void ToggleBox(bool state);
    virtual void SetHovered() {}
    virtual void SetSelected() {}

    Ref<SceneObject> boundingBox;
    Ref<BoxCollider> boxCollider;
    std::string _name = "Selection box";
    Shared<Material> material;
    Color color{0.22f, 0.78f, 1.0f, 0.25f};

protected:
    void OnCreate() override;
    void OnStart() override;
};

/// The points of a box that handles could take hold of, in the world.
struct BoundTransforms {
    std::array<Vec3, 8> Corners;
    std::array<Vec3, 12> Edges;
    std::array<Vec3, 6> Sides;
    std::array<Vec3, 6> SideOrientations;
};

class SelectionGizmo : public BoundsGizmo {
public:
    static void Describe(Type<SelectionGizmo>& type);
    /// From the collider's world bounds.
    void CalcPositons();
    void CreateTransformHandles();

    BoundTransforms bound;
    /// Factors of the object's size.
    float positionHandleScale = 0.1f, rotationHandleScale = 0.1f, scaleHandleScale = 0.1f;

private:
    void OnCreate() override;
};

/// Takes the colour picked in the editor to the selected object.
class OrvaneColorLivePreview : public Component {
public:
    static void Describe(Type<OrvaneColorLivePreview>& type);
    /// Pure white changes nothing.
    void OnColorChanged(Color color);
};

/// Rows of the editor's hierarchy cannot be dragged while this is enabled.
class OrvaneEditmodeStopDragDrop : public Component {
public:
    static void Describe(Type<OrvaneEditmodeStopDragDrop>& type);
    Ref<HierarchyView> hierarchy;

private:
    void OnEnable() override;
};

class UIScaleOverride : public Component {
public:
    static void Describe(Type<UIScaleOverride>& type);
    void OnEditorExist();
    float Scale = 2;  ///< Factor.

private:
    void OnStart() override { OnEditorExist(); }
};

/// Leaves edit mode and opens the media library.
class OpenLibraryButtonHandler : public Component {
public:
    static void Describe(Type<OpenLibraryButtonHandler>& type);
    void OpenLibrary();

    Ref<SceneObject> library;  ///< The panel to show; without one, the media centre of the main menu.
};

/// Marks the edit-mode toolbar.
class EditModeToolbar : public Component {
public:
    static void Describe(Type<EditModeToolbar>&) {}
};

/// The shares of the editor's windows: the hierarchy an eighth on the left, the inspector on the right.
class OrvaneEditmodeLayout : public Component {
public:
    static void Describe(Type<OrvaneEditmodeLayout>& type);
    std::vector<Ref<SceneObject>> hidden;  ///< Parts of the editor that the workspace does without.

private:
    void OnStart() override;
};

}  // namespace Orvane
