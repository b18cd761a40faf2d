/*
 * Plays a trainee in two electrical workshops and reads the results back from the scene's own
 * components. Bench and its wider variant work the measuring bench mostly with the mouse: leads
 * are picked and placed, the quiz is answered, and the zoom must keep clear of other panels.
 * Station covers the machine room, where switches are often set directly and gauges are dragged
 * with the pointer. The last test visits both rooms as a desktop user and then as a headset user.
 * Waits between action and check give the scene time to respond.
 */
#include "engine/anim/Animator.h"
#include "engine/scene/Search.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/pointer/Cursor.h"
#include "engine/ui/widgets/Button.h"
#include "interaction/Interactable.h"
#include "interaction/buttons/Pressable.h"
#include "interaction/handles/KinematicPullable.h"
#include "interaction/handles/RotarySwitch.h"
#include "interaction/handles/Rotatable.h"
#include "interaction/highlighting/HighlightController.h"
#include "interaction/snapping/SnapField.h"
#include "interaction/snapping/Snappable.h"
#include "rooms/rigs/XRDesktopSwitching.h"
#include "scenarios/electrical/circuit/CalmirexMeasuringDevice.h"
#include "scenarios/electrical/circuit/DravoQuizManager.h"
#include "scenarios/electrical/circuit/MeasuringDevice.h"
#include "scenarios/electrical/shell/Machines.h"
#include "scenarios/electrical/shell/SceneShell.h"
#include "scenarios/electrical/tools/DesktopTools.h"
#include "support/app/TestUser.h"
#include "support/app/Visitor.h"
#include "support/interaction/Interacting.h"

namespace ESim {
namespace {

using namespace support;

/// A trainee at the measuring bench, at the desk.
class Bench : public testing::Test, public TestUser {
protected:
    // The help is closed here, so each test of this fixture starts with a clear view. The size is
    // a parameter so that WideBench can repeat layout checks in a larger window.
    explicit Bench(int width = 1280, int height = 720)
        : TestUser({.scene = "scenes/measuring-bench", .width = width, .height = height}) {
        Wait(1.5);
        Click("Got it");
    }

    /// Picks a lead with the mouse and places it on a measure point.
    void Measure(std::string_view lead, std::string_view point) {
        // The click lands 0.07 along the lead's local negative z axis, not on its origin.
        ClickAt(ObjectAt(lead).TransformPoint({0, 0, -0.07f}));
        Wait(0.3);
        // The cursor shows the lead's tip while it is in hand.
        EXPECT_EQ(ui::Cursor::Picture(), At<Electrical::MouseTool>(lead).customCursor) << lead;
        // The comparison above would also hold if both pictures were empty; this makes sure that
        // there is one.
        EXPECT_TRUE(ui::Cursor::Picture()) << lead;
        // The lead is not dragged: it stays in hand after the first click, and a second press over
        // the measure point puts it down.
        PointAt(ObjectAt(point).Position());
        Wait(0.3);
        Press(MouseButton::Left);
        Wait(0.5);
        EXPECT_FALSE(ui::Cursor::Picture()) << "Placing " << lead << " brings the arrow back";
    }
    /// Magnifies a part with the zoom panel and takes the picture.
    void Zoom(std::string_view part, std::string_view picture) {
        PointAt(ObjectAt(part).Position());
        Press(Key::Z);
        Wait(1.5);
        Screenshot(picture);
        // Z toggles the panel, so the second press closes it and the next zoom starts from the
        // same state.
        Press(Key::Z);
    }
    /// The quiz board lies whole inside the window, seen from where the trainee arrives.
    void ExpectQuizBoardInWindow() {
        const auto board = ScreenRect(ObjectAt("Quiz/Board"));
        // A failed assertion leaves only this helper, before the empty rectangle is read; the
        // calling test carries on.
        ASSERT_TRUE(board) << "the quiz board is shown";
        EXPECT_GE(board->Min().x, 0) << options.width;
        EXPECT_GE(board->Min().y, 0) << options.height;
        EXPECT_LE(board->Max().x, options.width) << options.width;
        EXPECT_LE(board->Max().y, options.height) << options.height;
    }
    /// With a lead in hand and the quiz on its board, the zoom on each of the instruments and the leads covers neither
    /// the lead's return button nor the quiz board.
    void ExpectZoomKeepsClear() {
        // The lead is picked up but not placed, because the return button has to be on screen for
        // the comparison.
        ClickAt(ObjectAt("Installation tester L1").TransformPoint({0, 0, -0.07f}));
        Wait(0.3);
        // Two rectangles are apart as soon as one lies wholly to one side of the other, along
        // either axis. Touching is allowed: a panel ending at x = 400 and a board starting at 400
        // pass.
        const auto apart = [](Rect a, Rect b) {
            return a.Max().x <= b.x || b.Max().x <= a.x || a.Max().y <= b.y || b.Max().y <= a.y;
        };
        for (const char* part : {"Voltage tester/Volts", "Installation tester/Screen", "Exercise tester/Screen",
                                 "Exercise lead L", "Voltage tester L2", "Board/Socket L"}) {
            // All three rectangles are read afresh for each part while its zoom is open, as the
            // panel may come up in a different place each time.
            PointAt(ObjectAt(part).Position());
            Press(Key::Z);
            Wait(0.3);
            const auto panel = ScreenRect(*ObjectAt("Zoom panel").Children().at(0));
            const auto button = ScreenRect(ObjectAt("Tool return/On its own"));
            const auto board = ScreenRect(ObjectAt("Quiz/Board"));
            ASSERT_TRUE(panel && button && board) << part;
            EXPECT_TRUE(apart(*panel, *button)) << part << " at " << options.width;
            EXPECT_TRUE(apart(*panel, *board)) << part << " at " << options.width;
            // Closes the zoom before the next part; otherwise the next press of Z would close it
            // instead of opening it.
            Press(Key::Z);
        }
    }
    /// Presses an answer button of the quiz board with the mouse.
    void Answer(std::string_view answer) {
        Hover(answer);
        Wait(0.2);
        Click(answer);
        Wait(0.5);
    }
};

TEST_F(Bench, TheTwoPoleTesterReadsTheSocketOnceBothLeadsArePlaced) {
    Measure("Voltage tester L1", "Board/Socket L");
    EXPECT_TRUE(At<Probe>("Voltage tester L1").IsPlaced());
    Measure("Voltage tester L2", "Board/Socket N");
    EXPECT_EQ(At<ui::Text>("Voltage tester/Volts").GetText(), "230");
    EXPECT_EQ(At<ui::Text>("Voltage tester/Hz").GetText(), "50 Hz");
    Screenshot("measuring-bench");
    Zoom("Voltage tester/Volts", "measuring-bench-two-pole");

    // This lead is held over a measure point but not placed, so that the picture shows it in hand.
    ClickAt(ObjectAt("Installation tester L1").TransformPoint({0, 0, -0.07f}));
    PointAt(ObjectAt("Board/L1 ahead").Position());
    Wait(0.3);
    Screenshot("measuring-bench-lead-in-hand");
}

TEST_F(Bench, TheExerciseAsksBeforeItShowsAndTicksOffTheTask) {
    Measure("Exercise lead L", "Board/Socket L");
    Measure("Exercise lead N", "Board/Socket N");
    EXPECT_EQ(At<ui::Text>("Quiz/Question").GetText(), "Welchen Wert erwarten Sie für diese V Messung?");
    EXPECT_EQ(At<ui::Text>("Exercise tester/Screen/S4/u").GetText(), "   Quiz Time!   ");
    ExpectQuizBoardInWindow();
    // A wrong answer first: the board must ask for the measurement again, and the right answer
    // counts only after that has been done.
    Answer("24 V");
    EXPECT_EQ(At<ui::Text>("Quiz/Question").GetText(), "Falsch: Wiederholen Sie bitte die V Messung.");
    // Placing the N lead again is enough to repeat the measurement; the L lead is not touched.
    Measure("Exercise lead N", "Board/Socket N");
    Wait(0.2);
    Answer("230 V");
    // The measured value replaces the quiz text on the tester only now, after the right answer.
    EXPECT_EQ(At<ui::Text>("Exercise tester/Screen/S4/u").GetText(), "230 V");
    EXPECT_TRUE(ObjectAt("Exercise/Checklist/Row 0/Done").ActiveSelf());
    Zoom("Exercise tester/Screen", "measuring-bench-exercise-tester");
}

class WideBench : public Bench {
protected:
    // Only the window differs from Bench: 1920 by 1080 instead of 1280 by 720.
    WideBench() : Bench(1920, 1080) {}
};

TEST_F(WideBench, TheQuizBoardFitsInAFullHdWindow) {
    Measure("Exercise lead L", "Board/Socket L");
    Measure("Exercise lead N", "Board/Socket N");
    ExpectQuizBoardInWindow();
    ExpectZoomKeepsClear();
}

TEST_F(Bench, TheZoomCoversNeitherTheReturnButtonNorTheQuizBoard) {
    Measure("Exercise lead L", "Board/Socket L");
    Measure("Exercise lead N", "Board/Socket N");
    ExpectZoomKeepsClear();
}

TEST_F(Bench, TheInstallationTesterMeasuresTheLoopAheadOfTheRcd) {
    auto& tester = At<CalmirexMeasuringDevice>("Installation tester");
    // The same button has two uses here: this press brings up the screen, and the one after both
    // leads are placed starts the measurement.
    tester.startButton();
    EXPECT_TRUE(ObjectAt("Installation tester/Screen").ActiveSelf());
    Wait(0.3);
    tester.SetMeasurement(10);
    Measure("Installation tester L1", "Board/L1 ahead");
    Measure("Installation tester L2", "Board/PE bar");
    tester.startButton();
    // The results are read only after the measurement has had time to run.
    Wait(1.2);
    EXPECT_EQ(tester.getMenuValueByIndex(0), "1.3");
    // The expected values agree with one another: two thirds of 230, divided by 1.3, is 117.95.
    EXPECT_EQ(tester.getMenuValueByIndex(1), "117.95");
    EXPECT_EQ(tester.getMenuValueByIndex(3), "230");
    Zoom("Installation tester/Screen", "measuring-bench-installation-tester");
}

}  // namespace
}  // namespace ESim

namespace Electrical {
namespace {

using namespace support;

class Station : public testing::Test, public TestUser {
protected:
    // Unlike Bench, this leaves the help open; tests that want it gone click "Got it" themselves.
    Station() : TestUser({.scene = "scenes/machine-station"}) { Wait(1.5); }

    // Sets the button's state directly, down and up again with no wait between, so neither the
    // pointer nor the view matters.
    void Push(std::string_view button) {
        At<Tavorin::Pressable>(button).SetIsButtonPressed(true);
        At<Tavorin::Pressable>(button).SetIsButtonPressed(false);
    }
    std::string Status() { return At<ui::Text>("Star-delta board/Status").GetText(); }
    std::string Reading(std::string_view text) { return At<ui::Text>(text).GetText(); }

    /// Stands at the gauges' table.
    void GoToTheGauges() {
        Click("Got it");
        At<CameraLocationController>("Views").MoveToPose(2);
        // The view has to come to rest first, because the gauges are then worked by pointing at
        // their places in the scene.
        Wait(1.5);
    }
    /// Takes a handle with the mouse and draws it along its way by `share` of its travel, and back again by `back`.
    void Pull(std::string_view handle, float share, float back = 0) {
        auto& pullable = At<Tavorin::KinematicPullable>(handle);
        // Start and direction are taken before the grab, as the handle moves with the pointer and
        // would shift every later target.
        const Vec3 start = ObjectAt(handle).Position();
        const Vec3 way = ObjectAt(handle).TransformDirection(pullable.pullDirectionLocal).Normalized();
        PointAt(start);
        Hold(MouseButton::Left);
        Wait(0.1);
        // A share above 1 pulls past the end of the travel, so the handle surely reaches its stop.
        // With share 1.2 and back 0.8, the pointer goes to 1.2 times maxDistance and returns to
        // 0.4 times.
        PointAt(start + way * pullable.maxDistance * share, 0.5);
        if (back > 0) PointAt(start + way * pullable.maxDistance * (share - back), 0.5);
        Release(MouseButton::Left);
        Wait(0.2);
    }
    /// Takes a knob with the mouse beside its axis and turns it by so many degrees, as a hand on a dial would.
    void Turn(std::string_view knob, Vec3 grip, float degrees) {
        const auto& rotatable = At<Tavorin::Rotatable>(knob);
        const Vec3 centre = ObjectAt(knob).Position();
        const Vec3 axis = ObjectAt(knob).TransformDirection(rotatable.localRotationAxis).Normalized();
        // The grip is given in the knob's own space and turned into a world offset once, before
        // the knob starts to move.
        const Vec3 arm = ObjectAt(knob).TransformVector(grip);
        PointAt(centre + arm);
        Hold(MouseButton::Left);
        Wait(0.1);
        constexpr int steps = 12;
        for (int step = 1; step <= steps; ++step) {
            // Each target is the original arm turned by a growing part of the angle, so the
            // pointer follows the arc instead of cutting straight across. For 90 degrees that
            // makes twelve steps of 7.5 degrees, 0.6 seconds in all.
            PointAt(centre + Quat::AngleAxis(degrees * step / steps, axis) * arm, 0.05);
        }
        Release(MouseButton::Left);
        Wait(0.2);
    }
};

TEST_F(Station, TheStarterSwitchesToDeltaAfterFiveSecondsOfTicking) {
    Push("Star-delta board/On/Cap");
    // Three seconds is short of the five that the starter needs, so Off catches it before the
    // changeover.
    Wait(3);
    Push("Star-delta board/Off/Cap");
    EXPECT_THAT(Status(), testing::HasSubstr("Pressed off in time"));
    Push("Star-delta board/On/Cap");
    // Counted from the second press of On, just over five seconds.
    Wait(5.2);
    EXPECT_THAT(Status(), testing::HasSubstr("Dreieck engaged"));
    // The help is closed only for the picture; the pushes above do not need the pointer.
    Click("Got it");
    Wait(0.3);
    Screenshot("machine-station");
}

TEST_F(Station, OpeningTheCoverHaltsTheBeltsAndClosingItDoesNotRestartThem) {
    // Raises the event of the switch's second step directly instead of turning the knob; the Start
    // button is pushed after it.
    At<Tavorin::RotarySwitch>("Work station/Control panel/Main switch/Knob").steps[1].onFlip.Raise();
    Push("Work station/Control panel/Start/Cap");
    EXPECT_TRUE(At<BeltAnimation>("Work station/Drive/Belt animation").IsAnimating());
    At<ClickRotatable>("Work station/Cover hinge").ToggleOpenClosedState();
    EXPECT_FALSE(At<BeltAnimation>("Work station/Drive/Belt animation").IsAnimating());
    At<ClickRotatable>("Work station/Cover hinge").ToggleOpenClosedState();
    // The wait gives a delayed restart the chance to show itself.
    Wait(1);
    EXPECT_FALSE(At<BeltAnimation>("Work station/Drive/Belt animation").IsAnimating());
    // The display is still on, so the belts do not stand still merely because the panel has gone
    // dark.
    EXPECT_TRUE(ObjectAt("Work station/Control panel/Display").ActiveSelf());
}

TEST_F(Station, TheInstrumentCaseLatchSwingsTheLidUpAndBackDown) {
    // The resting angle is measured, not assumed, and serves as the reference for both the open
    // and the shut lid.
    const float shut = ObjectAt("Work station/Instrument case/Case/Lid").LocalRotation().EulerAngles().x;
    ClickAt(ObjectAt("Work station/Instrument case/Case/Latch/Cap").Position());
    Wait(1);
    EXPECT_TRUE(At<OpenCloseAnimationTrigger>("Work station/Instrument case/Case").IsOpen());
    // The absolute difference accepts a swing in either direction; more than 60 degrees counts as
    // open.
    EXPECT_GT(std::abs(ObjectAt("Work station/Instrument case/Case/Lid").LocalRotation().EulerAngles().x - shut), 60);
    ClickAt(ObjectAt("Work station/Instrument case/Case/Latch/Cap").Position());
    Wait(1);
    EXPECT_FALSE(At<OpenCloseAnimationTrigger>("Work station/Instrument case/Case").IsOpen());
    EXPECT_NEAR(ObjectAt("Work station/Instrument case/Case/Lid").LocalRotation().EulerAngles().x, shut, 1);
}

TEST_F(Station, TheInstrumentCaseOpensAlsoWhenToldBetweenFrames) {
    const float shut = ObjectAt("Work station/Instrument case/Case/Lid").LocalRotation().EulerAngles().x;
    // Called from the test itself, with no click before it. The lid's angle is checked because it
    // shows that the lid really moved, not just that the case calls itself open.
    At<OpenCloseAnimationTrigger>("Work station/Instrument case/Case").Open();
    Wait(1);
    EXPECT_GT(std::abs(ObjectAt("Work station/Instrument case/Case/Lid").LocalRotation().EulerAngles().x - shut), 60);
}

TEST_F(Station, TheInstrumentCaseOpensByItselfOnceItIsSetOnItsSpot) {
    At<Tavorin::SnapField>("Work station/Instrument case/Case spot")
        .ExtSnapObject(At<Tavorin::Snappable>("Work station/Instrument case/Case"));
    Wait(1);
    // The two checks bracket the delay: still shut one second after snapping, open after two.
    EXPECT_FALSE(At<OpenCloseAnimationTrigger>("Work station/Instrument case/Case").IsOpen());
    Wait(1);
    EXPECT_TRUE(At<OpenCloseAnimationTrigger>("Work station/Instrument case/Case").IsOpen());
    EXPECT_EQ(At<Animator>("Work station/Instrument case/Case").CurrentState(), "Opening");
}

TEST_F(Station, TheOpenGuardLocksTheControlPanelAndTheThirdStartWarns) {
    At<ClickRotatable>("Work station/Cover hinge").ToggleOpenClosedState();
    // Checked without a wait: the lock has to follow the cover at once, both ways.
    EXPECT_FALSE(At<Tavorin::Interactable>("Work station/Control panel/Start/Cap").IsInteractable());
    At<ClickRotatable>("Work station/Cover hinge").ToggleOpenClosedState();
    EXPECT_TRUE(At<Tavorin::Interactable>("Work station/Control panel/Start/Cap").IsInteractable());

    // Three starts in a row with no Off between them; the warning must stay hidden after the
    // second and appear with the third.
    Push("Star-delta board/On/Cap");
    Push("Star-delta board/On/Cap");
    EXPECT_FALSE(ObjectAt("Star-delta board/Start warning").ActiveSelf());
    Push("Star-delta board/On/Cap");
    EXPECT_TRUE(ObjectAt("Star-delta board/Start warning").ActiveSelf());
}

TEST_F(Station, TheMenuButtonsMarkEveryGaugeAndClearTheMarksAgain) {
    // Counts the marked gauges from 0 to 3, so that one number shows whether all or none of them
    // are marked.
    const auto marked = [] {
        int n = 0;
        for (const char* gauge : {"Gauges/Dial gauge/Spindle", "Gauges/Level/Beam", "Gauges/Oil can"})
            n += At<Tavorin::HighlightController>(gauge).IsMarked() ? 1 : 0;
        return n;
    };
    At<MenueController>("Menu control").ToggleMainMenue();
    At<ui::Button>("Mark gauges").OnClick.Raise();
    EXPECT_EQ(marked(), 3);
    EXPECT_FALSE(At<MenueController>("Menu control").IsOpen());
    // Marking has closed the menu, so it is opened again before the unmark button is used.
    At<MenueController>("Menu control").ToggleMainMenue();
    At<ui::Button>("Unmark gauges").OnClick.Raise();
    EXPECT_EQ(marked(), 0);
}

TEST_F(Station, EachGaugeAnswersTheMouse) {
    GoToTheGauges();
    Turn("Gauges/Dial gauge/Spindle", {0.012f, 0.015f, 0}, 90);
    // The drag may miss the angle by up to 2 degrees, and the reading below is therefore matched
    // as a range, 24.00 to 25.99.
    EXPECT_NEAR(At<Tavorin::Rotatable>("Gauges/Dial gauge/Spindle").TotalTurnedAngle(), 90, 2);
    EXPECT_THAT(Reading("Gauges/Dial gauge/Reading"), testing::MatchesRegex("2[45]\\.[0-9][0-9]"));

    // Pulled past its end, the chain stops at full travel, which makes an exact reading possible.
    Pull("Gauges/Chain sag/Chain", 1.2f);
    EXPECT_EQ(Reading("Gauges/Chain sag/Sag"), "12.0 mm");

    // The ring stays at the highest point that the scale reached while the plunger goes back.
    Pull("Gauges/Tension tester/Plunger", 1.2f, 0.8f);
    // The plunger has been drawn back towards 0.4 of its travel, yet the value still shows the
    // highest point.
    EXPECT_EQ(Reading("Gauges/Tension tester/Value"), "10.0 cm");

    Turn("Gauges/Level/Beam", {0.12f, 0, -0.015f}, 15);
    // Compares the material itself: the bubble must carry the very one that its component holds
    // for green.
    EXPECT_EQ(At<Renderer>("Gauges/Level/Beam/Bubble").SharedMaterial(),
              At<LibelleBubbleColor>("Gauges/Level/Beam/Bubble").greenBubbleMaterial);
}

}  // namespace
}  // namespace Electrical

namespace Electrical {
namespace {

// The key line names desk keys and mouse buttons: a headset user never sees it, a desktop user always does, and a
// change of mode on the way follows.
TEST(WorkshopRooms, TheDeskKeyLineShowsOnlyOnTheDesktop) {
    // Inactive objects are searched too, and three things must hold: the line exists, it is active
    // along with its parents, and its canvas is enabled. An active object with a disabled canvas
    // shows nothing.
    const auto keyLineShows = [] {
        const Ref<SceneObject> hints = FindByName("Shell/Host hints", Inactive::Include);
        return hints && hints->ActiveInHierarchy() && hints->GetComponent<ui::Canvas>()->Enabled();
    };
    for (const char* room : {"measuring-bench", "machine-station"}) {
        SCOPED_TRACE(room);
        {
            // The inner block ends the desktop visit before the headset user arrives, so the
            // search by name, which names no user, meets only one of them.
            support::Visitor ann(support::TestUser::Options{});
            ann.EnterSharedRoom(room);
            ann.Wait(0.5);
            EXPECT_TRUE(keyLineShows()) << "at the desk";
            EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
        }
        support::Visitor bea({.vr = true});
        bea.EnterSharedRoom(room);
        bea.Wait(0.5);
        EXPECT_FALSE(keyLineShows()) << "in a headset";
        // The mode is switched in the running room, without entering it again, so the line must
        // react to the change and not just to the mode at arrival.
        FindFirst<Orvane::XRDesktopSwitching>()->StopXR();
        bea.Wait(0.5);
        EXPECT_TRUE(keyLineShows()) << "after taking the headset off";
        FindFirst<Orvane::XRDesktopSwitching>()->StartXR();
        bea.Wait(0.5);
        EXPECT_FALSE(keyLineShows()) << "after putting it on again";
        EXPECT_THAT(bea.UnexpectedErrors(), testing::IsEmpty());
    }
}

}  // namespace
}  // namespace Electrical
