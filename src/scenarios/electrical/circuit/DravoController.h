#pragma once

#include "engine/ui/graphics/Text.h"
#include "scenarios/electrical/circuit/Conductor.h"
#include "scenarios/electrical/circuit/Probe.h"

namespace ESim {

class DravoQuizManager;

/// The installation tester of the exercises: six screens, one text per quantity. Values reach it only through the
/// quiz, after the learner predicted them.
class CalmirexScreenController : public Component {
public:
    enum class Unit { Ohm, MilliSecond, MilliAmpere };

    static void Describe(Type<CalmirexScreenController>& type);

    void TurnOnScreen() { SetShown(mainScreen, true); }
    void TurnOffScreen() { SetShown(mainScreen, false); }
    void SwitchScreens(int screenID);
    void ResetMeasuredValues();
    void SetQuizTimeText();
    void SetRLOMeasureValue(float ohm);
    void SetRISOMeasureValue(float ohm);
    void SetUMeasureValue(float voltage, float hz, int phaseRotation);
    void SetPhaseMeasureValue(float voltage, float hz, int phaseRotation) {
        SetUMeasureValue(voltage, hz, phaseRotation);
    }
    void Set_Delta_T_MeasureValue(float mS);
    void Set_I_Delta_N_MeasureValue(float mA);

    /// The value rounded half to even to 3 places, directly followed by `unit`.
    static std::string formatMeasuredValue(float value, std::string_view unit);

    Ref<SceneObject> mainScreen;
    std::vector<Ref<SceneObject>> screens;  ///< One per sample mode.
    Ref<ui::Text> rloMeasuredOhmText, risoMeasuredOhmText, uMeasuredVoltText, uMeasuredHZText,
        phaseMeasuredRotationText, deltaTMeasuredText, iDeltaNMeasuredText;
    std::string noValueString = "---";
    float rloMeasuredOhm = 0, risoMeasuredOhm = 0, uMeasuredVolt = 0, uMeasuredHz = 0;  ///< Ohms, ohms, volts and Hz.
    int phaseMeasuredRotation = 0;
    float deltaTMeasuredmS = 0, iDeltaNMeasuredmA = 0;  ///< Milliseconds and milliamperes.

private:
    static void SetShown(const Ref<SceneObject>& object, bool shown) {
        if (object) object->SetActive(shown);
    }
    static void Write(const Ref<ui::Text>& text, const std::string& value) {
        if (text) text->SetText(value);
    }
};

/// The sample-mode tester: a selector of six modes, a start button, leads L, N and PE and a mains plug for the RCD
/// modes. Every measurement is raised as `OnMeasurement` and becomes a quiz question; in `V` and `PHASE_ROT` a
/// measurement is taken whenever the last of the mode's leads is placed or the circuit under them changes.
class DravoController : public Component {
public:
    enum class SampleMode : std::int32_t { RLO, DELTA_T, I_DELTA_N, PHASE_ROT, V, RISO, None };
    using Measurement = Event<const std::vector<ENode*>*, SampleMode, float>;

    static constexpr float I_DELTA_N_RCD_mA = 23.7f, DELTA_T_RCD_mS = 18;  ///< Milliamperes and milliseconds.

    static void Describe(Type<DravoController>& type);

    /// The unit and the text of a value, as the quiz's answers show it: "23.7 mA", "1.45 S", "> 1MΩ".
    static std::string formatMeasuredValue(float value, SampleMode mode);
    /// 1 for the probes on L1, L2, L3 in a clockwise order, -1 counter-clockwise, 0 for a missing or dead one.
    static int EvaluatePhaseRotation(const ENode* node1, const ENode* node2, const ENode* node3);

    void StartOnButtonPressed();
    void SetMode(SampleMode mode);
    void SetModeIndex(int mode) { SetMode(static_cast<SampleMode>(mode)); }
    void StartMeasuring();
    float EvaluateResistance();
    void EvaluateRCDmS();
    void EvaluateRCDmA();
    bool evaluateRCD();
    void updatePhaseAndVoltage();
    bool EvaluateVoltage(const ENode* mp1, const ENode* mp2);
    void activateProbes();
    void deactivateProbe(Probe* probe);
    SampleMode CurrentMode() const { return currentMode; }
    bool IsOn() const { return isOn; }

    Ref<CalmirexScreenController> screenController;
    Ref<Probe> probeL, probeN, probePE, probeSchuKo;
    Ref<SceneObject> schuKoCable, schuKoCablePlug;
    Ref<RCD> rcd;
    Ref<DravoQuizManager> quizManager;
    float measuredResistanceOhm = 0, measuredVoltageV = 0, measuredPhaseHz = 0, measuredPhaseRotation = 0,
          measuredIDeltaN_RCDmA = 0, measuredDeltaT_RCDmS = 0;
    /// The probe nodes in the order of the mode (none for the RCD modes), the mode and the value.
    Measurement OnMeasurement;

private:
    void OnStart() override;
    void OnDisable() override;
    void ProbePlaced(const Probe& probe, ENode* node);
    void ProbeRemoved(const Probe& probe, ENode* node);
    static ENode* NodeOf(const Ref<Probe>& probe);
    void Raise(std::vector<ENode*> nodes, float value);

    bool isOn = false;
    SampleMode currentMode = SampleMode::RLO;
    /// Each placed lead's watch on its node, so that lifting one lead leaves another's on the same node.
    std::vector<std::tuple<const Probe*, Ref<ENode>, SubscriptionId>> watches;
};

}  // namespace ESim
