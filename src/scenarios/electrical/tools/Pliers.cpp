/*
 * Implements the stripping pliers, crimping pliers and cable cutters on one shared base. The base
 * follows the grab events to listen to the trigger of the holding controller, and turns a press
 * into the virtual Use and the trigger value into PoseJaws. The stripping and crimping tools
 * answer with Activate, which switches on a jaw volume that OnLateFrame later switches off, with
 * JustUsed as the flag between them. The cutters have no jaw volume and hand the cut to the
 * CutWireInitiator on their cut point.
 */
#include "scenarios/electrical/tools/Pliers.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "interaction/controllers/TOV_Controller.h"
#include "interaction/grab/BaseGrabbable.h"
#include "scenarios/electrical/wiring/Dispensers.h"

namespace Electrical {

void WireEndPliers::OnEnable() {
    baseGrabbable = GetComponent<Tavorin::BaseGrabbable>();
    if (!baseGrabbable) return;
    baseGrabbable->OnGrabbedEvent.Subscribe(this, [this] { Bind(baseGrabbable->interactor); });
    baseGrabbable->OnReleasedEvent.Subscribe(this, [this] { Bind(nullptr); });
}

void WireEndPliers::OnDisable() {
    if (baseGrabbable) {
        baseGrabbable->OnGrabbedEvent.UnsubscribeAll(this);
        baseGrabbable->OnReleasedEvent.UnsubscribeAll(this);
    }
    // Being disabled while held brings no release event here, so the trigger subscription has to
    // be dropped explicitly.
    Bind(nullptr);
}

// Lets go of the previous controller before taking the next, so at most one trigger drives the
// tool and binding the same controller again does not make one press count twice. Null just
// unbinds.
void WireEndPliers::Bind(const Ref<Tavorin::TOV_Controller>& controller) {
    if (boundController) boundController->OnTriggerDown.UnsubscribeAll(this);
    boundController = controller;
    if (boundController) boundController->OnTriggerDown.Subscribe(this, [this] { Use(); });
}

// Sets the flag that carries the volume past this frame's OnLateFrame. A tool whose Use skips this
// call never has its volume switched on by the base.
void WireEndPliers::Activate() {
    if (const auto volume = JawVolume()) volume->SetActive(true);
    JustUsed() = true;
}

void WireEndPliers::OnFrame() {
    if (baseGrabbable && baseGrabbable->IsGrabbed() && baseGrabbable->interactor) {
        PoseJaws(baseGrabbable->interactor->TriggerValue());
    }
}

void WireEndPliers::OnLateFrame() {
    // The volume stays live from the press to the end of the next frame, so physics can report what it overlaps.
    const auto volume = JawVolume();
    const bool held = baseGrabbable && baseGrabbable->IsGrabbed();
    // While held, the first late frame after a press sees the flag and clears it; the second finds
    // it clear and switches the volume off. A tool that is not held loses its volume in the first.
    if (volume && (!held || !JustUsed()) && volume->ActiveSelf()) volume->SetActive(false);
    JustUsed() = false;
}

// At the desk the tool is not held, so the volume goes off again in the same frame. The wire end
// is therefore changed directly, with the collider under the mouse, instead of waiting for an
// overlap.
void WireEndPliers::UseTool() {
    Use();
    const auto volume = JawVolume();
    const auto change = volume ? volume->GetComponent<ChangeWireEnd>() : nullptr;
    const Ref<Camera> camera = Camera::Main();
    if (!change || !camera) return;
    if (const auto hit = Physics::CastRay(camera->ScreenPointToRay(Input::MousePosition()))) {
        change->DoChangeWireEnd(*hit->collider);
    }
}

void ClippingTool::Describe(Type<ClippingTool>& type) {
    type.Field("clippingPoint", &ClippingTool::clippingPoint).Required();
    type.Field("leftHandle", &ClippingTool::leftHandle);
    type.Field("rightHandle", &ClippingTool::rightHandle);
    type.Field("OnClipWire", &ClippingTool::OnClipWire);
    type.Operation("ClipWire", &ClippingTool::ClipWire);
    type.Operation("FullyCloseTool", &ClippingTool::FullyCloseTool);
    type.Operation("UseTool", &ClippingTool::UseTool);
}

// The handles' rotations at creation count as the closed pose, and later poses are built on them,
// so they must be recorded before anything turns the handles.
void ClippingTool::OnCreate() {
    if (leftHandle) defaultRotLeft = leftHandle->LocalRotation();
    if (rightHandle) defaultRotRight = rightHandle->LocalRotation();
}

void ClippingTool::ClipWire() {
    Activate();
    OnClipWire.Raise();
}

// Trigger 0 opens each handle by 15 degrees, 0.5 by 7.5, and 1 restores the recorded pose.
// Starting from the recorded rotation each time keeps the angle from building up over frames.
void ClippingTool::PoseJaws(float trigger) {
    const Quat open = Quat::AngleAxis((1 - trigger) * handleTurnAngle, Vec3::forward);
    if (leftHandle) leftHandle->SetLocalRotation(defaultRotLeft * open);
    if (rightHandle) rightHandle->SetLocalRotation(defaultRotRight * open);
}

void ClippingTool::FullyCloseTool() {
    if (leftHandle) leftHandle->SetLocalRotation(defaultRotLeft);
    if (rightHandle) rightHandle->SetLocalRotation(defaultRotRight);
}

void CrimpingTool::Describe(Type<CrimpingTool>& type) {
    type.Field("crimpingPoint", &CrimpingTool::crimpingPoint).Required();
    type.Field("crimpWire", &CrimpingTool::crimpWire);
    type.Operation("CrimpWire", &CrimpingTool::CrimpWire);
    type.Operation("FullyCloseTool", &CrimpingTool::FullyCloseTool);
    type.Operation("UseTool", &CrimpingTool::UseTool);
}

void CrimpingTool::OnCreate() {
    ownAnimator = GetComponent<Animator>();
}

void CrimpingTool::CrimpWire() {
    Activate();
    crimpWire.Raise();
}

// The trigger value goes straight to the animator, so 0 is open and 1 matches FullyCloseTool.
void CrimpingTool::PoseJaws(float trigger) {
    if (ownAnimator) ownAnimator->SetFloat("Closed", trigger);
}

void CrimpingTool::FullyCloseTool() {
    if (ownAnimator) ownAnimator->SetFloat("Closed", 1);
}

void CableCutter::Describe(Type<CableCutter>& type) {
    type.Field("cutPoint", &CableCutter::cutPoint).Required();
    type.Field("cutPartLeft", &CableCutter::cutPartLeft);
    type.Field("cutPartRight", &CableCutter::cutPartRight);
    type.Operation("CheckForAWireToCut", &CableCutter::CheckForAWireToCut);
    type.Operation("FullyCloseTool", &CableCutter::FullyCloseTool);
}

void CableCutter::OnCreate() {
    mouseInteraction = GetComponent<MouseTool>();
}

// Serves both the trigger press and the desktop click. The desktop path depends on the manager
// having an active tool, not on who called, and cuts nearest the mouse's interaction point;
// otherwise the initiator makes its own check. Without a cut point or initiator nothing happens.
void CableCutter::CheckForAWireToCut() {
    const bool desktop = mouseInteraction && mouseInteraction->desktopInteractionManager &&
                         mouseInteraction->desktopInteractionManager->ActiveTool();
    const auto initiator = cutPoint ? cutPoint->GetComponent<CutWireInitiator>() : nullptr;
    if (!initiator) return;
    if (desktop) {
        initiator->CutNearest(MouseTool::GetInteractionPoint());
    } else {
        initiator->CheckForAWireToCut();
    }
}

// Reports a setup that CheckForAWireToCut would otherwise pass over silently. An unset cut point
// is left to the Required mark in Describe.
void CableCutter::Validate() {
    if (cutPoint && !cutPoint->GetComponent<CutWireInitiator>())
        throw Error("The cut point of the cutters has no CutWireInitiator, so they would cut nothing");
}

// The blades mirror each other: trigger 0 gives +15 and -15 degrees. Unlike the stripping handles
// they are posed absolutely, so closed means no local rotation.
void CableCutter::PoseJaws(float trigger) {
    const float open = (1 - trigger) * cutPartTurnAngle;
    if (cutPartLeft) cutPartLeft->SetLocalRotation(Quat::AngleAxis(open, Vec3::up));
    if (cutPartRight) cutPartRight->SetLocalRotation(Quat::AngleAxis(-open, Vec3::up));
}

void CableCutter::FullyCloseTool() {
    if (cutPartLeft) cutPartLeft->SetLocalRotation(Quat());
    if (cutPartRight) cutPartRight->SetLocalRotation(Quat());
}

}  // namespace Electrical
