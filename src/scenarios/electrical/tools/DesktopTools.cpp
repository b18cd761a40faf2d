/*
 * Lets the desktop mouse pick up a tool and use it by clicking in the scene. A grab leads to
 * MouseTool::PickTool, which takes the tool out of physics and registers it with
 * DesktopInteractionManager. The manager holds one active tool at a time and calls its ITool
 * behaviour on later clicks, and that behaviour can ask MouseTool for the point or collider under
 * the mouse. Giving up a tool goes through the manager, which has MouseTool undo the pick-up and
 * then closes the tool.
 */
#include "scenarios/electrical/tools/DesktopTools.h"

#include "engine/core/time/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/pointer/Cursor.h"
#include "interaction/controllers/TOV_Mouse_Controller.h"
#include "interaction/grab/Grabbable.h"
#include "interaction/snapping/SnapField.h"
#include "interaction/utilities/ReturnToStartPosition.h"
#include "scenarios/electrical/shell/OrvanePortHelper.h"

namespace Electrical {
namespace {

// Casts a new ray at each call. Without a main camera the result is empty, just as when nothing is
// hit.
std::optional<RayHit> UnderMouse() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return std::nullopt;
    return Physics::CastRay(camera->ScreenPointToRay(Input::MousePosition()));
}

}  // namespace

void MouseTool::Describe(Type<MouseTool>& type) {
    type.Field("DesktopInteractionManager", &MouseTool::desktopInteractionManager);
    type.Field("objectsToDisable", &MouseTool::objectsToDisable);
    type.Field("customCursor", &MouseTool::customCursor);
    type.Operation("ReturnTool", &MouseTool::ReturnTool);
    type.Operation("ResetCursor", &MouseTool::ResetCursor);
}

void MouseTool::OnStart() {
    FindIfUnset(desktopInteractionManager, LookIn::Scenes, Inactive::Include);
    returnToStart = GetComponent<Tavorin::ReturnToStartPosition>();
    rigidbody = GetComponent<RigidBody>();
    snappable = GetComponent<Tavorin::Snappable>();
    grabbable = GetComponent<Tavorin::Grabbable>();
    colliders = Owner().GetComponents<Collider>();
    // Replaces any hotspot set before the start.
    customCursorHotspot = {};
    Subscribe();
}

// The flag keeps a second call from adding the handler twice. PickTool ends the subscription and
// ReturnTool renews it.
void MouseTool::Subscribe() {
    if (!grabbable || subscribed) return;
    grabbable->OnGrabbed.Subscribe(
        this, [this](Tavorin::TOV_Controller& controller, Tavorin::Interactable&) { PickTool(controller); });
    subscribed = true;
}

// The cursor is not part of this object, so its picture would otherwise outlast the tool.
void MouseTool::OnDestroy() {
    ui::Cursor::Reset();
}

// ITool is not a component type itself, so each component is tested by a cross-cast and the first
// match wins. The pointer does not own the behaviour; fetch it anew for each use, as the manager
// does.
ITool* MouseTool::Tool() const {
    for (const auto& component : Owner().Components()) {
        if (auto* tool = dynamic_cast<ITool*>(component.get())) return tool;
    }
    return nullptr;
}

void MouseTool::PickTool(Tavorin::TOV_Controller& controller) {
    if (!dynamic_cast<Tavorin::TOV_Mouse_Controller*>(&controller)) return;
    for (const Ref<SceneObject>& object : objectsToDisable) {
        if (object) object->SetActive(false);
    }
    if (rigidbody) {
        // Remembered for Restore. It must be read before gravity is switched off, and the handler
        // is removed below, so that a second grab cannot overwrite it with false.
        hadGravity = rigidbody->UsesGravity();
        rigidbody->SetUsesGravity(false);
    }
    // With its colliders off, the tool does not block the ray under the mouse. Gravity has to be
    // off as well, or the tool would fall through the floor.
    for (const Ref<Collider>& collider : colliders) collider->SetEnabled(false);
    if (snappable && snappable->CurrentSnapField()) {
        releaseGuard.Stop();
        const Ref<Tavorin::SnapField> field = snappable->CurrentSnapField();
        // The guard looks up the current snap field itself, so it is started before that field is
        // told to let go.
        releaseGuard = StartRoutine(ReleaseGuard(controller));
        field->ExtReleaseObject();
    }
    if (desktopInteractionManager) desktopInteractionManager->SetActiveTool(this);
    if (grabbable) grabbable->OnGrabbed.UnsubscribeAll(this);
    subscribed = false;
    // Comes after SetActiveTool, which may return an earlier tool and thereby reset the cursor; in
    // the other order the new picture would be lost.
    ui::Cursor::SetPicture(customCursor, customCursorHotspot);
}

// Takes the tool out of the mouse's hand while the snap field still holds it, and watches each
// frame for the trigger being let go. If that happened, the grabbable is handed back once the
// field is empty, so that Release has an object to act on. The controller is held as a Ref because
// the wait spans frames, and it is tested again after each one.
Routine MouseTool::ReleaseGuard(Tavorin::TOV_Controller& controller) {
    Ref<Tavorin::TOV_Controller> mouse = &controller;
    mouse->grabbedBaseGrabbable = nullptr;
    bool released = false;
    const Ref<Tavorin::SnapField> field = snappable ? snappable->CurrentSnapField() : nullptr;
    while (field && field->snappedObject) {
        if (mouse && mouse->TriggerUp()) released = true;
        co_await NextFrame();
    }
    if (released && mouse && grabbable) {
        mouse->grabbedBaseGrabbable = grabbable.Get();
        mouse->Release();
    }
}

void MouseTool::Restore() {
    for (const Ref<SceneObject>& object : objectsToDisable) {
        if (object) object->SetActive(true);
    }
    if (rigidbody) rigidbody->SetUsesGravity(hadGravity);
    for (const Ref<Collider>& collider : colliders) collider->SetEnabled(true);
    ui::Cursor::Reset();
}

void MouseTool::ReturnTool() {
    Restore();
    if (returnToStart) returnToStart->ReturnToStart();
    Subscribe();
}

void MouseTool::ResetCursor() {
    Restore();
    Log::Info(this, "Reset Cursor for Tool {}", Owner().Name());
}

// A miss and a hit at the origin give the same point; GetInteractedCollider tells them apart by
// returning null on a miss.
Vec3 MouseTool::GetInteractionPoint() {
    const auto hit = UnderMouse();
    return hit ? hit->point : Vec3{};
}

Ref<Collider> MouseTool::GetInteractedCollider() {
    const auto hit = UnderMouse();
    return hit ? hit->collider : nullptr;
}

void DesktopInteractionManager::Describe(Type<DesktopInteractionManager>& type) {
    type.Field("_orvanePortHelper", &DesktopInteractionManager::_orvanePortHelper);
    type.Field("_standaloneReturnToolButton", &DesktopInteractionManager::_standaloneReturnToolButton);
    type.Field("_orvaneReturnToolButton", &DesktopInteractionManager::_orvaneReturnToolButton);
    type.Operation("ResetTool", &DesktopInteractionManager::ResetTool);
    type.Operation("ResetCursor", &DesktopInteractionManager::ResetCursor);
}

Ref<SceneObject> DesktopInteractionManager::ReturnToolButton() const {
    return _orvanePortHelper && _orvanePortHelper->IsOrvaneScene() ? _orvaneReturnToolButton
                                                                   : _standaloneReturnToolButton;
}

void DesktopInteractionManager::OnFrame() {
    // The press that picks a tool up must not also use it, so a pick in the same frame blocks the
    // call.
    if (activeTool && Input::MouseDown() && !justPickedUp()) {
        if (ITool* tool = activeTool->Tool()) tool->UseTool();
    }
}

bool DesktopInteractionManager::justPickedUp() const {
    return pickedInFrame == Time::Frame();
}

// Picking the active tool again changes nothing, and null means give up the current one. A
// different tool first sends the old one back to its start, which hides the return button; it is
// shown again at the end.
void DesktopInteractionManager::SetActiveTool(MouseTool* tool) {
    if (tool == activeTool.Get()) return;
    if (!tool) return ResetTool();
    if (activeTool) ResetTool();
    activeTool = tool;
    pickedInFrame = Time::Frame();
    if (const auto button = ReturnToolButton()) button->SetActive(true);
}

void DesktopInteractionManager::ResetTool() {
    Log::Info(activeTool, "What is happening? {}", activeTool ? activeTool->Owner().Name() : "");
    if (!activeTool) return;
    Log::Info(activeTool, "Manager Reset {}", activeTool->Owner().Name());
    // The field is cleared before the tool is told, so a nested reset finds no active tool and
    // ends at the check above. The local Ref keeps the tool reachable for the remaining steps.
    const Ref<MouseTool> tool = std::exchange(activeTool, nullptr);
    tool->ReturnTool();
    if (ITool* behaviour = tool->Tool()) behaviour->FullyCloseTool();
    if (const auto button = ReturnToolButton()) button->SetActive(false);
}

// Takes the same steps as ResetTool, except that the tool stays where it is instead of going back
// to its start pose.
void DesktopInteractionManager::ResetCursor() {
    if (!activeTool) return;
    const Ref<MouseTool> tool = std::exchange(activeTool, nullptr);
    tool->ResetCursor();
    if (ITool* behaviour = tool->Tool()) behaviour->FullyCloseTool();
    if (const auto button = ReturnToolButton()) button->SetActive(false);
}

}  // namespace Electrical
