/*
 * Lets the user wire terminals with the mouse: pressing on one terminal starts a cable, a curved
 * preview follows the pointer, and releasing on another terminal creates the cable and snaps in
 * both ends. CheckInput performs one step in a fixed order: HoverCheck settles the terminal under
 * the pointer, InputCheck acts on the button, and DrawLine shows the result. The three steps share
 * the current, first and second terminal. In removal mode a press on a drawn wire deletes it
 * instead, through DesktopCableRemover, which also reacts to grabbing.
 */
#include "scenarios/electrical/wiring/DesktopCabeling.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/xr/Xr.h"
#include "interaction/grab/BaseGrabbable.h"
#include "interaction/highlighting/HighlightController.h"
#include "scenarios/electrical/shell/OrvanePortHelper.h"
#include "scenarios/electrical/tools/ScrewBehaviour.h"
#include "scenarios/electrical/wiring/CableMeshes.h"
#include "scenarios/electrical/wiring/WireTerminals.h"

namespace Electrical {

void DesktopCabelingManager::Describe(Type<DesktopCabelingManager>& type) {
    type.Field("OrvanePortHelper", &DesktopCabelingManager::OrvanePortHelper);
    type.Field("CableManager", &DesktopCabelingManager::CableManager);
    type.Field("darkBlue", &DesktopCabelingManager::darkBlue);
    type.Field("lightBlue", &DesktopCabelingManager::lightBlue);
    type.Field("black", &DesktopCabelingManager::black);
    type.Field("yellowGreen", &DesktopCabelingManager::yellowGreen);
    // Cable prefabs come from the dispenser, so SetCurrentColor does nothing without it;
    // CableManager supplies just materials for the preview line.
    type.Field("cableDispenser", &DesktopCabelingManager::cableDispenser).Required();
    type.Field("UI_CableSelection", &DesktopCabelingManager::UI_CableSelection);
    type.Field("lineRenderer", &DesktopCabelingManager::lineRenderer);
    type.Field("yellowGreenLineRndrMat", &DesktopCabelingManager::yellowGreenLineRndrMat);
    type.Field("removalModeActiveButtonColor", &DesktopCabelingManager::removalModeActiveButtonColor);
    type.Field("defaultButtonColor", &DesktopCabelingManager::defaultButtonColor);
    type.Field("removalModeActiveLabelColor", &DesktopCabelingManager::removalModeActiveLabelColor);
    type.Field("removalModeButton", &DesktopCabelingManager::removalModeButton);
    type.Field("removalModeLabel", &DesktopCabelingManager::removalModeLabel);
    type.Field("removalModeToggle", &DesktopCabelingManager::removalModeToggle);
    type.Operation("SetCurrentColor", &DesktopCabelingManager::SetCurrentColor);
    type.Operation("ToggleRemovalMode", &DesktopCabelingManager::ToggleRemovalMode);
    type.Order(-5);
}

void DesktopCabelingManager::OnCreate() {
    FindIfUnset(OrvanePortHelper, LookIn::Scenes, Inactive::Include);
    FindIfUnset(CableManager, LookIn::Scenes, Inactive::Include);
    // Handlers and removers already in the scene get their reference here. A remover created later
    // looks the manager up in its own OnCreate.
    for (const auto& handler : FindAll<CableMeshHandler>(Inactive::Include)) handler->DesktopCabelingManager = this;
    for (const auto& remover : FindAll<DesktopCableRemover>(Inactive::Include)) remover->DesktopCabelingManager = this;
}

void DesktopCabelingManager::OnEnable() {
    if (UI_CableSelection) UI_CableSelection->SetActive(true);
    for (const auto& toggle : {darkBlue, lightBlue, black, yellowGreen}) {
        if (!toggle) continue;
        // Dropping an earlier subscription first keeps a toggle from calling SetCurrentColor twice
        // after repeated enabling.
        toggle->OnValueChanged.UnsubscribeAll(this);
        toggle->OnValueChanged.Subscribe(this, [this](bool) { SetCurrentColor(); });
    }
}

void DesktopCabelingManager::OnDisable() {
    for (const auto& toggle : {darkBlue, lightBlue, black, yellowGreen}) {
        if (toggle) toggle->OnValueChanged.UnsubscribeAll(this);
    }
    if (UI_CableSelection) UI_CableSelection->SetActive(false);
    if (lineRenderer) lineRenderer->SetEnabled(false);
}

// Chooses the prefab for the next cable and the matching preview material from the toggles. If
// several are on, the first in the order dark blue, light blue, black, yellow-green wins. While no
// prefab has been chosen, InputCheck lays no cable.
void DesktopCabelingManager::SetCurrentColor() {
    if (!cableDispenser) return;
    const auto on = [](const Ref<ui::Toggle>& toggle) { return toggle && toggle->IsOn(); };
    Shared<Material> material;
    if (on(darkBlue)) {
        material = CableManager ? CableManager->darkBlueCable : nullptr;
        cablePrefab = cableDispenser->darkBlueCablePrefab;
    } else if (on(lightBlue)) {
        material = CableManager ? CableManager->lightBlueCable : nullptr;
        cablePrefab = cableDispenser->lightBlueCablePrefab;
    } else if (on(black)) {
        material = CableManager ? CableManager->blackCable : nullptr;
        cablePrefab = cableDispenser->blackCablePrefab;
    } else if (on(yellowGreen)) {
        material = yellowGreenLineRndrMat;
        cablePrefab = cableDispenser->yellowGreenCablePrefab;
    } else {
        // With no toggle on, as can happen while the selection moves from one to another, the
        // previous choice stays.
        return;
    }
    if (lineRenderer) lineRenderer->SetSharedMaterial(material);
}

void DesktopCabelingManager::CheckInput() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const Vec2 mouse = Input::MousePosition();
    // Static scenery is included so that walls stop the ray and give the preview line a depth.
    const LayerMask mask = LayerMask(Layer::Named("Default")) | LayerMask(Layer::Named("Custom Content 1")) |
                           LayerMask(Layer::Named("Static World"));
    const auto hit = HoverCheck(camera->ScreenPointToRay(mouse), mask);
    InputCheck();
    DrawLine({mouse.x, mouse.y, 0}, hit);
}

// Lets the user point at either field of a shared screw: if the one hit is taken, the other is
// offered. That one may be taken as well, which NewHitSnapFieldHoverEvaluation checks.
Ref<SnapField_Wire> DesktopCabelingManager::PartnerIfTaken(SnapField_Wire& field) const {
    if (field.snappedObject && field.sameScrewSnapField) return field.sameScrewSnapField;
    return &field;
}

// A hit on a terminal's own collider selects it directly. A hit on the "Custom Content 1" layer
// selects the nearest terminal within 0.02 of the hit point: with fields at 0.015 and 0.008, the
// second is chosen. A hit with no terminal nearby clears the target, while a ray that hits nothing
// keeps the last one. The hit is returned because DrawLine needs its distance.
std::optional<RayHit> DesktopCabelingManager::HoverCheck(const Ray& ray, LayerMask layerMask) {
    const auto hit = Physics::CastRay(ray, 20, layerMask, Triggers::Hit);
    if (hit) {
        Ref<SnapField_Wire> candidate;
        if (const auto field = hit->collider->Owner().GetComponent<SnapField_Wire>()) {
            candidate = PartnerIfTaken(*field);
        } else if (hit->collider->Owner().GetLayer() == Layer::Named("Custom Content 1")) {
            float nearest = infinity;
            for (const Ref<Collider>& near :
                 Physics::OverlapSphere(hit->point, 0.02f, LayerMask(Layer::Named("Default")), Triggers::Hit)) {
                const auto field = near->Owner().GetComponent<SnapField_Wire>();
                if (!field) continue;
                const float distance = Distance(field->Owner().Position(), hit->point);
                if (distance < nearest) {
                    nearest = distance;
                    candidate = field;
                }
            }
            // The swap comes after the search, so distance alone picks the terminal and a taken
            // field can still lead to its free partner.
            if (candidate) candidate = PartnerIfTaken(*candidate);
        }
        if (candidate) {
            NewHitSnapFieldHoverEvaluation(*candidate);
        } else {
            currentHitSnapField = nullptr;
        }
    }
    // A remembered terminal that has since been filled and locked is no target any more, even when the ray now
    // passes through it (a locked field has no trigger).
    if (currentHitSnapField && currentHitSnapField->IsLocked()) currentHitSnapField = nullptr;
    // Keeps the rule that no screw stays lit by hovering once there is no target.
    if (!currentHitSnapField && currentHighlightController) UnmarkHighlightController();
    return hit;
}

void DesktopCabelingManager::NewHitSnapFieldHoverEvaluation(SnapField_Wire& field) {
    if (field.IsLocked()) {
        currentHitSnapField = nullptr;
        return;
    }
    // The pointer is still on the same terminal, so its mark stands.
    if (currentHitSnapField.Get() == &field) return;
    if (!field.point) {
        Log::Error(this, "SnapField_wire.point is null on {}. Please reference it.", field.Name());
        return;
    }
    if (!field.point->screw) {
        Log::Error(this, "WireScrewedPoint.screw is null on {}. Please reference it.", field.point->Name());
        return;
    }
    const auto highlight = field.point->screw->GetComponent<Tavorin::HighlightController>();
    // Two fields under one screw share a highlight, so moving between them leaves it lit.
    if (currentHighlightController && currentHighlightController != highlight) UnmarkHighlightController();
    if (field.snappedObject) return;
    currentHitSnapField = &field;
    currentHighlightController = highlight;
    if (highlight) highlight->MarkObject();
}

void DesktopCabelingManager::UnmarkHighlightController() {
    if (currentHighlightController) currentHighlightController->UnmarkObject();
    currentHighlightController = nullptr;
}

// Finds wires by their drawn line instead of a collider and removes the one nearest to the camera.
// The result tells InputCheck that the press has been used up.
bool DesktopCabelingManager::RemoveDrawnWireUnderMouse() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(Input::MousePosition());
    const auto solid = Physics::CastRay(ray, 20);
    // Wires behind a solid surface are out of reach, but the 0.01 of slack keeps those lying on it
    // selectable: with a wall at 1.50, a wire at 1.505 still counts. Each find lowers the limit,
    // so a later one must be nearer.
    float nearest = solid ? solid->distance + 0.01f : 20;
    Ref<DesktopCableRemover> picked;
    for (const Ref<DesktopCableRemover>& remover : FindAll<DesktopCableRemover>()) {
        const auto line = remover->GetComponent<LineRenderer>();
        if (!line || !line->IsActiveAndEnabled()) continue;
        if (const auto along = line->Pick(ray, 0.006f); along && *along < nearest) {
            nearest = *along;
            picked = remover;
        }
    }
    // Removal waits until the loop is over, so the list is not changed while it is being walked.
    if (picked) picked->DespawnCable();
    return bool(picked);
}

void DesktopCabelingManager::InputCheck() {
    // In removal mode a press on a wire ends the step here. A press that misses the wires but
    // meets a terminal leaves removal mode and starts a cable.
    if (Input::MouseDown() && removalModeEnabled && RemoveDrawnWireUnderMouse()) return;
    if (Input::MouseDown() && currentHitSnapField) {
        if (removalModeEnabled) ToggleRemovalMode();
        firstHitSnapField = currentHitSnapField;
    }
    if (!Input::MouseUp()) return;
    // A cable needs a start and a target; letting go on the starting terminal, or with no colour
    // chosen, creates nothing.
    if (currentHitSnapField && firstHitSnapField) {
        secondHitSnapField = currentHitSnapField;
        if (secondHitSnapField != firstHitSnapField && cablePrefab) {
            const Vec3 from = firstHitSnapField->Owner().Position(), to = secondHitSnapField->Owner().Position();
            const Ref<SceneObject> cable =
                Instantiate(cablePrefab, {.pose = Pose{from, Quat()}, .setUp = [&](SceneObject& made) {
                                              made.SetActive(true);
                                              // Children 0 and 1 of the prefab are the two ends.
                                              // They are placed on the terminals here and snapped
                                              // in the same order below.
                                              if (made.ChildCount() >= 2) {
                                                  made.Child(0).SetPosition(from);
                                                  made.Child(1).SetPosition(to);
                                              }
                                          }});
            lastCable = cable;
            if (cable && cable->ChildCount() >= 2) {
                const auto one = cable->Child(0).GetComponent<Tavorin::Snappable>();
                const auto other = cable->Child(1).GetComponent<Tavorin::Snappable>();
                if (one) firstHitSnapField->ExtSnapObject(*one);
                if (other) secondHitSnapField->ExtSnapObject(*other);
            }
            // Has to follow the snapping, because it looks at which fields are filled, and precede
            // the clearing below, because it reads the first and second terminal.
            TightenScrews();
            UnmarkHighlightController();
        }
    }
    // Cleared on each release, also after an abandoned drag, so that DrawLine hides the preview in
    // the same step.
    firstHitSnapField = nullptr;
    secondHitSnapField = nullptr;
}

// A screw with a single field is tightened at once, one with two fields when both are filled. The
// first cable in a shared terminal therefore leaves the screw open and the second closes it. Until
// then, outside VR and the control box, the wire already in place is made non-interactable.
void DesktopCabelingManager::TightenScrews() {
    const bool vr = OrvanePortHelper && OrvanePortHelper->IsVRModeActive();
    for (const auto& field : {firstHitSnapField, secondHitSnapField}) {
        if (!field || !field->point || !field->point->screw || field->point->screw->IsTightlyScrewed()) continue;
        const auto& partner = field->sameScrewSnapField;
        if (!partner || (field->snappedObject && partner->snappedObject)) {
            field->point->screw->AutoRotateScrew();
        } else if (!field->isBedienkastenWireSnapfield && !vr && field->snappedObject) {
            field->snappedObject->SetIsInteractable(false);
        }
    }
}

// Cubic Bézier curve: t = 0 gives p0 and t = 1 gives p3, while p1 and p2 merely pull the curve. At
// t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
Vec3 DesktopCabelingManager::CalculateBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

// Draws from the first terminal either to the terminal under the pointer or to a loose end at the
// pointer. Without a first terminal no drag is under way and the line is hidden.
void DesktopCabelingManager::DrawLine(Vec3 mousePosition, const std::optional<RayHit>& hit) {
    if (!lineRenderer) return;
    if (!firstHitSnapField) {
        lineRenderer->SetEnabled(false);
        return;
    }
    lineRenderer->SetEnabled(true);
    const Vec3 p0 = firstHitSnapField->Owner().Position();
    Vec3 p3, p2;
    if (currentHitSnapField) {
        p3 = currentHitSnapField->Owner().Position();
        // The control points lie at a quarter and three quarters of the way, each shifted by 0.1
        // against the up direction of its terminal, which bends the line at both ends.
        p2 = p0 + (p3 - p0) * 0.75f - currentHitSnapField->Owner().Up() * 0.1f;
    } else {
        const Ref<Camera> camera = Camera::Main();
        // Where the pointer finds nothing (a window, the sky), the loose end hangs at the terminal's depth; it never
        // comes nearer than just past the near plane, or the line reaches behind the eye and spikes across the view.
        const float depth =
            camera ? std::max(hit ? hit->distance - 0.1f : camera->WorldToViewport(p0).z, camera->nearClip + 0.05f) : 0;
        // The depth stays 0.1 short of the surface hit, so a hit at 1.5 puts the loose end at 1.4.
        p3 = camera ? camera->ScreenToWorld({mousePosition.x, mousePosition.y, depth}) : p0;
        const float height = camera ? camera->PixelSize().y : 1;
        // The pointer's height on the screen bends the loose end from 0.2 down at y = 0 to 0.2 up
        // at full height. On a view 1000 pixels high, y = 750 gives s = 0.75 and a bend of 0.1
        // upwards.
        const float s = std::clamp(height > 0 ? mousePosition.y / height : 0.f, 0.f, 1.f);
        p2 = p0 + (p3 - p0) * 0.75f + Lerp(Vec3::down * 0.2f, Vec3::up * 0.2f, s);
    }
    const Vec3 p1 = p0 + (p3 - p0) * 0.25f - firstHitSnapField->Owner().Up() * 0.1f;
    std::vector<Vec3> points(40);
    // Dividing by 39 makes the last of the 40 points fall exactly on p3.
    for (int i = 0; i < 40; ++i) points[i] = CalculateBezierPoint(i / 39.f, p0, p1, p2, p3);
    // The points are world positions, so the line must not apply its own object's transform to
    // them.
    lineRenderer->worldSpace = true;
    lineRenderer->points = std::move(points);
}

// Called as an operation and also by InputCheck when a cable is started, so button, label and
// toggle are all brought in line with the flag here.
void DesktopCabelingManager::ToggleRemovalMode() {
    removalModeEnabled = !removalModeEnabled;
    if (removalModeButton) {
        removalModeButton->SetColor(removalModeEnabled ? removalModeActiveButtonColor : defaultButtonColor);
    }
    if (removalModeLabel) {
        removalModeLabel->SetColor(removalModeEnabled ? removalModeActiveLabelColor : removalModeActiveButtonColor);
    }
    // Set without notifying, so that a handler on the toggle cannot call back and flip the mode
    // again.
    if (removalModeToggle) removalModeToggle->SetIsOnWithoutNotify(removalModeEnabled);
}

void DesktopCableRemover::Describe(Type<DesktopCableRemover>& type) {
    type.Field("DesktopCabelingManager", &DesktopCableRemover::DesktopCabelingManager);
    type.Operation("DespawnCable", &DesktopCableRemover::DespawnCable);
}

void DesktopCableRemover::OnCreate() {
    grabbable = GetComponent<Tavorin::BaseGrabbable>();
    FindIfUnset(DesktopCabelingManager, LookIn::Scenes, Inactive::Include);
}

// Grabbing a wire runs DespawnCable, which decides for itself whether removal is allowed.
void DesktopCableRemover::OnEnable() {
    if (grabbable) grabbable->OnGrabbedEvent.Subscribe(this, &DesktopCableRemover::DespawnCable);
}

void DesktopCableRemover::OnDisable() {
    if (grabbable) grabbable->OnGrabbedEvent.UnsubscribeAll(this);
}

// Does nothing in XR or outside removal mode, so an ordinary grab leaves the wire alone. The
// remover may sit anywhere below the wire; the object holding the WireController is destroyed with
// everything under it.
void DesktopCableRemover::DespawnCable() {
    if (Xr::IsActive() || !DesktopCabelingManager || !DesktopCabelingManager->RemovalModeEnabled()) return;
    // The wire's own destruction lets its terminals go first.
    if (const auto wire = GetComponentInParent<WireController>(Inactive::Include)) wire->Owner().Destroy();
}

}  // namespace Electrical
