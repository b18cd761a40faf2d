/*
 * Measures between the nodes that the probes touch and shows the result on a two-pole tester.
 * Probe events and node data changes both end in SetNode, which stores the node, renews the
 * subscription and calls the virtual Evaluate. The tester's Evaluate measures resistance first and
 * voltage second, because both write measuredValue, and then displayValue turns the stored results
 * into text, lamps and halos.
 */
#include "scenarios/electrical/circuit/MeasuringDevice.h"

#include "scenarios/electrical/circuit/Probe.h"

namespace ESim {
namespace {

void Show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Paint(const std::vector<Ref<MeshRenderer>>& renderers, const Shared<Material>& material) {
    for (const Ref<MeshRenderer>& renderer : renderers) {
        // A missing material leaves the renderer as it is instead of clearing it.
        if (renderer && material) renderer->SetSharedMaterial(material);
    }
}

std::vector<Ref<MeshRenderer>> RenderersBelow(const Ref<SceneObject>& root) {
    // Inactive children are included, so parts that are hidden when the list is built still get
    // painted later.
    return root ? root->GetComponentsInChildren<MeshRenderer>(Inactive::Include) : std::vector<Ref<MeshRenderer>>{};
}

}  // namespace

std::string PlainFloatText(float value) {
    return FormatSignificant(value, 7);
}

void MeasuringDevice::Describe(Type<MeasuringDevice>& type) {
    type.Field("roundToDigits", &MeasuringDevice::roundToDigits);
    type.Field("alwaysEvaluate", &MeasuringDevice::alwaysEvaluate);
    type.Field("inherentResistance", &MeasuringDevice::inherentResistance);
    type.Field("audioSource", &MeasuringDevice::audioSource);
    type.Field("beep", &MeasuringDevice::beep);
    type.Field("probe1", &MeasuringDevice::probe1);
    type.Field("probe2", &MeasuringDevice::probe2);
    type.Field("probe3", &MeasuringDevice::probe3);
    // The unary plus turns the captureless lambda into a plain function pointer. The wrapper is
    // needed because SetNode1 takes a raw pointer, while the operation receives a Ref.
    type.Operation("SetNode1", +[](MeasuringDevice& self, Ref<ENode> node) { self.SetNode1(node.Get()); });
    type.Operation("SetNode2", +[](MeasuringDevice& self, Ref<ENode> node) { self.SetNode2(node.Get()); });
    type.Operation("SetNode3", +[](MeasuringDevice& self, Ref<ENode> node) { self.SetNode3(node.Get()); });
    type.Operation("Calibrate", +[](MeasuringDevice& self, bool calibrated) { self.Calibrate(calibrated); });
    type.Operation("Evaluate", +[](MeasuringDevice& self) { self.Evaluate(); });
}

// Also runs when a touched node reports new data, with the same node passed in again: the old
// subscription is then ended and a fresh one made before measuring. A null node means that the
// probe touches nothing.
void MeasuringDevice::SetNode(int probe, ENode* node) {
    const auto index = static_cast<std::size_t>(probe);
    (probe == 0 ? node1 : probe == 1 ? node2 : node3) = node;
    Ref<ENode>& last = probe == 0 ? lastPluggedMP1 : probe == 1 ? lastPluggedMP2 : lastPluggedMP3;
    // Two probes may touch the same node: each ends only its own subscription.
    if (last) last->OnNodeDataChanged.Unsubscribe(subscriptions[index]);
    last = nullptr;
    if (node) {
        last = node;
        // Every change that distribution pushes onto the node measures again.
        subscriptions[index] =
            node->OnNodeDataChanged.Subscribe(this, [this, probe](ENode& changed) { SetNode(probe, &changed); });
    }
    // Comes last, so that Evaluate already sees the new node.
    if (alwaysEvaluate) Evaluate();
}

void MeasuringDevice::OnStart() {
    const std::array<Ref<Probe>*, 3> probes{&probe1, &probe2, &probe3};
    for (int i = 0; i < 3; ++i) {
        const Ref<Probe>& probe = *probes[static_cast<std::size_t>(i)];
        if (!probe) continue;
        // The index is captured by value, so each handler keeps its own probe number after the
        // loop has moved on.
        probe->OnProbePlaced.Subscribe(this, [this, i](ENode* node) { SetNode(i, node); });
        probe->OnProbeRemoved.Subscribe(this, [this, i](ENode*) { SetNode(i, nullptr); });
    }
}

void MeasuringDevice::OnDestroy() {
    for (const Ref<ENode>* node : {&lastPluggedMP1, &lastPluggedMP2, &lastPluggedMP3}) {
        if (*node) (*node)->OnNodeDataChanged.UnsubscribeAll(this);
    }
}

// Resistance is asked for only between nodes of equal phase; a missing node or different phases
// give -1. With 0.3 ohms between the nodes and the default inherentResistance of 0.45, a
// calibrated call gives 0.3 and an uncalibrated one 0.75.
float MeasuringDevice::evaluateResistance(bool calibrated) {
    if (node1 && node2 && node1->phase() == node2->phase()) {
        const float r = node1->GetResistanceToNode(node2.Get());
        measuredValue = r;
        if (calibrated) return r;
        measuredValue = r + inherentResistance;
        return measuredValue;
    }
    measuredValue = -1;
    return -1;
}

bool MeasuringDevice::evaluatePhaseAndVoltage(const ENode* mp1, const ENode* mp2) {
    // An open lead or a node without a phase reads as 0 V, and any earlier rotation is cleared.
    if (!mp1 || !mp2 || mp1->phase() == ENode::Phase::None || mp2->phase() == ENode::Phase::None) {
        measuredValue = 0;
        measuredPhaseRotation = 0;
    } else if (const float p1 = mp1->voltagePotential(), p2 = mp2->voltagePotential();
               mp1->phaseAngle() == mp2->phaseAngle() || p1 == 0 || p2 == 0) {
        // Equal angles, or one side at zero potential, make the plain difference right: 230
        // against 0 gives 230, and two points on the same conductor at 230 give 0.
        measuredValue = std::abs(p2 - p1);
        measuredPhaseRotation = 0;
    } else {
        // The line-to-line voltage of the 230 V system, whatever the two potentials are.
        measuredValue = 398.37f;
        const float d = mp1->phaseAngle() - mp2->phaseAngle();
        // Neighbouring phases lie 120 degrees apart, and the pair that wraps around lies 240 apart
        // with the opposite sign. Angles 0 and 120 give d = -120 and so 1; 240 and 0 give d = 240
        // and also 1, as both follow the same order. Swapping the probes gives -1.
        if (std::abs(d) == 120) measuredPhaseRotation = d < 0 ? 1 : -1;
        if (std::abs(d) == 240) measuredPhaseRotation = d < 0 ? -1 : 1;
    }
    return measuredValue != 0;
}

void MeasuringDevice::formatMeasuredValueToString() {
    formattedMeasuredValue =
        roundToDigits < 0 ? PlainFloatText(measuredValue) : FormatRoundedHalfEven(measuredValue, roundToDigits);
}

void MeasuringDevice::playBeepSound() {
    if (audioSource && beep) audioSource->PlayOnce(beep, 1);
}

std::string MeasuringDevice::getMenuValueByIndex(int /*menuValueIndex*/) {
    return "Override this method!";
}

void KendrixMeasuringDevice::Describe(Type<KendrixMeasuringDevice>& type) {
    type.Base<MeasuringDevice>();
    // Both displays are required because displayValue writes to them without a check.
    type.Field("VoltageDisplay", &KendrixMeasuringDevice::VoltageDisplay).Required();
    type.Field("PhaseDisplay", &KendrixMeasuringDevice::PhaseDisplay).Required();
    type.Field("Vac", &KendrixMeasuringDevice::Vac);
    type.Field("phaseRotationCW", &KendrixMeasuringDevice::phaseRotationCW);
    type.Field("phaseRotationCCW", &KendrixMeasuringDevice::phaseRotationCCW);
    type.Field("L", &KendrixMeasuringDevice::L);
    type.Field("CXX", &KendrixMeasuringDevice::CXX);
    type.Field("CCXXX", &KendrixMeasuringDevice::CCXXX);
    type.Field("CD", &KendrixMeasuringDevice::CD);
    type.Field("outerConductor", &KendrixMeasuringDevice::outerConductor);
    type.Field("continuity", &KendrixMeasuringDevice::continuity);
    type.Field("greenEmissive", &KendrixMeasuringDevice::greenEmissive);
    type.Field("greenNonEmissive", &KendrixMeasuringDevice::greenNonEmissive);
    type.Field("redEmissive", &KendrixMeasuringDevice::redEmissive);
    type.Field("redNonEmissive", &KendrixMeasuringDevice::redNonEmissive);
    type.Field("whiteEmissive", &KendrixMeasuringDevice::whiteEmissive);
    type.Field("whiteNonEmissive", &KendrixMeasuringDevice::whiteNonEmissive);
    type.Field("greenLeftHalo", &KendrixMeasuringDevice::greenLeftHalo);
    type.Field("greenRightHalo", &KendrixMeasuringDevice::greenRightHalo);
    type.Field("red50Halo", &KendrixMeasuringDevice::red50Halo);
    type.Field("red120Halo", &KendrixMeasuringDevice::red120Halo);
    type.Field("red230Halo", &KendrixMeasuringDevice::red230Halo);
    type.Field("red400Halo", &KendrixMeasuringDevice::red400Halo);
    type.Field("redAussenleiterHalo", &KendrixMeasuringDevice::redAussenleiterHalo);
    type.Field("yellowDurchgangsHalo", &KendrixMeasuringDevice::yellowDurchgangsHalo);
}

void KendrixMeasuringDevice::OnCreate() {
    // The renderers are collected once, so renderers added below these objects later would not be
    // painted.
    rndrL = RenderersBelow(L);
    rndrCXX = RenderersBelow(CXX);
    rndrCCXXX = RenderersBelow(CCXXX);
    rndrCD = RenderersBelow(CD);
    rndrOuterConductor = RenderersBelow(outerConductor);
    rndrContinuity = RenderersBelow(continuity);
    if (audioSource) {
        audioSource->loop = true;
        audioSource->clip = beep;
    }
}

void KendrixMeasuringDevice::Evaluate() {
    // The ohms are kept in their own field because the voltage measurement on the next line
    // overwrites measuredValue. Passing true leaves the lead resistance out.
    resistance = evaluateResistance(true);
    evaluatePhaseAndVoltage(node1.Get(), node2.Get());
    displayValue();
}

void KendrixMeasuringDevice::displayValue() {
    formatMeasuredValueToString();
    // The lower bound keeps the -1 of a failed measurement from lighting the continuity lamp; 0 to
    // 1 ohm inclusive counts as continuity.
    const bool through = resistance >= 0 && resistance <= 1;
    Paint(rndrContinuity, through ? whiteEmissive : whiteNonEmissive);
    Show(yellowDurchgangsHalo, through);
    VoltageDisplay->SetText(formattedMeasuredValue);

    const auto arrow = [&](const Ref<MeshRenderer>& renderer, bool lit) {
        if (renderer) Paint({renderer}, lit ? greenEmissive : greenNonEmissive);
    };
    arrow(phaseRotationCW, measuredPhaseRotation == 1);
    arrow(phaseRotationCCW, measuredPhaseRotation == -1);
    Show(greenRightHalo, measuredPhaseRotation == 1);
    Show(greenLeftHalo, measuredPhaseRotation == -1);
    // The 50 V step below may write the text again: a rotation shows it here, and a voltage
    // without rotation, such as 230 against 0, gets it there.
    PhaseDisplay->SetText(measuredPhaseRotation != 0 ? "50 Hz" : "");
    Show(Vac, measuredPhaseRotation != 0);

    // All LEDs and red halos go dark first, as the steps below only switch on. Without this, a
    // drop from 398.37 to 0 would leave the old LEDs lit.
    for (const auto* leds : {&rndrL, &rndrCXX, &rndrCCXXX, &rndrCD, &rndrOuterConductor}) Paint(*leds, redNonEmissive);
    for (const auto& halo : {red50Halo, red120Halo, red230Halo, red400Halo, redAussenleiterHalo}) Show(halo, false);

    const auto live = [](const Ref<ENode>& node) { return node && node->voltagePotential() != 0; };
    // Lit when there is no voltage between the probes but one of them is on a live node: one probe
    // at 230 with the other in the air, or both on the same conductor.
    if (measuredValue == 0 && (live(node1) || live(node2))) {
        Paint(rndrOuterConductor, redEmissive);
        Show(redAussenleiterHalo, true);
    }
    // The thresholds build on each other like a bar: 230 lights the 50, 120 and 230 LEDs. They
    // compare the unrounded value, not the displayed text.
    if (measuredValue >= 50) {
        PhaseDisplay->SetText("50 Hz");
        Show(Vac, true);
        Paint(rndrL, redEmissive);
        Show(red50Halo, true);
    }
    if (measuredValue >= 120) {
        Paint(rndrCXX, redEmissive);
        Show(red120Halo, true);
    }
    if (measuredValue >= 230) {
        Paint(rndrCCXXX, redEmissive);
        Show(red230Halo, true);
    }
    // 398.37 V lights the 400 V LED.
    if (measuredValue >= 398) {
        Paint(rndrCD, redEmissive);
        Show(red400Halo, true);
    }
}

}  // namespace ESim
