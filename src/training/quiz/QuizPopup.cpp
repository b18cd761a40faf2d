#include "training/quiz/QuizPopup.h"

namespace Tavorin {

void QuizPopup::Describe(Type<QuizPopup>& type) {
    type.Field("RootGO", &QuizPopup::RootGO).Required();
    type.Field("VisualRootGO", &QuizPopup::VisualRootGO).Required();
    type.Field("MinTimeBetweenPopUps", &QuizPopup::MinTimeBetweenPopUps);
    type.Field("OpenCloseScaleCurve", &QuizPopup::OpenCloseScaleCurve);
    type.Field("OpenCloseDuration", &QuizPopup::OpenCloseDuration);
    type.Field("AudioSource", &QuizPopup::AudioSource);
    type.Field("CanvasGroup", &QuizPopup::CanvasGroup);
    type.Field("OneAnswerWindow", &QuizPopup::OneAnswerWindow).Required();
    type.Field("TwoAnswerWindow", &QuizPopup::TwoAnswerWindow).Required();
    type.Field("ThreeAnswerWindow", &QuizPopup::ThreeAnswerWindow).Required();
    type.Field("FourAnswerWindow", &QuizPopup::FourAnswerWindow).Required();
    type.Field("OneAnswerWindowQuestionText", &QuizPopup::OneAnswerWindowQuestionText);
    type.Field("TwoAnswerWindowQuestionText", &QuizPopup::TwoAnswerWindowQuestionText);
    type.Field("ThreeAnswerWindowQuestionText", &QuizPopup::ThreeAnswerWindowQuestionText);
    type.Field("FourAnswerWindowQuestionText", &QuizPopup::FourAnswerWindowQuestionText);
    type.Field("OneAnswerButtonFirstText", &QuizPopup::OneAnswerButtonFirstText);
    type.Field("TwoAnswerButtonFirstText", &QuizPopup::TwoAnswerButtonFirstText);
    type.Field("TwoAnswerButtonSecondText", &QuizPopup::TwoAnswerButtonSecondText);
    type.Field("ThreeAnswerButtonFirstText", &QuizPopup::ThreeAnswerButtonFirstText);
    type.Field("ThreeAnswerButtonSecondText", &QuizPopup::ThreeAnswerButtonSecondText);
    type.Field("ThreeAnswerButtonThirdText", &QuizPopup::ThreeAnswerButtonThirdText);
    type.Field("FourAnswerButtonFirstText", &QuizPopup::FourAnswerButtonFirstText);
    type.Field("FourAnswerButtonSecondText", &QuizPopup::FourAnswerButtonSecondText);
    type.Field("FourAnswerButtonThirdText", &QuizPopup::FourAnswerButtonThirdText);
    type.Field("FourAnswerButtonFourthText", &QuizPopup::FourAnswerButtonFourthText);
    type.Operation("OnFirstButtonPressed", &QuizPopup::OnFirstButtonPressed);
    type.Operation("OnSecondButtonPressed", &QuizPopup::OnSecondButtonPressed);
    type.Operation("OnThirdButtonPressed", &QuizPopup::OnThirdButtonPressed);
    type.Operation("OnFourthButtonPressed", &QuizPopup::OnFourthButtonPressed);
    type.Operation("NoButtonPressedDueToAutoClose", &QuizPopup::NoButtonPressedDueToAutoClose);
    type.Operation("ClearList", &QuizPopup::ClearList);
}

void QuizPopup::OnCreate() {
    if (instance()) {
        Log::Error(this, "[NetworkQuizSystem] There is more than one Quiz-System in the Scene!");
    } else {
        instance() = this;
    }
    HideLayouts();
    VisualRootGO->SetActive(false);
}

void QuizPopup::OnDestroy() {
    if (instance() == this) instance() = nullptr;
}

void QuizPopup::ShowQuizAnswer(int quizAnswerCount, std::string text, float autoClosingTime,
                               Delegate<void(int)> answerCallback, std::optional<std::string> firstCallbackText,
                               std::optional<std::string> secondCallbackText,
                               std::optional<std::string> thirdCallbackText,
                               std::optional<std::string> fourthCallbackText) {
    if (std::ranges::find(queue, text, &QuizData::Text) != queue.end()) return;
    queue.push_back({quizAnswerCount, std::move(text), std::move(answerCallback), autoClosingTime,
                     std::move(firstCallbackText), std::move(secondCallbackText), std::move(thirdCallbackText),
                     std::move(fourthCallbackText)});
}

void QuizPopup::OnFrame() {
    if (activeQuiz || queue.empty() || Time::Now() < nextAllowdedPopUpTime) return;
    QuizData next = std::move(queue.front());
    queue.pop_front();
    const Ref<SceneObject> layout = Layout(next.QuizAnswerCount);
    if (!layout) {
        // Dropped, so that the next one can show.
        return Log::Error(this,
                          "WRONG ENTRY IN QUIZ SYSTEM! ONLY 4 ANSWERS ARE ALLOWED ! QUIZ SCRIPTABLE OBJECT IS DEFINED "
                          "WRONG!");
    }
    activeQuiz = std::move(next);
    layout->SetActive(true);
    if (const auto question = QuestionLabel(activeQuiz->QuizAnswerCount)) question->SetText(activeQuiz->Text);
    const auto labels = ButtonLabels(activeQuiz->QuizAnswerCount);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i]) labels[i]->SetText(activeQuiz->ButtonText(i).value_or(""));
    }
    RootGO->SetActive(true);
    openCloseCoroutine = StartRoutine(Open(layout));
    if (activeQuiz->AutoCloseTime > 0) {
        autoCloseCoroutine = StartRoutine(AutoClose(activeQuiz->AutoCloseTime + OpenCloseDuration));
    }
}

Ref<SceneObject> QuizPopup::Layout(int answerCount) const {
    switch (answerCount) {
    case 1: return OneAnswerWindow;
    case 2: return TwoAnswerWindow;
    case 3: return ThreeAnswerWindow;
    case 4: return FourAnswerWindow;
    default: return nullptr;
    }
}

Ref<ui::Text> QuizPopup::QuestionLabel(int answerCount) const {
    const std::array labels{OneAnswerWindowQuestionText, TwoAnswerWindowQuestionText, ThreeAnswerWindowQuestionText,
                            FourAnswerWindowQuestionText};
    return answerCount >= 1 && answerCount <= 4 ? labels[answerCount - 1] : nullptr;
}

std::vector<Ref<ui::Text>> QuizPopup::ButtonLabels(int answerCount) const {
    switch (answerCount) {
    case 1: return {OneAnswerButtonFirstText};
    case 2: return {TwoAnswerButtonFirstText, TwoAnswerButtonSecondText};
    case 3: return {ThreeAnswerButtonFirstText, ThreeAnswerButtonSecondText, ThreeAnswerButtonThirdText};
    case 4:
        return {FourAnswerButtonFirstText, FourAnswerButtonSecondText, FourAnswerButtonThirdText,
                FourAnswerButtonFourthText};
    default: return {};
    }
}

void QuizPopup::HideLayouts() {
    for (const auto& layout : {OneAnswerWindow, TwoAnswerWindow, ThreeAnswerWindow, FourAnswerWindow}) {
        if (layout) layout->SetActive(false);
    }
}

void QuizPopup::Animate(SceneObject& layout, float t) {
    const float c = OpenCloseScaleCurve.Evaluate(t);
    layout.SetLocalScale({c, c, c});
    if (CanvasGroup) CanvasGroup->alpha = Clamp01(0.5f + 0.5f * t);
}

Routine QuizPopup::Open(Ref<SceneObject> layout) {
    VisualRootGO->SetActive(true);
    OnDialogWindowOpened.Raise();
    const double start = Time::Now();
    for (double elapsed = 0; elapsed <= OpenCloseDuration; elapsed = Time::Now() - start) {
        Animate(*layout, static_cast<float>(elapsed / OpenCloseDuration));
        co_await NextFrame();
    }
}

void QuizPopup::OnButtonPressed(int answer) {
    if (!activeQuiz || answer >= activeQuiz->QuizAnswerCount) return;
    openCloseCoroutine.Stop();
    // At the press: an answer given in the last moments before the timer must not become no answer.
    autoCloseCoroutine.Stop();
    openCloseCoroutine = StartRoutine(Close(Layout(activeQuiz->QuizAnswerCount), answer));
}

Routine QuizPopup::Close(Ref<SceneObject> layout, int answer) {
    const double start = Time::Now();
    for (double elapsed = 0; elapsed <= OpenCloseDuration; elapsed = Time::Now() - start) {
        Animate(*layout, 1 - static_cast<float>(elapsed / OpenCloseDuration));
        co_await NextFrame();
    }
    if (answer != -1 && activeQuiz && activeQuiz->AnswerCallback) activeQuiz->AnswerCallback(answer);
    ClearWindow();
}

Routine QuizPopup::AutoClose(float wait) {
    if (wait >= 0) co_await Seconds(wait);
    NoButtonPressedDueToAutoClose();
}

void QuizPopup::NoButtonPressedDueToAutoClose() {
    if (!activeQuiz) return;
    autoCloseCoroutine.Stop();
    openCloseCoroutine.Stop();
    openCloseCoroutine = StartRoutine(Close(Layout(activeQuiz->QuizAnswerCount), -1));
}

void QuizPopup::ClearList() {
    queue.clear();
    openCloseCoroutine.Stop();
    ClearWindow();
}

void QuizPopup::Withdraw(const std::string& text) {
    std::erase_if(queue, [&](const QuizData& entry) { return entry.Text == text; });
    if (activeQuiz && activeQuiz->Text == text) NoButtonPressedDueToAutoClose();
}

void QuizPopup::ClearWindow() {
    HideLayouts();
    if (AudioSource) {
        AudioSource->Stop();
        AudioSource->clip = nullptr;
    }
    autoCloseCoroutine.Stop();
    activeQuiz.reset();
    nextAllowdedPopUpTime = Time::Now() + MinTimeBetweenPopUps;
    VisualRootGO->SetActive(false);
    RootGO->SetActive(false);
    OnDialogWindowClosed.Raise();
}

}  // namespace Tavorin
