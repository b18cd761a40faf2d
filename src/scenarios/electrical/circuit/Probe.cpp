/*
 * Connects the tips of the test leads to the points they can touch. A snap field tells its
 * ProbePoint that an item came or went, the point passes its node to the Probe, and the probe
 * raises OnProbePlaced or OnProbeRemoved for its listeners. Separately, each frame looks for the
 * point that the probe hovers and lights its hint, and a click uses that same point to snap the
 * probe in or, away from any point, to free a placed one.
 */
#include "scenarios/electrical/circuit/Probe.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "interaction/grab/BaseGrabbable.h"
#include "interaction/highlighting/HighlightController.h"
#include "interaction/snapping/SnapField.h"

namespace ESim {

void ProbePoint::Describe(Type<ProbePoint>& type) {
    type.Field("hint", &ProbePoint::hint);
    type.Operation("ProbePlaced", &ProbePoint::ProbePlaced);
    type.Operation("ProbeRemoved", &ProbePoint::ProbeRemoved);
}

void ProbePoint::OnCreate() {
    eNode = GetComponent<ENode>();
    snapField = GetComponent<Tavorin::SnapField>();
}

void ProbePoint::OnEnable() {
    // A point without a snap field gets no events; ProbePlaced and ProbeRemoved then run only when
    // called from elsewhere.
    if (!snapField) return;
    snapField->OnItemPlaced.Subscribe(this, &ProbePoint::ProbePlaced);
    snapField->OnItemRemoved.Subscribe(this, &ProbePoint::ProbeRemoved);
}

void ProbePoint::OnDisable() {
    if (!snapField) return;
    snapField->OnItemPlaced.UnsubscribeAll(this);
    snapField->OnItemRemoved.UnsubscribeAll(this);
}

void ProbePoint::ProbePlaced() {
    // The event carries no item, so the field must already hold the snapped object when it raises
    // OnItemPlaced.
    const auto snapped = snapField ? snapField->snappedObject : nullptr;
    // Something that is no probe (a plug's dummy, a tool) is ignored.
    const Ref<Probe> probe = snapped ? snapped->GetComponent<Probe>() : nullptr;
    if (!probe) return;
    placedProbe = probe;
    probe->PlacedAtProbePoint(eNode.Get());
    isProbePlaced = true;
}

void ProbePoint::ProbeRemoved() {
    if (!placedProbe) return;
    // The probe comes from placedProbe, so the field is not asked what it held.
    placedProbe->RemovedFromProbePoint(eNode.Get());
    isProbePlaced = false;
}

void Probe::Describe(Type<Probe>& type) {
    type.Field("probeType", &Probe::probeType);
    type.Field("_desktopInteractionManager", &Probe::_desktopInteractionManager);
    type.Operation("PlaceProbeTool", &Probe::PlaceProbeTool);
    type.Operation("PlaceProbeToolWhenGrabbed", &Probe::PlaceProbeToolWhenGrabbed);
}

void Probe::OnCreate() {
    baseGrabbable = GetComponent<Tavorin::BaseGrabbable>();
    snappable = GetComponent<Tavorin::Snappable>();
    mouseTool = GetComponent<Electrical::MouseTool>();
    highlightController = GetComponent<Tavorin::HighlightController>();
    FindIfUnset(_desktopInteractionManager, LookIn::Scenes, Inactive::Include);
    layerMask = LayerMask(Layer::Named("Custom Content 2"));
    if (highlightController && highlightController->config) {
        // Keeps a copy, because PlaceProbeTool overwrites these settings for a moment and
        // RestoreInteractableState needs the original back.
        notInteractableOutlineConfig = highlightController->config->hoveredNotInteractableSettings.outlineConfig;
    }
}

void Probe::PlacedAtProbePoint(ENode* node) {
    eNode = node;
    isPlaced = true;
    // Raised after the fields are set, so a listener that reads the probe already finds it placed
    // and its node known.
    OnProbePlaced.Raise(node);
}

void Probe::RemovedFromProbePoint(ENode* node) {
    isPlaced = false;
    OnProbeRemoved.Raise(node);
    // Cleared after the event, so listeners can still read the node that the probe is leaving.
    eNode = nullptr;
}

void Probe::ShowHint(const Ref<ProbePoint>& point, bool shown) {
    if (point && point->hint) point->hint->SetActive(shown);
}

void Probe::UpdateHoveredPoint() {
    bool hovering = false;
    // The mouse ray is used only while this probe's own mouse tool is the active one; otherwise
    // the snap field that the probe touches decides.
    const bool desktop =
        _desktopInteractionManager && mouseTool && _desktopInteractionManager->ActiveTool().Get() == mouseTool.Get();
    if (desktop) {
        const Ref<Camera> camera = Camera::Main();
        const auto hit =
            camera ? Physics::CastRay(camera->ScreenPointToRay(Input::MousePosition()), 20, layerMask) : std::nullopt;
        if (hit) {
            currentProbePoint = hit->collider->Owner().GetComponent<ProbePoint>();
            hovering = static_cast<bool>(currentProbePoint);
        }
    } else if (snappable && snappable->CurrentTouchedSnapfield()) {
        currentProbePoint = snappable->CurrentTouchedSnapfield()->Owner().GetComponent<ProbePoint>();
        hovering = static_cast<bool>(currentProbePoint);
    }
    if (!hovering) {
        ShowHint(currentProbePoint, false);
        // A collider or field without a point also leaves the last point: its hint goes out with it.
        ShowHint(lastProbePoint, false);
        currentProbePoint = nullptr;
        // lastProbePoint is the point whose hint is lit. Moving from one point straight to another
        // puts out the first hint and lights the second; staying on a point changes nothing.
        lastProbePoint = nullptr;
    } else if (currentProbePoint != lastProbePoint) {
        ShowHint(lastProbePoint, false);
        ShowHint(currentProbePoint, true);
        lastProbePoint = currentProbePoint;
    }
    isHoveringProbePoint = hovering;
}

void Probe::PlaceProbeToolWhenGrabbed() {
    if (baseGrabbable && baseGrabbable->IsGrabbed()) PlaceProbeTool();
}

// With a point under the probe, the probe is snapped in there and the method ends. Without one,
// the click is taken as aimed at a placed probe, which is released from its field.
void Probe::PlaceProbeTool() {
    // The click may come before this frame's hover did: the point is the one under the mouse now.
    UpdateHoveredPoint();
    if (currentProbePoint) {
        if (const auto field = currentProbePoint->SnapField(); field && snappable) field->ExtSnapObject(*snappable);
        if (_desktopInteractionManager) _desktopInteractionManager->ResetTool();
        if (highlightController && highlightController->config) {
            auto& config = *highlightController->config;
            config.hoveredNotInteractableSettings.outlineConfig = config.hoveredInteractableSettings.outlineConfig;
        }
        // The probe cannot be grabbed again at once, yet still shows the outline of something to grab.
        if (baseGrabbable) baseGrabbable->SetIsInteractable(false);
        // The short delay ends both temporary changes together, the borrowed outline and the block
        // on grabbing.
        CallLater(0.1, [this] { RestoreInteractableState(); });
        return;
    }
    const Ref<Collider> under = Electrical::MouseTool::GetInteractedCollider();
    // The collider may sit on a child of the probe, hence the search upwards. The probe found can
    // be another one than this.
    if (const Ref<Probe> probe = under ? under->Owner().GetComponentInParent<Probe>() : nullptr) {
        if (probe->snappable && probe->snappable->CurrentSnapField()) {
            probe->snappable->CurrentSnapField()->ExtReleaseObject();
        }
        if (_desktopInteractionManager) _desktopInteractionManager->ResetTool();
    }
}

void Probe::RestoreInteractableState() {
    if (highlightController && highlightController->config && notInteractableOutlineConfig) {
        highlightController->config->hoveredNotInteractableSettings.outlineConfig = *notInteractableOutlineConfig;
    }
    if (baseGrabbable) baseGrabbable->SetIsInteractable(true);
}

void Probe::OnDisable() {
    // Disabling during the 0.1 seconds restores at once instead of leaving it to the delayed call.
    // Running it twice does no harm, as it sets the same fixed values.
    RestoreInteractableState();
}

}  // namespace ESim
