#include "workspace/drawing/Whiteboard.h"

#include "common/RoomEvents.h"
#include "engine/net/NetworkRigidBody.h"
#include "engine/net/NetworkRunner.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Search.h"
#include "engine/xr/Xr.h"
#include "sync/SharedAuthorityExtensions.h"
#include "workspace/drawing/Board.h"
#include "workspace/drawing/Draw.h"
#include "workspace/drawing/Drawer.h"
#include "workspace/drawing/ScreenDrawing.h"
#include "workspace/drawing/focus/DesktopFocusManager.h"

namespace Quendral::Orvane {
namespace {

constexpr float authorityWait = 8;

bool IsPenMaterial(const Shared<Material>& material) {
    return material && (material->name == "Pen" || material->name == "Pen (Instance)");
}

}  // namespace

void WhiteboardController::Describe(Type<WhiteboardController>& type) {
    type.Field("board", &WhiteboardController::board).Required();
    type.Field("boardBackground", &WhiteboardController::boardBackground);
    type.Field("drawerList", &WhiteboardController::drawerList);
    type.Field("colorMaterial", &WhiteboardController::colorMaterial);
    type.Field("recordCamera", &WhiteboardController::recordCamera);
    type.Field("rootObject", &WhiteboardController::rootObject);
    type.Field("confirmDialog", &WhiteboardController::confirmDialog);
    type.Field("screenDrawing", &WhiteboardController::screenDrawing);
    type.Field("backgroundToggle", &WhiteboardController::backgroundToggle);
    type.Field("lightingToggle", &WhiteboardController::lightingToggle);
    type.Field("whiteBackground", &WhiteboardController::whiteBackground);
    type.Field("darkBackground", &WhiteboardController::darkBackground);
    type.Field("lit", &WhiteboardController::lit);
    type.Field("unlit", &WhiteboardController::unlit);
    type.Field("deleteConfirmationMessage", &WhiteboardController::deleteConfirmationMessage);
    type.Field("noButtonText", &WhiteboardController::noButtonText);
    type.Field("yesButtonText", &WhiteboardController::yesButtonText);
    type.Field("backgroundColor", &WhiteboardController::backgroundColor);
    type.Field("lightingType", &WhiteboardController::lightingType);
    type.Operation("ResetPens", &WhiteboardController::ResetPens);
    type.Operation("SwapBackgroundColor", &WhiteboardController::SwapBackgroundColor);
    type.Operation("SetLightingType", &WhiteboardController::SetLightingType);
    type.Operation("SwapLightingType", &WhiteboardController::SwapLightingType);
    type.Operation("OnDeleteButton", &WhiteboardController::OnDeleteButton);
    type.Operation("DestroyBoard", &WhiteboardController::DestroyBoard);
    type.Operation("ToggleEraseMode", &WhiteboardController::ToggleEraseMode);
    type.Operation("ToggleMoveMode", &WhiteboardController::ToggleMoveMode);
}

bool WhiteboardController::isErasingMode() const {
    return board && board->isErasingMode;
}
void WhiteboardController::isErasingMode(bool value) {
    if (board) board->isErasingMode = value;
}
bool WhiteboardController::isMovingMode() const {
    return board && board->isMovingMode;
}
void WhiteboardController::isMovingMode(bool value) {
    if (board) board->isMovingMode = value;
}

void WhiteboardController::OnStart() {
    if (!rootObject) rootObject = GetComponentInParent<NetworkObject>();
    EditorUpdateBoard();
    InitPens();
}

Shared<Material> WhiteboardController::PenMaterial(const Shared<Material>& original, Color color) {
    Shared<Material> material = original ? original->Copy() : std::make_shared<Material>(shaders::Lit);
    material->name = "Pen (Instance)";
    material->SetColor(color);
    return material;
}

void WhiteboardController::ColorPen(SceneObject& pen, const Shared<Material>& material) {
    for (const Ref<Renderer>& renderer : pen.GetComponentsInChildren<Renderer>(Inactive::Include))
        for (Shared<Material>& slot : renderer->materials)
            if (IsPenMaterial(slot)) slot = material;
}

void WhiteboardController::InitPens() {
    for (const Ref<Drawer>& pen : drawerList) {
        if (!pen) continue;
        ColorPen(pen->Owner(), PenMaterial(colorMaterial, pen->color));
        if (std::ranges::find(drawerSpawnPoints, pen, &std::pair<Ref<Drawer>, Ref<SceneObject>>::first) ==
            drawerSpawnPoints.end())
            drawerSpawnPoints.emplace_back(pen, pen->Owner().Parent());
        if (pen->grabbable) pen->grabbable->SetIsInteractable(engine::Xr::IsActive());
    }
    ResetPens();
}

void WhiteboardController::ResetPens() {
    for (const auto& [pen, restingPlace] : drawerSpawnPoints)
        if (pen && restingPlace && !pen->IsGrabbed()) ResetPen(pen, restingPlace);
}

Task<> WhiteboardController::ResetPen(Ref<Drawer> pen, Ref<SceneObject> restingPlace) {
    co_await WaitForStateAuthority(pen->GetComponentInParent<NetworkObject>(), authorityWait);
    if (!pen || !restingPlace) co_return;
    if (const Ref<RigidBody> body = pen->GetComponent<RigidBody>()) body->SetVelocity({});
    SceneObject& object = pen->Owner();
    object.SetWorldPose(restingPlace->WorldPose());
    object.SetLocalScale(restingPlace->LocalScale());
}

Shared<Material> WhiteboardController::BackgroundMaterial() const {
    return backgroundColor == BackgroundColor::White ? whiteBackground : darkBackground;
}

void WhiteboardController::ApplyShader() {
    if (!boardBackground) return;
    boardBackground->OwnMaterial()->SetShader(lightingType == LightingType::Lit ? lit : unlit);
    if (board) board->ActivateBoard();
}

void WhiteboardController::SwapBackgroundColor() {
    backgroundColor = backgroundColor == BackgroundColor::White ? BackgroundColor::Dark : BackgroundColor::White;
    if (const Shared<Material> material = BackgroundMaterial()) {
        if (boardBackground) boardBackground->SetSharedMaterial(material);
        if (recordCamera) recordCamera->background = material->GetColor();
    }
    SetLightingType(lightingType == LightingType::Lit);
}

void WhiteboardController::SetLightingType(bool isLit) {
    lightingType = isLit ? LightingType::Lit : LightingType::Unlit;
    ApplyShader();
}

void WhiteboardController::SwapLightingType() {
    lightingType = lightingType == LightingType::Lit ? LightingType::Unlit : LightingType::Lit;
    ApplyShader();
}

void WhiteboardController::EditorUpdateBoard() {
    if (const Shared<Material> material = BackgroundMaterial()) {
        if (boardBackground) boardBackground->SetSharedMaterial(material);
        if (recordCamera) recordCamera->background = material->GetColor();
    }
    if (backgroundToggle) backgroundToggle->SetIsOnWithoutNotify(backgroundColor == BackgroundColor::Dark);
    if (lightingToggle) lightingToggle->SetIsOnWithoutNotify(lightingType == LightingType::Unlit);
    ApplyShader();
}

void WhiteboardController::ToggleEraseMode() {
    if (!board) return;
    const bool erasing = !board->isErasingMode;
    board->isErasingMode = erasing;
    if (screenDrawing && screenDrawing->drawer) screenDrawing->drawer->canDraw = !erasing;
    for (const Ref<Draw>& draw : board->drawList) {
        if (!draw) continue;
        draw->SetMovable(false);
        draw->SetEraseable(erasing);
    }
}

void WhiteboardController::ToggleMoveMode() {
    if (!board) return;
    const bool moving = !board->isMovingMode;
    board->isMovingMode = moving;
    for (const Ref<Draw>& draw : board->drawList) {
        if (!draw) continue;
        draw->SetEraseable(false);
        draw->SetMovable(moving);
    }
}

void WhiteboardController::OnDeleteButton() {
    if (!confirmDialog) return;
    confirmDialog->Open(" ", deleteConfirmationMessage, noButtonText, yesButtonText,
                        [whiteboard = Ref<WhiteboardController>(this)] {
                            if (whiteboard) whiteboard->DestroyBoard();
                        });
}

void WhiteboardController::DestroyBoard() {
    DestroyBoardAsync();
}

Task<> WhiteboardController::DestroyBoardAsync() {
    const Ref<WhiteboardController> self = this;
    if (board) co_await board->DeleteAllDraws();
    if (!self) co_return;
    if (const Ref<DesktopFocus> focus = GetComponentInChildren<DesktopFocus>(Inactive::Include);
        focus && focus->HasFocus())
        focus->DeactivateFocus();
    const Ref<NetworkObject> root = rootObject;
    if (co_await WaitForStateAuthority(root, authorityWait) && root) root->Runner()->Despawn(root);
}

void Whiteboard::Describe(Type<Whiteboard>& type) {
    type.Field("size", &Whiteboard::size);
}

void Whiteboard::OnCreate() {
    if (const Ref<Renderer> renderer = GetComponent<Renderer>()) renderer->SetEnabled(false);
}

void DrawingPen::Describe(Type<DrawingPen>& type) {
    type.Field("mode", &DrawingPen::mode);
    type.Field("color", &DrawingPen::color);
    type.Field("allowColorChange", &DrawingPen::allowColorChange);
}

void WhiteboardSpawner::Describe(Type<WhiteboardSpawner>& type) {
    type.Field("WhiteboardPrefab", &WhiteboardSpawner::WhiteboardPrefab);
    type.Field("WhiteboardLargePrefab", &WhiteboardSpawner::WhiteboardLargePrefab);
    type.Operation("SpawnManually", &WhiteboardSpawner::SpawnManually);
}

void WhiteboardSpawner::OnStart() {
    ::Orvane::RoomEvents::OnNewRoomLoaded().Subscribe(this, &WhiteboardSpawner::SpawnWhiteboards);
}

void WhiteboardSpawner::SpawnWhiteboards() {
    const Ref<NetworkRunner> runner = FindFirst<NetworkRunner>(Inactive::Include);
    if (!runner) return;
    for (const Ref<Whiteboard>& placeholder : FindAll<Whiteboard>()) {
        const Shared<Template>& original =
            placeholder->size == Whiteboard::Size::Large ? WhiteboardLargePrefab : WhiteboardPrefab;
        if (!original) {
            Log::Error(this, "No prefab for whiteboard found, abort.");
            return;
        }
        if (const Ref<Renderer> renderer = placeholder->GetComponent<Renderer>()) renderer->SetEnabled(false);
        const Ref<NetworkObject> spawned = runner->Spawn(original, {.pose = placeholder->Owner().WorldPose()});
        if (!spawned) {
            Log::Error(this, "Could not spawn whiteboard, abort.");
            return;
        }
        spawned->Owner().SetLocalScale(placeholder->Owner().LocalScale());
    }
}

void WhiteboardSpawner::SpawnManually() {
    if (const Ref<NetworkRunner> runner = FindFirst<NetworkRunner>(Inactive::Include); runner && WhiteboardPrefab)
        runner->Spawn(WhiteboardPrefab);
}

void DrawingPenSpawner::Describe(Type<DrawingPenSpawner>& type) {
    type.Field("_2DPenPrefab", &DrawingPenSpawner::_2DPenPrefab);
    type.Field("_3DPenPrefab", &DrawingPenSpawner::_3DPenPrefab);
    type.Field("_2DPenColorChangeablePrefab", &DrawingPenSpawner::_2DPenColorChangeablePrefab);
    type.Field("_3DPenColorChangeablePrefab", &DrawingPenSpawner::_3DPenColorChangeablePrefab);
    type.Field("colorMaterial", &DrawingPenSpawner::colorMaterial);
    type.Operation("SpawnManually", &DrawingPenSpawner::SpawnManually);
}

void DrawingPenSpawner::OnStart() {
    ::Orvane::RoomEvents::OnNewRoomLoaded().Subscribe(this, &DrawingPenSpawner::SpawnDrawingPens);
}

Shared<Template> DrawingPenSpawner::TemplateFor(const DrawingPen& placeholder) const {
    const bool flat = placeholder.mode == DrawingPen::Mode::_2D;
    if (placeholder.allowColorChange) return flat ? _2DPenColorChangeablePrefab : _3DPenColorChangeablePrefab;
    return flat ? _2DPenPrefab : _3DPenPrefab;
}

void DrawingPenSpawner::SpawnDrawingPens() {
    const Ref<NetworkRunner> runner = FindFirst<NetworkRunner>(Inactive::Include);
    if (!runner) return;
    for (const Ref<DrawingPen>& placeholder : FindAll<DrawingPen>()) {
        const Shared<Template> original = TemplateFor(*placeholder);
        if (!original) {
            Log::Error(this, "No prefab for drawing pen found, abort.");
            return;
        }
        const Ref<NetworkObject> spawned = runner->Spawn(original, {.pose = placeholder->Owner().WorldPose()});
        if (!spawned) {
            Log::Error(this, "Could not spawn drawing pen, abort.");
            return;
        }
        if (const Ref<Drawer> pen = spawned->GetComponentInChildren<Drawer>(Inactive::Include))
            InitPen(*pen, *placeholder);
    }
}

void DrawingPenSpawner::InitPen(Drawer& pen, const DrawingPen& placeholder) {
    pen.Owner().SetLocalScale(placeholder.Owner().LocalScale());
    pen.color = placeholder.color;
    WhiteboardController::ColorPen(pen.Owner(), WhiteboardController::PenMaterial(colorMaterial, placeholder.color));
}

void DrawingPenSpawner::SpawnManually() {
    if (const Ref<NetworkRunner> runner = FindFirst<NetworkRunner>(Inactive::Include); runner && _2DPenPrefab)
        runner->Spawn(_2DPenPrefab);
}

}  // namespace Quendral::Orvane
