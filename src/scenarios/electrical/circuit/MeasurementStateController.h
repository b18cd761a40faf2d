/*
 * Declares the checklist component and its entry type: quizManager supplies the answers,
 * measurementStates the expectations, and fSM receives the outcome.
 */
#pragma once

#include "engine/fsm/StateMachine.h"
#include "scenarios/electrical/circuit/DravoQuizManager.h"

namespace ESim {

/// The measurements an exercise asks for. After each answered question it checks the measurement against every
/// entry, and tells the exercise's state machine what was met.
class MeasurementStateController : public Component {
public:
    using SampleMode = DravoController::SampleMode;

    struct MeasurementState {
        static void Describe(Type<MeasurementState>& type);

        std::string Name;
        SampleMode sampleMode = SampleMode::V;
        // eNodePE matters only for PHASE_ROT with fixed probe placement.
        Ref<ENode> eNodeL, eNodeN, eNodePE;
        bool InterchangeableProbePlacement = false;
        std::string fsmEventName;
        Ref<SceneObject> feedbackGO;
        // Raised on each answer that meets the entry, not just the first, and before feedbackGO is
        // shown and fsmEventName is sent.
        SceneEvent<> onConditionMet;
    };

    static void Describe(Type<MeasurementStateController>& type);

    void CheckStates(const std::vector<ENode*>* eNodes, SampleMode measuredMode, float measuredValue);
    bool checkCondition(const MeasurementState& state, const std::vector<ENode*>* eNodes, SampleMode measuredMode,
                        float measuredValue);
    // Parallel to measurementStates by index; empty until the first CheckStates has sized it.
    const std::vector<bool>& ConditionsMetOnce() const { return conditionsMetOnce; }

    Ref<fsm::StateMachine> fSM;
    std::string fsmEvent_AllConditionsMetAtLeastOnce, fsmEvent_AllConditionsMet;
    Ref<DravoQuizManager> quizManager;
    std::vector<MeasurementState> measurementStates;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Send(const std::string& event) const;

    std::vector<bool> conditionsMetOnce;
};

}  // namespace ESim
