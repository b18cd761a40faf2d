/*
 * Runs a multiple-choice quiz that the users of a session answer together at a board.
 * `QuizSpawner` places a board for each `QuizHolder` and hands it the holder's content id, from
 * which each peer's board takes its questions locally. The question number, the evaluation flag
 * and the answers are networked, and their changes lead to `UpdateQuiz`, which redraws the board
 * and opens the local answer window. Answers and button presses travel the other way, as remote
 * calls to the state authority. `QuizZone` supplies the number of participants, which decides when
 * a question is complete and when the quiz ends.
 */
#include "training/quiz/QuizHandler.h"

#include "common/RoomEvents.h"
#include "engine/net/NetworkRunner.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/ContentFault.h"
#include "rooms/players/OrvanePlayer.h"
#include "training/quiz/QuizPopup.h"

namespace Quendral::Orvane {

using ::Orvane::Common::GlobalEvents;
using ::Orvane::Common::OrvanePlayer;
using Tavorin::QuizPopup;

void QuizData::QuizAnswer::Describe(Type<QuizAnswer>& type) {
    type.Field("Answer", &QuizAnswer::Answer);
    type.Field("IsCorrect", &QuizAnswer::IsCorrect);
}

void QuizData::Describe(Type<QuizData>& type) {
    type.Field("QuizQuestion", &QuizData::QuizQuestion);
    type.Field("QuizQuestionAudioClip", &QuizData::QuizQuestionAudioClip);
    type.Field("QuizAnswers", &QuizData::QuizAnswers);
}

void QuizData::OnLoaded() {
    // `QuizHolder::Validate` uses the same test to drop the question from its list. With 5
    // answers, 5 <= 4 fails and the question is reported here.
    if (!IsAskable()) {
        ContentFault("the question \"{}\" has {} answers; it takes 1 to {}, so it is left out", QuizQuestion.Resolve(),
                     QuizAnswers.size(), maxAnswers);
    }
}

void QuizHolder::Describe(Type<QuizHolder>& type) {
    type.Field("quizData", &QuizHolder::quizData);
}

// Afterwards each entry is non-null and has 1 to 4 answers. `OnStart` and `QuizHandler` rely on
// this: they use the entries unchecked and index panels and window texts by the number of answers.
void QuizHolder::Validate() {
    // An unaskable question has said so as it loaded.
    std::erase_if(quizData, [](const Shared<QuizData>& question) { return !question || !question->IsAskable(); });
}

void QuizHolder::OnStart() {
    for (const Shared<QuizData>& question : quizData) Log::Info(this, "{}", question->QuizQuestion.Resolve());
}

void QuizZone::Describe(Type<QuizZone>&) {}

void QuizZone::OnTriggerEnter(Collider& other) {
    if (other.Owner().Tag() != "MainCamera") return;
    playerIsInside = true;
    // The cached count must go before the event is raised, because `QuizHandler::UpdateQuiz` asks
    // for the count in response, possibly in a frame that has already been counted.
    counted.reset();
    Log::Info(this, "Player entered QuizZone!");
    OnPlayerEnter.Raise();
}

void QuizZone::OnTriggerExit(Collider& other) {
    if (other.Owner().Tag() != "MainCamera") return;
    playerIsInside = false;
    counted.reset();
    Log::Info(this, "Player left QuizZone!");
    OnPlayerExit.Raise();
}

int QuizZone::PlayerCount() const {
    const auto runner = FindFirst<NetworkRunner>(Inactive::Include);
    // Without a running session there are no avatars to count, so the trigger state of the local
    // user decides.
    if (!runner || !runner->IsRunning()) return playerIsInside ? 1 : 0;
    if (counted && counted->first == Time::Frame()) return counted->second;
    const auto& players = OrvanePlayer::allPlayers();
    Log::Info(this, "Found {} player avatars in scene", players.size());
    int count = 0;
    for (const Ref<OrvanePlayer>& player : players) {
        if (!player || !player->headTransform) continue;
        const auto near = Physics::OverlapSphere(player->headTransform->Position(), 0.1f, LayerMask::all);
        // Compares owners, so a head that touches several colliders of this zone still counts
        // once.
        if (std::ranges::any_of(near, [this](const Ref<Collider>& each) { return &each->Owner() == &Owner(); })) {
            ++count;
        }
    }
    Log::Info(this, "QuizZone: PlayerCount: {}", count);
    counted = {Time::Frame(), count};
    return count;
}

void AnswerInterface::Describe(Type<AnswerInterface>& type) {
    type.Field("AntwortListe", &AnswerInterface::AntwortListe);
    type.Field("AntwortCount", &AnswerInterface::AntwortCount);
    type.Field("backgroundImages", &AnswerInterface::backgroundImages);
}

// Changes of the four networked fields end in `UpdateQuiz`, directly or through their handlers, so
// a peer redraws from the shared state and needs no separate message. The remote calls run on the
// state authority, whichever peer makes them.
void QuizHandler::Describe(Type<QuizHandler>& type) {
    type.Field("MainQuestion", &QuizHandler::MainQuestion).Required();
    type.Field("EvaluationPanels", &QuizHandler::EvaluationPanels).Required();
    type.Field("WeiterButton", &QuizHandler::WeiterButton).Required();
    type.Field("StartButton", &QuizHandler::StartButton).Required();
    type.Field("QuizScreen", &QuizHandler::QuizScreen).Required();
    type.Field("audioSource", &QuizHandler::audioSource);
    type.Field("OnQuizFinished", &QuizHandler::OnQuizFinished);
    type.Field("QuizZone", &QuizHandler::QuizZone).Required();
    type.Field("CurrentQuestionNumber", &QuizHandler::CurrentQuestionNumber)
        .OnChange(&QuizHandler::OnCurrentQuestionNumberChanged);
    type.Field("ShowEvaluation", &QuizHandler::ShowEvaluation).OnChange(&QuizHandler::OnShowEvaluationChanged);
    type.Field("PlayerAnswers", &QuizHandler::PlayerAnswers).OnChange(&QuizHandler::OnPlayerAnswersChanged);
    type.Field("Placeholder", &QuizHandler::Placeholder).OnChange(&QuizHandler::UpdateQuiz);
    type.Operation("UpdateQuiz", &QuizHandler::UpdateQuiz);
    type.Operation("NextQuestionButtonPress", &QuizHandler::NextQuestionButtonPress);
    type.Operation("StartQuizFromBeginning", &QuizHandler::StartQuizFromBeginning);
    DescribeRemoteCall(type, &QuizHandler::RPC_SubmitAnswer, CallTo::StateAuthority);
    DescribeRemoteCall(type, &QuizHandler::RPC_NextQuestion, CallTo::StateAuthority);
    DescribeRemoteCall(type, &QuizHandler::RPC_RestartQuiz, CallTo::StateAuthority);
}

void QuizHandler::OnCreate() {
    // An assigned source or one already on the object is kept; otherwise a silent one is added, so
    // that `RequestAnswerWindow` can use `audioSource` unchecked.
    if (!FindIfUnset(audioSource, LookIn::Object)) {
        audioSource =
            Owner().AddComponent<engine::AudioSource>([](engine::AudioSource& added) { added.playOnEnable = false; });
    }
}

void QuizHandler::OnEnable() {
    // Users who leave the session or cross the edge of the zone change the number of participants
    // without touching the networked fields, so these events have to start an update themselves.
    GlobalEvents::OnAnyPlayerLeft().Subscribe(this, &QuizHandler::UpdateQuiz);
    QuizZone->OnPlayerEnter.Subscribe(this, &QuizHandler::UpdateQuiz);
    QuizZone->OnPlayerExit.Subscribe(this, &QuizHandler::OnPlayerLeftZone);
    ListenToPopup();
}

void QuizHandler::ListenToPopup() {
    // A window closed for a question that moved on leaves the new one to be asked. The window may come after the board.
    const auto popup = QuizPopup::Instance();
    // `UpdateQuiz` also calls this, so it must do nothing when the window is already heard. The
    // active check keeps a disabled board from subscribing after `OnDisable` has cleaned up.
    if (!popup || popup == heardPopup || !IsActiveAndEnabled()) return;
    if (heardPopup) heardPopup->OnDialogWindowClosed.UnsubscribeAll(this);
    heardPopup = popup;
    popup->OnDialogWindowClosed.Subscribe(this, &QuizHandler::UpdateQuiz);
}

void QuizHandler::OnDisable() {
    GlobalEvents::OnAnyPlayerLeft().UnsubscribeAll(this);
    QuizZone->OnPlayerEnter.UnsubscribeAll(this);
    QuizZone->OnPlayerExit.UnsubscribeAll(this);
    if (heardPopup) heardPopup->OnDialogWindowClosed.UnsubscribeAll(this);
    // Forgotten so that the next `OnEnable` subscribes again; with the old value kept,
    // `ListenToPopup` would take the window for already heard.
    heardPopup = nullptr;
}

void QuizHandler::OnSpawned() {
    TakeQuestionsFrom(Placeholder);
    UpdateQuiz();
}

void QuizHandler::TakeQuestionsFrom(std::uint64_t holder) {
    // A content id of 0 means no placeholder. Questions already taken are kept, so a repeated call
    // changes nothing.
    if (!holder || !quizData.empty()) return;
    for (const Ref<QuizHolder>& each : FindAll<QuizHolder>(Inactive::Include)) {
        if (each->Owner().ContentId() != holder) continue;
        quizData = each->quizData;
        Owner().SetParent(&each->Owner());
        return;
    }
    Log::Warning(this, "QuizHandler ({}): this room has no placeholder for the quiz.", Name());
}

// The same player number that `RPC_SubmitAnswer` compares with the sender of the call, and the key
// under which this peer's answer is stored.
int QuizHandler::ClientID() const {
    const auto runner = Runner();
    return runner ? static_cast<int>(runner->LocalPlayer().value) : 0;
}

const QuizData* QuizHandler::Question(int number) const {
    // With 3 questions, 0 to 2 are valid, while 3 and the finished value -1 give null.
    // `UpdateQuiz` reads null as no active question.
    return number >= 0 && number < std::ssize(quizData) ? quizData[number].get() : nullptr;
}

int QuizHandler::CountAnswers(int answerId) const {
    // With the answers 1:0, 2:2 and 5:2 (player:answer), `CountAnswers(2)` is 2.
    return static_cast<int>(
        std::ranges::count_if(PlayerAnswers, [&](const auto& entry) { return entry.value == answerId; }));
}

void QuizHandler::OnCurrentQuestionNumberChanged() {
    Log::Info(this, "Current Question Number changed to {}", CurrentQuestionNumber.Get());
    // Cleared before `UpdateQuiz` below, which would otherwise open the evaluation of the new
    // question at once.
    ShowEvaluation = false;
    // The window of the question before must not answer this one.
    answeredQuestion = -1;
    // `std::exchange` empties `askedText` before `Withdraw` runs, so a text set by a new request
    // during that call is not wiped afterwards.
    if (const auto popup = QuizPopup::Instance(); popup && !askedText.empty())
        popup->Withdraw(std::exchange(askedText, ""));
    UpdateQuiz();
}

void QuizHandler::OnShowEvaluationChanged() {
    Log::Info(this, "ShowEvaluation changed");
    UpdateQuiz();
}

void QuizHandler::OnPlayerAnswersChanged() {
    Log::Info(this, "PlayerAnswers changed");
    std::string all;
    for (const auto& [player, answer] : PlayerAnswers) all += fmt::format("\nPlayerId:{} Value:{}", player, answer);
    Log::Info(this, "QuizHandler ({}): New answer received. All answers: {}", Name(), all);
    UpdateQuiz();
}

// The window is closed only while a question is active. The update that follows may complete the
// question: with 3 users inside and 2 answers, the third one leaving makes it 2 of 2.
void QuizHandler::OnPlayerLeftZone() {
    if (CurrentQuestionNumber >= 0) {
        Log::Info(this, "Closing All QuizWindows!");
        if (const auto popup = QuizPopup::Instance(); popup && popup->IsPopupActive()) {
            popup->NoButtonPressedDueToAutoClose();
        }
    }
    UpdateQuiz();
}

// The order of the branches matters: first the evaluation is decided, then come the finished quiz,
// the empty zone, the evaluation and at last the open question. Each earlier branch returns, so
// the later ones can rely on a valid question and at least one participant.
void QuizHandler::UpdateQuiz() {
    if (!IsSpawned()) return;
    ListenToPopup();
    const int question = CurrentQuestionNumber;
    // Uses at least rather than equal, because participants who answered may have left the zone: 3
    // answers with 2 users inside also completes the question. An empty zone passes as well, 0 >=
    // 0, so the test for no players has to stand before the evaluation branch.
    if (!ShowEvaluation && PlayerAnswers.Size() >= QuizZone->PlayerCount()) {
        Log::Info(this, "QuizHandler ({}): All players have answered, showing evaluation.", Name());
        ShowEvaluation = true;
    }
    if (question < 0 || !Question(question)) {
        Log::Info(this, "QuizHandler ({}): Quiz is finished / not active.", Name());
        MainQuestion->SetText("Quiz finished");
        CloseEvaluationPanel();
        StartButton->SetActive(true);
        // Raised by each update that finds no active question, not only by the first, so listeners
        // have to cope with repeats.
        OnQuizFinished.Raise();
        return;
    }
    if (QuizZone->PlayerCount() == 0) {
        Log::Info(this, "QuizHandler ({}): No players anymore, end quiz.", Name());
        return EndQuiz();
    }
    if (ShowEvaluation) {
        Log::Info(this, "QuizHandler ({}): Show Evaluation", Name());
        return OpenEvaluationPanel(question);
    }
    Log::Info(this, "QuizHandler ({}): Show Quiz Question number {}", Name(), question);
    CloseEvaluationPanel();
    MainQuestion->SetPhrase(Question(question)->QuizQuestion);
    QuizScreen->SetActive(true);
    StartButton->SetActive(false);
    if (!QuizZone->IamInside()) {
        Log::Info(this, "QuizHandler ({}): Player is not participating, not showing quiz popup.", Name());
    } else if (PlayerHasAnswered(ClientID()) || answeredQuestion == question) {
        Log::Info(this, "QuizHandler ({}): Player is participating but has answered already.", Name());
    } else {
        Log::Info(this, "QuizHandler ({}): Player is participating, showing quiz popup.", Name());
        RequestAnswerWindow(question);
    }
}

void QuizHandler::RequestAnswerWindow(int questionNumber) {
    const auto popup = QuizPopup::Instance();
    // A window that is already open is left alone. When it closes, its event runs `UpdateQuiz`
    // again, which comes back here if this question still waits for an answer.
    if (!popup || popup->IsPopupActive()) return;
    // The number must be valid; `UpdateQuiz` has checked it before the call.
    const QuizData& question = *Question(questionNumber);
    const std::string asked = question.QuizQuestion.Resolve();
    Log::Info(this, "Showing popup for quiz question {}", asked);
    // Slots without an answer stay empty: a question with 2 answers fills `texts[0]` and
    // `texts[1]` only. The loop stays inside the array because `QuizHolder::Validate` admits at
    // most `maxAnswers` answers.
    std::array<std::optional<std::string>, QuizData::maxAnswers> texts;
    for (std::size_t i = 0; i < question.QuizAnswers.size(); ++i) texts[i] = question.QuizAnswers[i].Answer.Resolve();
    askedText = asked;
    popup->ShowQuizAnswer(static_cast<int>(question.QuizAnswers.size()), asked, -1,
                          {this, [this, questionNumber](int answer) { SubmitAnswer(questionNumber, answer); }},
                          texts[0], texts[1], texts[2], texts[3]);
    if (question.QuizQuestionAudioClip) audioSource->PlayOnce(question.QuizQuestionAudioClip);
}

void QuizHandler::SubmitAnswer(int questionNumber, int answerId) {
    askedText.clear();
    // Drops a choice made after the quiz has moved on, or a second one by the same player.
    if (questionNumber != CurrentQuestionNumber || PlayerHasAnswered(ClientID())) return;
    answeredQuestion = questionNumber;
    CallRemote(&QuizHandler::RPC_SubmitAnswer, ClientID(), answerId, questionNumber);
}

// Repeats the checks of `SubmitAnswer` and adds more, because the sending peer judged by its own
// copy of the state, which may be behind. Only an answer that passes them all is stored.
void QuizHandler::RPC_SubmitAnswer(int playerId, int answerId, int questionNumber) {
    const QuizData* question = Question(CurrentQuestionNumber);
    const int sender = static_cast<int>(CallSender().value);
    if (playerId != sender) {
        return Log::Warning(this, "QuizHandler ({}): player {} answered for player {}; refused.", Name(), sender,
                            playerId);
    }
    if (!question || questionNumber != CurrentQuestionNumber) {
        return Log::Warning(this, "QuizHandler ({}): player {} answered question {}, which is not asked; refused.",
                            Name(), sender, questionNumber);
    }
    // With 3 answers, ids 0 to 2 are accepted and 3 is refused. `CountAnswers` therefore never
    // meets an id without a row.
    if (answerId < 0 || answerId >= std::ssize(question->QuizAnswers)) {
        return Log::Warning(this, "QuizHandler ({}): player {} chose answer {} of {}; refused.", Name(), sender,
                            answerId, question->QuizAnswers.size());
    }
    // The first answer stands; a later one from the same player is dropped without a warning, as
    // is an answer that finds the dictionary full.
    if (PlayerAnswers.Contains(playerId) || PlayerAnswers.IsFull()) return;
    PlayerAnswers.Set(playerId, answerId);
}

void QuizHandler::NextQuestionButtonPress() {
    CallRemote(&QuizHandler::RPC_NextQuestion);
}

void QuizHandler::StartQuizFromBeginning() {
    CallRemote(&QuizHandler::RPC_RestartQuiz);
}

void QuizHandler::RPC_NextQuestion() {
    const int next = CurrentQuestionNumber + 1;
    // `std::ssize` is signed, so an empty list gives 0 > -1 and ends the quiz. With 3 questions,
    // going on from number 2 gives 3 > 2 and ends it too; from -1 the quiz starts at 0.
    if (next > std::ssize(quizData) - 1) return EndQuiz();
    // Cleared before the number moves, so old answers cannot count for the new question: with 2
    // players inside, 2 leftover answers would complete it at once.
    PlayerAnswers.Clear();
    CurrentQuestionNumber = next;
}

void QuizHandler::RPC_RestartQuiz() {
    Log::Info(this, "QuizHandler ({}): RestartQuiz", Name());
    ShowEvaluation = false;
    PlayerAnswers.Clear();
    if (CurrentQuestionNumber != 0) {
        CurrentQuestionNumber = 0;
    } else {
        UpdateQuiz();
    }
}

void QuizHandler::EndQuiz() {
    Log::Info(this, "QuizHandler ({}): Ending quiz ...", Name());
    PlayerAnswers.Clear();
    // The change to -1 leads through `OnCurrentQuestionNumberChanged` to `UpdateQuiz`, whose
    // branch without a question shows the closing text and the start button.
    CurrentQuestionNumber = -1;
}

void QuizHandler::CloseEvaluationPanel() {
    WeiterButton->SetActive(false);
    for (const Ref<SceneObject>& panel : EvaluationPanels) {
        if (panel) panel->SetActive(false);
    }
}

void QuizHandler::OpenEvaluationPanel(int questionNumber) {
    Log::Info(this, "OpenEvaluationPanel for question: {}", questionNumber);
    const QuizData* question = Question(questionNumber);
    if (!question) return;
    // Shown before the panel is looked up, so the quiz can go on even when no panel fits the
    // number of answers.
    WeiterButton->SetActive(true);
    const int count = static_cast<int>(question->QuizAnswers.size());
    // Panels are picked by number of answers: 3 answers use element 2. The count is at least 1
    // because `QuizHolder::Validate` drops questions without answers, so the index is not
    // negative.
    if (count > std::ssize(EvaluationPanels) || !EvaluationPanels[count - 1]) {
        return Log::Warning(this, "QuizHandler ({}): no evaluation panel for {} answers.", Name(), count);
    }
    SceneObject& panel = *EvaluationPanels[count - 1];
    panel.SetActive(true);
    const auto rows = panel.GetComponent<AnswerInterface>();
    if (!rows) return;
    for (int i = 0; i < count; ++i) {
        const QuizData::QuizAnswer& answer = question->QuizAnswers[i];
        // Each list is checked on its own, so a panel may have fewer counts or backgrounds than
        // answers; missing elements are skipped and the rest of the row is still filled.
        if (i < std::ssize(rows->AntwortListe) && rows->AntwortListe[i])
            rows->AntwortListe[i]->SetPhrase(answer.Answer);
        if (i < std::ssize(rows->AntwortCount) && rows->AntwortCount[i]) {
            rows->AntwortCount[i]->SetText(ToText(CountAnswers(i)));
        }
        if (i < std::ssize(rows->backgroundImages) && rows->backgroundImages[i]) {
            rows->backgroundImages[i]->SetColor(answer.IsCorrect ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
        }
    }
}

}  // namespace Quendral::Orvane

namespace Orvane {

void QuizSpawner::Describe(Type<QuizSpawner>& type) {
    type.Field("quizPrefab", &QuizSpawner::quizPrefab).Required();
    type.Field("quizPopupPrefab", &QuizSpawner::quizPopupPrefab).Required();
}

void QuizSpawner::OnStart() {
    // The popup first: boards spawned right after find it.
    RoomEvents::OnNewRoomLoaded().Subscribe(this, &QuizSpawner::SpawnQuiz);
    RoomEvents::OnRoomLoaded().Subscribe(this, &QuizSpawner::CreatePopup);
}

void QuizSpawner::CreatePopup(const std::string&) {
    // Reached from both room events, so an existing window ends it early. Rooms without a
    // `QuizHolder` get no window.
    if (FindAll<QuizHolder>(Inactive::Include).empty() || QuizPopup::Instance()) return;
    Instantiate(quizPopupPrefab);
}

void QuizSpawner::SpawnQuiz() {
    const Ref<NetworkRunner> runner = FindFirst<NetworkRunner>(Inactive::Include);
    const auto holders = FindAll<QuizHolder>(Inactive::Include);
    if (!runner || holders.empty()) return;
    // Called here too, so the window is requested before the boards, whichever room event comes
    // first.
    CreatePopup("");
    for (const Ref<QuizHolder>& holder : holders) {
        // Copied by value into the callback. It has to be written before the spawn completes,
        // because `QuizHandler::OnSpawned` reads `Placeholder` to find its questions.
        const std::uint64_t place = holder->Owner().ContentId();
        runner->Spawn(quizPrefab,
                      {.pose = holder->Owner().WorldPose(), .beforeSpawned = [place](NetworkObject& spawned) {
                           if (const auto quiz = spawned.GetComponentInChildren<QuizHandler>()) {
                               quiz->Placeholder = place;
                           }
                       }});
    }
}

}  // namespace Orvane
