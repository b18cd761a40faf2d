/*
 * Runs a multiple-choice quiz whose state is `currentQuestionIndex`: -1 for the start screen, -2
 * for the end screen, 0 and up for a question. `LoadQuestion` leads to all three; a question is
 * built by a routine that waits a frame, fills the answer buttons and then raises
 * `OnLoadingQuestion`. `buttonIndices` links the shown buttons to the answers as written, and
 * `CheckAnswer` needs it for clicks and for answers given by index. An answer locks the buttons,
 * unlocks the way to the next question and feeds the score that the end screen reports.
 */
#include "sdk/quiz/QuizManager.h"

#include <numeric>

#include "engine/core/Text.h"
#include "engine/core/math/Random.h"

namespace Quendral::Orvane {

using Tavorin::VRUIButton;

void QuizManager::Question::Describe(Type<Question>& type) {
    type.Field("questionText", &Question::questionText).Required();
    type.Field("answers", &Question::answers).Required();
    type.Field("correctAnswerIndex", &Question::correctAnswerIndex);
}

void QuizManager::Describe(Type<QuizManager>& type) {
    type.Field("QuizCanvas", &QuizManager::QuizCanvas).Required();
    type.Field("VRButtonPrefab", &QuizManager::VRButtonPrefab).Required();
    type.Field("counter", &QuizManager::counter).Required();
    type.Field("counterLabel", &QuizManager::counterLabel).Required();
    type.Field("questionLabel", &QuizManager::questionLabel).Required();
    type.Field("AnswerParent", &QuizManager::AnswerParent).Required();
    type.Field("endScreen", &QuizManager::endScreen).Required();
    type.Field("startScreen", &QuizManager::startScreen).Required();
    type.Field("nextQuestionButton", &QuizManager::nextQuestionButton).Required();
    type.Field("endScreenText", &QuizManager::endScreenText);
    type.Field("correctParticles", &QuizManager::correctParticles);
    type.Field("wrongParticles", &QuizManager::wrongParticles);
    type.Field("audioSource", &QuizManager::audioSource);
    type.Field("correctAudioClip", &QuizManager::correctAudioClip);
    type.Field("correctAudioVolume", &QuizManager::correctAudioVolume);
    type.Field("incorrectAudioClip", &QuizManager::incorrectAudioClip);
    type.Field("incorrectAudioVolume", &QuizManager::incorrectAudioVolume);
    type.Field("randomizeAnswerOrder", &QuizManager::randomizeAnswerOrder);
    type.Field("nrOfTriesUntilSolutionIsShown", &QuizManager::nrOfTriesUntilSolutionIsShown)
        .Tooltip(
            "How many times a quiz can be answered wrong, until the solution to the quiz is shown. Set to -1 to never "
            "give a solution. Only workes when reloading the same question via LoadQuestion(). It is reset for each "
            "question!");
    type.Field("title", &QuizManager::title);
    type.Field("titleText", &QuizManager::titleText);
    type.Field("finishedMessage_90", &QuizManager::finishedMessage_90);
    type.Field("finishedMessage_70", &QuizManager::finishedMessage_70);
    type.Field("finishedMessage_50", &QuizManager::finishedMessage_50);
    type.Field("finishedMessage_30", &QuizManager::finishedMessage_30);
    type.Field("finishedMessage_0", &QuizManager::finishedMessage_0);
    type.Field("primaryColor", &QuizManager::primaryColor);
    type.Field("secondaryColor", &QuizManager::secondaryColor);
    type.Field("highlightColor", &QuizManager::highlightColor);
    type.Field("textColor", &QuizManager::textColor);
    type.Field("correctAnswerColor", &QuizManager::correctAnswerColor);
    type.Field("wrongAnswerColor", &QuizManager::wrongAnswerColor);
    type.Field("neutralAnswerColor", &QuizManager::neutralAnswerColor);
    type.Field("OnCorrectAnswer", &QuizManager::OnCorrectAnswer);
    type.Field("OnWrongAnswer", &QuizManager::OnWrongAnswer);
    type.Field("OnLoadingQuestion", &QuizManager::OnLoadingQuestion);
    type.Field("OnQuizFinished", &QuizManager::OnQuizFinished);
    type.Field("questions", &QuizManager::questions);
    type.Operation("Setup", &QuizManager::Setup);
    type.Operation("LoadQuestion", +[](QuizManager& self, int index) { self.LoadQuestion(index); });
    type.Operation("NextQuestion", &QuizManager::NextQuestion);
    type.Operation("CheckAnswer", +[](QuizManager& self, int index) { self.CheckAnswer(index); });
    type.Operation("RandomizeSeed", &QuizManager::RandomizeSeed);
}

void QuizManager::Validate() {
    for (const Question& question : questions) {
        // A question without answers fails too, since index 0 is not below a size of 0.
        if (question.correctAnswerIndex < 0 || question.correctAnswerIndex >= std::ssize(question.answers)) {
            throw Error("\"{}\" has no answer {}", question.questionText, question.correctAnswerIndex);
        }
    }
}

void QuizManager::Setup() {
    // A load still waiting for its frame would otherwise put its question over the start screen.
    loading.Stop();
    currentQuestionIndex = startScreenIndex;
    correctAnswers = 0;
    DestroyExcessiveButtons(0);
    QuizCanvas->SetActive(true);
    RandomizeSeed();
    startScreen->SetActive(true);
    counter->SetActive(false);
    endScreen->SetActive(false);
    questionLabel->Owner().SetActive(false);
}

void QuizManager::RandomizeSeed() {
    // The seed matters only for shuffling, so a fixed order leaves it alone.
    if (randomizeAnswerOrder) randomSeed = Service<Random>().Range(1, 1000);
}

void QuizManager::LoadQuestion(int questionIndex, bool randomize) {
    // With 3 questions, -2 to 2 pass; 3 or -3 logs a warning and leaves the quiz as it is.
    if (questionIndex < endScreenIndex || questionIndex >= std::ssize(questions)) {
        return Log::Warning(this, "The quiz has no question {}.", questionIndex);
    }
    if (questionIndex < 0) {
        questionIndex == endScreenIndex ? QuizFinished() : Setup();
        // The two screens are complete here, so the event is raised at once; for a question the
        // routine raises it after its wait.
        return OnLoadingQuestion.Raise();
    }
    if (questionIndex == 0 && randomize) RandomizeSeed();
    // Drops an earlier load that has not finished, so that two of them cannot both fill the
    // buttons.
    StopAllRoutines();
    loading = StartRoutine(LoadQuestionRoutine(questionIndex));
}

void QuizManager::NextQuestion() {
    quizAttemptCounter = 0;
    ++currentQuestionIndex;
    // With 3 questions, 2 becomes 3 and leads to the end screen. From the start screen -1 becomes
    // 0, the first question; from the end screen -2 becomes -1, which is the start screen.
    LoadQuestion(currentQuestionIndex < std::ssize(questions) ? currentQuestionIndex : endScreenIndex);
}

Routine QuizManager::LoadQuestionRoutine(int questionIndex) {
    // The reference is used again after the wait, so `questions` must not be changed while a load
    // is running.
    const Question& question = questions[questionIndex];
    // Emptied before the wait, so the old buttons no longer count: until the new ones are entered,
    // `CheckAnswer` finds nothing and returns false.
    buttonIndices.clear();
    answerIndex = -1;
    currentQuestionIndex = questionIndex;
    questionLabel->SetText(question.questionText);
    DestroyExcessiveButtons(static_cast<int>(question.answers.size()));
    std::vector<int> order(question.answers.size());
    // Maps the place on screen to the answer as written: {2, 0, 1} shows answer 2 on the first
    // button.
    std::iota(order.begin(), order.end(), 0);
    // A generator of its own, started from the shared seed, lets peers with the same seed get the
    // same order.
    if (randomizeAnswerOrder) Random(randomSeed).Shuffle(order);
    co_await NextFrame();

    ShowAnswers(question, order);
    ShowQuestionScreen();
    // Raised last, so listeners find the buttons, the texts and the index of the new question in
    // place.
    OnLoadingQuestion.Raise();
}

std::vector<Ref<VRUIButton>> QuizManager::Buttons() const {
    // Inactive ones must count: the end screen hides `AnswerParent`, and the loop in `ShowAnswers`
    // would never see the buttons it adds below a hidden parent.
    return AnswerParent->GetComponentsInChildren<VRUIButton>(Inactive::Include);
}

void QuizManager::DestroyExcessiveButtons(int answerCount) {
    const auto buttons = Buttons();
    // Counts buttons but destroys children by position, so `AnswerParent` has to hold one child
    // per button in the same order. With 4 buttons and 3 answers, child 3 goes.
    for (int i = answerCount; i < std::ssize(buttons); ++i) AnswerParent->Child(i).Destroy();
    if (answerCount == 0) buttonIndices.clear();
}

void QuizManager::ResetButton(VRUIButton& button) const {
    button.disabledColor = neutralAnswerColor;
    button.SetIsInteractable(true);
    // Buttons are reused from question to question; a handler left over would check, and score,
    // one click twice.
    button.OnClick.Clear();
}

void QuizManager::ShowAnswers(const Question& question, const std::vector<int>& order) {
    while (Buttons().size() < order.size()) Instantiate(VRButtonPrefab, {.parent = AnswerParent});
    const auto buttons = Buttons();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Ref<VRUIButton> button = buttons[i];
        ResetButton(*button);
        button->GetComponentInChildren<ui::Text>(Inactive::Include)->SetText(question.answers[order[i]]);
        button->OnClick.Subscribe(this, [this, button] { CheckAnswer(*button); });
        // Stores the written index, not the place on screen, so an answer means the same under any
        // order.
        buttonIndices.push_back({button, order[i]});
    }
}

void QuizManager::ShowQuestionScreen() {
    StopParticles();
    QuizCanvas->SetActive(true);
    // Counts from one: index 0 of 5 questions reads "1/5".
    counterLabel->SetText(fmt::format("{0}/{1}", currentQuestionIndex + 1, questions.size()));
    counter->SetActive(true);
    nextQuestionButton->Owner().SetActive(true);
    // Stays locked until `CheckAnswer` has taken an answer.
    nextQuestionButton->SetIsInteractable(false);
    questionLabel->Owner().SetActive(true);
    AnswerParent->SetActive(true);
    startScreen->SetActive(false);
    endScreen->SetActive(false);
}

bool QuizManager::CheckAnswer(int index) {
    const auto shown = std::ranges::find(buttonIndices, index, &AnswerButton::answer);
    // Goes through the virtual overload, so an override also sees answers given by index. False
    // means either a wrong answer or one that has no button.
    return shown != buttonIndices.end() && CheckAnswer(*shown->button);
}

bool QuizManager::CheckAnswer(VRUIButton& button) {
    const auto chosen =
        std::ranges::find_if(buttonIndices, [&](const AnswerButton& each) { return each.button == &button; });
    if (chosen == buttonIndices.end()) return false;
    answerIndex = chosen->answer;
    // Outside a question there is no solution to compare with, so the choice is recorded but
    // neither coloured nor scored.
    if (currentQuestionIndex < 0) return true;

    const int solution = questions[currentQuestionIndex].correctAnswerIndex;
    const bool correct = answerIndex == solution;
    for (const auto& [shown, answer] : buttonIndices) {
        // The solution shows on a correct answer or on the last attempt. With the limit at 1, a
        // wrong answer at counter 0 hides it and one at counter 1 reveals it; with 0 the first
        // wrong answer does.
        const bool revealed = answer == solution && (correct || isLastAttempt());
        // `revealed` is tested first, so a correct choice never gets the wrong-answer colour. The
        // colour is the one for disabled buttons and thus depends on the lock below.
        shown->disabledColor = revealed                ? correctAnswerColor
                               : answer == answerIndex ? wrongAnswerColor
                                                       : neutralAnswerColor;
        shown->SetIsInteractable(false);
    }
    nextQuestionButton->Owner().SetActive(true);
    // A wrong answer opens the way on as well.
    nextQuestionButton->SetIsInteractable(true);
    GiveFeedback(button, correct);
    return correct;
}

void QuizManager::GiveFeedback(VRUIButton& button, bool correct) {
    Log::Info("{}", correct ? "<color=green>Correct Answer</color>" : "<color=red>Incorrect Answer</color>");
    // Counted before the events, so their listeners read the new score.
    if (correct) ++correctAnswers;
    (correct ? OnCorrectAnswer : OnWrongAnswer).Raise();
    if (const auto particles = correct ? correctParticles : wrongParticles) {
        particles->Owner().SetPosition(button.Owner().Position());
        particles->Play();
    }
    CallLater(0.3, [this, correct] {
        // The clip is picked when the delay ends; without a source or a clip the feedback stays
        // silent.
        const auto& clip = correct ? correctAudioClip : incorrectAudioClip;
        if (audioSource && clip) audioSource->PlayOnce(clip, correct ? correctAudioVolume : incorrectAudioVolume);
    });
}

void QuizManager::StopParticles() {
    if (correctParticles) correctParticles->Stop();
    if (wrongParticles) wrongParticles->Stop();
}

void QuizManager::QuizFinished() {
    // As in `Setup`, a waiting load must not bring its question back over this screen.
    loading.Stop();
    currentQuestionIndex = endScreenIndex;
    for (SceneObject* part :
         {&*counter, &*AnswerParent, &*startScreen, &questionLabel->Owner(), &nextQuestionButton->Owner()}) {
        // The answer buttons are hidden, not destroyed, and the next load uses them again.
        part->SetActive(false);
    }
    StopParticles();
    DisplayResult();
    endScreen->SetActive(true);
    OnQuizFinished.Raise();
}

void QuizManager::DisplayResult() {
    if (!endScreenText) return;
    const float percentage =
        questions.empty() ? 0 : 100.f * static_cast<float>(correctAnswers) / static_cast<float>(questions.size());
    // Plain replacement lets a message leave out or repeat a placeholder. With 3 of 4 correct, 75
    // percent picks `finishedMessage_70`, and "{0} out of {1}" becomes "3 out of 4".
    const std::string message = ReplaceAll(GenerateEndScreenMessage(percentage), "{0}", ToText(correctAnswers));
    endScreenText->SetText(ReplaceAll(message, "{1}", ToText(questions.size())));
}

const std::string& QuizManager::GenerateEndScreenMessage(float percentage) const {
    // The limits are inclusive and nothing is rounded: 9 of 10 gets the top message, while 2 of 3,
    // about 66.7, falls to `finishedMessage_50`.
    if (percentage >= 90) return finishedMessage_90;
    if (percentage >= 70) return finishedMessage_70;
    if (percentage >= 50) return finishedMessage_50;
    return percentage >= 30 ? finishedMessage_30 : finishedMessage_0;
}

}  // namespace Quendral::Orvane
