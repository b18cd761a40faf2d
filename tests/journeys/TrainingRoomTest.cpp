/*
 * Leads users of the whole application through the shared training room: a spoken step sequence, a
 * quiz, a bench where a part snaps to a grid, and a results wall. The long test keeps two users on
 * one stage, and its parts build on each other, because what Ann does or leaves out on the way
 * decides her achievements at the end. The short test has a headset user point at parts to see
 * their labels. Trainee wraps signing in, entering and the lookups; static lookups serve the
 * current user, so Use() comes before them.
 */
#include "engine/scene/Search.h"
#include "engine/ui/graphics/Text.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"
#include "support/app/Visitor.h"
#include "training/common/SnapGrid.h"
#include "training/quiz/QuizHandler.h"
#include "training/quiz/QuizPopup.h"
#include "training/steps/NetworkStepControllerSync.h"
#include "training/story/Displays.h"

namespace Orvane {
namespace {

using namespace support;
using Quendral::Orvane::QuizHandler;
using StoryEvaluationSystem::Achievement;

/// A user of the whole application in the shared training room.
class Trainee : public Visitor {
public:
    Trainee(std::string name, bool registered, Options options = {}) : Visitor(std::move(options)) {
        if (registered) {
            std::string login = name;
            // std::tolower is undefined for negative values other than EOF, hence the unsigned
            // char.
            std::ranges::transform(login, login.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            const std::string address = login + "@example.org";
            // The parameter of the same name has been moved from, so the member must be named
            // through this.
            this->options.stage->server.SignUp(login);
            WaitForText("Continue as a guest");
            Wait(2);
            Fill("E-mail address...", address);
            Click("Send code");
            WaitForText("A sign-in code was sent to " + address + ".");
            Fill("Code", this->options.stage->server.CodeFor(address));
            Click("login");
            WaitForText("Invite code");
        }
        WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); });
        Use();
        LocalPlayer::Instance()->SetLocalPlayerName(name);
    }

    void Enter() {
        Use();
        RoomController::instance()->EnterRoom("training-room", "training-room", LoadMode::OnlinePlatform, true);
        // The room counts as entered only when loading is over and, as the next line waits for,
        // its step controller exists; StepIndex dereferences that controller unchecked.
        WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); }, 30);
        WaitFor([] { return bool(FindFirst<Steps::NetworkStepControllerSync>()); });
        if (Sees("Let's go")) Click("Let's go");
    }

    int StepIndex() {
        Use();
        return FindFirst<Steps::NetworkStepControllerSync>()->LocalStepID();
    }
    Ref<QuizHandler> Board() {
        Use();
        return FindFirst<QuizHandler>(Inactive::Include);
    }
    /// Stands in the quiz's zone, facing the board.
    void StepUpToTheQuiz(float aside) {
        Use();
        const SceneObject& board = Board()->Owner();
        // The board's own axes are used: 1.6 away on its negative z side, shifted by aside. With
        // -0.5 and 0.5 two users stand side by side, 1 apart on an unscaled board. The rig keeps
        // its height.
        const Vec3 feet = board.TransformPoint({aside, 0, -1.6f});
        rig().SetWorldPose({feet.WithY(rig().Position().y), board.Rotation()});
        rig().FindDescendant("Head")->LookAt(board.TransformPoint({0, 1.7f, 0}));
        Wait(0.5);
    }
    /// Clicks a push button's cap with the mouse.
    void Press(std::string_view button) {
        ClickAt(Where(button));
        Wait(0.3);
    }
    std::string Achieved(const char* name) {
        Use();
        for (const auto& each : FindFirst<StoryEvaluationSystem::StoryEventLogger>()->achievements) {
            if (each->name == name) return each->StateAsString();
        }
        // An unknown name gives an empty text, so the caller's comparison fails with a readable
        // message.
        return "";
    }
};

TEST(TrainingRoom, TwoUsersFollowTheStepsTakeTheQuizPlaceAPartAndSeeTheirResults) {
    Trainee ann("Ann", true);
    Trainee bob("Bob", false, {.stage = ann.options.stage});
    ann.Enter();
    ann.GoTo("Step bench", 1.6f, 1.3f);
    ann.WaitForText("Welcome to the training room!", 5);
    ann.Screenshot("training-steps");

    // The welcome is spoken; then the sequence waits for the green button. Bob comes in late.
    ann.WaitFor([&] { return ann.StepIndex() == 1; }, 15);
    bob.Enter();
    EXPECT_EQ(bob.StepIndex(), 1) << "a late joiner starts at the current step";
    bob.GoTo("Step bench", 1.6f, 1.3f);
    bob.Press("Step bench/Top/Green button/Cap");
    ann.WaitFor([&] { return ann.StepIndex() == 2 && bob.StepIndex() == 2; });

    // Both take the quiz: the window opens for each, and the board counts once both have answered.
    ann.StepUpToTheQuiz(-0.5f);
    bob.StepUpToTheQuiz(0.5f);
    ann.WaitUntilGone("Put the switch on its socket");
    ann.Click("Start the quiz");
    ann.WaitFor([&] { return ann.Sees("How many steps"); });
    bob.WaitFor([&] { return bob.Sees("Quiz question"); });
    ann.Wait(0.8);
    ann.Screenshot("training-quiz-window");
    ann.Click("Four");
    bob.Click("Five");
    ann.WaitFor([&] { return ann.Board()->ShowEvaluation.Get(); });
    ann.Wait(0.5);
    ann.Screenshot("training-quiz-evaluation");
    // Question 0 was answered above by clicking, so nine rounds remain of ten.
    for (int question = 1; question < 10; ++question) {
        ann.Click("Next question");
        // Waiting for the evaluation to go matters: otherwise the wait at the end of the round
        // could be met by the previous question's evaluation.
        ann.WaitFor([&] { return ann.Board()->CurrentQuestionNumber == question && !ann.Board()->ShowEvaluation; });
        for (Trainee* each : {&ann, &bob}) {
            each->WaitFor([&] {
                return bool(Tavorin::QuizPopup::Instance()) && Tavorin::QuizPopup::Instance()->IsPopupActive();
            });
            each->Wait(0.8);
            // Instance() takes no user, so each one is made current before the button is pressed.
            each->Use();
            Tavorin::QuizPopup::Instance()->OnFirstButtonPressed();
        }
        ann.WaitFor([&] { return ann.Board()->ShowEvaluation.Get(); });
    }
    ann.Click("Next question");
    bob.WaitForText("Quiz finished");
    EXPECT_TRUE(bob.Sees("Start the quiz"));
    bob.Screenshot("training-quiz-finished");

    // Ann holds the switch over the grid, lets it go beside the socket, and it connects there.
    ann.GoTo("Grid bench", 1.1f, 1.0f);
    ann.Use();
    SceneObject& part = ObjectAt("Grid bench/Top/Switch");
    const auto snapping = part.GetComponent<Common::SnapToGrid>();
    snapping->grabbable->SetIsGrabbed(true);
    part.SetPosition(ObjectAt("Grid bench/Top/Socket").Position() + Vec3{0.02f, 0.12f, 0.03f});
    // 71 degrees lies off the grid, so the later angle check proves that snapping turned the part.
    part.SetEulerAngles({0, 71, 0});
    ann.Wait(0.3);
    EXPECT_TRUE(snapping->snapHolo->ActiveInHierarchy());
    ann.Screenshot("training-grid-hologram");
    part.SetPosition(ObjectAt("Grid bench/Top/Socket").Position() + Vec3{0.02f, 0.05f, 0.03f});
    ann.Wait(0.2);
    ann.Use();
    // The flag is cleared before the event is raised, so listeners already find the part let go.
    snapping->grabbable->SetIsGrabbed(false);
    snapping->grabbable->OnReleasedEvent.Raise();
    EXPECT_EQ(ann.Logged("KONNEKTIERE Anchor (Schalter) MIT Anchor (Dose)"), 1);
    // Adding 1 before the remainder keeps angles just under a multiple close: 89.8 gives 90.8,
    // remainder 0.8, within 0.5 of 1, whereas 89.8 itself would look far from 0.
    EXPECT_NEAR(std::fmod(part.EulerAngles().y + 1, 90.f), 1, 0.5f) << "a multiple of 90 degrees";
    ann.Wait(1);
    ann.PointAt(ann.Where("Grid bench/Top/Junction box"));
    EXPECT_TRUE(ann.Sees("Junction box")) << "its label, while the mouse is on it";
    ann.PointAt(ann.Where("Grid bench/Top/Grid lines") + Vec3{0, 0.3f, 0.5f});
    ann.Wait(0.3);
    EXPECT_FALSE(ann.Sees("Junction box"));

    // The reset puts it back; it costs the care achievement.
    ann.Press("Grid bench/Top/Reset button/Cap");
    ann.Wait(2);
    EXPECT_THAT(part.Position(), IsNear(ObjectAt("Grid bench/Top").TransformPoint({-0.45f, 0.05f, -0.2f}), 0.02))
        << "back";

    // After 125 s in the room, the results.
    ann.GoTo("Results wall", 3.1f, 1.45f);
    ann.Use();
    // If 70 s have gone by, 55.2 remain, and the stopwatch is read at about 125.2 s, shown as 2min
    // 5sec. Everything before must fit into that time.
    const double since = Time::Now() - FindFirst<StoryEvaluationSystem::Stopwatch>()->startTime;
    ann.Wait(125.2 - since);
    ann.Click("Show evaluation");
    ann.WaitForText("2min 5sec");
    EXPECT_EQ(ann.Achieved("Einweisung"), "GREEN");
    EXPECT_EQ(ann.Achieved("Montage"), "YELLOW") << "the cables were left alone";
    EXPECT_EQ(ann.Achieved("Reihenfolge"), "RED") << "each log is its own user's: Bob pressed the button, not Ann";
    EXPECT_EQ(ann.Achieved("Sorgfalt"), "RED");
    EXPECT_TRUE(ann.Sees("The parts had to be reset."));
    EXPECT_TRUE(ann.Sees("Care")) << "the achievements speak the interface's language";
    ann.Screenshot("training-results");
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
    EXPECT_THAT(bob.UnexpectedErrors(), testing::IsEmpty());
}

TEST(TrainingRoom, AHeadsetUserPointsAtThePartsAndReadsTheirNames) {
    Trainee cy("Cy", false, {.vr = true});
    cy.Enter();
    cy.GoTo("Grid bench", 0.9f, 0.9f);
    const auto shown = [&](std::string_view label) {
        // A label is judged by its own active flag, looked up with Cy as the current user.
        cy.Use();
        return ObjectAt(label).ActiveSelf();
    };
    EXPECT_FALSE(shown("Grid bench/Socket/Label"));
    cy.LookAt(cy.Where("Grid bench/Socket"));
    cy.AimHand(HandSide::Right, cy.Where("Grid bench/Socket"));
    cy.Wait(0.1);
    EXPECT_TRUE(shown("Grid bench/Socket/Label")) << "the beam shows the name of what it points at";
    EXPECT_TRUE(shown("Info beam/Length/Dot"));
    EXPECT_FALSE(shown("Grid bench/Junction box/Label"));
    cy.Screenshot("training-info-beam");
    cy.AimHand(HandSide::Right, cy.Where("Grid bench/Junction box"));
    // The first label needs a moment to go, so this wait is longer than the 0.1 s allowed for
    // showing one.
    cy.Wait(0.5);
    EXPECT_TRUE(shown("Grid bench/Junction box/Label"));
    EXPECT_FALSE(shown("Grid bench/Socket/Label")) << "a name goes soon after the beam has left its part";
    EXPECT_THAT(cy.UnexpectedErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Orvane
