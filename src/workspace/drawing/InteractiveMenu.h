#pragma once

#include "engine/net/NetworkComponent.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/scene/content/Template.h"
#include "interaction/grab/Grabbable.h"
#include "workspace/Prelude.h"

namespace Quendral::Orvane {

class DesktopFocusManager;

/// A small menu beside an object while its user holds it, joined to it by a curved line. It shows for 3 s after a
/// grab, at most three times unless `alwaysDisplayInteractiveMenu`, follows the object elastically, faces the viewer
/// and keeps in front of walls. Grabbing is local, so only the holder sees it.
class InteractiveMenu : public NetworkComponent {
public:
    static void Describe(Type<InteractiveMenu>& type);

    bool IsGrabbed() const { return grabbable && grabbable->IsGrabbed(); }
    /// A menu already shown stays until its time is up.
    void EnableInteractiveMenu(bool state) { isMenuEnable = state; }
    void ShowMenu();
    void HideMenu();
    Routine HideMenuAfterDelay(float seconds);
    /// Pulls a point that lies behind an obstacle back towards the viewer.
    Vec3 CheckTargetMenuPosition(Vec3 target) const;
    void UpdateCurvePoints();

    static Vec3 Bezier(Vec3 a, Vec3 b, float t);
    static Vec3 Bezier(Vec3 a, Vec3 b, Vec3 c, float t);
    static Vec3 Bezier(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float t);

    Ref<SceneObject> interactiveMenuGO;
    Shared<Template> curvePrefab;
    Ref<SceneObject> targetObject;
    bool alwaysDisplayInteractiveMenu = false;
    int numberOfDisplayOfInteractiveMenu = 3;
    float menuDisplayDurationWhenGrabbed = 3, menuDisplayDurationWhenUnGrabbed = 0.2f;  ///< Seconds.
    float elasticSpeed = 0.02f;  ///< Of the remaining way, per frame.
    int numCurvePoints = 20;
    Vec3 defaultMenuOffset{0, 0.3f, -0.2f}, interactiveMenuOffsetInFocusMode{0.1f, 0.3f, 0.2f};  ///< Metres.
    Vec3 startPositionOffset{0, -0.12f, 0}, curveMenuOffset{0, -0.3f, 0};                        ///< Metres.
    Vec3 curveObjectOffset{0, -0.2f, 0}, endPositionOffset{0, -0.03f, 0};                        ///< Metres.
    LayerMask obstacleLayer;
    float offsetDistanceWhenMenuTouchAnObject = 0.15f;  ///< A fraction of the way from the obstacle to the viewer.
    Ref<Tavorin::Grabbable> grabbable;
    Ref<DesktopFocusManager> focusManager;
    bool isMenuEnable = true;

    std::vector<Vec3> curvePoints;
    bool isInteractiveMenuDisplayed = false;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateFrame() override;
    void OnNetworkRender() override;
    /// Where the viewer's eyes are: the focus camera while focused, else the main camera.
    Ref<SceneObject> Head() const;

    Ref<SceneObject> curveGO;
    Ref<LineRenderer> lineRenderer;
    bool requestToHideInteractiveMenuInProgress = false;
    bool objectHasBeenUngrabbed = true;
    RoutineHandle hideMenuCoroutine;
    Vec3 menuOffset;  ///< Metres.
};

}  // namespace Quendral::Orvane
