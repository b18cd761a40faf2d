#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/net/NetworkComponent.h"
#include "engine/net/NetworkedCollections.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "training/Prelude.h"

namespace Tavorin {
class QuizPopup;
}

namespace Quendral::Orvane {

/// One multiple-choice question of a board quiz, with one to four answers of which any may be right.
///
///     { "type": "QuizData", "QuizQuestion": "How many lamps?",
///       "QuizAnswers": [{ "Answer": "Two" }, { "Answer": "Three", "IsCorrect": true }] }
class QuizData : public Asset {
public:
    struct QuizAnswer {
        static void Describe(Type<QuizAnswer>& type);

        ui::Phrase Answer;  ///< May be given in each language.
        bool IsCorrect = false;
    };

    static constexpr int maxAnswers = 4;

    static void Describe(Type<QuizData>& type);

    /// A window and an evaluation panel exist for one to four answers only.
    bool IsAskable() const { return !QuizAnswers.empty() && QuizAnswers.size() <= maxAnswers; }

    ui::Phrase QuizQuestion;                  ///< May be given in each language.
    Shared<AudioClip> QuizQuestionAudioClip;  ///< Played once as the local user is asked.
    std::vector<QuizAnswer> QuizAnswers;

private:
    void OnLoaded() override;
};

/// Where a board quiz stands, and its questions. Each peer's board takes the questions from here.
class QuizHolder : public Component {
public:
    static void Describe(Type<QuizHolder>& type);

    std::vector<Shared<QuizData>> quizData;

private:
    void Validate() override;
    void OnStart() override;
};

/// The volume in front of a board. The local user takes part while their head is inside it; the others are counted by
/// where their heads are.
class QuizZone : public Component {
public:
    static void Describe(Type<QuizZone>& type);

    bool IamInside() const { return playerIsInside; }
    /// The players whose heads are inside; offline, whether the local user is. Counted once a frame: a burst of
    /// answers costs one count.
    int PlayerCount() const;

    Event<> OnPlayerEnter, OnPlayerExit;

private:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    bool playerIsInside = false;
    mutable std::optional<std::pair<std::uint64_t, int>> counted;  ///< Frame and count.
};

/// The rows of one evaluation panel; element i of each list belongs to answer i.
class AnswerInterface : public Component {
public:
    static void Describe(Type<AnswerInterface>& type);

    std::vector<Ref<ui::Text>> AntwortListe, AntwortCount;
    std::vector<Ref<ui::Image>> backgroundImages;
};

/// The shared state of a board quiz: the current question (-1 when finished), whether its evaluation shows, and who
/// chose which answer. Answers go to the state authority as remote calls, which takes each participant's first answer
/// to the current question only. Once every participant has answered, the board shows the counts.
class QuizHandler : public NetworkComponent {
public:
    static void Describe(Type<QuizHandler>& type);

    /// Room for the answers of a full session of 100 and more.
    static constexpr int maxPlayers = 128;

    /// Brings the board, its buttons and the local answer window in line with the shared state; safe at any time.
    void UpdateQuiz();
    void NextQuestionButtonPress();
    void StartQuizFromBeginning();
    /// The answer window's callback, for the question it was asked for.
    void SubmitAnswer(int questionNumber, int answerId);
    int CountAnswers(int answerId) const;
    bool PlayerHasAnswered(int playerId) const { return PlayerAnswers.Contains(playerId); }
    /// 0 without a session.
    int ClientID() const;
    /// Takes the questions of the placeholder at this scene content id.
    void TakeQuestionsFrom(std::uint64_t holder);

    std::vector<Shared<QuizData>> quizData;  ///< From the placeholder, on every peer; not shared.
    Ref<ui::Text> MainQuestion;
    std::vector<Ref<SceneObject>> EvaluationPanels;  ///< Element k for k + 1 answers.
    Ref<SceneObject> WeiterButton, StartButton, QuizScreen;
    Ref<engine::AudioSource> audioSource;
    SceneEvent<> OnQuizFinished;
    Ref<Orvane::QuizZone> QuizZone;

    Networked<int> CurrentQuestionNumber;
    Networked<bool> ShowEvaluation;
    NetworkedDictionary<int, int, maxPlayers> PlayerAnswers;
    /// The placeholder's scene content id, so that every peer finds the same one.
    Networked<std::uint64_t> Placeholder;

    void RPC_SubmitAnswer(int playerId, int answerId, int questionNumber);
    void RPC_NextQuestion();
    void RPC_RestartQuiz();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnSpawned() override;

    void OnCurrentQuestionNumberChanged();
    void OnShowEvaluationChanged();
    void OnPlayerAnswersChanged();
    void OnPlayerLeftZone();
    void EndQuiz();
    void OpenEvaluationPanel(int questionNumber);
    void CloseEvaluationPanel();
    void RequestAnswerWindow(int questionNumber);
    const QuizData* Question(int number) const;
    void ListenToPopup();

    int answeredQuestion = -1;  ///< The question whose answer this peer has sent.
    std::string askedText;      ///< The question of this board's answer window, waiting or shown.
    Ref<Tavorin::QuizPopup> heardPopup;
};

}  // namespace Quendral::Orvane

namespace Orvane {

/// Spawns one board for every `QuizHolder` in a new room, on the first user's peer, and gives every peer the answer
/// window.
class QuizSpawner : public Component {
public:
    static void Describe(Type<QuizSpawner>& type);

    void SpawnQuiz();
    void CreatePopup(const std::string& roomName);

    Shared<Template> quizPrefab, quizPopupPrefab;

private:
    void OnStart() override;
};

}  // namespace Orvane
