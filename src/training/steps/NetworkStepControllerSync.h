#pragma once

#include "sync/syncvars/GenericVar.h"
#include "training/steps/Step.h"

namespace Orvane::Steps {

/// Runs a sequence of steps, one active at a time. The index of the current step is a shared integer variable: list it
/// in the room's `NetworkVarSyncer` and every peer follows the same step. Each peer asks the current step's checkers
/// once a frame, and the first to find them done moves everybody on; the last step stays active once done.
///
///     "NetworkStepControllerSync": { "individualSteps": ["steps/pick-up", "steps/drop"], "stepIdSyncVar":
///     "steps/index" }
class NetworkStepControllerSync : public Component {
public:
    static void Describe(Type<NetworkStepControllerSync>& type);

    /// Writes the shared index; every peer switches when the variable tells it. Out of range logs a warning.
    void SetStepID(int stepID);
    void MoveToNextStep() { SetStepID(CurrentStepID() + 1); }
    /// -1 if the sequence does not hold it.
    int GetIDForStep(const Steps::Step& step) const;
    /// The shared index, which may differ from the locally active step when a switch was refused.
    int CurrentStepID() const { return stepIdSyncVar ? stepIdSyncVar->Value() : -1; }
    const Shared<Steps::Step>& CurrentStep() const { return currentStep; }
    int LocalStepID() const { return currentStepID; }

    std::vector<Shared<Steps::Step>> individualSteps;
    bool logStepChanges = false;
    int startStepID = 0;  ///< Written at start-up while the shared index is still 0.
    bool allowBackwardsJumping = true;
    bool waitForNetworkConnection = true;  ///< Only warns.
    Shared<IntVar> stepIdSyncVar;
    Shared<StringVar> localTextVar;  ///< Set back to its default when the controller is disabled.
    /// (previous, current); previous is empty on the first switch.
    Event<Shared<Steps::Step>, Shared<Steps::Step>> OnStepChanged;

private:
    void Validate() override;
    void OnEnable() override;
    void OnDisable() override;

    Routine StartUp();
    Routine Advance();
    void Switch(int stepID);
    int StepCount() const { return static_cast<int>(individualSteps.size()); }

    int currentStepID = -1;
    Shared<Steps::Step> currentStep;
    RoutineHandle running;
};

}  // namespace Orvane::Steps
