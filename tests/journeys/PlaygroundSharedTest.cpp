/*
 * Lets Ann and Bob work the playground's cubes, plugs, controls, balls, quiz and panorama tour,
 * and compares what each of them then has in their own world. The fixture brings both into one
 * room through a common stage, and some tests add Carl afterwards to see what a late joiner gets.
 * Lookups go to the user last made current with Use(), so the helpers that read the world switch
 * to their own user first. A test typically lets one user act, waits for the change to travel, and
 * reads the result from the other.
 */
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/scene/Search.h"
#include "interaction/buttons/FlipSwitch.h"
#include "interaction/controllers/TOV_Mouse_Controller.h"
#include "interaction/handles/KinematicPullable.h"
#include "interaction/handles/RotarySwitch.h"
#include "interaction/snapping/SnapField.h"
#include "menus/MainMenuUI.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"
#include "sdk/quiz/QuizManager.h"
#include "sdk/variables/NetworkVariables.h"
#include "support/app/Visitor.h"
#include "support/interaction/Interacting.h"

namespace Orvane {
namespace {

using namespace support;

/// A user of the whole application in the shared playground.
class PlaygroundVisitor : public Visitor {
public:
    PlaygroundVisitor(std::string name, Options options = {}) : Visitor(std::move(options)) {
        EnterSharedRoom("playground", std::move(name));
    }

    /// Brings a plug above a socket and lowers it in.
    void Plug(std::string_view plug, std::string_view socket) {
        Take(Where(plug));
        CarryBy(Vec3::up * 0.25f);
        // The way across is worked out from where the plug is after the lift, so it ends 0.25
        // above the field however the plug was gripped. Lowering by 0.2 then stops 0.05 above it,
        // where the plug is let go.
        CarryBy(Where(fmt::format("{}/Field", socket)) + Vec3::up * 0.25f - Where(plug));
        CarryBy(Vec3::down * 0.2f);
        LetGo();
    }

    /// What a visitor would compare by looking at the controls.
    std::vector<std::string> Controls() {
        // Readings become text so that whole lists can be compared between users; the drawer is
        // rounded to two decimals, which hides tiny differences. A socket without a plug has a
        // null snappedObject and reads "empty".
        Use();
        const auto lit = [](std::string_view lamp) { return ObjectAt(lamp).FindChild("Glow")->ActiveSelf(); };
        const Ref<Tavorin::Snappable> plugged = At<Tavorin::SnapField>("Round socket/Field").snappedObject;
        return {fmt::format("switch up {}, lamp {}", At<Tavorin::FlipSwitch>("Stations/Buttons/Switch").IsUp(),
                            lit("Switch lamp")),
                fmt::format("locking button lamp {}", lit("Lock lamp")),
                fmt::format("drawer {:.2f}", At<Tavorin::KinematicPullable>("Drawer").distance()),
                fmt::format("knob {}, high lamp {}", At<Tavorin::RotarySwitch>("Knob").TotalTurnedAngle(),
                            lit("High lamp")),
                fmt::format("door {}", At<Tavorin::Rotatable>("Spring door/Leaf").TotalTurnedAngle()),
                fmt::format("round socket {}", plugged ? plugged->Owner().Name() : "empty")};
    }

    /// The names in the lake's list of visitors, as this user has them.
    std::string AtTheLake() {
        // Names are joined with semicolons in order of arrival: "Ann", then "Ann;Bob", and "Bob"
        // once Ann has left.
        Use();
        return FindByName("Tour/Lake/Spot")->GetComponent<OrvaneNetworkString>()->Value();
    }
};

/// Ann and Bob in the shared playground.
struct SharedPlayground : testing::Test {
    // Runs after each test body, even one that an ASSERT cut short, and before the members are
    // destroyed, so both users can still be asked. A further visitor made inside a test needs its
    // own check.
    ~SharedPlayground() override {
        EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
        EXPECT_THAT(bob.UnexpectedErrors(), testing::IsEmpty());
    }

    // Must stay declared before bob, whose initializer reads ann.options.stage.
    PlaygroundVisitor ann{"Ann"};
    PlaygroundVisitor bob{"Bob", {.stage = ann.options.stage}};
};

TEST_F(SharedPlayground, ACubeFollowsItsHolderAndGoesToWhoeverTakesIt) {
    ann.GoTo("Stations/Grabbing");
    bob.GoTo("Stations/Grabbing", 1.1f);
    const Vec3 start = ann.Where("Instant cube");
    ann.Take(start);
    ann.CarryBy({0.1f, 0.25f, 0});
    bob.Wait(0.5);
    // The two screens must agree within 5 mm, while the carrying itself is allowed 2 cm.
    EXPECT_THAT(bob.Where("Instant cube"), IsNear(ann.Where("Instant cube"), 0.005));
    EXPECT_THAT(bob.Where("Instant cube"), IsNear(start + Vec3{0.1f, 0.25f, 0}, 0.02));

    bob.Take(bob.Where("Instant cube"));
    bob.Wait(0.5);
    ASSERT_TRUE(bob.Holds());
    EXPECT_FALSE(ann.Holds()) << "Ann's hand lets go";
    bob.CarryBy({-0.2f, 0, 0});
    bob.LetGo();
    bob.Wait(1.5);
    EXPECT_THAT(ann.Where("Instant cube"), IsNear(bob.Where("Instant cube"), 0.005));
    // Only the height is compared, as the cube ends about 0.1 to the side of its start: +0.1 from
    // Ann, -0.2 from Bob.
    EXPECT_NEAR(ann.Where("Instant cube").y, start.y, 0.01) << "it fell back onto the bench";
    ann.LetGo();
    // Carl comes after all the movement, so he must get the cube's place from the shared state.
    PlaygroundVisitor carl("Carl", {.stage = ann.options.stage});
    EXPECT_THAT(carl.Where("Instant cube"), IsNear(bob.Where("Instant cube"), 0.005));
    EXPECT_THAT(carl.UnexpectedErrors(), testing::IsEmpty());
}

TEST_F(SharedPlayground, OnlyTheHolderSeesTheCardOfAPlugAndItFollowsThePlugForAWhile) {
    ann.GoTo("Network sockets");
    bob.GoTo("Network sockets", 1.1f);
    ann.Take(ann.Where("Ink plug"));
    ann.CarryBy({0.3f, 0.3f, 0}, 1);
    ann.Use();
    // This reference stays with Ann's card, so the last check reads hers although Bob was made
    // current in between.
    const SceneObject& card = ObjectAt("Held card");
    ASSERT_TRUE(card.ActiveInHierarchy());
    ann.Screenshot("playground-plug-card");
    EXPECT_LT(Distance(card.Position(), ann.Where("Ink plug")), 0.45f);
    // The line is recognised solely by being enabled and having 20 points; drawing it with another
    // number of points breaks this check.
    EXPECT_TRUE(std::ranges::any_of(FindAll<LineRenderer>(), [](const Ref<LineRenderer>& line) {
        return line->Enabled() && line->points.size() == 20;
    })) << "a line ties it to the plug";
    bob.Use();
    EXPECT_FALSE(ObjectAt("Held card").ActiveInHierarchy());
    ann.Wait(3);
    EXPECT_FALSE(card.ActiveInHierarchy()) << "it goes after a while, though the plug is still held";
}

TEST_F(SharedPlayground, EveryControlShowsTheSameToAllAndToALateJoiner) {
    const std::vector<std::string> before = ann.Controls();
    ann.GoTo("Stations/Buttons");
    ann.ClickAt(ann.Where("Stations/Buttons/Switch") + Vec3::back * 0.04f);
    ann.ClickAt(ann.Where("Locking button/Cap"));

    bob.GoTo("Stations/Handles");
    const auto& drawer = At<Tavorin::KinematicPullable>("Drawer");
    bob.Take(bob.Where("Drawer") + Vec3::back * 0.04f);
    // Pulling 60 % of the travel keeps clear of its end; the 0.13 expected below thus means a
    // travel of about 0.22.
    bob.CarryBy(Vec3::back * 0.6f * drawer.maxDistance);
    bob.LetGo();
    bob.Take(bob.Where("Knob") + Vec3{0, 0.04f, -0.035f});
    bob.CarryBy({0.04f, 0, 0});
    bob.LetGo();

    ann.GoTo("Spring door", 2.6f);
    ann.Use();
    const SceneObject& leaf = ObjectAt("Spring door/Leaf");
    // `arm` runs from the leaf's origin to the handle. Turning it by 60 degrees and subtracting it
    // gives the hand's straight path, which for that angle is as long as the arm's horizontal
    // part, about 0.8 for an unscaled leaf. The reading expected below is 90, so the door does not
    // rest where the hand let go.
    const Vec3 handle = leaf.TransformPoint({0.8f, 1.1f, -0.07f}), arm = handle - leaf.Position();
    ann.Take(handle);
    ann.CarryBy(Quat::Euler(0, 60, 0) * arm - arm);
    ann.LetGo();

    bob.GoTo("Stations/Sockets");
    bob.Plug("Round plug", "Round socket");
    bob.Wait(2);

    // Ann worked some controls and Bob the others, so her list is right only if his changes have
    // reached her.
    const std::vector<std::string> after = ann.Controls();
    // Order and number of entries must match the list that Controls() builds.
    EXPECT_THAT(after, testing::ElementsAre("switch up false, lamp true", "locking button lamp true", "drawer 0.13",
                                            "knob 60, high lamp true", "door 90", "round socket Round plug"));
    EXPECT_NE(after, before);
    EXPECT_EQ(bob.Controls(), after);
    PlaygroundVisitor carl("Carl", {.stage = ann.options.stage});
    carl.Wait(2);
    EXPECT_EQ(carl.Controls(), after);
    EXPECT_THAT(carl.UnexpectedErrors(), testing::IsEmpty());
}

TEST_F(SharedPlayground, AThrownBallKnocksTheOtherAwayOnBothScreens) {
    bob.GoTo("Ball table", 1.4f, 0.8f);
    const Vec3 red = bob.Where("Red ball");
    bob.Take(red);
    bob.CarryBy(Vec3::up * 0.05f);
    bob.LetGo();
    bob.Wait(1.5);
    // The distances below are measured from `red`, so they mean nothing unless the ball lies there
    // again.
    ASSERT_THAT(ann.Where("Red ball"), IsNear(red, 0.01)) << "Bob has put his ball back";

    ann.GoTo("Ball table", 1.1f, 0.8f);
    ann.Take(ann.Where("White ball"));
    ann.CarryBy(red - ann.Where("White ball") + Vec3{0.35f, 0.01f, 0});
    // Going from 0.35 to 0.15 beside the red ball in 0.08 s is 2.5 m/s, and letting go right after
    // makes it a throw. Stopping short leaves the strike to the white ball itself.
    ann.PointAt(red + Vec3{0.15f, 0.01f, 0}, 0.08);
    ann.LetGo();
    ann.Wait(0.6);
    EXPECT_GT(Distance(bob.Where("Red ball"), red), 0.1f) << "Bob sees his ball struck";
    // The users' positions are compared closely only after the balls have had time to settle,
    // since moving ones could differ by the delay between the two.
    ann.Wait(4);
    EXPECT_GT(Distance(ann.Where("Red ball"), red), 0.2f);
    EXPECT_THAT(bob.Where("Red ball"), IsNear(ann.Where("Red ball"), 0.005));
    EXPECT_THAT(bob.Where("White ball"), IsNear(ann.Where("White ball"), 0.005));
}

TEST_F(SharedPlayground, OneResetPutsBackWhatAnyoneChangedForEveryone) {
    ann.GoTo("Stations/Buttons");
    ann.ClickAt(ann.Where("Stations/Buttons/Switch") + Vec3::back * 0.04f);
    ann.GoTo("Second hall/Switchboard");
    ann.ClickAt(ann.Where("Globe/Hide/Cap"));
    ann.Use();
    FindByName("Second hall/Quiz")->GetComponent<QuizManager>()->LoadQuestion(0);
    const auto looks = [](PlaygroundVisitor& user) {
        user.Use();
        return fmt::format(
            "switch up {}, globe {}, question {}", At<Tavorin::FlipSwitch>("Stations/Buttons/Switch").IsUp(),
            ObjectAt("Globe/Ornament").ActiveSelf(), At<QuizManager>("Second hall/Quiz").currentQuestionIndex);
    };
    bob.Wait(1.5);
    // Makes sure the changes have reached Bob before he resets; otherwise the final check could
    // pass on a room that never changed for him.
    EXPECT_EQ(looks(bob), "switch up false, globe false, question 0");

    bob.GoTo("Second hall/Room reset");
    bob.ClickAt(bob.Where("Room reset/Reset button/Cap"));
    bob.Wait(3);
    for (PlaygroundVisitor* user : {&ann, &bob}) EXPECT_EQ(looks(*user), "switch up true, globe true, question -1");
}

TEST_F(SharedPlayground, TwoVisitorsShareAPanoramaAndEscapeBringsBackTheRoom) {
    ann.Use();
    const Shared<Material> roomSky = Environment::Sky();
    const LayerMask roomLayers = Camera::Main()->cullingMask;
    // The object is hidden at this point, so the lookup has to include inactive ones.
    EXPECT_FALSE(FindByName("Tour/Lake/Jump", Inactive::Include)->ActiveInHierarchy()) << "hidden until a tour runs";

    ann.GoTo("Tour", 1.4f, 1.5f);
    ann.Click("Start the tour");
    bob.WaitFor([&] { return bob.AtTheLake() == "Ann"; });
    ann.Use();
    EXPECT_NE(Environment::Sky(), roomSky);
    // During the tour the camera draws this one layer, which keeps the room's other layers out of
    // the panorama.
    EXPECT_EQ(Camera::Main()->cullingMask, Layer::Named("360-Visible"));
    EXPECT_TRUE(FindByName("Tour/Dunes/Jump")->ActiveInHierarchy()) << "the other place can be jumped to";

    bob.GoTo("Tour", 1.4f, 1.5f);
    bob.Click("Start the tour");
    ann.WaitFor([&] { return ann.AtTheLake() == "Ann;Bob"; });
    EXPECT_EQ(bob.AtTheLake(), "Ann;Bob");
    for (PlaygroundVisitor* user : {&ann, &bob}) {
        user->Wait(0.5);
        EXPECT_TRUE(user->Sees("Ann"));
        EXPECT_TRUE(user->Sees("Bob"));
        // Pictures are taken only when the variable is set, whatever its value.
        if (std::getenv("ORVANE_PICTURES"))
            user->Screenshot(fmt::format("tour-at-the-lake-{}", user == &ann ? "ann" : "bob"));
    }

    ann.Press(Key::Escape);
    ann.Wait(0.5);
    ann.Use();
    EXPECT_EQ(Environment::Sky(), roomSky);
    EXPECT_EQ(Camera::Main()->cullingMask, roomLayers);
    EXPECT_FALSE(FindFirst<MainMenuUI>(Inactive::Include)->Owner().ActiveInHierarchy())
        << "the same Escape does not open the menu";
    // Ann's leaving takes out her name alone.
    bob.WaitFor([&] { return bob.AtTheLake() == "Bob"; });
    bob.Use();
    EXPECT_NE(Environment::Sky(), roomSky) << "Bob stays at the lake";
}

}  // namespace
}  // namespace Orvane
