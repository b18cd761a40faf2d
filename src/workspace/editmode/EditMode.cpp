#include "workspace/editmode/EditMode.h"

#include "engine/render/Renderer.h"
#include "engine/render/shapes/Shapes.h"
#include "engine/scene/Search.h"
#include "rooms/Collaborators.h"
#include "shell/input/HotkeyManager.h"
#include "workspace/editing/ModifiableObject.h"
#include "workspace/objects/OrvaneColorProperty.h"
#include "workspace/objects/WorkspaceObject.h"

namespace Orvane {
namespace {

using MovementOptions = HotkeyManager::MovementOptions;

bool IsWhite(Color color) {
    const float dr = color.r - 1, dg = color.g - 1, db = color.b - 1, da = color.a - 1;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

void EditModeController::Describe(Type<EditModeController>& type) {
    type.Field("canvas", &EditModeController::canvas).Required();
    type.Field("transformHandles", &EditModeController::transformHandles);
    type.Field("handlesPipelineObject", &EditModeController::handlesPipelineObject);
    type.Field("editorRoot", &EditModeController::editorRoot);
    type.Field("playerCamera", &EditModeController::playerCamera);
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
    ToggleEditMode(false);
    editorCamera->Owner().SetTag("MainCamera");
    editorCamera->nearClip = 0.2f;
}

// Kept once found: the player's camera is switched off while editing, where a search would no longer find it.
Ref<Camera> EditModeController::PlayerCamera() {
    if (playerCamera) return playerCamera;
    for (const Ref<Camera>& camera : FindAll<Camera>()) {
        if (camera != editorCamera && !camera->target && camera->Owner().Tag() == "MainCamera") {
            playerCamera = camera;
            break;
        }
    }
    return playerCamera;
}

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
    if (state && !std::exchange(isEditorCameraSet, true)) SetEditorCameraToPlayer();
    editorCamera->Owner().SetActive(state);
    if (player) player->Owner().SetActive(!state);
    if (editor) editor->Select({});
}

void EditModeController::SetEditorCameraToPlayer() {
    const Ref<Camera> player = PlayerCamera();
    if (!player) return;
    SceneObject& camera = editorCamera->Owner();
    camera.SetPosition(player->Owner().Position() + Vec3{0, 1, 0});
    const Vec3 ahead = player->Owner().Forward();
    camera.SetRotation(Quat::Look(Vec3{ahead.x, 0, ahead.z}.Normalized() * 2.5f + Vec3{0, -1.1f, 0}));
}

void BoundsGizmo::Describe(Type<BoundsGizmo>& type) {
    type.Field("_name", &BoundsGizmo::_name);
    type.Field("material", &BoundsGizmo::material);
    type.Field("color", &BoundsGizmo::color);
    type.Operation("ToggleBox", &BoundsGizmo::ToggleBox);
}

void BoundsGizmo::OnCreate() {
    Init();
    CreateBox();
    ToggleBox(false);
}

void BoundsGizmo::OnStart() {
    if (const Ref<ExposeToEditor> exposure = GetComponent<ExposeToEditor>()) {
        exposure->Selected.Subscribe(this, [this] { ToggleBox(true); });
        exposure->Unselected.Subscribe(this, [this] { ToggleBox(false); });
    }
}

void BoundsGizmo::Init() {
    const Ref<Renderer> renderer = GetComponentInChildren<Renderer>();
    SceneObject& holder = renderer ? renderer->Owner() : Owner();
    boxCollider = holder.GetComponent<BoxCollider>();
    if (!boxCollider) boxCollider = holder.AddComponent<BoxCollider>([](BoxCollider& box) { box.SetTrigger(true); });
}

void BoundsGizmo::CreateBox() {
    SceneObject& holder = boxCollider->Owner();
    boundingBox = SceneObject::Create(_name, holder.Parent());
    boundingBox->SetWorldPose(holder.WorldPose());
    const Vec3 size = boxCollider->Size(), scale = holder.LocalScale();
    boundingBox->SetLocalScale({size.x * scale.x, size.y * scale.y, size.z * scale.z});
    boundingBox->SetActive(false);
    boundingBox->AddComponent<MeshRenderer>([&](MeshRenderer& renderer) {
        renderer.mesh = MeshOf(shapes::RoundedBox(Vec3::one, 0));
        renderer.castShadows = false;
        Shared<Material> look = material ? material->Copy() : std::make_shared<Material>(shaders::Unlit);
        look->SetBlend(Material::Blend::Transparent);
        look->SetColor(color);
        renderer.materials = {look};
    });
}

void BoundsGizmo::ToggleBox(bool state) {
    const Ref<ModifiableObject> modifiable = GetComponent<ModifiableObject>();
    if (modifiable && !modifiable->isModifiable) return;
    if (!boundingBox) {
        Log::Info(this, "No selection box found to toggle.");
        return;
    }
    if (state) {
        SceneObject& holder = boxCollider->Owner();
        boundingBox->SetWorldPose(holder.WorldPose());
        const Vec3 size = boxCollider->Size(), scale = holder.LocalScale();
        boundingBox->SetLocalScale({size.x * scale.x, size.y * scale.y, size.z * scale.z});
    }
    boundingBox->SetActive(state);
}

void SelectionGizmo::Describe(Type<SelectionGizmo>& type) {
    type.Base<BoundsGizmo>();
    type.Field("positionHandleScale", &SelectionGizmo::positionHandleScale);
    type.Field("rotationHandleScale", &SelectionGizmo::rotationHandleScale);
    type.Field("scaleHandleScale", &SelectionGizmo::scaleHandleScale);
}

void SelectionGizmo::OnCreate() {
    BoundsGizmo::OnCreate();
    CalcPositons();
    CreateTransformHandles();
}

void SelectionGizmo::CalcPositons() {
    const Bounds bounds = boxCollider->WorldBounds();
    const Vec3 c = bounds.center, e = bounds.extents;
    constexpr int signs[8][3] = {{-1, 1, -1}, {1, 1, -1}, {-1, -1, -1}, {1, -1, -1},
                                 {-1, 1, 1},  {1, 1, 1},  {-1, -1, 1},  {1, -1, 1}};
    for (int i = 0; i < 8; ++i)
        bound.Corners[i] = Owner().TransformPoint(
            Owner().InverseTransformPoint({c.x + signs[i][0] * e.x, c.y + signs[i][1] * e.y, c.z + signs[i][2] * e.z}));
    constexpr int edges[12][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {0, 4}, {1, 5},
                                  {2, 6}, {3, 7}, {4, 5}, {6, 7}, {4, 6}, {5, 7}};
    for (int i = 0; i < 12; ++i) bound.Edges[i] = (bound.Corners[edges[i][0]] + bound.Corners[edges[i][1]]) / 2;
    constexpr int sides[6][2] = {{0, 5}, {2, 7}, {0, 6}, {1, 7}, {0, 3}, {4, 7}};
    for (int i = 0; i < 6; ++i) bound.Sides[i] = (bound.Corners[sides[i][0]] + bound.Corners[sides[i][1]]) / 2;
    const SceneObject& box = boundingBox ? *boundingBox : Owner();
    bound.SideOrientations = {box.Up(), -box.Up(), -box.Right(), box.Right(), box.Forward(), -box.Forward()};
}

void SelectionGizmo::CreateTransformHandles() {
    const Ref<SceneObject> holder = SceneObject::Create("BoundTransforms", Owner());
    for (const char* name : {"Sides", "Edges", "Corners"}) SceneObject::Create(name, holder);
}

void OrvaneColorLivePreview::Describe(Type<OrvaneColorLivePreview>& type) {
    type.Operation("OnColorChanged", &OrvaneColorLivePreview::OnColorChanged);
}

void OrvaneColorLivePreview::OnColorChanged(Color color) {
    if (IsWhite(color)) return;
    const Ref<RuntimeEditor> editor = RuntimeEditor::Find();
    const Ref<SceneObject> chosen = editor && !editor->Selection().empty() ? editor->Selection().front() : nullptr;
    // A selected workspace object takes the colour for everyone; selecting it took its state authority.
    if (const Ref<WorkspaceObject> placed = chosen ? chosen->GetComponent<WorkspaceObject>() : nullptr) {
        placed->SetColor(color);
        return;
    }
    Ref<OrvaneColorProperty> property = chosen ? chosen->GetComponentInChildren<OrvaneColorProperty>() : nullptr;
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
    if (!hierarchy) hierarchy = FindFirst<HierarchyView>(Inactive::Include);
    if (hierarchy) hierarchy->allowDragging = false;
}

void UIScaleOverride::Describe(Type<UIScaleOverride>& type) {
    type.Field("Scale", &UIScaleOverride::Scale);
}

void UIScaleOverride::OnEditorExist() {
    if (const Ref<RuntimeEditor> editor = RuntimeEditor::Find()) editor->uiScale = Scale;
}

void OpenLibraryButtonHandler::Describe(Type<OpenLibraryButtonHandler>& type) {
    type.Field("library", &OpenLibraryButtonHandler::library);
    type.Operation("OpenLibrary", &OpenLibraryButtonHandler::OpenLibrary);
}

void OpenLibraryButtonHandler::OpenLibrary() {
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
    for (const Ref<SceneObject>& part : hidden)
        if (part) part->SetActive(false);
    if (const Ref<EditorLayout> layout = GetComponent<EditorLayout>()) {
        layout->hierarchyShare = 0.125f;
        layout->sceneShare = 0.7692308f;
    }
}

}  // namespace Orvane
