/*
 * Selects objects with the mouse and drags the first selected one along a world axis. A press
 * casts a ray against the handle layers and, failing that, against the scene. A hit on a handle
 * records the mouse position, pose and scale at that moment, and each later frame applies the
 * whole drag to those records. The late frame then puts the handles on the object and sizes them
 * for the view.
 */
#include "engine/editor/TransformHandles.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/pointer/EventSystem.h"

namespace engine {
namespace {

constexpr float degreesPerMetre = 90;

}  // namespace

void TransformHandles::Describe(Type<TransformHandles>& type) {
    type.Field("tool", &TransformHandles::tool);
    type.Field("xAxis", &TransformHandles::xAxis).Required();
    type.Field("yAxis", &TransformHandles::yAxis).Required();
    type.Field("zAxis", &TransformHandles::zAxis).Required();
    type.Field("handleLayers", &TransformHandles::handleLayers);
    type.Field("camera", &TransformHandles::camera);
    type.Field("screenShare", &TransformHandles::screenShare);
    type.Operation("UseMove", &TransformHandles::UseMove);
    type.Operation("UseRotate", &TransformHandles::UseRotate);
    type.Operation("UseScale", &TransformHandles::UseScale);
}

void TransformHandles::OnCreate() {
    editor = RuntimeEditor::Find();
}

// Works from the pose and scale at the start, not the current ones, so calls repeated during a
// drag do not add up and moving the mouse back restores the object.
void TransformHandles::Apply(Tool tool, Vec3 axis, float amount, SceneObject& object, const Pose& startPose,
                             Vec3 startScale) {
    switch (tool) {
    case Tool::Move: object.SetPosition(startPose.position + axis * amount); break;
    // The turn stands on the left of the product, so it goes about the world axis; dragging half a
    // metre turns by 45 degrees.
    case Tool::Rotate: object.SetRotation(Quat::AngleAxis(amount * degreesPerMetre, axis) * startPose.rotation); break;
    case Tool::Scale: {
        const Vec3 local = object.Parent() ? object.Parent()->InverseTransformDirection(axis) : axis;
        const Vec3 weight{std::abs(local.x), std::abs(local.y), std::abs(local.z)};
        // An amount of 0.5 gives a factor of 1.5; with a local axis of (1, 0, 0) x grows by half
        // while y and z keep their start. The floor of 0.05 keeps a long drag backwards from
        // flattening or mirroring the object.
        const float factor = std::max(0.05f, 1 + amount);
        object.SetLocalScale({startScale.x * (1 + (factor - 1) * weight.x),
                              startScale.y * (1 + (factor - 1) * weight.y),
                              startScale.z * (1 + (factor - 1) * weight.z)});
        break;
    }
    }
}

void TransformHandles::OnFrame() {
    const Ref<Camera> view = View();
    if (!view || !editor) return;
    // A running drag takes the whole frame, so nothing can be picked until the button is released
    // or the target is gone.
    if (dragging) {
        if (Input::MouseHeld() && target) {
            Drag();
        } else {
            dragging = false;
        }
        return;
    }
    if (!Input::MouseDown() || ui::EventSystem::IsMouseOverUi()) return;
    const Ray ray = view->ScreenPointToRay(Input::MousePosition());
    // Handles are tested on their own layers before the scene, so a handle wins the click even
    // with an object in front of it.
    if (const auto hit = Physics::CastRay(ray, infinity, handleLayers); hit && Owner().ActiveSelf()) {
        BeginDrag(hit->collider->Owner());
    } else {
        PickObject(ray);
    }
}

void TransformHandles::PickObject(const Ray& ray) {
    const auto hit = Physics::CastRay(ray);
    // The collider may sit on a child of the exposed object, hence the search upwards. A miss
    // leaves the selection as it was.
    const Ref<ExposeToEditor> exposed = hit ? hit->collider->Owner().GetComponentInParent<ExposeToEditor>() : nullptr;
    if (exposed) editor->Select({exposed->Owner()});
}

void TransformHandles::BeginDrag(SceneObject& handle) {
    target = editor->Selection().empty() ? nullptr : editor->Selection().front();
    if (!target) return;
    const std::pair<Ref<SceneObject>, Vec3> axes[] = {{xAxis, Vec3::right}, {yAxis, Vec3::up}, {zAxis, Vec3::forward}};
    for (const auto& [object, direction] : axes)
        if (object && handle.IsInside(*object)) axis = direction;
    startMouse = Input::MousePosition();
    startPose = target->WorldPose();
    startScale = target->LocalScale();
    dragging = true;
}

// Projects one metre of the axis onto the screen and measures the mouse against it: if that metre
// spans 200 pixels, moving 100 pixels along it gives an amount of 0.5.
void TransformHandles::Drag() {
    const Ref<Camera> view = View();
    const Vec3 origin = view->WorldToScreen(startPose.position);
    const Vec3 tip = view->WorldToScreen(startPose.position + axis);
    Vec2 along{tip.x - origin.x, tip.y - origin.y};
    const float pixelsPerMetre = along.Length();
    // An axis that points almost straight at the camera has next to no length on the screen, and
    // dividing by it would throw the object far away.
    if (pixelsPerMetre < 1e-3f) return;
    along = along / pixelsPerMetre;
    const Vec2 moved = Input::MousePosition() - startMouse;
    Apply(tool, axis, Dot(moved, along) / pixelsPerMetre, *target, startPose, startScale);
}

void TransformHandles::OnLateFrame() {
    const Ref<Camera> view = View();
    const Ref<SceneObject> chosen = editor && !editor->Selection().empty() ? editor->Selection().front() : nullptr;
    for (const Ref<SceneObject>& handle : {xAxis, yAxis, zAxis})
        if (handle) handle->SetActive(bool(chosen));
    if (!chosen || !view) return;
    // No rotation, so the handles lie along the same world axes that `BeginDrag` assigns to them.
    Owner().SetWorldPose({chosen->Position(), Quat::identity});
    const float distance = Distance(view->Owner().Position(), chosen->Position());
    // The height of the view at the object, in metres: a field of view of 60 degrees at 10 metres
    // gives about 11.55, and a share of 0.15 then makes the scale about 1.73.
    const float height = view->orthographic ? view->orthographicSize * 2
                                            : 2 * distance * std::tan(view->fieldOfView * 0.5f * 3.14159265f / 180);
    Owner().SetLocalScale(Vec3::one * (height * screenShare));
}

}  // namespace engine
