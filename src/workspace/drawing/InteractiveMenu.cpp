/*
 * Shows a floating menu while an object is held, and draws a curve between the two. The late frame
 * decides on visibility from the grab state, a display budget and delayed hide routines. The
 * network render step then places the visible menu, easing it towards a point near the object that
 * is pulled in front of obstacles, and rebuilds the curve from the new position. Menu and curve
 * are separate scene objects, created or detached at the start and destroyed along with this
 * component.
 */
#include "workspace/drawing/InteractiveMenu.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Search.h"
#include "workspace/drawing/focus/DesktopFocusManager.h"

namespace Quendral::Orvane {

void InteractiveMenu::Describe(Type<InteractiveMenu>& type) {
    type.Base<NetworkComponent>();
    type.Field("interactiveMenuGO", &InteractiveMenu::interactiveMenuGO);
    type.Field("curvePrefab", &InteractiveMenu::curvePrefab);
    type.Field("targetObject", &InteractiveMenu::targetObject);
    type.Field("alwaysDisplayInteractiveMenu", &InteractiveMenu::alwaysDisplayInteractiveMenu);
    type.Field("numberOfDisplayOfInteractiveMenu", &InteractiveMenu::numberOfDisplayOfInteractiveMenu);
    type.Field("menuDisplayDurationWhenGrabbed", &InteractiveMenu::menuDisplayDurationWhenGrabbed);
    type.Field("menuDisplayDurationWhenUnGrabbed", &InteractiveMenu::menuDisplayDurationWhenUnGrabbed);
    type.Field("elasticSpeed", &InteractiveMenu::elasticSpeed);
    type.Field("numCurvePoints", &InteractiveMenu::numCurvePoints);
    type.Field("defaultMenuOffset", &InteractiveMenu::defaultMenuOffset);
    type.Field("interactiveMenuOffsetInFocusMode", &InteractiveMenu::interactiveMenuOffsetInFocusMode);
    type.Field("obstacleLayer", &InteractiveMenu::obstacleLayer);
    type.Field("offsetDistanceWhenMenuTouchAnObject", &InteractiveMenu::offsetDistanceWhenMenuTouchAnObject);
    type.Field("grabbable", &InteractiveMenu::grabbable);
    type.Field("focusManager", &InteractiveMenu::focusManager);
    type.Operation("EnableInteractiveMenu", &InteractiveMenu::EnableInteractiveMenu);
}

void InteractiveMenu::OnCreate() {
    if (!grabbable) grabbable = GetComponent<Tavorin::Grabbable>();
    if (!targetObject) targetObject = Owner();
    if (interactiveMenuGO) {
        // Detached so that the menu can lag behind and turn to the viewer, instead of moving
        // rigidly with the object.
        interactiveMenuGO->SetParent(nullptr, Keep::WorldPose);
        if (curvePrefab) {
            curveGO = Instantiate(curvePrefab, {.pose = Pose{Owner().Position(), Quat::identity}});
            lineRenderer = curveGO->GetComponent<LineRenderer>();
        }
        // Comes after the curve is created, so that the line starts out hidden too.
        HideMenu();
    } else {
        Log::Error(this, "Interactive Menu Game Object is not set");
    }
    if (!focusManager) focusManager = FindFirst<DesktopFocusManager>(Inactive::Include);
}

void InteractiveMenu::OnDestroy() {
    // They live apart from the object, so they would outlast it.
    if (interactiveMenuGO) interactiveMenuGO->Destroy();
    if (curveGO) curveGO->Destroy();
}

// Starts at most one display per grab. On release it replaces the long timer with the short one,
// and the request flag keeps later frames from starting that one again.
void InteractiveMenu::OnLateFrame() {
    if (!interactiveMenuGO) return;
    const bool grabbed = IsGrabbed();
    if (!grabbed && isInteractiveMenuDisplayed && !requestToHideInteractiveMenuInProgress) {
        requestToHideInteractiveMenuInProgress = true;
        // A long timer left running would block the next display, and could hide a menu shown by a
        // later grab.
        hideMenuCoroutine.Stop();
        StartRoutine(HideMenuAfterDelay(menuDisplayDurationWhenUnGrabbed));
    }
    if (grabbed && isMenuEnable) {
        // Needs a release since the last display, so the menu does not come back when its time
        // runs out while the object is still held. The budget has to be positive even with
        // `alwaysDisplayInteractiveMenu`, which only stops it from being used up.
        if (!isInteractiveMenuDisplayed && numberOfDisplayOfInteractiveMenu > 0 && objectHasBeenUngrabbed &&
            !hideMenuCoroutine.IsRunning()) {
            ShowMenu();
            objectHasBeenUngrabbed = false;
            hideMenuCoroutine = StartRoutine(HideMenuAfterDelay(menuDisplayDurationWhenGrabbed));
        }
    } else {
        // Also reached while the menu is disabled, so enabling it again during a grab can show it
        // without a release.
        objectHasBeenUngrabbed = true;
    }
}

void InteractiveMenu::ShowMenu() {
    // Starts beside the object; otherwise the menu would drift in from wherever it was last
    // hidden.
    interactiveMenuGO->SetPosition(targetObject->TransformPoint(defaultMenuOffset));
    interactiveMenuGO->SetActive(true);
    if (lineRenderer) lineRenderer->SetEnabled(true);
    isInteractiveMenuDisplayed = true;
    if (!alwaysDisplayInteractiveMenu) --numberOfDisplayOfInteractiveMenu;
    requestToHideInteractiveMenuInProgress = false;
}

void InteractiveMenu::HideMenu() {
    if (interactiveMenuGO) interactiveMenuGO->SetActive(false);
    if (lineRenderer) lineRenderer->SetEnabled(false);
    isInteractiveMenuDisplayed = false;
}

// Used for both delays. It clears the request flag at the end so that the next release can ask for
// hiding again.
Routine InteractiveMenu::HideMenuAfterDelay(float seconds) {
    co_await Seconds(seconds);
    HideMenu();
    requestToHideInteractiveMenuInProgress = false;
}

Ref<SceneObject> InteractiveMenu::Head() const {
    if (focusManager && focusManager->currentFocus && focusManager->focusCamera)
        return focusManager->focusCamera->Owner();
    const Ref<Camera> main = Camera::Main();
    return main ? Ref<SceneObject>(main->Owner()) : nullptr;
}

// Without a camera, or with a free view, the target comes back unchanged.
Vec3 InteractiveMenu::CheckTargetMenuPosition(Vec3 target) const {
    const Ref<SceneObject> head = Head();
    if (!head) return target;
    const Vec3 eye = head->Position();
    // The ray below goes 0.15 beyond the target, so a wall just behind the menu counts as well.
    // With the target 1 m away, a wall at 1.1 m and a fraction of 0.15, the menu goes to 1.1 -
    // 0.165 = 0.935 m from the eye.
    const Vec3 toTarget = target - eye;
    // A trigger volume, such as the sphere around the user's own head that tells others who this is, is no wall.
    const auto hit =
        Physics::CastRay({eye, toTarget.Normalized()}, toTarget.Length() + 0.15f, obstacleLayer, Triggers::Ignore);
    if (!hit) return target;
    return hit->point + (eye - hit->point) * offsetDistanceWhenMenuTouchAnObject;
}

void InteractiveMenu::OnNetworkRender() {
    // After a release the menu stays where it is until the short timer hides it.
    if (!interactiveMenuGO || !isInteractiveMenuDisplayed || !IsGrabbed()) return;
    const Ref<SceneObject> head = Head();
    SceneObject& menu = *interactiveMenuGO;
    const Ref<DesktopFocus> focus = focusManager ? focusManager->currentFocus : nullptr;
    if (focus && focus->CameraAnchor()) {
        const SceneObject& anchor = *focus->CameraAnchor();
        // The half turn makes the menu face back along the anchor's forward axis. It also mirrors
        // x and z between the two frames, which the offsets below depend on.
        menu.SetRotation(anchor.Rotation() * Quat::AngleAxis(180, Vec3::up));
        const Vec3 v = anchor.InverseTransformPoint(targetObject->Position());
        const Vec3 focusOffset = interactiveMenuOffsetInFocusMode;
        // Keeps x or y at zero when the object is exactly on that axis, since neither comparison
        // then applies.
        menuOffset = v;
        // With unscaled objects this leaves the menu `focusOffset.x` from the centre, on the
        // object's side. For v.x = 0.3 and an offset of 0.1, menuOffset.x is 0.2, which the
        // mirrored axis turns into 0.2 back towards the centre, ending at 0.1.
        if (v.x < 0) menuOffset.x = v.x + focusOffset.x;
        if (v.x > 0) menuOffset.x = v.x - focusOffset.x;
        // The y axis is not mirrored. For v.y = 0.5 and an offset of 0.3, the result is 0.1 - 0.3
        // = -0.2, so the menu sits at 0.3, nearer the centre than the object.
        if (v.y < 0) menuOffset.y = 0.2f * v.y + focusOffset.y;
        if (v.y > 0) menuOffset.y = 0.2f * v.y - focusOffset.y;
        menuOffset.z = focusOffset.z;
    } else {
        if (head) menu.SetRotation(Quat::Look(head->Position() - menu.Position()));
        menuOffset = defaultMenuOffset;
    }
    // The offset is turned by the menu's own rotation, so that has to be set first.
    const Vec3 target = targetObject->Position() + menu.TransformVector(menuOffset);
    const Vec3 goal = CheckTargetMenuPosition(target);
    // Covers a fixed share of the remaining way per call, whatever the time between calls: at
    // 0.02, a gap of 1 m closes by 2 cm, then by 1.96 cm. The clamp prevents overshooting.
    menu.SetPosition(menu.Position() + (goal - menu.Position()) * std::clamp(elasticSpeed, 0.f, 1.f));
    UpdateCurvePoints();
    if (lineRenderer) lineRenderer->points = curvePoints;
}

// Has to run after the menu has moved, or the curve would start at its previous position.
void InteractiveMenu::UpdateCurvePoints() {
    const SceneObject& menu = *interactiveMenuGO;
    const Vec3 scale = targetObject->WorldScale();
    // Cancels the scale that `TransformPoint` applies, so the offsets stay in metres: at scale 2,
    // -0.2 becomes -0.1 and is scaled back to -0.2. No component of the scale may be zero.
    const auto divided = [&](Vec3 offset) { return Vec3{offset.x / scale.x, offset.y / scale.y, offset.z / scale.z}; };
    const Vec3 p0 = menu.TransformPoint(startPositionOffset);
    const Vec3 p1 = menu.TransformPoint(curveMenuOffset);
    const Vec3 p2 = targetObject->TransformPoint(divided(curveObjectOffset));
    const Vec3 p3 = targetObject->TransformPoint(divided(endPositionOffset));
    curvePoints.clear();
    curvePoints.push_back(p0);
    // The ends are added exactly and only the inner points are computed: 20 points give i = 1..18
    // and t = i/19. With a count of 2 or less the loop is skipped, so the divisor is never zero.
    for (int i = 1; i <= numCurvePoints - 2; ++i)
        curvePoints.push_back(Bezier(p0, p1, p2, p3, float(i) / float(numCurvePoints - 1)));
    curvePoints.push_back(p3);
}

// Plain linear interpolation, and the base of the two overloads below. Clamping t keeps the result
// between the end points.
Vec3 InteractiveMenu::Bezier(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}

// Interpolates between two points that themselves slide along a-b and b-c. The curve is drawn
// towards b without generally reaching it: values 0, 1, 0 at t = 0.5 give 0.5.
Vec3 InteractiveMenu::Bezier(Vec3 a, Vec3 b, Vec3 c, float t) {
    return Bezier(Bezier(a, b, t), Bezier(b, c, t), t);
}

// Blends two overlapping quadratic curves, so it starts at a, ends at d and only leans towards b
// and c. Values 0, 0, 1, 1 at t = 0.5 give 0.25 and 0.75, and so 0.5.
Vec3 InteractiveMenu::Bezier(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float t) {
    return Bezier(Bezier(a, b, c, t), Bezier(b, c, d, t), t);
}

}  // namespace Quendral::Orvane
