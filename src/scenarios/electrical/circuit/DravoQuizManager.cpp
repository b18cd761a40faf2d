/*
 * Turns each measurement of the tester into a single question and holds the value back until it is
 * answered correctly. A raised measurement is copied into the measured fields, a question with
 * four answers is built from it, and the screen texts are replaced by a notice. CheckAnswer later
 * reads those same fields to write the value and raise OnMeasurementQuizAnswered, so they must
 * describe the question currently loaded.
 */
#include "scenarios/electrical/circuit/DravoQuizManager.h"

namespace ESim {

void DravoQuizManager::Describe(Type<DravoQuizManager>& type) {
    type.Base<QuizManager>();
    type.Field("screenController", &DravoQuizManager::screenController).Required();
    type.Field("dravo", &DravoQuizManager::dravo).Required();
    type.Operation("showQuiz", &DravoQuizManager::showQuiz);
    // Its start clears the board; the tester's start asks the first question.
    type.Order(-1);
}

void DravoQuizManager::OnEnable() {
    dravo->OnMeasurement.Subscribe(this, [this](const std::vector<ENode*>* nodes, SampleMode mode, float value) {
        StartMeasurementQuestion(nodes, mode, value);
    });
}

void DravoQuizManager::OnDisable() {
    dravo->OnMeasurement.UnsubscribeAll(this);
}

void DravoQuizManager::showQuiz(bool show) {
    QuizCanvas->SetActive(show);
}

// The question is generated first, because LoadQuestion(0) needs the new entry in place.
// Overwriting the screen texts also removes an earlier reading that could still be visible.
void DravoQuizManager::StartMeasurementQuestion(const std::vector<ENode*>* eNodes, SampleMode mode, float value) {
    GenerateMeasurementQuestion(eNodes, mode, value);
    QuizCanvas->SetActive(true);
    LoadQuestion(0);
    screenController->SetQuizTimeText();
}

void DravoQuizManager::GenerateMeasurementQuestion(const std::vector<ENode*>* eNodes, SampleMode mode, float value) {
    const bool sameNodes = eNodes ? measuredENodes && *measuredENodes == *eNodes : !measuredENodes;
    // Compared before the fields are overwritten. Repeating the same measurement, for instance
    // after a wrong answer, keeps the attempt count; a change of nodes, mode or value restarts it.
    // Two null lists count as the same nodes.
    if (!(sameNodes && mode == measuredMode && value == measuredValue)) quizAttemptCounter = 0;
    measuredMode = mode;
    measuredValue = value;
    measuredENodes = eNodes ? std::optional(*eNodes) : std::nullopt;

    Question question;
    question.questionText = fmt::format("Welchen Wert erwarten Sie für diese {} Messung?", EnumName(mode));
    const auto format = DravoController::formatMeasuredValue;
    const auto randomMode = [this] { return static_cast<SampleMode>(Dice().Range(0, 7)); };
    switch (mode) {
    case SampleMode::PHASE_ROT:
        question.answers = {"321", "---", "123", "456"};
        // Maps the rotation to its answer: -1 to "321", 0 to "---" and 1 to "123". "456" is never
        // correct.
        question.correctAnswerIndex = std::clamp(static_cast<int>(value) + 1, 0, 2);
        break;
    case SampleMode::V:
        question.answers = {"0 V", "24 V", "230 V", "398.37 V"};
        // The bounds are exclusive, so exactly 230 selects "230 V" and exactly 24 selects "24 V",
        // while 398.37 selects the last answer.
        question.correctAnswerIndex = value > 230 ? 3 : value > 24 ? 2 : value > 0 ? 1 : 0;
        break;
    default: {
        question.answers.push_back(format(value, mode));
        question.answers.push_back(format(randomValueOutsideOfAcceptance(value, mode), mode));
        if (mode == SampleMode::RISO) {
            question.answers.emplace_back("< 1MΩ");
        } else {
            const SampleMode other = randomMode();
            question.answers.push_back(format(randomValueOutsideOfAcceptance(value, other), other));
        }
        // A negative value already made the first answer the text for "no reading", so adding
        // format(-1, mode) would list it twice; a random wrong value takes its place.
        if (value >= 0) {
            question.answers.push_back(format(-1, mode));
        } else {
            const SampleMode other = randomMode();
            question.answers.push_back(format(randomValueOutsideOfAcceptance(value, other), other));
        }
        question.correctAnswerIndex = 0;
    }
    }
    questions = {question};
}

float DravoQuizManager::randomValueOutsideOfAcceptance(float value, SampleMode mode) {
    switch (mode) {
    case SampleMode::RLO: return Dice().Range(1.f, 5.f);
    case SampleMode::DELTA_T: return Dice().Range(400.f, 1100.f);
    case SampleMode::I_DELTA_N: return Dice().Range(30.f, 2200.f);
    // The magnitude is used because a negative result would be formatted as "no reading", and 0 is
    // replaced by 1 because any factor would leave it at 0. A value of -1 with a factor of 250
    // gives 250.
    default: return (value == 0 ? 1 : std::abs(value)) * Dice().Range(0.f, 500.f);
    }
}

bool DravoQuizManager::CheckAnswer(Tavorin::VRUIButton& button) {
    const bool correct = QuizManager::CheckAnswer(button);
    // A negative index ends the check without touching the label or the screen and without raising
    // the event.
    if (answerIndex < 0) return false;
    if (!correct) {
        questionLabel->SetText(fmt::format("Falsch: Wiederholen Sie bitte die {} Messung.", EnumName(measuredMode)));
        return false;
    }
    const std::vector<ENode*>* nodes = measuredENodes ? &*measuredENodes : nullptr;
    OnMeasurementQuizAnswered.Raise(nodes, measuredMode, measuredValue);
    switch (measuredMode) {
    case SampleMode::RLO: screenController->SetRLOMeasureValue(measuredValue); break;
    case SampleMode::DELTA_T: screenController->Set_Delta_T_MeasureValue(measuredValue); break;
    case SampleMode::I_DELTA_N: screenController->Set_I_Delta_N_MeasureValue(measuredValue); break;
    case SampleMode::PHASE_ROT: screenController->SetUMeasureValue(0.f, 0.f, static_cast<int>(measuredValue)); break;
    case SampleMode::V: screenController->SetUMeasureValue(measuredValue, 0, 0); break;
    case SampleMode::RISO: screenController->SetRISOMeasureValue(measuredValue); break;
    case SampleMode::None: break;
    }
    return true;
}

}  // namespace ESim
