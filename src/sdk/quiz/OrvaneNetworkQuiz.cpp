/*
 * Keeps a quiz in step across peers by sharing four numbers instead of its screen. Quiz events
 * lead to `LocalToNetwork`, which copies the current state to the targets and sends it; a delivery
 * fills the targets and starts `NetworkToLocal`, which replays them on the local quiz. The replay
 * raises the same quiz events, so `replays` blocks sending until it has ended.
 */
#include "sdk/quiz/OrvaneNetworkQuiz.h"

#include "engine/core/Finally.h"
#include "engine/net/SyncedFields.h"

namespace Quendral::Orvane {

void OrvaneNetworkQuiz::Describe(Type<OrvaneNetworkQuiz>& type) {
    type.Base<OrvaneNetworkComponent>();
    type.Requires<QuizManager>();
    using Self = OrvaneNetworkQuiz;
    // Received values only change the targets; the quiz is touched after delivery, when all four
    // belong together.
    SyncedFields(type)
        .Field<int>("randomSeed", &Self::currentRandomSeed, [](Self& self, int seed) { self.targetRandomSeed = seed; })
        .Field<int>("quizAttempts", &Self::currentQuizAttempts,
                    [](Self& self, int attempts) { self.targetQuizAttempts = attempts; })
        .Field<int>("questionIndex", &Self::currentQuestionIndex,
                    [](Self& self, int index) { self.targetQuestionIndex = index; })
        .Field<int>("answerIndex", &Self::currentAnswerIndex,
                    [](Self& self, int index) { self.targetAnswerIndex = index; })
        .AfterDelivery([](Self& self) { self.StartRoutine(self.NetworkToLocal()); });
}

void OrvaneNetworkQuiz::OnCreate() {
    for (auto* event :
         {&quizManager().OnCorrectAnswer, &quizManager().OnWrongAnswer, &quizManager().OnLoadingQuestion}) {
        event->Subscribe(this, &OrvaneNetworkQuiz::LocalToNetwork);
    }
}

void OrvaneNetworkQuiz::LocalToNetwork() {
    auto targets = std::tie(targetRandomSeed, targetQuizAttempts, targetQuestionIndex, targetAnswerIndex);
    const std::tuple current(currentRandomSeed(), currentQuizAttempts(), currentQuestionIndex(), currentAnswerIndex());
    if (replays > 0 || targets == current) return;
    // Updated before the send, so a further event with the same state sends nothing.
    targets = current;
    SendWithAuthority();
}

Routine OrvaneNetworkQuiz::NetworkToLocal() {
    // A count, not a flag, because a second delivery can start a replay while the first still
    // waits.
    ++replays;
    const Finally replayed([this] { --replays; });
    QuizManager& manager = quizManager();
    // Seed and attempts come first: the load shuffles by the seed, and the answer check reads the
    // attempts.
    manager.randomSeed = targetRandomSeed;
    manager.quizAttemptCounter = targetQuizAttempts;
    // `false` keeps question 0 from drawing a new seed over the received one.
    if (currentQuestionIndex() != targetQuestionIndex) manager.LoadQuestion(targetQuestionIndex, false);
    while (!IsDestroyed() && manager.IsLoadingQuestion()) co_await NextFrame();

    // A joiner is handed the same record twice, and must not score it twice.
    const bool answered = targetQuestionIndex >= 0 && targetAnswerIndex >= 0;
    if (!IsDestroyed() && answered && currentAnswerIndex() != targetAnswerIndex) manager.CheckAnswer(targetAnswerIndex);
}

}  // namespace Quendral::Orvane
