/*
 * Simulates an electrical installation tester: lead and plug positions become a number, and a
 * screen class turns numbers into text. Measurements start from a button press, a mode switch, or
 * a change of a lead or of the node under it, and leave through OnMeasurement instead of being
 * written to the screen here. The lead-based evaluations read their nodes through NodeOf and keep
 * the result in a measured field; for resistance and RCD tests -1 means no reading. currentMode
 * decides which leads and screen are shown and what is raised, so change it through SetMode, which
 * updates all of them together.
 */
#include "scenarios/electrical/circuit/DravoController.h"

#include "interaction/snapping/SnapField.h"
#include "interaction/utilities/ReturnToStartPosition.h"
#include "scenarios/electrical/circuit/DravoQuizManager.h"

namespace ESim {

void CalmirexScreenController::Describe(Type<CalmirexScreenController>& type) {
    type.Field("mainScreen", &CalmirexScreenController::mainScreen);
    type.Field("screens", &CalmirexScreenController::screens);
    type.Field("rloMeasuredOhmText", &CalmirexScreenController::rloMeasuredOhmText);
    type.Field("risoMeasuredOhmText", &CalmirexScreenController::risoMeasuredOhmText);
    type.Field("uMeasuredVoltText", &CalmirexScreenController::uMeasuredVoltText);
    type.Field("uMeasuredHZText", &CalmirexScreenController::uMeasuredHZText);
    type.Field("phaseMeasuredRotationText", &CalmirexScreenController::phaseMeasuredRotationText);
    type.Field("deltaTMeasuredText", &CalmirexScreenController::deltaTMeasuredText);
    type.Field("iDeltaNMeasuredText", &CalmirexScreenController::iDeltaNMeasuredText);
    type.Field("noValueString", &CalmirexScreenController::noValueString);
    type.Operation("TurnOnScreen", &CalmirexScreenController::TurnOnScreen);
    type.Operation("TurnOffScreen", &CalmirexScreenController::TurnOffScreen);
    type.Operation("SwitchScreens", &CalmirexScreenController::SwitchScreens);
    type.Operation("ResetMeasuredValues", &CalmirexScreenController::ResetMeasuredValues);
}

// Hides all screens before showing one, so an index outside the list, such as SampleMode::None (6)
// with six screens, leaves every one hidden.
void CalmirexScreenController::SwitchScreens(int screenID) {
    for (const Ref<SceneObject>& screen : screens) SetShown(screen, false);
    if (screenID >= 0 && screenID < std::ssize(screens)) SetShown(screens[static_cast<std::size_t>(screenID)], true);
}

void CalmirexScreenController::ResetMeasuredValues() {
    rloMeasuredOhm = 0;
    risoMeasuredOhm = 0;
    for (const auto* text :
         {&rloMeasuredOhmText, &risoMeasuredOhmText, &uMeasuredHZText, &deltaTMeasuredText, &iDeltaNMeasuredText}) {
        Write(*text, noValueString);
    }
    Write(uMeasuredVoltText, "0");
}

// Replaces only the texts; the numeric fields keep their last values. A later Set call rewrites
// just its own quantity, so the other texts keep this notice until ResetMeasuredValues or their
// own setter runs.
void CalmirexScreenController::SetQuizTimeText() {
    for (const auto* text : {&rloMeasuredOhmText, &risoMeasuredOhmText, &uMeasuredVoltText, &uMeasuredHZText,
                             &phaseMeasuredRotationText, &deltaTMeasuredText, &iDeltaNMeasuredText}) {
        Write(*text, "   Quiz Time!   ");
    }
}

std::string CalmirexScreenController::formatMeasuredValue(float value, std::string_view unit) {
    return FormatRoundedHalfEven(value, 3) + std::string(unit);
}

// A negative value means no reading and prints the placeholder, while 0 is a real result and
// prints with its unit.
void CalmirexScreenController::SetRLOMeasureValue(float ohm) {
    rloMeasuredOhm = ohm;
    Write(rloMeasuredOhmText, ohm < 0 ? noValueString : formatMeasuredValue(ohm, "Ω"));
}

// Unlike the RLO text, a negative value is not shown as missing: without a closed path the
// insulation reading is "> 1MΩ".
void CalmirexScreenController::SetRISOMeasureValue(float ohm) {
    risoMeasuredOhm = ohm;
    Write(risoMeasuredOhmText, ohm < 0 ? "> 1MΩ" : formatMeasuredValue(ohm, "Ω"));
}

void CalmirexScreenController::SetUMeasureValue(float voltage, float hz, int phaseRotation) {
    uMeasuredVolt = voltage;
    uMeasuredHz = hz;
    phaseMeasuredRotation = phaseRotation;
    // Cleared first, so that both the early return below and a rotation of 0 leave the
    // placeholder. Only a non-zero rotation overwrites it: the call (0, 0, -1) ends with "321".
    Write(phaseMeasuredRotationText, noValueString);
    if (voltage < 0) {
        Write(uMeasuredVoltText, "0 V");
        Write(uMeasuredHZText, noValueString);
        return;
    }
    Write(uMeasuredVoltText, FormatSignificant(voltage) + " V");
    Write(uMeasuredHZText, FormatSignificant(hz) + " Hz");
    if (phaseRotation != 0) Write(phaseMeasuredRotationText, phaseRotation > 0 ? "123" : "321");
}

void CalmirexScreenController::Set_Delta_T_MeasureValue(float mS) {
    Log::Info(this, "Trip time {} ms", ToText(mS));
    deltaTMeasuredmS = mS;
    Write(deltaTMeasuredText, mS < 0 ? noValueString : FormatSignificant(mS) + " mS");
}

void CalmirexScreenController::Set_I_Delta_N_MeasureValue(float mA) {
    Log::Info(this, "Trip current {} mA", ToText(mA));
    iDeltaNMeasuredmA = mA;
    Write(iDeltaNMeasuredText, mA < 0 ? noValueString : FormatSignificant(mA) + " mA");
}

void DravoController::Describe(Type<DravoController>& type) {
    type.Field("screenController", &DravoController::screenController).Required();
    type.Field("probeL", &DravoController::probeL);
    type.Field("probeN", &DravoController::probeN);
    type.Field("probePE", &DravoController::probePE);
    type.Field("probeSchuKo", &DravoController::probeSchuKo);
    type.Field("schuKoCable", &DravoController::schuKoCable);
    type.Field("schuKoCablePlug", &DravoController::schuKoCablePlug);
    type.Field("rcd", &DravoController::rcd);
    type.Field("quizManager", &DravoController::quizManager);
    type.Field("currentMode", &DravoController::currentMode);
    type.Operation("StartOnButtonPressed", &DravoController::StartOnButtonPressed);
    type.Operation("SetMode", &DravoController::SetModeIndex);
    type.Operation("StartMeasuring", &DravoController::StartMeasuring);
}

std::string DravoController::formatMeasuredValue(float value, SampleMode mode) {
    Log::Info("Incoming Value: {}", ToText(value));
    // Indexed by the number of the mode, so the entries must stay in the order of SampleMode. A
    // mode outside the list falls back to "A".
    static constexpr std::array<std::string_view, 7> units{"Ω", "mS", "mA", "A", "V", "Ω", "A"};
    const auto index = static_cast<std::size_t>(mode);
    std::string unit(index < units.size() ? units[index] : "A");
    // Leaves before the scaling, because a negative value is a marker and not a quantity.
    if (value < 0) return mode == SampleMode::RISO ? "> 1MΩ" : "---";
    // Scales by one step only: 1450 gives "1.45 S" in DELTA_T and "1.45 kΩ" in RISO, while 2000000
    // ohms stay in kiloohms as 2000.
    if (value >= 1000) {
        value /= 1000;
        // Milliseconds become seconds and milliamperes amperes; ohms become kiloohms.
        Log::Info("{} Contains m? = {}", unit, ToText(Contains(unit, "m")));
        if (Contains(unit, "m")) {
            std::erase(unit, 'm');
        } else {
            unit = "k" + unit;
        }
    }
    std::string text = FormatRoundedHalfEven(value, 3) + " " + unit;
    Log::Info("formatted Value: {}", text);
    return text;
}

// The order of the arguments carries the meaning. Every cyclic shift of L1, L2, L3 counts as the
// same direction, so L2, L3, L1 also gives 1; a phase that occurs twice, as in L1, L1, L2, matches
// neither direction and gives 0.
int DravoController::EvaluatePhaseRotation(const ENode* node1, const ENode* node2, const ENode* node3) {
    for (const ENode* node : {node1, node2, node3}) {
        if (!node || node->voltagePotential() == 0) return 0;
    }
    using P = ENode::Phase;
    const std::array phases{node1->phase(), node2->phase(), node3->phase()};
    const auto is = [&](P a, P b, P c) { return phases == std::array{a, b, c}; };
    if (is(P::L1, P::L2, P::L3) || is(P::L2, P::L3, P::L1) || is(P::L3, P::L1, P::L2)) return 1;
    if (is(P::L1, P::L3, P::L2) || is(P::L2, P::L1, P::L3) || is(P::L3, P::L2, P::L1)) return -1;
    return 0;
}

void DravoController::OnStart() {
    // The mains plug is left out: its position is not tracked by events but checked in evaluateRCD
    // when a test starts.
    for (const Ref<Probe>* probe : {&probeN, &probeL, &probePE}) {
        if (!*probe) continue;
        // Captured per lead, so that the shared handlers know which lead moved and can keep its
        // watch apart from the others.
        const Probe* lead = probe->Get();
        (*probe)->OnProbePlaced.Subscribe(this, [this, lead](ENode* node) { ProbePlaced(*lead, node); });
        (*probe)->OnProbeRemoved.Subscribe(this, [this, lead](ENode* node) { ProbeRemoved(*lead, node); });
    }
    screenController->TurnOffScreen();
    // isOn is still false at this point, so this call switches the tester on and enters the
    // configured mode instead of measuring.
    StartOnButtonPressed();
}

void DravoController::OnDisable() {
    for (const Ref<Probe>* probe : {&probeN, &probeL, &probePE}) {
        if (!*probe) continue;
        (*probe)->OnProbePlaced.UnsubscribeAll(this);
        (*probe)->OnProbeRemoved.UnsubscribeAll(this);
    }
}

ENode* DravoController::NodeOf(const Ref<Probe>& probe) {
    // A lead that was lifted counts as none, even while it still remembers its point.
    return probe && probe->IsPlaced() ? probe->eNode.Get() : nullptr;
}

// The first call switches on, and each later one measures. SetMode runs after the screen is on and
// may already take a reading in V or PHASE_ROT.
void DravoController::StartOnButtonPressed() {
    if (isOn) return StartMeasuring();
    isOn = true;
    screenController->TurnOnScreen();
    SetMode(currentMode);
}

// The order matters. currentMode is stored before activateProbes, which reads it. The old question
// is hidden before updatePhaseAndVoltage, since that call may raise a measurement and open a new
// question, which hiding afterwards would close again. The resistance and RCD modes wait for the
// button instead.
void DravoController::SetMode(SampleMode mode) {
    Log::Info(this, "Switched mode from {} to {}", EnumName(currentMode), EnumName(mode));
    currentMode = mode;
    screenController->SwitchScreens(static_cast<int>(mode));
    screenController->ResetMeasuredValues();
    activateProbes();
    if (quizManager) quizManager->showQuiz(false);
    if (mode == SampleMode::PHASE_ROT || mode == SampleMode::V) updatePhaseAndVoltage();
}

// The RCD modes use only the plug and its cable; all other modes put those away and use L and N.
// PE joins only for PHASE_ROT, the one mode that compares three nodes.
void DravoController::activateProbes() {
    const auto show = [](const Ref<SceneObject>& object, bool shown) {
        if (object) object->SetActive(shown);
    };
    if (currentMode == SampleMode::DELTA_T || currentMode == SampleMode::I_DELTA_N) {
        for (const Ref<Probe>* probe : {&probeL, &probeN, &probePE}) deactivateProbe(probe->Get());
        if (probeSchuKo) probeSchuKo->Owner().SetActive(true);
        show(schuKoCable, true);
        show(schuKoCablePlug, true);
        return;
    }
    deactivateProbe(probeSchuKo.Get());
    for (const Ref<Probe>* probe : {&probeL, &probeN}) {
        if (*probe) (*probe)->Owner().SetActive(true);
    }
    if (currentMode == SampleMode::PHASE_ROT) {
        if (probePE) probePE->Owner().SetActive(true);
    } else {
        deactivateProbe(probePE.Get());
    }
}

// Accepts null, so callers can pass unset references. A snapped probe is first released from its
// field, then sent home, and its object is switched off last. For the plug, the separate cable
// objects are hidden too, matching what activateProbes shows.
void DravoController::deactivateProbe(Probe* probe) {
    if (!probe) return;
    if (const auto snappable = probe->GetComponent<Tavorin::Snappable>(); snappable && snappable->CurrentSnapField()) {
        snappable->CurrentSnapField()->ExtReleaseObject();
    }
    if (const auto home = probe->GetComponent<Tavorin::ReturnToStartPosition>()) home->ReturnToStart();
    probe->Owner().SetActive(false);
    if (probe == probeSchuKo.Get()) {
        if (schuKoCable) schuKoCable->SetActive(false);
        if (schuKoCablePlug) schuKoCablePlug->SetActive(false);
    }
}

// Listeners get a pointer to this call's own vector, which is gone once the call returns. Whoever
// needs the nodes later must copy them, as the quiz does.
void DravoController::Raise(std::vector<ENode*> nodes, float value) {
    OnMeasurement.Raise(&nodes, currentMode, value);
}

void DravoController::StartMeasuring() {
    switch (currentMode) {
    case SampleMode::RLO:
    case SampleMode::RISO:
        EvaluateResistance();
        // Raised even when a lead is missing: the list then holds a null entry and the value is
        // -1, which makes "no reading" an answer to predict.
        Raise({NodeOf(probeL), NodeOf(probeN)}, measuredResistanceOhm);
        break;
    case SampleMode::DELTA_T: EvaluateRCDmS(); break;
    case SampleMode::I_DELTA_N: EvaluateRCDmA(); break;
    case SampleMode::PHASE_ROT:
    case SampleMode::V: updatePhaseAndVoltage(); break;
    case SampleMode::None: break;
    }
}

// Gives -1 in three cases: a lead is not placed, the nodes carry different phases, or no closed
// path joins them. Both leads on one node give 0; two conductors of 0.5 and 0.7 ohms in a row give
// 1.2.
float DravoController::EvaluateResistance() {
    const ENode* l = NodeOf(probeL);
    const ENode* n = NodeOf(probeN);
    measuredResistanceOhm = l && n && l->phase() == n->phase() ? l->GetResistanceToNode(n) : -1;
    return measuredResistanceOhm;
}

// Succeeds only with an active, enabled plug that sits in a snap field and an RCD that is switched
// on. Success has a side effect: the RCD is told to switch off, and isSwitchedOn must hold again
// before another test can succeed.
bool DravoController::evaluateRCD() {
    if (!probeSchuKo || !probeSchuKo->Owner().ActiveInHierarchy() || !probeSchuKo->Enabled()) return false;
    const auto snappable = probeSchuKo->GetComponent<Tavorin::Snappable>();
    if (!snappable || !snappable->CurrentSnapField() || !rcd || !rcd->isSwitchedOn) return false;
    rcd->flipRCDSwitch(false);
    return true;
}

// The trip time is a fixed constant, not computed from the circuit; -1 reports a failed test. The
// null node list marks a measurement made without leads.
void DravoController::EvaluateRCDmS() {
    measuredDeltaT_RCDmS = evaluateRCD() ? DELTA_T_RCD_mS : -1;
    OnMeasurement.Raise(nullptr, currentMode, measuredDeltaT_RCDmS);
}

void DravoController::EvaluateRCDmA() {
    measuredIDeltaN_RCDmA = evaluateRCD() ? I_DELTA_N_RCD_mA : -1;
    OnMeasurement.Raise(nullptr, currentMode, measuredIDeltaN_RCDmA);
}

void DravoController::updatePhaseAndVoltage() {
    ENode *l = NodeOf(probeL), *n = NodeOf(probeN), *pe = NodeOf(probePE);
    // PE is passed as the second lead, so L on L1, PE on L2 and N on L3 give 1. The raise below
    // must list the nodes in this same order.
    measuredPhaseRotation = static_cast<float>(EvaluatePhaseRotation(l, pe, n));
    EvaluateVoltage(l, n);
    // A reading is taken, and asked about, only once every lead of the mode sits on a point: a lead on its own or
    // one just lifted measures nothing yet.
    if (currentMode == SampleMode::V && l && n) Raise({l, n}, measuredVoltageV);
    if (currentMode == SampleMode::PHASE_ROT && l && pe && n) Raise({l, pe, n}, measuredPhaseRotation);
}

// Stores the voltage and returns whether it is non-zero. An unplaced lead or a node without a
// phase counts as 0 V.
bool DravoController::EvaluateVoltage(const ENode* mp1, const ENode* mp2) {
    if (!mp1 || !mp2 || mp1->phase() == ENode::Phase::None || mp2->phase() == ENode::Phase::None) {
        measuredVoltageV = 0;
        return false;
    }
    const float p1 = mp1->voltagePotential(), p2 = mp2->voltagePotential();
    // With equal angles, or with one side at zero potential, the plain difference is enough: L1
    // against N gives 230 V, L1 against another L1 node 0 V.
    if (mp1->phaseAngle() == mp2->phaseAngle() || p1 == 0 || p2 == 0) {
        measuredVoltageV = std::abs(p2 - p1);
        measuredPhaseHz = p2 - p1 == 0 ? 0 : 50;
        return measuredVoltageV != 0;
    }
    // Two live nodes with different, non-negative angles, such as L1 (0) and L2 (120), get a fixed
    // value instead of a computed one.
    if (mp1->phaseAngle() >= 0 && mp2->phaseAngle() >= 0) {
        measuredVoltageV = 398.37f;
        measuredPhaseHz = 50;
        return true;
    }
    // Reached when a node with the negative angle of the plus phase meets a live mains phase, for
    // example 24 V at -1 against 230 V at 0. The pair counts as no voltage.
    measuredVoltageV = 0;
    measuredPhaseHz = 0;
    return false;
}

void DravoController::ProbePlaced(const Probe& probe, ENode* node) {
    updatePhaseAndVoltage();
    if (!node) return;
    // While the lead stays placed, a data change on its node measures again. The id is stored with
    // lead and node so that ProbeRemoved can cancel exactly this subscription.
    const SubscriptionId id = node->OnNodeDataChanged.Subscribe(this, [this](ENode&) { updatePhaseAndVoltage(); });
    watches.emplace_back(&probe, node, id);
}

void DravoController::ProbeRemoved(const Probe& probe, ENode* node) {
    updatePhaseAndVoltage();
    // Matches lead and node together: with L and N on the same node, lifting L ends only the watch
    // of L.
    std::erase_if(watches, [&](const auto& watch) {
        const auto& [lead, watched, id] = watch;
        if (lead != &probe || watched.Get() != node) return false;
        if (watched) watched->OnNodeDataChanged.Unsubscribe(id);
        return true;
    });
    // Done after the update, so that no question about the former lead position stays open.
    if (quizManager) quizManager->showQuiz(false);
}

}  // namespace ESim
