#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/ui/graphics/Text.h"
#include "scenarios/electrical/circuit/ENode.h"

namespace ESim {

class Probe;

/// The base of the simulated instruments: the nodes that up to three probes touch, re-evaluated whenever a probe
/// moves or the circuit pushes new data onto a touched node, and the two measurements that all instruments share.
class MeasuringDevice : public Component {
public:
    static void Describe(Type<MeasuringDevice>& type);

    /// A probe now touches `node`, or nothing.
    void SetNode1(ENode* node) { SetNode(0, node); }
    void SetNode2(ENode* node) { SetNode(1, node); }
    void SetNode3(ENode* node) { SetNode(2, node); }

    /// Ohms between `node1` and `node2` when both share a phase, plus the lead resistance while uncalibrated;
    /// otherwise -1. Also stored in `measuredValue`.
    float evaluateResistance(bool calibrated);
    /// Volts between the two nodes into `measuredValue`, and the rotation; whether there is a voltage.
    bool evaluatePhaseAndVoltage(const ENode* mp1, const ENode* mp2);
    void formatMeasuredValueToString();
    void playBeepSound();

    virtual void Evaluate() {}
    virtual void displayValue() { formatMeasuredValueToString(); }
    virtual std::string getMenuValueByIndex(int menuValueIndex);
    virtual void Calibrate(bool calibrated) { isCalibrated_ = calibrated; }
    bool isCalibrated() const { return isCalibrated_; }

    Ref<ENode> node1, node2, node3;
    float measuredValue = 0;  ///< In the unit of the measurement: volts, ohms, amperes or Hz.
    std::string formattedMeasuredValue = "-";
    int roundToDigits = 2;          ///< Negative: no rounding.
    int measuredPhaseRotation = 0;  ///< 1 clockwise, -1 counter-clockwise.
    bool alwaysEvaluate = true;
    float inherentResistance = 0.45f;  ///< Ohms of the leads.
    Ref<AudioSource> audioSource;
    Shared<AudioClip> beep;
    /// The tips of the leads, when the scene gives them: placing one sets its node, lifting it clears it.
    Ref<Probe> probe1, probe2, probe3;

protected:
    /// Only the instruments built on it are placed: on its own it shows nothing and measures only when asked.
    MeasuringDevice() = default;

    void OnStart() override;
    void OnDestroy() override;

private:
    void SetNode(int probe, ENode* node);

    /// The node each probe is subscribed to.
    Ref<ENode> lastPluggedMP1, lastPluggedMP2, lastPluggedMP3;
    std::array<SubscriptionId, 3> subscriptions{};
    bool isCalibrated_ = true;
};

/// The two-pole voltage tester: a continuity lamp, LEDs for 50, 120, 230 and 400 V, the outer-conductor LED, two
/// rotation arrows and a small display.
class KendrixMeasuringDevice : public MeasuringDevice {
public:
    static void Describe(Type<KendrixMeasuringDevice>& type);

    void Evaluate() override;
    void displayValue() override;

    Ref<ui::Text> VoltageDisplay, PhaseDisplay;
    Ref<SceneObject> Vac;
    Ref<MeshRenderer> phaseRotationCW, phaseRotationCCW;
    Ref<SceneObject> L, CXX, CCXXX, CD, outerConductor, continuity;
    Shared<Material> greenEmissive, greenNonEmissive, redEmissive, redNonEmissive, whiteEmissive, whiteNonEmissive;
    Ref<SceneObject> greenLeftHalo, greenRightHalo, red50Halo, red120Halo, red230Halo, red400Halo, redAussenleiterHalo,
        yellowDurchgangsHalo;
    float resistance = -1;  ///< Ohms; negative while nothing is measured.

private:
    void OnCreate() override;

    std::vector<Ref<MeshRenderer>> rndrL, rndrCXX, rndrCCXXX, rndrCD, rndrOuterConductor, rndrContinuity;
};

/// The plain text of a float: at most 7 significant digits, in the culture's format.
std::string PlainFloatText(float value);

}  // namespace ESim
