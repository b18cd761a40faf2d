/*
 * Drives the quiz window directly, without a board or a network. Ask queues a question whose
 * callback appends to a shared answer list, the engine's clock then plays the opening, closing and
 * pause, and the tests press buttons in between. An answer arrives some time after its press, so
 * the amount of time run before each check matters as much as the order of calls.
 */
#include "support/training/TrainingRoom.h"
#include "training/quiz/QuizPopup.h"

namespace Tavorin {
namespace {

using Orvane::RegisterTrainingRoom;

constexpr const char* popup = R"({"name": "Popup", "QuizPopup": {
    "RootGO": "Root", "VisualRootGO": "Visual", "CanvasGroup": "Visual",
    "OpenCloseScaleCurve": [[0, 0], [1, 1]],
    "OneAnswerWindow": "One", "TwoAnswerWindow": "Two", "ThreeAnswerWindow": "Three", "FourAnswerWindow": "Four",
    "ThreeAnswerWindowQuestionText": "Three/Question", "ThreeAnswerButtonThirdText": "Three/Third"},
  "children": [{"name": "Root", "children": [{"name": "Visual", "Group": {}, "children": [
    {"name": "One"}, {"name": "Two"}, {"name": "Four"},
    {"name": "Three", "children": [{"name": "Question", "Text": {}}, {"name": "Third", "Text": {}}]}]}]}]})";

struct Popup : testing::Test {
    std::vector<int> answers;  // Before the engine, which may still call back as it ends.
    TestEngine engine{RegisterTrainingRoom};
    Ref<QuizPopup> window = engine.Add(popup)->GetComponent<QuizPopup>();

    void Ask(std::string text, int count = 3, float autoClose = -1) {
        window->ShowQuizAnswer(
            count, std::move(text), autoClose, [this](int answer) { answers.push_back(answer); }, "A", "B", "C", "D");
    }
    // A plain search would miss the visual root once it is hidden, hence the lookup that includes
    // inactive objects.
    bool Shown() const { return FindByName("Visual", Inactive::Include)->ActiveSelf(); }
};

TEST_F(Popup, ShowsOneQuestionAtATimeWithAPauseAndReportsThePressedButton) {
    Ask("First?");
    Ask("Second?");
    Ask("Second?");
    EXPECT_EQ(window->Waiting(), 2u) << "the same text waits only once";
    engine.Step();
    ASSERT_TRUE(window->IsPopupActive());
    EXPECT_EQ(FindByName("Three/Question", Inactive::Include)->GetComponent<ui::Text>()->GetText(), "First?");
    EXPECT_EQ(FindByName("Three/Third", Inactive::Include)->GetComponent<ui::Text>()->GetText(), "C");
    // One step moved "First?" out of the queue and onto the screen, leaving one waiting. Asking it
    // again is therefore no duplicate and brings the count back to two.
    Ask("First?");
    EXPECT_EQ(window->Waiting(), 2u) << "the shown one does not count";

    engine.Run(0.2);
    window->OnThirdButtonPressed();
    window->OnFourthButtonPressed();  // The layout has no fourth button.
    // These two runs bracket the closing animation: nothing is reported 0.7 s after the press, and
    // by 0.8 s the zero-based index 2 of the third button has arrived.
    engine.Run(0.7);
    EXPECT_TRUE(answers.empty()) << "reported once the close animation has ended";
    engine.Run(0.1);
    EXPECT_EQ(answers, std::vector{2});
    EXPECT_FALSE(Shown());
    // The pause before the next question is bracketed too: still idle after 1.4 s, open again by
    // 1.55 s.
    engine.Run(1.4);
    EXPECT_FALSE(window->IsPopupActive());
    engine.Run(0.15);
    ASSERT_TRUE(window->IsPopupActive());
    EXPECT_EQ(window->ActiveQuiz()->Text, "Second?");
}

TEST_F(Popup, AnAutoCloseReportsNothingAndAPressInItsLastMomentsStillCounts) {
    Ask("Timed?", 3, 10);
    engine.Step();
    engine.Run(10.7);
    EXPECT_TRUE(window->IsPopupActive());
    engine.Run(0.1);
    engine.Run(0.8);
    EXPECT_FALSE(window->IsPopupActive());
    EXPECT_TRUE(answers.empty());

    // Lets the pause after the timed question run out, so that "Late?" opens on the next step.
    engine.Run(2);
    Ask("Late?", 2, 10);
    engine.Step();
    // The ten seconds are already over at 10.4 s, yet the window still takes a press, as the 10.7
    // s check above also finds it active.
    engine.Run(10.4);
    window->OnSecondButtonPressed();
    engine.Run(1);
    EXPECT_EQ(answers, std::vector{1}) << "the press cancelled the timer";
}

TEST_F(Popup, IdleButtonsDoNothingAndABadEntryGivesWayToTheNext) {
    window->OnFirstButtonPressed();
    window->NoButtonPressedDueToAutoClose();
    Ask("Five?", 5);
    Ask("Fine?", 1);
    engine.Step(2);
    // Exactly one error is expected, for the count of five; the two idle calls at the start must
    // not log any.
    EXPECT_THAT(engine.TakeErrors(), testing::ElementsAre(testing::HasSubstr("WRONG ENTRY IN QUIZ SYSTEM!")));
    ASSERT_TRUE(window->IsPopupActive());
    EXPECT_EQ(window->ActiveQuiz()->Text, "Fine?");
}

TEST_F(Popup, ClearingHidesTheWindowAtOnceWithoutAnAnswer) {
    int closed = 0;
    window->OnDialogWindowClosed.Subscribe([&] { ++closed; });
    Ask("Cleared?");
    Ask("Dropped?");
    engine.Run(1);
    // The press alone would report an answer once the window had closed. Clearing right after it
    // drops that pending answer along with the queued "Dropped?", and three seconds are enough for
    // either to show up if it had survived.
    window->OnFirstButtonPressed();
    window->ClearList();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(closed, 1);
    engine.Run(3);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(window->IsPopupActive());
}

}  // namespace
}  // namespace Tavorin
