/*
 * Plays whole visits to the shared demo room: simulated users carry objects by hand, and the tests
 * then read the scene to see how it reacted. The first test judges the view on arrival, and the
 * others work the circuit, joystick, slide, magnet and step sequence. Two users meet by sharing
 * one stage, so what one does can be checked in the other's application. ObjectAt, At and
 * FindFirst name no user, so Use has to be called on the right one before them.
 */
#include "engine/render/Camera.h"
#include "engine/scene/Search.h"
#include "engine/ui/Canvas.h"
#include "interaction/buttons/FlipSwitch.h"
#include "interaction/handles/Rotatable.h"
#include "interaction/snapping/SnapField.h"
#include "rooms/InfoPopup.h"
#include "rooms/lifecycle/RoomController.h"
#include "rooms/players/LocalPlayer.h"
#include "support/app/Visitor.h"
#include "sync/syncvars/GenericVar.h"
#include "training/steps/NetworkStepControllerSync.h"

namespace Orvane {
namespace {

using namespace support;

/// A user of the whole application in the shared demo room.
class DemoVisitor : public Visitor {
public:
    // Leaves the user at the toy circuit; a test of another station has to call GoTo first.
    explicit DemoVisitor(std::string name, Options options = {}) : Visitor(std::move(options)) {
        EnterSharedRoom("demo", std::move(name));
        GoTo("Toy circuit", 0.9f, 0.9f);
    }

    /// Brings a plug above a terminal and lowers it in.
    void Plug(std::string_view plug, std::string_view terminal) {
        const std::string from = fmt::format("Toy circuit/{}", plug);
        Take(Where(from));
        CarryBy(Vec3::up * 0.15f);
        // CarryBy takes a displacement, so the plug's present place, read after the lift, is
        // subtracted from the target. The hand ends 0.12 above the field and the next move lowers
        // it by 0.1, so the plug is released 0.02 above the centre and the snap has to do the
        // rest.
        CarryBy(Where(fmt::format("Toy circuit/{}/Field", terminal)) + Vec3::up * 0.12f - Where(from));
        CarryBy(Vec3::down * 0.1f);
        LetGo();
        Wait(0.6);
    }

    /// Swings the lever over the top to the other side.
    void OpenSwitch() {
        Use();
        const SceneObject& lever = ObjectAt("Toy circuit/Switch/Lever");
        // Gives the world position of the lever's grip after a turn by the given angle. The grip
        // is at (0.069, 0.08) in the lever's own space, which is about 0.106 from the pivot at 49
        // degrees; 125 degrees more puts it at about 174, on the other side.
        const auto along = [&](float degrees) {
            const float radians = Radians(degrees), length = std::hypot(0.069f, 0.08f),
                        start = std::atan2(0.08f, 0.069f);
            return lever.TransformPoint({length * std::cos(start + radians), length * std::sin(start + radians), 0});
        };
        Take(along(0));
        // Short steps keep the hand near the arc. One straight move from 0 to 125 degrees would
        // pass about 0.05 from the pivot instead of 0.106.
        for (const float degrees : {30.f, 60.f, 90.f, 125.f}) CarryBy(along(degrees) - Where("Mouse"), 0.2);
        LetGo();
    }

    bool Glows(std::string_view lamp) {
        Use();
        return ObjectAt(fmt::format("Toy circuit/{}/Glow", lamp)).ActiveSelf();
    }
    std::string InSocket(std::string_view terminal) {
        Use();
        // The parent's name is part of the result because plugs of different cables share names
        // such as "Plug A".
        const auto plug = At<Tavorin::SnapField>(fmt::format("Toy circuit/{}/Field", terminal)).snappedObject;
        return plug ? plug->Owner().Parent()->Name() + "/" + plug->Owner().Name() : "empty";
    }
};

// Whoever arrives sees the title plates of all five stations whole, without first turning or stepping back.
TEST(DemoRoom, OnArrivalEveryStationsPlateIsInViewWhole) {
    // A plain Visitor, since DemoVisitor walks to the toy circuit at once and would no longer have
    // the view of someone arriving.
    Visitor ann(Visitor::Options{});
    ann.EnterSharedRoom("demo");
    ann.Use();
    const Camera& eye = *Camera::Main();
    const Vec2 window = eye.PixelSize();
    for (const char* station : {"Push button", "Joystick", "Toy circuit", "Magnet", "Throwing"}) {
        SCOPED_TRACE(station);
        SceneObject& plate = ObjectAt(fmt::format("Stations/{}/Plate/Panel", station));
        const auto corners = plate.GetComponentInParent<ui::Canvas>()->VisibleCorners(plate);
        ASSERT_TRUE(corners);
        for (const Vec3& corner : *corners) {
            // The depth in z is checked as well as x and y, because a point behind the eye can
            // also project to coordinates within the window.
            const Vec3 pixel = eye.WorldToScreen(corner);
            EXPECT_GT(pixel.z, 0) << "in front of the eye";
            EXPECT_TRUE(pixel.x >= 0 && pixel.x <= window.x && pixel.y >= 0 && pixel.y <= window.y)
                << "corner at " << pixel.x << ", " << pixel.y;
        }
    }
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
}

TEST(DemoRoom, TwoUsersCloseTheToyCircuitTogetherAndBothSeeTheLampLightUntilTheSwitchOpens) {
    DemoVisitor ann("Ann");
    DemoVisitor bob("Bob", {.stage = ann.options.stage});
    // The six plugs form one ring: battery plus, red cable, lamp, black cable, switch, grey cable,
    // battery minus. Nobody touches the switch before the lamp is seen to glow, so the test relies
    // on it starting closed.
    ann.Plug("Red cable/Plug A", "Battery/Plus");
    ann.Plug("Red cable/Plug B", "Lamp/A");
    bob.Plug("Black cable/Plug A", "Lamp/B");
    bob.Plug("Black cable/Plug B", "Switch/A");
    ann.Plug("Grey cable/Plug A", "Switch/B");
    ann.Plug("Grey cable/Plug B", "Battery/Minus");
    ann.Wait(1);
    for (DemoVisitor* user : {&ann, &bob}) {
        EXPECT_EQ(user->InSocket("Battery/Minus"), "Grey cable/Plug B");
        EXPECT_TRUE(user->Glows("Lamp"));
        EXPECT_FALSE(user->Glows("Short warning/Warning"));
    }

    ann.Screenshot("demo-circuit");
    bob.OpenSwitch();
    bob.Wait(1);
    for (DemoVisitor* user : {&ann, &bob}) EXPECT_FALSE(user->Glows("Lamp"));
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
    EXPECT_THAT(bob.UnexpectedErrors(), testing::IsEmpty());
}

TEST(DemoRoom, TheJoystickSpringsBackTheSlideKeepsToItsRailAndTheMagnetHoldsTheBall) {
    DemoVisitor ann("Ann");
    ann.GoTo("Joystick", 0.8f, 0.9f);
    ann.Use();
    // Taken before the stick is touched, as the reference for both the push and the return.
    const Quat rest = ObjectAt("Joystick/Stick/Stick").Rotation();
    ann.Take(ann.Where("Joystick/Stick/Stick") + Vec3::up * 0.15f);
    // The hand holds the stick 0.15 above its origin, so 0.08 sideways is a lean of about 28
    // degrees seen from there, well over the 10 asked for below.
    ann.CarryBy(Vec3::right * 0.08f);
    ann.Use();
    const float pushed = Angle(ObjectAt("Joystick/Stick/Stick").Rotation(), rest);
    EXPECT_GT(pushed, 10) << "the knob did not follow the hand";
    ann.LetGo();
    ann.Wait(2);
    ann.Use();
    EXPECT_LT(Angle(ObjectAt("Joystick/Stick/Stick").Rotation(), rest), 3) << "it was pushed by " << pushed;

    // The slide's knob follows the hand along its rail only, and no further than the rail's end.
    const Vec3 start = ann.Where("Joystick/Slide/Knob");
    ann.Take(start);
    // Asks for more than the rail allows in both directions: 0.3 along it, where 0.13 is expected,
    // and 0.1 upwards, where none is.
    ann.CarryBy(ann.rig().Right() * 0.3f + Vec3::up * 0.1f, 0.6);
    ann.LetGo();
    ann.Wait(0.5);
    const Vec3 slid = ann.Where("Joystick/Slide/Knob") - start;
    // The projection on the user's own right measures travel along the rail whichever way the
    // station faces in the world.
    EXPECT_NEAR(Dot(slid, ann.rig().Right()), 0.13f, 0.02f) << "at the rail's end";
    EXPECT_NEAR(slid.y, 0, 0.005f) << "on the rail";

    ann.GoTo("Magnet", 0.8f, 0.9f);
    ann.Use();
    ObjectAt("Magnet/Magnet switch").GetComponent<Tavorin::FlipSwitch>()->FlipDown();
    ann.Wait(0.2);
    ann.Take(ann.Where("Magnet/Steel ball"));
    ann.CarryBy(Vec3::up * 0.1f);
    // Lets go 0.06 to the left of the pole's field, so that the ball is in place only if the
    // magnet pulls it the rest of the way.
    ann.CarryBy(ann.Where("Magnet/Pole/Field") + Vec3::left * 0.06f - ann.Where("Magnet/Steel ball"));
    ann.LetGo();
    ann.Wait(1);
    ann.Use();
    const auto& field = At<Tavorin::SnapField>("Magnet/Pole/Field");
    // Must be an ASSERT: the next check dereferences the snapped object.
    ASSERT_TRUE(field.snappedObject) << "field active " << field.Owner().ActiveInHierarchy() << ", ball at "
                                     << Distance(ann.Where("Magnet/Steel ball"), ann.Where("Magnet/Pole/Field"))
                                     << ", held " << bool(ann.Holds()) << ", magnet "
                                     << LoadAsset<BoolVar>("rooms/demo/variables/magnet")->Value();
    EXPECT_EQ(field.snappedObject->Owner().Name(), "Steel ball");
    EXPECT_TRUE(field.IsItemInPlace());
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
}

/// The little sequence: a counter's checker, then a checker of the joystick's lean that must hold for a second. Each
/// step says what to do, and the steps are the same for both users.
TEST(DemoRoom, TheSequenceWaitsForThreePressesThenForTheJoystickHeldToTheRight) {
    DemoVisitor ann("Ann");
    DemoVisitor bob("Bob", {.stage = ann.options.stage});
    // Reads the step as this user's application knows it. Ann does all the pressing and pushing,
    // so waiting for Bob's number shows that the step reached him.
    const auto step = [](DemoVisitor& user) {
        user.Use();
        return At<Steps::NetworkStepControllerSync>("Sequence/Steps").LocalStepID();
    };
    // What the scene's timed message shows.
    const auto message = [](DemoVisitor& user) {
        user.Use();
        const auto popup = FindFirst<Common::InfoPopup>();
        // An absent or hidden popup counts as an empty text, so this can be polled before the
        // message appears.
        return popup && popup->root && popup->root->ActiveInHierarchy() ? popup->lable->GetText() : "";
    };
    ann.GoTo("Sequence", 0.9f, 0.9f);
    EXPECT_EQ(step(ann), 0);
    for (int press = 0; press < 2; ++press) {
        ann.ClickAt(ann.Where("Sequence/Counter button/Cap"));
        ann.Wait(0.5);
    }
    EXPECT_EQ(step(ann), 0) << "two presses are not enough";
    ann.ClickAt(ann.Where("Sequence/Counter button/Cap"));
    bob.WaitFor([&] { return step(bob) == 1; });
    ann.WaitFor([&] { return message(ann) == "Push the joystick to the right and hold it there for a second."; });

    // A short lean is not held long enough.
    ann.Take(ann.Where("Sequence/Stick/Stick") + Vec3::up * 0.15f);
    ann.CarryBy(ann.rig().Right() * 0.12f, 0.2);
    ann.LetGo();
    // Longer than the second the lean must last, so a timer that kept running after the release
    // would have moved the step on by now.
    ann.Wait(1.5);
    EXPECT_EQ(step(ann), 1) << "a lean let go at once does not count";
    ann.Take(ann.Where("Sequence/Stick/Stick") + Vec3::up * 0.15f);
    ann.CarryBy(ann.rig().Right() * 0.12f);
    // This time the wait comes before the release, which makes the lean last 1.5 seconds.
    ann.Wait(1.5);
    ann.LetGo();
    bob.WaitFor([&] { return step(bob) == 2; });
    // The wait above ended with Bob in use, and the lamp is to be looked up in Ann's application.
    ann.Use();
    EXPECT_TRUE(ObjectAt("Sequence/Done lamp/Glow").ActiveSelf());
    ann.Screenshot("demo-sequence");
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
    EXPECT_THAT(bob.UnexpectedErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Orvane
