/*
 * Plays the networked quiz with several peers in one host, from walking up to the board to the
 * evaluation. A user steps into the zone, someone starts the quiz, each peer's own popup collects
 * an answer, and the answer travels by remote call to the authority, whose board state comes back
 * to the peers. Before looking anything up, a test has to make the right peer current, and it must
 * let the host run before checking what another peer sees. The last test needs no network and
 * covers the checking of question files.
 */
#include "engine/scene/content/ContentFault.h"
#include "engine/ui/graphics/Image.h"
#include "rooms/players/OrvanePlayer.h"
#include "support/training/TrainingRoom.h"
#include "training/quiz/QuizHandler.h"
#include "training/quiz/QuizPopup.h"

namespace Orvane {
namespace {

using Tavorin::QuizPopup;
using testing::HasSubstr;

// Builds the JSON of one evaluation panel with the given number of rows. Panel(2) gives "Panel2"
// with the rows R0 and R1, each an image holding a Text and a Count, and three lists that refer to
// them by path in the same order. The row index thus equals the answer index.
std::string Panel(int answers) {
    std::string texts, counts, images, rows;
    for (int i = 0; i < answers; ++i) {
        texts += fmt::format(R"({}"R{}/Text")", i ? ", " : "", i);
        counts += fmt::format(R"({}"R{}/Count")", i ? ", " : "", i);
        images += fmt::format(R"({}"R{}")", i ? ", " : "", i);
        rows += fmt::format(
            R"({}{{"name": "R{}", "Image": {{}}, "children": [{{"name": "Text", "Text": {{}}}}, {{"name": "Count", "Text": {{}}}}]}})",
            i ? ", " : "", i);
    }
    return fmt::format(
        R"({{"name": "Panel{}", "AnswerInterface": {{"AntwortListe": [{}], "AntwortCount": [{}], "backgroundImages": [{}]}},
        "children": [{}]}})",
        answers, texts, counts, images, rows);
}

/// Two users before one board; each has a head of their own that fires triggers, and a player object whose head the
/// board counts.
struct Quiz : testing::Test {
    // Each user finds this scene on arrival. Eyes is the local head: its trigger sphere and
    // kinematic body let it set off the zone, while the player object is spawned separately in
    // Enter.
    TestHost host{R"(
        { "name": "Board place", "position": [0, 0, 5], "QuizHolder": { "quizData": ["q0", "q1"] } },
        { "name": "Spawner", "QuizSpawner": { "quizPrefab": "board", "quizPopupPrefab": "popup" } },
        { "name": "Eyes", "tag": "MainCamera", "position": [0, 1.6, 0],
          "SphereCollider": { "radius": 0.1, "trigger": true }, "RigidBody": { "kinematic": true } })",
                  1, RegisterTrainingRoom};

    Quiz() {
        // Two of the three answers are correct here, at the indices 1 and 2, so a test can give
        // different answers that both count as right.
        host.AddFile("q0.jsonc", R"({"type": "QuizData", "QuizQuestion": "Lamps?",
            "QuizAnswers": [{"Answer": "One"}, {"Answer": "Two", "IsCorrect": true}, {"Answer": "Three", "IsCorrect": true}]})");
        host.AddFile(
            "q1.jsonc",
            R"({"type": "QuizData", "QuizQuestion": "Doors?", "QuizAnswers": [{"Answer": "One", "IsCorrect": true}, {"Answer": "Two"}]})");
        // The board starts at question -1, which stands for no running quiz. It carries a panel
        // for each possible number of answers, one to four, and the question's answer count
        // decides which one is shown.
        host.AddFile("board.jsonc", fmt::format(R"({{"NetworkObject": {{}},
            "QuizHandler": {{"MainQuestion": "Question", "EvaluationPanels": ["Panel1", "Panel2", "Panel3", "Panel4"],
                            "WeiterButton": "Next", "StartButton": "Start", "QuizScreen": "Screen", "QuizZone": "Zone",
                            "CurrentQuestionNumber": -1}},
            "children": [{{"name": "Question", "Text": {{}}}}, {{"name": "Next"}}, {{"name": "Start"}}, {{"name": "Screen"}},
                         {{"name": "Zone", "position": [0, 1.5, -1.5], "BoxCollider": {{"size": [3, 3, 2], "trigger": true}}, "QuizZone": {{}}}},
                         {}, {}, {}, {}]}})",
                                                Panel(1), Panel(2), Panel(3), Panel(4)));
        host.AddFile("popup.jsonc", R"({"QuizPopup": {"RootGO": "Root", "VisualRootGO": "Root/Visual",
            "OneAnswerWindow": "One", "TwoAnswerWindow": "Two", "ThreeAnswerWindow": "Three", "FourAnswerWindow": "Four"},
            "children": [{"name": "Root", "children": [{"name": "Visual", "children": [{"name": "One"}, {"name": "Two"}, {"name": "Three"}, {"name": "Four"}]}]}]})");
        host.AddFile("player.jsonc",
                     R"({"NetworkObject": {}, "NetworkTransform": {}, "OrvanePlayer": {"headTransform": "Head"},
            "children": [{"name": "Head", "position": [0, 1.6, 0]}]})");
    }

    // Adds a user and gives them a player object with their own input authority. The object must
    // be registered with the runner, because WalkTo later fetches it from there by the peer's id.
    // The second at the end lets the arrival reach the others.
    TestPeer& Enter() {
        TestPeer& peer = host.Arrive();
        host.Connect(peer);
        peer.Runner().SetPlayerObject(*peer.Spawn("player", {.inputAuthority = peer.Id()}));
        host.Run(1);
        return peer;
    }
    /// The user's own head and their player object, at once.
    void WalkTo(TestPeer& peer, Vec3 place) {
        // FindByName looks in the current peer's scene, so without this the wrong user's head
        // could move.
        peer.Use();
        // The 1.6 added here matches the height of Head in the player file, which keeps the local
        // head and the networked one in the same place.
        FindByName("Eyes")->SetPosition(place + Vec3{0, 1.6f, 0});
        peer.Runner().PlayerObject(peer.Id())->Owner().SetPosition(place);
        // Gives the triggers time to fire and the new position time to reach the other peers.
        host.Run(0.5);
    }
    Ref<Quendral::Orvane::QuizHandler> Board(TestPeer& peer) { return peer.Find<Quendral::Orvane::QuizHandler>(); }
    Ref<QuizPopup> Window(TestPeer& peer) {
        // Instance returns the window of the current peer, so the peer has to be selected first.
        peer.Use();
        return QuizPopup::Instance();
    }
    std::string Text(TestPeer& peer, std::string_view path) {
        peer.Use();
        return Board(peer)->Owner().FindChild(path)->GetComponent<ui::Text>()->GetText();
    }
    void Answer(TestPeer& peer, int button) {
        const auto window = Window(peer);
        // A failed assertion here leaves this helper but not the calling test, which goes on to
        // its own checks.
        ASSERT_TRUE(window->IsPopupActive());
        if (button == 0) window->OnFirstButtonPressed();
        if (button == 1) window->OnSecondButtonPressed();
        if (button == 2) window->OnThirdButtonPressed();
        // The window reports a press once its closing animation has ended, so a full second is run
        // to let the answer get out and across to the other peers.
        host.Run(1);
    }

    // With the board at z 5 and its zone 1.5 in front, this is the zone's centre: it reaches from
    // z 2.5 to 4.5, and a head at height 1.6 lies within its 0 to 3.
    static constexpr Vec3 atBoard{0, 0, 3.5f};
    static constexpr Vec3 away{0, 0, -3};
};

TEST_F(Quiz, BothUsersAnswerThenTheBoardCountsAndColoursUntilTheQuizIsFinished) {
    TestPeer &ann = Enter(), &bob = Enter();
    EXPECT_EQ(Text(bob, "Question"), "Quiz finished");
    for (TestPeer* peer : {&ann, &bob}) EXPECT_EQ(Board(*peer)->quizData.size(), 2u) << "each from its placeholder";
    WalkTo(ann, atBoard);
    WalkTo(bob, atBoard);
    bob.Use();
    // Either user may start the quiz or move it on; the calls alternate between bob and ann to
    // cover both.
    Board(bob)->StartQuizFromBeginning();
    host.Run(1);
    EXPECT_EQ(Text(ann, "Question"), "Lamps?");
    Answer(ann, 1);
    EXPECT_FALSE(Board(bob)->ShowEvaluation) << "one of two has answered";
    Answer(bob, 2);
    for (TestPeer* peer : {&ann, &bob}) {
        SCOPED_TRACE(peer == &ann ? "ann" : "bob");
        peer->Use();
        ASSERT_TRUE(Board(*peer)->ShowEvaluation);
        // "Lamps?" has three answers, hence Panel3. One vote went to row 1 and one to row 2, none
        // to row 0.
        EXPECT_TRUE(Board(*peer)->Owner().FindDescendant("Panel3")->ActiveSelf());
        EXPECT_EQ(Text(*peer, "Panel3/R1/Count"), "1");
        EXPECT_EQ(Text(*peer, "Panel3/R0/Count"), "0");
        const auto colour = [&](const char* row) {
            return Board(*peer)->Owner().FindChild(row)->GetComponent<ui::Image>()->GetColor();
        };
        // The colour marks whether an answer is correct, not whether anyone chose it: the wrong
        // row 0 is red without a single vote.
        EXPECT_EQ(colour("Panel3/R0"), Color(1, 0, 0, 1));
        EXPECT_EQ(colour("Panel3/R2"), Color(0, 1, 0, 1));
        EXPECT_TRUE(Board(*peer)->WeiterButton->ActiveSelf());
    }
    Board(ann)->NextQuestionButtonPress();
    host.Run(1);
    EXPECT_EQ(Text(bob, "Question"), "Doors?");
    Answer(ann, 0);
    Answer(bob, 0);
    // Question 1 was the last of the two, so moving on ends the quiz and brings back the start
    // button.
    Board(bob)->NextQuestionButtonPress();
    host.Run(1);
    EXPECT_EQ(Text(ann, "Question"), "Quiz finished");
    EXPECT_TRUE(Board(ann)->StartButton->ActiveSelf());
}

TEST_F(Quiz, TheAuthorityRefusesAnswersForOthersOutOfRangeOrForAnotherQuestion) {
    TestPeer &ann = Enter(), &bob = Enter();
    WalkTo(ann, atBoard);
    WalkTo(bob, atBoard);
    Board(ann)->StartQuizFromBeginning();
    host.Run(1);
    bob.Use();
    const auto board = Board(bob);
    const int annId = static_cast<int>(ann.Id().value), bobId = static_cast<int>(bob.Id().value);
    // The arguments are the player, the answer and the question. Sent from bob, the four calls in
    // turn speak for ann, pick index 3 of the answers 0 to 2, pick -1, and name question 1 while
    // question 0 is running.
    board->CallRemote(&Quendral::Orvane::QuizHandler::RPC_SubmitAnswer, annId, 0, 0);
    board->CallRemote(&Quendral::Orvane::QuizHandler::RPC_SubmitAnswer, bobId, 3, 0);
    board->CallRemote(&Quendral::Orvane::QuizHandler::RPC_SubmitAnswer, bobId, -1, 0);
    board->CallRemote(&Quendral::Orvane::QuizHandler::RPC_SubmitAnswer, bobId, 0, 1);
    host.Run(1);
    EXPECT_EQ(Board(ann)->PlayerAnswers.Size(), 0);
    // The refusals turn up in ann's log, one per call, since ann's peer holds the authority over
    // the board.
    EXPECT_EQ(ann.Logged("refused"), 4);
    board->CallRemote(&Quendral::Orvane::QuizHandler::RPC_SubmitAnswer, bobId, 2, 0);
    // Valid in itself, but bob's answer 2 is already stored and must not be replaced.
    board->CallRemote(&Quendral::Orvane::QuizHandler::RPC_SubmitAnswer, bobId, 1, 0);
    host.Run(1);
    EXPECT_EQ(Board(ann)->PlayerAnswers.Find(bobId), 2) << "the first answer counts";
}

TEST_F(Quiz, AWindowOfAQuestionThatMovedOnIsWithdrawnAndTheNewOneAsked) {
    TestPeer &ann = Enter(), &bob = Enter();
    WalkTo(ann, atBoard);
    WalkTo(bob, atBoard);
    Board(bob)->StartQuizFromBeginning();
    host.Run(1);
    ASSERT_TRUE(Window(ann)->IsPopupActive());
    // Nobody has answered yet, so ann's window for "Lamps?" is still open when the board moves on.
    Board(bob)->NextQuestionButtonPress();
    host.Run(0.3);
    Window(ann)->OnFirstButtonPressed();  // Too late: the window is closing for good.
    // Long enough for the old window to close and for the pause that the popup keeps between two
    // questions.
    host.Run(3);
    EXPECT_EQ(Board(bob)->PlayerAnswers.Size(), 0);
    ASSERT_TRUE(Window(ann)->IsPopupActive());
    EXPECT_EQ(Window(ann)->ActiveQuiz()->Text, "Doors?");
}

TEST_F(Quiz, LeavingTheZoneClosesTheWindowAndAnEmptyZoneEndsTheQuiz) {
    TestPeer& ann = Enter();
    WalkTo(ann, atBoard);
    Board(ann)->StartQuizFromBeginning();
    host.Run(1);
    ASSERT_TRUE(Window(ann)->IsPopupActive());
    // ann is the only user, so this one walk checks both things: the own window closes, and the
    // emptied zone sets the question back to -1.
    WalkTo(ann, away);
    host.Run(1);
    EXPECT_FALSE(Window(ann)->IsPopupActive());
    EXPECT_EQ(Board(ann)->CurrentQuestionNumber, -1);
    EXPECT_EQ(Text(ann, "Question"), "Quiz finished");
}

TEST(QuizContent, AQuestionWithoutAnswersOrWithFiveIsRefusedByTheCheckAndLeftOutOfTheRoom) {
    TestEngine engine{RegisterTrainingRoom};
    engine.AddFile("none.jsonc", R"({"type": "QuizData", "QuizQuestion": "Nothing?"})");
    engine.AddFile("five.jsonc", R"({"type": "QuizData", "QuizQuestion": "Five?",
        "QuizAnswers": [{"Answer": "1"}, {"Answer": "2"}, {"Answer": "3"}, {"Answer": "4"}, {"Answer": "5"}]})");
    engine.AddFile("fine.jsonc",
                   R"({"type": "QuizData", "QuizQuestion": "Fine?", "QuizAnswers": [{"Answer": "Yes"}]})");
    const auto holder = engine.Add(R"({"QuizHolder": {"quizData": ["none", "five", "fine"]}})")
                            ->GetComponent<Quendral::Orvane::QuizHolder>();
    // With faults not refused, a bad question is logged and left out while the rest of the list
    // still loads, so the single valid one moves up to index 0.
    ASSERT_EQ(holder->quizData.size(), 1u);
    EXPECT_EQ(holder->quizData[0]->QuizQuestion, "Fine?");
    EXPECT_EQ(engine.Logged("the question \"Five?\" has 5 answers"), 1);
    EXPECT_EQ(engine.Logged("the question \"Nothing?\" has 0 answers"), 1);

    TestEngine checking{RegisterTrainingRoom};
    // Turns a content fault from a log line into an exception, which is how the check run treats
    // the same file.
    ContentFaults::refuse() = true;
    checking.AddFile("five.jsonc", R"({"type": "QuizData", "QuizQuestion": "Five?",
        "QuizAnswers": [{"Answer": "1"}, {"Answer": "2"}, {"Answer": "3"}, {"Answer": "4"}, {"Answer": "5"}]})");
    // Caught by hand because the message matters too: it must name both the file and the number of
    // answers.
    try {
        LoadAsset<Quendral::Orvane::QuizData>("five");
        ADD_FAILURE() << "the check let it pass";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), HasSubstr("five"));
        EXPECT_THAT(error.what(), HasSubstr("has 5 answers"));
    }
}

}  // namespace
}  // namespace Orvane
