#pragma once

#include "sdk/identity/OrvaneNetworkComponent.h"
#include "sdk/quiz/QuizManager.h"
#include "sdk/reset/IResettable.h"

namespace Quendral::Orvane {

/// Shares a quiz's seed, question and chosen answer. The other peers replay them; the score is each peer's own.
class OrvaneNetworkQuiz : public OrvaneNetworkComponent, public IResettable {
public:
    static void Describe(Type<OrvaneNetworkQuiz>& type);

    QuizManager& quizManager() const { return quiz.Of(*this); }
    int currentRandomSeed() const { return quizManager().randomSeed; }
    int currentQuizAttempts() const { return quizManager().quizAttemptCounter; }
    int currentQuestionIndex() const { return quizManager().currentQuestionIndex; }
    int currentAnswerIndex() const { return quizManager().answerIndex; }

    /// Brings the quiz to the targets, and sends nothing meanwhile.
    Routine NetworkToLocal();
    void SetCurrentStateAsOriginal() override {}
    void ResetObject() override { quizManager().LoadQuestion(QuizManager::startScreenIndex); }

    // The last state sent or received.
    int targetRandomSeed = 0, targetQuizAttempts = 0, targetQuestionIndex = 0, targetAnswerIndex = 0;

private:
    void OnCreate() override;
    void LocalToNetwork();

    Beside<QuizManager> quiz;
    int replays = 0;
};

}  // namespace Quendral::Orvane
