/*
 * Turns each answered measurement question into scene events and state machine events. CheckStates
 * runs the measurement past the entries in list order; checkCondition decides a single entry and,
 * when it is met, fires that entry's own reactions at once. The flags in conditionsMetOnce carry
 * results from one answer to the next, while fsmEvent_AllConditionsMet depends on the current
 * answer alone.
 */
#include "scenarios/electrical/circuit/MeasurementStateController.h"

namespace ESim {

void MeasurementStateController::MeasurementState::Describe(Type<MeasurementState>& type) {
    type.Field("Name", &MeasurementState::Name);
    type.Field("sampleMode", &MeasurementState::sampleMode);
    type.Field("eNodeL", &MeasurementState::eNodeL);
    type.Field("eNodeN", &MeasurementState::eNodeN);
    type.Field("eNodePE", &MeasurementState::eNodePE);
    type.Field("InterchangeableProbePlacement", &MeasurementState::InterchangeableProbePlacement);
    type.Field("fsmEventName", &MeasurementState::fsmEventName);
    type.Field("feedbackGO", &MeasurementState::feedbackGO);
    type.Field("onConditionMet", &MeasurementState::onConditionMet);
}

void MeasurementStateController::Describe(Type<MeasurementStateController>& type) {
    type.Field("fSM", &MeasurementStateController::fSM);
    type.Field("fsmEvent_AllConditionsMetAtLeastOnce",
               &MeasurementStateController::fsmEvent_AllConditionsMetAtLeastOnce);
    type.Field("fsmEvent_AllConditionsMet", &MeasurementStateController::fsmEvent_AllConditionsMet);
    type.Field("quizManager", &MeasurementStateController::quizManager).Required();
    type.Field("measurementStates", &MeasurementStateController::measurementStates);
}

void MeasurementStateController::OnEnable() {
    // quizManager is used unchecked here and in OnDisable, so it has to be set; Describe marks it
    // as required.
    quizManager->OnMeasurementQuizAnswered.Subscribe(this, [this](const std::vector<ENode*>* nodes, SampleMode mode,
                                                                  float value) { CheckStates(nodes, mode, value); });
}

void MeasurementStateController::OnDisable() {
    quizManager->OnMeasurementQuizAnswered.UnsubscribeAll(this);
}

void MeasurementStateController::Send(const std::string& event) const {
    // An empty name sends nothing, so each event is optional, and so is the state machine itself.
    if (fSM && !event.empty()) fSM->SendEvent(event);
}

bool MeasurementStateController::checkCondition(const MeasurementState& state, const std::vector<ENode*>* eNodes,
                                                SampleMode measuredMode, float measuredValue) {
    if (state.sampleMode != measuredMode) return false;
    if (!state.eNodeL || !state.eNodeN) {
        // This warns but does not return. DELTA_T and I_DELTA_N never look at the nodes and can
        // still be met, while the other modes fail at the lead test because an unset node matches
        // nothing.
        Log::Warning(this, "Can't check {}{} because ProbePoints are not set.", EnumName(state.sampleMode), state.Name);
    }
    bool met = false;
    if (measuredMode == SampleMode::DELTA_T || measuredMode == SampleMode::I_DELTA_N) {
        met = measuredValue > 0;
    } else {
        // An unset point never matches: a lead that was not placed is no measurement at that point.
        const auto at = [&](std::size_t i) -> ENode* { return eNodes && i < eNodes->size() ? (*eNodes)[i] : nullptr; };
        const auto is = [&](std::size_t i, const Ref<ENode>& node) { return node && at(i) == node.Get(); };
        // Interchangeable placement accepts the first two leads in either order and does not ask
        // for the third. Fixed placement wants eNodeL on the first lead and eNodeN on the second,
        // and for PHASE_ROT also eNodePE on the third.
        const bool leads =
            state.InterchangeableProbePlacement
                ? (is(0, state.eNodeL) || is(1, state.eNodeL)) && (is(0, state.eNodeN) || is(1, state.eNodeN))
                : is(0, state.eNodeL) && is(1, state.eNodeN) &&
                      (state.sampleMode != SampleMode::PHASE_ROT || is(2, state.eNodePE));
        if (!leads) return false;
        if (measuredMode == SampleMode::V) {
            const auto phase = [&](std::size_t i) { return at(i) ? at(i)->phase() : ENode::Phase::None; };
            const bool neutralAndEarth = (phase(0) == ENode::Phase::N && phase(1) == ENode::Phase::PE) ||
                                         (phase(0) == ENode::Phase::PE && phase(1) == ENode::Phase::N);
            // A reading of 0 counts only between N and PE, in either order; between other nodes it
            // is refused as a wrong value.
            met = measuredValue > 0 || (measuredValue == 0 && neutralAndEarth);
        } else if (measuredMode == SampleMode::RISO) {
            // Here a negative reading passes, the reverse of the other modes.
            met = measuredValue < 0;
        } else {
            met = measuredValue > 0;
        }
    }
    if (!met) {
        Log::Info(this, "Wrong measured value ({}) for {}", ToText(measuredValue), EnumName(measuredMode));
        return false;
    }
    Log::Info(this, "Measurement state {} {} is met!", EnumName(state.sampleMode), state.Name);
    state.onConditionMet.Raise();
    if (state.feedbackGO) state.feedbackGO->SetActive(true);
    Send(state.fsmEventName);
    return true;
}

void MeasurementStateController::CheckStates(const std::vector<ENode*>* eNodes, SampleMode measuredMode,
                                             float measuredValue) {
    // A flag belongs to its entry by index alone, so a changed number of entries drops all earlier
    // results.
    if (conditionsMetOnce.size() != measurementStates.size()) conditionsMetOnce.assign(measurementStates.size(), false);
    bool allNow = true;
    for (std::size_t i = 0; i < measurementStates.size(); ++i) {
        if (checkCondition(measurementStates[i], eNodes, measuredMode, measuredValue)) {
            conditionsMetOnce[i] = true;
        } else {
            allNow = false;
        }
    }
    // With two entries, an answer that meets the first and a later one that meets the second send
    // this event after the later answer, but not fsmEvent_AllConditionsMet. Once all flags are
    // set, it goes out again after every further answer.
    if (std::ranges::all_of(conditionsMetOnce, [](bool met) { return met; })) {
        Send(fsmEvent_AllConditionsMetAtLeastOnce);
    }
    if (allNow) Send(fsmEvent_AllConditionsMet);
}

}  // namespace ESim
