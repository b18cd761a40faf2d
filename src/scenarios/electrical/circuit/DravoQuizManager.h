#pragma once

#include "scenarios/electrical/circuit/DravoController.h"
#include "sdk/quiz/QuizManager.h"

namespace ESim {

/// Before the sample-mode tester shows a value, the learner predicts it: each measurement becomes one question with
/// four answers. A right answer writes the value onto the tester's screen and passes the measurement on.
class DravoQuizManager : public Quendral::Orvane::QuizManager {
public:
    using SampleMode = DravoController::SampleMode;

    static void Describe(Type<DravoQuizManager>& type);

    void StartMeasurementQuestion(const std::vector<ENode*>* eNodes, SampleMode mode, float value);
    void GenerateMeasurementQuestion(const std::vector<ENode*>* eNodes, SampleMode mode, float value);
    float randomValueOutsideOfAcceptance(float value, SampleMode mode);
    void showQuiz(bool show);
    bool CheckAnswer(Tavorin::VRUIButton& button) override;
    using QuizManager::CheckAnswer;

    Ref<CalmirexScreenController> screenController;
    Ref<DravoController> dravo;
    SampleMode measuredMode = SampleMode::None;
    float measuredValue = 0;  ///< In the unit of `measuredMode`.
    std::optional<std::vector<ENode*>> measuredENodes;
    /// After a right answer: the probe nodes (none for the RCD modes), the mode and the value.
    Event<const std::vector<ENode*>*, SampleMode, float> OnMeasurementQuizAnswered;

private:
    void OnEnable() override;
    void OnDisable() override;
    Random& Dice() { return dice; }

    Random dice{Service<Random>().Next64()};
};

}  // namespace ESim
