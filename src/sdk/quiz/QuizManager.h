#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/render/renderers/ParticleEmitter.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Text.h"
#include "interaction/buttons/VRUIButton.h"
#include "sdk/Prelude.h"

namespace Quendral::Orvane {

/// A multiple-choice quiz on a canvas. The order of the answers follows from a seed, so peers can agree on it.
class QuizManager : public Component {
public:
    static constexpr int startScreenIndex = -1, endScreenIndex = -2;

    struct Question {
        static void Describe(Type<Question>& type);

        std::string questionText;
        std::vector<std::string> answers;
        int correctAnswerIndex = 0;
    };

    static void Describe(Type<QuizManager>& type);

    /// Back to the start screen.
    void Setup();
    /// Also takes `startScreenIndex` and `endScreenIndex`. With `randomize`, question 0 draws a new seed.
    void LoadQuestion(int questionIndex, bool randomize = true);
    void NextQuestion();
    /// The answer buttons of the current question are not there yet.
    bool IsLoadingQuestion() const { return loading.IsRunning(); }
    virtual bool CheckAnswer(Tavorin::VRUIButton& button);
    /// By the answer's place in the question as written.
    bool CheckAnswer(int index);
    void RandomizeSeed();
    void QuizFinished();
    const std::string& GenerateEndScreenMessage(float percentage) const;
    bool isLastAttempt() const {
        return nrOfTriesUntilSolutionIsShown >= 0 && quizAttemptCounter >= nrOfTriesUntilSolutionIsShown;
    }

    Ref<SceneObject> QuizCanvas, counter, AnswerParent, endScreen, startScreen;
    Shared<Template> VRButtonPrefab;
    Ref<ui::Text> counterLabel, questionLabel, endScreenText;
    Ref<Tavorin::VRButton> nextQuestionButton;
    Ref<ParticleEmitter> correctParticles, wrongParticles;
    Ref<AudioSource> audioSource;
    Shared<AudioClip> correctAudioClip, incorrectAudioClip;
    float correctAudioVolume = 0.7f, incorrectAudioVolume = 1;  ///< 0 (silent) to 1 (as recorded).
    bool randomizeAnswerOrder = false;
    int nrOfTriesUntilSolutionIsShown = 1;  ///< -1 never shows the solution.
    std::string finishedMessage_90 =
        "Outstanding Performance!<br><br>You answered<br><b>{0} out of {1}</b><br>questions correctly!<br><br>You're a "
        "quiz master!";
    std::string finishedMessage_70 =
        "Great Job!<br><br>You answered</b><b>{0} out of {1}</b></b>questions correctly!<br><br>You have a solid "
        "understanding.";
    std::string finishedMessage_50 =
        "Good Effort!<br><br>You answered</b><b>{0} out of {1}</b></b>questions correctly!<br><br>There's room for "
        "improvement.";
    std::string finishedMessage_30 =
        "You're Getting There!<br><br>You answered</b><b>{0} out of {1}</b></b>questions correctly!<br><br>Keep "
        "practicing!";
    std::string finishedMessage_0 =
        "Don't Give Up!<br><br>You answered</b><b>{0} out of {1}</b></b>questions correctly.<br><br>Try again!";
    Color correctAnswerColor = Color::green, wrongAnswerColor = Color::red,
          neutralAnswerColor = Color::FromBytes(255, 235, 4);
    SceneEvent<> OnCorrectAnswer, OnWrongAnswer, OnLoadingQuestion, OnQuizFinished;
    std::vector<Question> questions;

    // Notes for authors; the quiz does not read them.
    std::string title = "Welcome to the<b>Default-Test</b> Quiz!";
    Ref<ui::Text> titleText;
    Color primaryColor = Color::clear, secondaryColor = Color::clear, highlightColor = Color::clear,
          textColor = Color::clear;

    int currentQuestionIndex = startScreenIndex;
    int quizAttemptCounter = 0;  ///< The quiz itself never raises it.
    int randomSeed = 1;
    int answerIndex = -1;  ///< The last chosen answer of this question as written, or -1.
    int correctAnswers = 0;

private:
    struct AnswerButton {
        Ref<Tavorin::VRUIButton> button;
        int answer;
    };

    void Validate() override;
    void OnStart() override { Setup(); }

    Routine LoadQuestionRoutine(int questionIndex);
    std::vector<Ref<Tavorin::VRUIButton>> Buttons() const;
    void DestroyExcessiveButtons(int answerCount);
    void ResetButton(Tavorin::VRUIButton& button) const;
    void ShowAnswers(const Question& question, const std::vector<int>& order);
    void ShowQuestionScreen();
    void GiveFeedback(Tavorin::VRUIButton& button, bool correct);
    void StopParticles();
    void DisplayResult();

    std::vector<AnswerButton> buttonIndices;  ///< In the order shown.
    RoutineHandle loading;
};

}  // namespace Quendral::Orvane
