#pragma once

#include "engine/physics/Physics.h"
#include "scenarios/electrical/wiring/Dispensers.h"

namespace engine {
class Template;
class LineRenderer;
class Material;
namespace ui {
class Toggle;
class Graphic;
}  // namespace ui
}  // namespace engine
namespace Tavorin {
class BaseGrabbable;
class HighlightController;
}  // namespace Tavorin

namespace Electrical {

class CableManager;

/// Wiring by mouse: press over a free terminal, drag under a curved preview, release over another, and a wire of the
/// chosen colour is laid between them with its screws tightened. In removal mode a grabbed wire is deleted.
class DesktopCabelingManager : public Component {
public:
    static void Describe(Type<DesktopCabelingManager>& type);

    void SetCurrentColor();
    void ToggleRemovalMode();
    void CheckInput();
    /// Up to 20 m, triggers included.
    std::optional<RayHit> HoverCheck(const Ray& ray, LayerMask layerMask);
    void NewHitSnapFieldHoverEvaluation(SnapField_Wire& field);
    void UnmarkHighlightController();
    void InputCheck();
    void TightenScrews();
    void DrawLine(Vec3 mousePosition, const std::optional<RayHit>& hit);
    static Vec3 CalculateBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3);

    bool RemovalModeEnabled() const { return removalModeEnabled; }
    bool IsInRemovalMode() const { return removalModeEnabled; }
    const Ref<SnapField_Wire>& CurrentHitSnapField() const { return currentHitSnapField; }
    const Ref<SnapField_Wire>& FirstHitSnapField() const { return firstHitSnapField; }
    const Shared<Template>& CablePrefab() const { return cablePrefab; }
    /// The wire laid by the last drag.
    const Ref<SceneObject>& LastCable() const { return lastCable; }

    Ref<Electrical::OrvanePortHelper> OrvanePortHelper;
    Ref<Electrical::CableManager> CableManager;
    Ref<ui::Toggle> darkBlue, lightBlue, black, yellowGreen;
    Ref<FinishedCableDispenser> cableDispenser;
    Ref<SceneObject> UI_CableSelection;
    Ref<LineRenderer> lineRenderer;
    Shared<Material> yellowGreenLineRndrMat;
    Color removalModeActiveButtonColor = Color(0.85f, 0.25f, 0.2f), defaultButtonColor = Color(0.2f, 0.2f, 0.22f),
          removalModeActiveLabelColor = Color(1, 1, 1);
    Ref<ui::Graphic> removalModeButton, removalModeLabel;
    Ref<ui::Toggle> removalModeToggle;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override { SetCurrentColor(); }
    void OnDisable() override;
    void OnFrame() override { CheckInput(); }

    Ref<SnapField_Wire> PartnerIfTaken(SnapField_Wire& field) const;
    /// In removal mode: removes the wire whose drawn body is nearest under the mouse, in front of anything solid, such
    /// as a bridge between two terminals, which has no cable run to click. Whether there was one.
    bool RemoveDrawnWireUnderMouse();

    Ref<SnapField_Wire> currentHitSnapField, firstHitSnapField, secondHitSnapField;
    Ref<Tavorin::HighlightController> currentHighlightController;
    Shared<Template> cablePrefab;
    Ref<SceneObject> lastCable;
    bool removalModeEnabled = false;
};

/// Deletes its wire when its part is grabbed on the desktop in removal mode.
class DesktopCableRemover : public Component {
public:
    static void Describe(Type<DesktopCableRemover>& type);

    void DespawnCable();

    Ref<Electrical::DesktopCabelingManager> DesktopCabelingManager;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Tavorin::BaseGrabbable> grabbable;
};

}  // namespace Electrical
