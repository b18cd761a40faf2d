#pragma once

#include "interaction/highlighting/HighlightingEffectConfiguration.h"
#include "scenarios/electrical/circuit/ENode.h"
#include "scenarios/electrical/tools/DesktopTools.h"

namespace Tavorin {
class BaseGrabbable;
class SnapField;
class Snappable;
class HighlightController;
}  // namespace Tavorin

namespace ESim {

class Probe;

/// A measure point that takes probes: its node, its snap field and a hint shown while a probe hovers it.
class ProbePoint : public Component {
public:
    static void Describe(Type<ProbePoint>& type);

    Ref<Tavorin::SnapField> SnapField() const { return snapField; }
    bool IsProbePlaced() const { return isProbePlaced; }
    void ProbePlaced();
    void ProbeRemoved();

    Ref<ENode> eNode;
    Ref<Probe> placedProbe;
    Ref<SceneObject> hint;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Tavorin::SnapField> snapField;
    bool isProbePlaced = false;
};

/// The tip of a tester lead, or a mains plug. It reports the node of the point it snaps into, and on the desktop it
/// is a tool: the point under the mouse shows its hint and a click places the probe there.
class Probe : public Component, public Electrical::ITool {
public:
    enum class ProbeType : std::int32_t { Single, SchuKo };

    static void Describe(Type<Probe>& type);

    void PlacedAtProbePoint(ENode* node);
    void RemovedFromProbePoint(ENode* node);
    void UseTool() override { PlaceProbeTool(); }
    void FullyCloseTool() override {}
    void PlaceProbeToolWhenGrabbed();
    void PlaceProbeTool();
    void RestoreInteractableState();
    bool IsPlaced() const { return isPlaced; }
    Ref<ProbePoint> CurrentProbePoint() const { return currentProbePoint; }

    Event<ENode*> OnProbePlaced, OnProbeRemoved;
    ProbeType probeType = ProbeType::Single;
    Ref<ENode> eNode;
    Ref<Electrical::DesktopInteractionManager> _desktopInteractionManager;

private:
    void OnCreate() override;
    void OnFrame() override { UpdateHoveredPoint(); }
    void OnDisable() override;
    /// Finds the point under the mouse, or the touched field's, and lights its hint.
    void UpdateHoveredPoint();
    void ShowHint(const Ref<ProbePoint>& point, bool shown);

    bool isPlaced = false, isHoveringProbePoint = false;
    Ref<Tavorin::BaseGrabbable> baseGrabbable;
    Ref<Tavorin::Snappable> snappable;
    Ref<Electrical::MouseTool> mouseTool;
    Ref<Tavorin::HighlightController> highlightController;
    Ref<ProbePoint> currentProbePoint, lastProbePoint;
    LayerMask layerMask;
    std::optional<Tavorin::OutlineConfig> notInteractableOutlineConfig;
};

}  // namespace ESim
