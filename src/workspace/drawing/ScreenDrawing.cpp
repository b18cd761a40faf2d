#include "workspace/drawing/ScreenDrawing.h"

#include "engine/input/Input.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/pointer/EventSystem.h"
#include "workspace/drawing/Board.h"
#include "workspace/drawing/Drawer.h"

namespace Quendral::Orvane {
namespace {

constexpr float reach = 3;  ///< Metres from the focus camera.

}  // namespace

void ScreenDrawing::Describe(Type<ScreenDrawing>& type) {
    type.Base<NetworkComponent>();
    type.Field("desktopFocus", &ScreenDrawing::desktopFocus);
    type.Field("board", &ScreenDrawing::board);
    type.Field("focusToggleCollider", &ScreenDrawing::focusToggleCollider);
    type.Field("orientationTransform", &ScreenDrawing::orientationTransform);
    type.Field("layerForDrawingStart", &ScreenDrawing::layerForDrawingStart);
    type.Field("layerForInteraction", &ScreenDrawing::layerForInteraction);
    type.Field("useOrthographicProjection", &ScreenDrawing::useOrthographicProjection);
    type.Field("orthoCameraMargin", &ScreenDrawing::orthoCameraMargin);
    type.Operation("ScreenTouch", &ScreenDrawing::ScreenTouch);
    // After the pen and the grabbing, before the tip is kept out of surfaces.
    type.Order(20);
}

void ScreenDrawing::OnCreate() {
    if (!board) board = GetComponentInParent<Board>();
    if (!desktopFocus && board)
        desktopFocus = board->Owner().Root().GetComponentInChildren<DesktopFocus>(Inactive::Include);
    if (desktopFocus) desktopFocus->closeOnClick = false;
    if (!focusToggleCollider) focusToggleCollider = GetComponent<Collider>();
    if (!orientationTransform)
        orientationTransform = board ? Ref<SceneObject>(board->Owner()) : Ref<SceneObject>(Owner());
}

float ScreenDrawing::OrthographicSize(Vec3 boardScale, float screenAspect, float margin) {
    const float boardAspect = boardScale.x / boardScale.y;
    const float height = boardAspect <= screenAspect ? boardScale.y : boardScale.y * boardAspect / screenAspect;
    return height / 2 + margin;
}

void ScreenDrawing::ScreenTouch() {
    if (!desktopFocus || desktopFocus->HasFocus()) return;
    desktopFocus->ActivateFocus();
    if (!desktopFocus->HasFocus()) return;
    if (focusToggleCollider) focusToggleCollider->SetEnabled(false);
    focusColliderDisabled = true;
    focusCamera = desktopFocus->Owner().GetComponentInChildren<Camera>(Inactive::Include);
    if (!focusCamera || !useOrthographicProjection) return;
    initialFocusCameraOrtho = focusCamera->orthographic;
    initialFocusCameraOrthoSize = focusCamera->orthographicSize;
    focusCamera->orthographic = true;
    const Vec2 screen = focusCamera->PixelSize();
    focusCamera->orthographicSize =
        OrthographicSize(orientationTransform->WorldScale(), screen.x / std::max(screen.y, 1.f), orthoCameraMargin);
}

void ScreenDrawing::OnFocusdisabled() {
    if (focusCamera) {
        const bool wasOrthographic = initialFocusCameraOrtho;
        focusCamera->orthographic = wasOrthographic;
        if (wasOrthographic) focusCamera->orthographicSize = initialFocusCameraOrthoSize;
    }
    if (focusToggleCollider) focusToggleCollider->SetEnabled(true);
    focusColliderDisabled = false;
    focusCamera = nullptr;
}

void ScreenDrawing::OnFrame() {
    if (focusColliderDisabled && (!desktopFocus || !desktopFocus->HasFocus())) OnFocusdisabled();
}

void ScreenDrawing::InitDrawer() {
    if (drawer || !IsSpawned()) return;
    if (const Ref<NetworkObject> rig = Runner()->PlayerObject(Runner()->LocalPlayer()))
        drawer = rig->GetComponentInChildren<Drawer>(Inactive::Include);
}

std::optional<Ray> ScreenDrawing::MouseRay() const {
    if (!focusCamera || !desktopFocus || !desktopFocus->HasFocus()) return std::nullopt;
    return focusCamera->ScreenPointToRay(Input::MousePosition());
}

std::optional<Vec3> ScreenDrawing::SurfacePoint(const Ray& ray) const {
    const auto hit = Physics::CastRay(ray, reach, layerForDrawingStart);
    return hit ? std::optional(hit->point) : std::nullopt;
}

void ScreenDrawing::OnNetworkRender() {
    InitDrawer();
    if (drawer && !drawer->canDraw) return;
    const std::optional<Ray> ray = Input::MouseHeld() ? MouseRay() : std::nullopt;
    if (ray && !firstPressChecked) {
        firstPressChecked = true;
        // A press on the board's own buttons is no stroke.
        const auto hit =
            ui::EventSystem::IsMouseOverUi() ? std::nullopt : Physics::CastRay(*ray, reach, layerForInteraction);
        isDrawing = hit && layerForDrawingStart.Contains(hit->collider->Owner().GetLayer());
    }
    if (ray && isDrawing) {
        if (const auto point = SurfacePoint(*ray)) MoveTipToScreen(*point, false);
    }
    if (!ray && firstPressChecked) {
        firstPressChecked = false;
        if (std::exchange(isDrawing, false)) ReleaseTip();
    }
}

void ScreenDrawing::OnNetworkTick() {
    InitDrawer();
    if (!isDrawing) return;
    if (const std::optional<Ray> ray = MouseRay())
        if (const auto point = SurfacePoint(*ray)) MoveTipToScreen(*point, true);
}

void ScreenDrawing::MoveTipToScreen(Vec3 point, bool moveActualObject) {
    if (!drawer || !drawer->tip) return;
    drawer->forceUse = true;
    drawer->projectionBoard = board;
    SceneObject& pen = drawer->Owner();
    const Quat tipToPen = drawer->tip->Rotation().Inverse() * pen.Rotation();
    pen.SetRotation(orientationTransform->Rotation() * tipToPen);
    const Ref<NetworkTransform> networked = pen.GetComponent<NetworkTransform>();
    SceneObject& moved = moveActualObject || !networked ? pen : networked->InterpolationTarget();
    moved.SetPosition(moved.Position() + (point - drawer->tip->Position()));
}

void ScreenDrawing::ReleaseTip() {
    if (!drawer) return;
    drawer->projectionBoard = nullptr;
    drawer->forceUse = false;
}

void ScreenDrawSwitch::Describe(engine::Type<ScreenDrawSwitch>& type) {
    type.Field("isToggleButton", &ScreenDrawSwitch::isToggleButton);
    type.Field("buttonStatus", &ScreenDrawSwitch::buttonStatus);
    type.Field("Type", &ScreenDrawSwitch::Type);
    type.Field("playSoundWhenTouched", &ScreenDrawSwitch::playSoundWhenTouched);
    type.Field("onTouch", &ScreenDrawSwitch::onTouch);
    type.Field("onUnTouch", &ScreenDrawSwitch::onUnTouch);
    type.Operation("OnTouch", &ScreenDrawSwitch::OnTouch);
    type.Operation("OnUnTouch", &ScreenDrawSwitch::OnUnTouch);
    type.Operation("SetButtonStatus", &ScreenDrawSwitch::SetButtonStatus);
}

void ScreenDrawSwitch::OnCreate() {
    feedback = Owner().GetOrAddComponent<Feedback>();
}

void ScreenDrawSwitch::OnTouch() {
    buttonStatus = isToggleButton ? !buttonStatus : true;
    onTouch.Raise();
    if (playSoundWhenTouched && feedback) feedback->PlaySound(Type);
}

void ScreenDrawSwitch::OnUnTouch() {
    onUnTouch.Raise();
    if (!isToggleButton) buttonStatus = false;
}

}  // namespace Quendral::Orvane
