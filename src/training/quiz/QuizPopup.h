#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/ui/Element.h"
#include "engine/ui/graphics/Text.h"
#include "training/Prelude.h"

namespace Tavorin {

using namespace engine;

/// The room's one window in which the local user answers a multiple-choice question. Callers queue questions of one to
/// four answers; it shows one at a time, opening and closing with a scale-and-fade animation and pausing between two
/// windows, and tells the entry's callback which answer button was pressed. A window closed by its timer or from
/// outside reports nothing.
class QuizPopup : public Component {
public:
    /// One waiting or shown question.
    struct QuizData {
        int QuizAnswerCount = 1;  ///< 1 to 4.
        std::string Text;
        /// Gets the index of the pressed button, 0 to 3.
        Delegate<void(int)> AnswerCallback;
        float AutoCloseTime = -1;  ///< Seconds; 0 or less keeps it open.
        std::optional<std::string> FirstButtonText, SecondButtonText, ThirdButtonText, FourthButtonText;

        const std::optional<std::string>& ButtonText(std::size_t index) const {
            const std::array texts{&FirstButtonText, &SecondButtonText, &ThirdButtonText, &FourthButtonText};
            return *texts.at(index);
        }
    };

    static void Describe(Type<QuizPopup>& type);

    /// Empty while the scene has none.
    static Ref<QuizPopup> Instance() { return instance(); }

    /// Queues the question, unless one with the same text is waiting already (the shown one does not count).
    void ShowQuizAnswer(int quizAnswerCount, std::string text, float autoClosingTime,
                        Delegate<void(int)> answerCallback, std::optional<std::string> firstCallbackText,
                        std::optional<std::string> secondCallbackText = {},
                        std::optional<std::string> thirdCallbackText = {},
                        std::optional<std::string> fourthCallbackText = {});

    // Do nothing while no window is shown, or for a button the shown layout lacks.
    void OnFirstButtonPressed() { OnButtonPressed(0); }
    void OnSecondButtonPressed() { OnButtonPressed(1); }
    void OnThirdButtonPressed() { OnButtonPressed(2); }
    void OnFourthButtonPressed() { OnButtonPressed(3); }
    /// Closes the shown window without an answer.
    void NoButtonPressedDueToAutoClose();
    /// Drops the waiting questions and hides the shown one at once, without an answer.
    void ClearList();
    /// Drops the waiting question of this text, and closes the shown one without an answer if it has this text: for a
    /// question that is no longer asked.
    void Withdraw(const std::string& text);

    bool IsPopupActive() const { return activeQuiz.has_value(); }
    const std::optional<QuizData>& ActiveQuiz() const { return activeQuiz; }
    std::size_t Waiting() const { return queue.size(); }

    Ref<SceneObject> RootGO, VisualRootGO;
    float MinTimeBetweenPopUps = 1.5f;  ///< Seconds after a window has closed.
    Curve OpenCloseScaleCurve;          ///< Scale over the animation's time, 0..1.
    float OpenCloseDuration = 0.75f;    ///< Seconds, for opening and again for closing.
    Ref<engine::AudioSource> AudioSource;
    Ref<ui::Group> CanvasGroup;
    Ref<SceneObject> OneAnswerWindow, TwoAnswerWindow, ThreeAnswerWindow, FourAnswerWindow;
    Ref<ui::Text> OneAnswerWindowQuestionText, TwoAnswerWindowQuestionText, ThreeAnswerWindowQuestionText,
        FourAnswerWindowQuestionText;
    Ref<ui::Text> OneAnswerButtonFirstText;
    Ref<ui::Text> TwoAnswerButtonFirstText, TwoAnswerButtonSecondText;
    Ref<ui::Text> ThreeAnswerButtonFirstText, ThreeAnswerButtonSecondText, ThreeAnswerButtonThirdText;
    Ref<ui::Text> FourAnswerButtonFirstText, FourAnswerButtonSecondText, FourAnswerButtonThirdText,
        FourAnswerButtonFourthText;

    Event<> OnDialogWindowOpened, OnDialogWindowClosed;

private:
    static inline const Static<Ref<QuizPopup>> instance;

    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;

    void OnButtonPressed(int answer);
    Ref<SceneObject> Layout(int answerCount) const;
    std::vector<Ref<ui::Text>> ButtonLabels(int answerCount) const;
    Ref<ui::Text> QuestionLabel(int answerCount) const;
    void HideLayouts();
    void Animate(SceneObject& layout, float t);
    Routine Open(Ref<SceneObject> layout);
    Routine Close(Ref<SceneObject> layout, int answer);
    Routine AutoClose(float wait);
    void ClearWindow();

    std::deque<QuizData> queue;
    std::optional<QuizData> activeQuiz;
    double nextAllowdedPopUpTime = 0;
    RoutineHandle openCloseCoroutine, autoCloseCoroutine;
};

}  // namespace Tavorin
