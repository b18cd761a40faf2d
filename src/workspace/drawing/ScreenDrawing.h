#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/xr/Feedback.h"
#include "workspace/drawing/focus/DesktopFocusManager.h"

namespace Quendral::Orvane {

class Board;
class Drawer;

/// Drawing on a board with the mouse while the board has desktop focus: the pen of the user's own rig is put on the
/// point under the mouse and forced into use.
class ScreenDrawing : public NetworkComponent {
public:
    static void Describe(Type<ScreenDrawing>& type);

    /// Gives the board focus, seen straight on through an orthographic camera.
    void ScreenTouch();
    void OnFocusdisabled();
    /// Takes the first pen under the local user's player object.
    void InitDrawer();
    void MoveTipToScreen(Vec3 point, bool moveActualObject);
    void ReleaseTip();
    Ref<Camera> FocusCamera() const { return focusCamera; }
    /// Half the height that an orthographic camera needs so that the board fills a screen of this aspect.
    static float OrthographicSize(Vec3 boardScale, float screenAspect, float margin);

    Ref<DesktopFocus> desktopFocus;
    Ref<Board> board;
    Ref<Collider> focusToggleCollider;
    Ref<SceneObject> orientationTransform;
    Ref<Drawer> drawer;
    LayerMask layerForDrawingStart = LayerMask::all;
    LayerMask layerForInteraction = LayerMask::all;
    bool useOrthographicProjection = true;
    float orthoCameraMargin = 0.01f;  ///< Metres.

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnNetworkTick() override;
    void OnNetworkRender() override;
    std::optional<Ray> MouseRay() const;
    std::optional<Vec3> SurfacePoint(const Ray& ray) const;

    Ref<Camera> focusCamera;
    bool initialFocusCameraOrtho = false;
    float initialFocusCameraOrthoSize = 5;  ///< Half the height, in metres.
    bool focusColliderDisabled = false, isDrawing = false, firstPressChecked = false;
};

/// A small touch switch of the boards.
class ScreenDrawSwitch : public Component {
public:
    static void Describe(engine::Type<ScreenDrawSwitch>& type);

    void OnTouch();
    void OnUnTouch();
    void SetButtonStatus(bool status) { buttonStatus = status; }

    bool isToggleButton = false;
    bool buttonStatus = false;
    std::string Type = "OnTouchButton";
    bool playSoundWhenTouched = true;
    SceneEvent<> onTouch, onUnTouch;

private:
    void OnCreate() override;
    void OnMouseDown() override { OnTouch(); }
    void OnMouseUp() override { OnUnTouch(); }

    Ref<Feedback> feedback;
};

}  // namespace Quendral::Orvane
