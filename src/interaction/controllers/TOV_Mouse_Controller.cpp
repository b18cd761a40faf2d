#include "interaction/controllers/TOV_Mouse_Controller.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/pointer/EventSystem.h"
#include "engine/ui/widgets/Selectable.h"
#include "interaction/buttons/VRButton.h"
#include "interaction/grab/Grabbable.h"
#include "interaction/handles/KinematicPullable.h"
#include "interaction/handles/Rotatable.h"

namespace Tavorin {

namespace {

/// Whether a press there goes to a control of a panel in the world; a panel's background lets it through.
bool IsOnWorldControl(const ui::Hit& hit) {
    const Ref<ui::Selectable> control = hit.object->GetComponentInParent<ui::Selectable>();
    return control && control->IsInteractable();
}

/// How far along the pointer's ray the nearest interface under it lies, 0 for a screen panel; none without one. A
/// control on a panel in the world that has no collider of its own, such as the player's menu, hides what lies behind
/// it too.
std::optional<float> InterfaceDistance(Vec2 pointer) {
    if (!ui::EventSystem::Current()) return std::nullopt;
    std::optional<float> nearest;
    for (const ui::Hit& hit : ui::EventSystem::CastAt(pointer)) {
        if (!hit.canvas) continue;
        if (!hit.canvas->IsOnScreen() && !IsOnWorldControl(hit)) continue;
        const float distance = hit.canvas->IsOnScreen() ? 0 : hit.distance;
        if (!nearest || distance < *nearest) nearest = distance;
    }
    return nearest;
}

/// Only panels in the world hide a target.
std::optional<RayHit> FindTarget(const Ray& ray, LayerMask layers) {
    for (const RayHit& hit : Physics::CastRayAll(ray, infinity, layers)) {
        const SceneObject& object = hit.BodyObject();
        if (const auto canvas = object.GetComponent<ui::Canvas>()) {
            if (!canvas->IsOnScreen()) break;
        } else if (object.GetComponent<Interactable>() || object.GetComponent<VRButton>()) {
            return hit;
        }
    }
    return std::nullopt;
}

/// The plane on which a held knob or handle follows the pointer: a knob's turning plane, and for a handle the plane
/// along its way that faces the viewer most. None for other objects, or when the plane is seen edge-on.
std::optional<Vec3> DragPlaneNormal(const BaseGrabbable& held, Vec3 view) {
    std::optional<Vec3> normal;
    if (const auto* knob = dynamic_cast<const Rotatable*>(&held)) {
        normal = knob->WorldAxis().Normalized();
    } else if (const auto* handle = dynamic_cast<const KinematicPullable*>(&held)) {
        const Vec3 way = handle->Owner().TransformDirection(handle->pullDirectionLocal).Normalized();
        const Vec3 across = Cross(way, Cross(view, way));
        if (across.Length() > 1e-3f) normal = across.Normalized();
    }
    constexpr float edgeOn = 0.15f;  // Cosine of the angle between the plane's normal and the pointer's ray.
    if (normal && std::abs(Dot(*normal, view)) < edgeOn) normal.reset();
    return normal;
}

}  // namespace

void TOV_Mouse_Controller::Describe(Type<TOV_Mouse_Controller>& type) {
    using Self = TOV_Mouse_Controller;
    type.Base<TOV_Controller>();
    type.Field("isRightHand", &Self::isRightHand);
    type.Field("screenPointToRayCamera", &Self::screenPointToRayCamera);
    type.Field("defaultThrowForce", &Self::defaultThrowForce).Unit("m/s");
    type.Field("minThrowForce", &Self::minThrowForce).Unit("m/s");
    type.Field("maxThrowForce", &Self::maxThrowForce).Unit("m/s");
    type.Field("defautThrowAction", &Self::defautThrowAction);
    type.Field("preciseThrowAction", &Self::preciseThrowAction);
    type.Field("preciseThrowLaunchAction", &Self::preciseThrowLaunchAction);
    type.Field("preciseThrowStopAction", &Self::preciseThrowStopAction);
    type.Field("throwForceCurve", &Self::throwForceCurve);
    type.Field("throwSource", &Self::throwSource);
    type.Field("throwSound", &Self::throwSound);
    type.Field("eventSystem", &Self::eventSystem);
}

void TOV_Mouse_Controller::OnCreate() {
    TOV_Controller::OnCreate();
    collider = GetComponent<Collider>();
    touchesOnContact = false;
    grabPositiveGraceTime = grabNegativeGraceTime = 0;
    if (!screenPointToRayCamera) screenPointToRayCamera = Camera::Main();
    if (!defautThrowAction.HasBindings()) return;
    for (auto* action : {&defautThrowAction, &preciseThrowAction, &preciseThrowLaunchAction, &preciseThrowStopAction}) {
        action->Enable();
    }
    defautThrowAction.OnPerformed.Subscribe(this, [this] { ThrowObject(defaultThrowForce); });
    preciseThrowAction.OnPerformed.Subscribe(this, &TOV_Mouse_Controller::PreciseThrowObject);
    preciseThrowStopAction.OnPerformed.Subscribe(this, &TOV_Mouse_Controller::StopPreciseThrow);
    preciseThrowLaunchAction.OnCanceled.Subscribe(this, &TOV_Mouse_Controller::LaunchPreciseThrow);
}

Vec3 TOV_Mouse_Controller::Velocity() const {
    const Vec2 moved = mousePosition - prevMousePosition;
    return {moved.x, moved.y, 0};
}

void TOV_Mouse_Controller::OnFrame() {
    prevMousePosition = std::exchange(mousePosition, Input::MousePosition());
    triggerButton = gripButton = {Input::MouseDown(), Input::MouseUp(), Input::MouseHeld()};
    // The camera may have been enabled after this was created.
    if (!screenPointToRayCamera) screenPointToRayCamera = Camera::Main();
    if (screenPointToRayCamera) grabbedBaseGrabbable ? MoveWithCamera() : MoveToRaytarget();
    if (!grabbedBaseGrabbable) StopPreciseThrow();
    if (collider->Enabled()) TOV_Controller::OnFrame();
}

void TOV_Mouse_Controller::MoveToRaytarget() {
    const Ray ray = screenPointToRayCamera->ScreenPointToRay(mousePosition);
    const auto hit = FindTarget(ray, layerMask);
    const std::optional<float> control = hit ? InterfaceDistance(mousePosition) : std::nullopt;
    if (!hit || (control && *control <= hit->distance)) {
        SwitchOff();
        return;
    }
    collider->SetEnabled(true);
    Owner().SetPosition(hit->point);
    grabDistanceFromCamera = hit->distance;
    Touch(*hit->collider);
}

void TOV_Mouse_Controller::Touch(const Collider& under) {
    Ref<Interactable> best;
    for (const Ref<Interactable>& each : under.GetComponentsInParent<Interactable>()) {
        if (each->Enabled() && (!best || each->interactionPriority > best->interactionPriority)) best = each;
    }
    if (best == touchedInteractable) return;
    ClearTouchedInteractable();
    if (best && (!TriggerPressed() || TriggerDown())) TouchStart(*best);
}

void TOV_Mouse_Controller::MoveWithCamera() {
    const float scroll = Input::Axis("Mouse ScrollWheel");
    if (Input::ShiftHeld()) {
        Owner().SetRotation(Quat::AngleAxis(scroll * 100, Vec3::up) * Owner().Rotation());
    } else {
        grabDistanceFromCamera = Clamp(grabDistanceFromCamera * (1 + scroll * 0.5f), 0.2f, 10);
    }
    // Code may hand over an object while nothing is under the pointer.
    collider->SetEnabled(true);
    const Ray ray = screenPointToRayCamera->ScreenPointToRay(mousePosition);
    Owner().SetPosition(OnDragPlane(ray).value_or(ray.PointAt(grabDistanceFromCamera)));
}

// A point at a fixed distance from the camera would swing out of a knob's plane or a handle's way and turn or move it
// by less than the pointer moved.
std::optional<Vec3> TOV_Mouse_Controller::OnDragPlane(const Ray& ray) {
    if (dragged != grabbedBaseGrabbable) {
        dragged = grabbedBaseGrabbable;
        dragStart = Owner().Position();
    }
    const std::optional<Vec3> normal = DragPlaneNormal(*grabbedBaseGrabbable, ray.direction);
    if (!normal) return std::nullopt;
    const std::optional<float> along = Plane::Through(dragStart, *normal).Intersect(ray);
    constexpr float reach = 10;  // Metres.
    if (!along || *along > reach) return std::nullopt;
    return ray.PointAt(*along);
}

void TOV_Mouse_Controller::SwitchOff() {
    ClearTouchedInteractable();
    collider->SetEnabled(false);
    Owner().SetLocalPosition(Vec3::zero);
    grabDistanceFromCamera = 0;
    RestoreEventSystem();
}

void TOV_Mouse_Controller::Release() {
    TOV_Controller::Release();
    ResetGrabTransform();
}

void TOV_Mouse_Controller::ResetGrabTransform() {
    dragged = nullptr;
    Owner().SetRotation(Quat::identity);
    grabDistanceFromCamera = 0;
    RestoreEventSystem();
}

void TOV_Mouse_Controller::RestoreEventSystem() {
    if (eventSystem) std::exchange(eventSystem, nullptr)->SetEnabled(true);
}

bool TOV_Mouse_Controller::HoldsThrowable() const {
    const auto held = grabbedBaseGrabbable.As<Grabbable>();
    return held && held->throwOnDetach && !held->stayKinematicAfterGrab;
}

void TOV_Mouse_Controller::ThrowObject(float force) {
    if (!HoldsThrowable()) return;
    StopPreciseThrow();
    const Ref<RigidBody> body = grabbedBaseGrabbable->connectedRigidbody;
    Release();
    body->AddForce(screenPointToRayCamera->ScreenPointToRay(mousePosition).direction * force, Push::VelocityChange);
    if (throwSource) throwSource->PlayOnce(throwSound, 0.4f);
}

void TOV_Mouse_Controller::PreciseThrowObject() {
    if (!HoldsThrowable()) return;
    StopPreciseThrow();
    buildUpForceCoroutine = StartRoutine(BuildUpForce());
}

void TOV_Mouse_Controller::LaunchPreciseThrow() {
    if (!buildUpForceCoroutine.IsRunning()) return;
    ThrowObject(throwForce);
    StopPreciseThrow();
}

void TOV_Mouse_Controller::StopPreciseThrow() {
    buildUpForceCoroutine.Stop();
    throwForce = 0;
}

Routine TOV_Mouse_Controller::BuildUpForce() {
    constexpr float secondsToFull = 2;
    for (float time = Time::Delta();; time += Time::Delta()) {
        const float charge = engine::PingPong(time, secondsToFull) / secondsToFull;
        throwForce = throwForceCurve.Evaluate(charge) * Lerp(minThrowForce, maxThrowForce, charge);
        co_await NextFrame();
    }
}

}  // namespace Tavorin
