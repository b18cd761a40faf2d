/*
 * Plays through the playground scene as a visitor would and checks what that visitor sees, hears
 * and moves. Visit turns intentions such as Take, CarryBy, LetGo and Push into mouse or right-hand
 * input, so one test body can run in both modes. Scenarios at a station call GoTo first, because
 * the steps after it need the station in view and within reach. Input stays pressed until it is
 * let go, and the waits in between give the simulation time to react.
 */
#include "engine/audio/Audio.h"
#include "engine/core/storage/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/scene/Search.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/widgets/Button.h"
#include "interaction/buttons/FlipSwitch.h"
#include "interaction/buttons/Pressable.h"
#include "interaction/controllers/TOV_Mouse_Controller.h"
#include "interaction/handles/KinematicPullable.h"
#include "interaction/handles/RotarySwitch.h"
#include "interaction/movement/MovementModeSelector.h"
#include "interaction/movement/XRDesktopSwitcher.h"
#include "interaction/snapping/SnapField.h"
#include "interaction/teleport/Teleporter.h"
#include "support/app/TestUser.h"
#include "support/interaction/Interacting.h"

namespace Tavorin {
namespace {

using namespace support;
using testing::Contains;

constexpr HandSide right = HandSide::Right;
constexpr std::array cubes{"Instant cube", "Kinematic cube", "Force cube", "Newton cube"};

Vec3 Where(std::string_view path) {
    return ObjectAt(path).Position();
}

// Looks at the last material alone: an object counts as outlined only while the outline shader
// ends its material list, and the list must not be empty.
bool IsOutlined(std::string_view path) {
    return At<Renderer>(path).materials.back()->ShaderName() == shaders::OutlineFill;
}

bool IsLit(std::string_view lamp) {
    return ObjectAt(lamp).FindChild("Glow")->ActiveSelf();
}

/// A visitor who does the same things by mouse or, in VR, with the right hand.
class Visit : public TestUser {
protected:
    explicit Visit(bool vr, engine::FileMap files = {})
        : TestUser({.scene = "scenes/playground", .vr = vr, .files = std::move(files)}) {
        Audio::OnPlay().Subscribe([this](AudioSource&, const AudioClip& clip) { sounds.push_back(clip.name); });
        Wait(1.2);
    }

    bool InVr() const { return options.vr; }

    /// Stands `away` metres in front of a station and looks at its middle.
    void GoTo(std::string_view station, float away = 1.5f) {
        const SceneObject& place = ObjectAt(station);
        // Both points are in the station's own space, so its front is the side of negative z: with
        // `away` at 1.5 the feet are 1.5 m out, and the eyes turn to a point 1.25 m above the
        // origin.
        const Vec3 feet = place.TransformPoint({0, 0, -away}), middle = place.TransformPoint({0, 1.25f, 0});
        if (InVr()) {
            MoveHead(feet + Vec3::up * 1.6f, 0);
            PlaceHand(right, {feet + Vec3::up * 1.3f, place.Rotation()}, 0);
            LookAt(middle, 0);
        } else {
            ObjectAt("Desktop").SetWorldPose({feet.WithY(Where("Desktop").y), place.Rotation()});
            ObjectAt("Desktop/Head").LookAt(middle);
        }
        Step(2);
    }

    // Grabs and keeps holding: the button or grip stays down until LetGo, so what follows can
    // carry the object.
    void Take(Vec3 point) {
        if (InVr()) return TakeByHand(*this, point);
        PointAt(point);
        Hold(MouseButton::Left);
    }

    /// Moves what holds the object; a mouse needs its wheel for the depth.
    void CarryBy(Vec3 offset) {
        if (InVr()) {
            MoveHand(right, HandPose(right).position + offset, 0.4);
        } else {
            // The wheel formula takes one notch as 5 per cent of the present grab distance: a goal
            // 1.2 m from the ray's origin with a grab distance of 1 m gives (1.2 - 1) / 0.05 = 4
            // notches, and a nearer goal gives a negative count. The wheel sets the depth, then
            // the pointer sets the direction.
            const Vec3 goal = Where("Mouse") + offset;
            const auto ray = Camera::Main()->ScreenPointToRay(Camera::Main()->WorldToScreen(goal).XY());
            Scroll((Distance(ray.origin, goal) / Mouse().grabDistanceFromCamera - 1) / 0.05f);
            PointAt(goal, 0.4);
        }
        Wait(0.3);
    }

    void LetGo() { InVr() ? OpenHand(*this) : Release(MouseButton::Left); }

    /// Presses something that gives way along `direction`.
    void Push(std::string_view path, Vec3 direction) {
        // Read once, before the finger touches the cap, because the cap gives way under the push.
        // The fingertip starts 7 cm out against `direction`, presses to the cap's resting point
        // and withdraws to 15 cm.
        const Vec3 point = Where(path);
        if (!InVr()) return ClickAt(point);
        MoveFingertip(*this, point - direction * 0.07f, 0);
        Wait(0.5);
        MoveFingertip(*this, point - direction * 0.07f);
        MoveFingertip(*this, point, 0.4);
        MoveFingertip(*this, point - direction * 0.15f);
    }

    static TOV_Mouse_Controller& Mouse() { return At<TOV_Mouse_Controller>("Mouse"); }
    void Picture(std::string_view name) {
        if (std::getenv("ORVANE_PICTURES"))
            Screenshot(fmt::format("playground-{}-{}", name, InVr() ? "vr" : "desktop"));
    }

    // Names of the clips played since the visit began, in order and with repeats; nothing here
    // clears the list, so a check covers the whole visit.
    std::vector<std::string> sounds;
};

// The parameter is true for VR and false for the mouse. Visit is the first base and so is built
// first, which works because GetParam is static and needs no finished test object.
struct Playground : Visit, testing::TestWithParam<bool> {
    Playground() : Visit(GetParam()) {}
};
struct PlaygroundOnDesktop : Visit, testing::Test {
    PlaygroundOnDesktop() : Visit(false) {}
};
/// A panel in the world without a collider of its own, as the player's menu is.
constexpr const char* panel = R"({ "template": "ui/world-canvas", "children": [
    { "template": "ui/panel", "children": [{ "template": "ui/primary-button", "with": { "text": "Press me" } }] } ] })";

struct PlaygroundBehindAPanel : Visit, testing::Test {
    PlaygroundBehindAPanel() : Visit(false, {{"panel.jsonc", panel}}) {}
};

// Puts a panel halfway between the eye and a cube and presses where both lie on one line of sight:
// the cube must stay ungrabbed during the press, and the button must count exactly one click after
// the release.
TEST_F(PlaygroundBehindAPanel, APressOnAControlInFrontOfACubeIsTheControlsAlone) {
    GoTo("Grabbing");
    const Vec3 eye = Where("Desktop/Head"), cube = Where("Instant cube");
    const Vec3 between = Lerp(eye, cube, 0.5f);
    const Ref<SceneObject> canvas =
        Instantiate(LoadAsset<Template>("panel"), {.pose = Pose{between, Quat::Look(cube - eye)}});
    Step(2);
    const Ref<ui::Button> button = canvas->GetComponentInChildren<ui::Button>();
    // The button's middle onto the line from the eye to the cube.
    canvas->SetPosition(canvas->Position() + between - button->Owner().Position());
    Step(2);
    int clicks = 0;
    button->OnClick.Subscribe([&] { ++clicks; });
    PointAt(cube);
    Hold(MouseButton::Left);
    Wait(0.5);
    EXPECT_FALSE(At<Grabbable>("Instant cube").IsGrabbed()) << "the panel hides the cube from the mouse";
    Release(MouseButton::Left);
    Wait(0.2);
    EXPECT_EQ(clicks, 1);
}

struct PlaygroundInVr : Visit, testing::Test {
    PlaygroundInVr() : Visit(true) {}

    /// Aims so that the arc comes down on the point.
    void AimAt(Vec3 target) {
        const Vec3 hand =
            Where("VR/Head") + Vec3{0, -0.4f, 0} + (target - Where("VR/Head")).WithY(0).Normalized() * 0.3f;
        Vec3 aim = target;
        // Aiming above the target makes up for the arc's fall, and the lift grows with the square
        // of the distance: 4.5 m at 10 m, 1.125 m at 5 m. Raising the aim lengthens the distance
        // itself, so the sum is repeated five times to let the two settle.
        for (int i = 0; i < 5; ++i) aim = target + Vec3::up * 4.5f * std::pow(Distance(hand, aim) / 10, 2.f);
        PlaceHand(right, {hand, Quat::Look(aim - hand)});
        // The stick is left pushed forward; callers let it spring back with PushStick(right, {})
        // when they want to teleport.
        PushStick(right, {0, 1});
        Step(2);
    }
    static Teleporter& Arc() { return At<Teleporter>("Right hand/Teleporter"); }
};

INSTANTIATE_TEST_SUITE_P(, Playground, testing::Bool(),
                         [](const auto& info) { return info.param ? "ByHand" : "ByMouse"; });

TEST_P(Playground, EachSignSpeaksOfTheWayTheVisitorIsIn) {
    GoTo("Throwing");
    EXPECT_EQ(Sees("press G to throw it"), !InVr());
    EXPECT_EQ(Sees("Let go while your hand moves"), InVr());
    EXPECT_THAT(CutOffTexts(), testing::IsEmpty());
    GoTo("Panels");
    EXPECT_EQ(Sees("Click them."), !InVr());
    EXPECT_EQ(Sees("Push them in with a fingertip."), InVr());
}

TEST_P(Playground, EveryCubeIsOutlinedAndCarried) {
    GoTo("Grabbing");
    for (const char* cube : cubes) {
        SCOPED_TRACE(cube);
        const Vec3 start = Where(cube), lift{0.05f, 0.2f, 0};
        EXPECT_FALSE(IsOutlined(cube));
        InVr() ? MoveHand(right, start + Vec3{0.07f, 0.03f, -0.08f}) : PointAt(start);
        Wait(0.15);
        EXPECT_TRUE(IsOutlined(cube));
        // Compares pointers, which holds because `cube` was copied out of this very array.
        if (cube == cubes[1]) Picture("hover");
        Take(start);
        CarryBy(lift);
        EXPECT_THAT(Where(cube), IsNear(start + lift, 0.015));
        LetGo();
        Wait(1);
        EXPECT_NEAR(Where(cube).y, start.y, 0.005);
    }
    EXPECT_THAT(sounds, Contains("grab"));
}

TEST_P(Playground, ButtonsSpringBackOrLockAndTheSwitchFlips) {
    GoTo("Buttons");
    const Vec3 rest = Where("Push button/Cap");
    Push("Push button/Cap", Vec3::down);
    Push("Locking button/Cap", Vec3::down);
    Wait(0.5);
    EXPECT_EQ(Logged("Button Pressed"), 2);
    EXPECT_EQ(Where("Push button/Cap"), rest);
    EXPECT_FALSE(IsLit("Push lamp"));
    // The locked cap is measured against the resting height of the other button's cap, so the two
    // must rest equally high; it stays 18 mm down.
    EXPECT_NEAR(Where("Locking button/Cap").y, rest.y - 0.018f, 1e-4);
    EXPECT_TRUE(IsLit("Lock lamp"));

    const Vec3 lever = Where("Switch") + Vec3::back * 0.04f;
    if (InVr()) {
        MoveFingertip(*this, lever + Vec3::down * 0.03f, 0);
        Wait(0.5);
        MoveFingertip(*this, lever + Vec3::down * 0.03f);
        MoveFingertip(*this, lever + Vec3::up * 0.02f);
    } else {
        ClickAt(lever);
    }
    EXPECT_FALSE(At<FlipSwitch>("Switch").IsUp());
    EXPECT_TRUE(IsLit("Switch lamp"));
    Picture("buttons");

    Push("Release button/Cap", Vec3::down);
    Wait(0.5);
    EXPECT_FALSE(IsLit("Lock lamp"));
    EXPECT_THAT(sounds, testing::IsSupersetOf({"click", "switch"}));
}

TEST_P(Playground, FlatAndCanvasButtonsClickOnce) {
    GoTo("Panels");
    Push("Light button", Vec3::right);
    EXPECT_TRUE(IsLit("Panel lamp"));
    Push("Coffee button", Vec3::right);
    EXPECT_TRUE(Sees("Coffee it is."));
    EXPECT_EQ(std::ranges::count(sounds, "ui_down"), 2);
    Wait(0.3);
    Picture("panels");
}

TEST_P(Playground, HandlesFollowAndComeToRest) {
    GoTo("Handles");
    auto& drawer = At<KinematicPullable>("Drawer");
    // Each pair gives the fraction of the travel at which the drawer is let go and the fraction
    // where it must come to rest. Near either end it runs on to the stop, 0.85 to 1 and 0.19 to 0;
    // in between it stays put.
    for (const auto [letGoAt, rest] : {std::pair{0.85f, 1.f}, {0.5f, 0.5f}, {0.19f, 0.f}, {0.6f, 0.6f}}) {
        Take(Where("Drawer") + Vec3::back * 0.04f);
        CarryBy(Vec3::back * (letGoAt * drawer.maxDistance - drawer.distance()));
        // Carries by the difference from where the last round left the drawer: from fully open to
        // 0.5 this is minus half the travel, so the pull along `back` becomes a push inwards.
        LetGo();
        Wait(1);
        EXPECT_NEAR(drawer.distance() / drawer.maxDistance, rest, 0.005) << letGoAt;
    }

    Take(ObjectAt("Handles/Lever").TransformPoint({0, 0.21f, 0}));
    CarryBy({0.25f, -0.1f, 0});
    LetGo();
    Wait(0.5);
    EXPECT_NEAR(ObjectAt("Handles/Lever").EulerAngles().z, 320, 3);

    const Vec3 railStart = Where("Slider");
    Take(railStart);
    CarryBy({0.4f, 0.05f, 0});
    LetGo();
    Wait(0.5);
    // Pulled 0.4 m along and 5 cm up, the slider must end 0.3 m along at its old height.
    EXPECT_THAT(Where("Slider"), IsNear(railStart + Vec3::right * 0.3f, 0.01));

    Take(Where("Knob") + Vec3{0, 0.04f, -0.035f});
    InVr() ? PlaceHand(right, {HandPose(right).position, Quat::Euler(0, 0, -45)}) : CarryBy({0.04f, 0, 0});
    LetGo();
    // The hand turns by 45 degrees yet the knob must report exactly 60, so it has to settle on a
    // step and not where the hand left it.
    EXPECT_EQ(At<RotarySwitch>("Knob").TotalTurnedAngle(), 60);
    EXPECT_TRUE(IsLit("High lamp"));
    EXPECT_THAT(sounds, testing::IsSupersetOf({"knock", "tick"}));
    Picture("handles");
}

TEST_P(Playground, TheDoorSwingsShutOrOpen) {
    GoTo("Spring door", 2.6f);
    const SceneObject& leaf = ObjectAt("Spring door/Leaf");
    // Let go at 30 degrees the door must fall shut, and at 60 swing fully open. The order matters:
    // each carry starts from the leaf's present pose, so the second reaches 60 only because the
    // first left the door at 0.
    for (const auto [letGoAt, rest] : {std::pair{30.f, 0.f}, {60.f, 90.f}}) {
        const Vec3 handle = leaf.TransformPoint({0.8f, 1.1f, -0.07f}), arm = handle - leaf.Position();
        Take(handle);
        CarryBy(Quat::Euler(0, letGoAt, 0) * arm - arm);
        EXPECT_NEAR(leaf.LocalEulerAngles().y, letGoAt, 1);
        LetGo();
        Wait(1.5);
        EXPECT_EQ(leaf.GetComponent<Rotatable>()->TotalTurnedAngle(), rest);
    }
    Picture("door");
}

TEST_P(Playground, OnlyAFittingPlugSnapsAndALockedOneStays) {
    GoTo("Sockets");
    auto& field = At<SnapField>("Round socket/Field");
    // Lifts the plug by 0.25 m, takes it across at that height above the field and lowers it by
    // 0.2 m, which leaves it 5 cm above the field's position and still held unless the socket
    // takes it.
    const auto bring = [&](std::string_view plug, std::string_view socket) {
        Take(Where(plug));
        CarryBy(Vec3::up * 0.25f);
        CarryBy(ObjectAt(socket).FindChild("Field")->Position() + Vec3::up * 0.25f - Where(plug));
        CarryBy(Vec3::down * 0.2f);
    };
    bring("Square plug", "Round socket");
    EXPECT_FALSE(field.snappedObject);
    // No new Take is needed: the round socket refused the square plug, so it is still held.
    CarryBy(Where("Square socket/Field") - Where("Square plug"));
    LetGo();
    EXPECT_TRUE(At<SnapField>("Square socket/Field").snappedObject);

    bring("Round plug", "Round socket");
    // Checked before LetGo: a snap takes the plug out of the grip while the button is still down,
    // so the later LetGo only frees the input.
    EXPECT_FALSE(At<Grabbable>("Round plug").IsGrabbed());
    EXPECT_THAT(Where("Round plug"), IsNear(field.Owner().Position(), 1e-4));
    EXPECT_FALSE(field.HoloObject->ActiveSelf());
    LetGo();
    Picture("sockets");

    bring("Round plug", "Locking socket");
    LetGo();
    EXPECT_TRUE(field.HoloObject->ActiveSelf());
    InVr() ? MoveHand(right, Where("Round plug")) : PointAt(Where("Round plug"));
    InVr() ? Hold(right, DeviceButton::Grip) : Hold(MouseButton::Left);
    EXPECT_FALSE(At<Grabbable>("Round plug").IsGrabbed());
    LetGo();

    Push("Unlock button/Cap", Vec3::down);
    Take(Where("Round plug"));
    EXPECT_TRUE(At<Grabbable>("Round plug").IsGrabbed());
    EXPECT_THAT(sounds, testing::IsSupersetOf({"snap", "unsnap"}));
}

TEST_F(PlaygroundOnDesktop, TheWheelMovesAndTurnsWhatIsHeld) {
    GoTo("Grabbing");
    Take(Where("Instant cube"));
    // A grab distance of exactly 1 m makes one notch easy to check. With Shift held, the next
    // notch turns the cube by 10 degrees and must leave the distance alone.
    Mouse().grabDistanceFromCamera = 1;
    Scroll(1);
    EXPECT_NEAR(Mouse().grabDistanceFromCamera, 1.05f, 1e-4);
    Hold(Key::LeftShift);
    Scroll(1);
    EXPECT_NEAR(ObjectAt("Instant cube").EulerAngles().y, 10, 0.1);
    EXPECT_NEAR(Mouse().grabDistanceFromCamera, 1.05f, 1e-4);
}

TEST_F(PlaygroundOnDesktop, AChargedThrowFliesAndTheBallComesBack) {
    GoTo("Throwing");
    const Vec3 home = Where("Ball");
    Take(home);
    ObjectAt("Desktop").SetEulerAngles({0, 120, 0});
    MoveMouse({640, 450});
    Hold(Key::R);
    // X pressed while R charges calls the throw off, so releasing R then leaves the ball held.
    Press(Key::X);
    Release(Key::R);
    EXPECT_TRUE(At<Grabbable>("Ball").IsGrabbed());

    Hold(Key::R);
    Step(59);
    EXPECT_TRUE(Sees("54%"));  // The gauge is a frame behind.
    Picture("charge");
    Release(Key::R);
    // The speed is read before the mouse button is let go, so it is the release of R that throws.
    EXPECT_NEAR(At<RigidBody>("Ball").Velocity().Length(), 5.5f, 0.15f);
    LetGo();
    EXPECT_FALSE(Sees("%"));
    Wait(1.5);
    EXPECT_GT(Distance(Where("Ball"), home), 3);
    Wait(2);
    EXPECT_THAT(Where("Ball"), IsNear(home, 0.005));
}

TEST_F(PlaygroundOnDesktop, FFliesAndLands) {
    Picture("start");
    EXPECT_THAT(CutOffTexts(), testing::IsEmpty());
    const auto& movement = At<MovementModeSelector>("Desktop");
    const float eyes = Where("Desktop/Head").y;
    EXPECT_NEAR(eyes, 1.55f, 0.03f);
    Press(Key::F, 0.1);
    Press(Key::Space, 0.4);
    Wait(1);
    // Read a second after Space is up, so the flyer must stay aloft and not merely hop.
    EXPECT_GT(Where("Desktop/Head").y, eyes + 0.5f);
    Press(Key::F);
    Wait(2);
    EXPECT_NEAR(Where("Desktop/Head").y, eyes, 0.03f);

    Press(Key::F);
    Press(Key::F);
    Press(Key::W, 0.5);
    EXPECT_EQ(movement.CurrentMode(), MovementModeSelector::MovementMode::FirstPerson);
    EXPECT_GT(Where("Desktop").z, 0.8f);
}

TEST_F(PlaygroundOnDesktop, VrThatFailsOrEndsLeavesTheUserOnTheDesktop) {
    const auto expectMode = [this](bool vr) {
        Step(3);
        EXPECT_EQ(XRDesktopSwitcher::Instance()->IsVRActive(), vr);
        // The fallback of -1 equals neither 0 nor 1, so a preference that was never written fails
        // for both modes.
        EXPECT_EQ(Preferences::GetInt("isVRActive", -1), vr);
        EXPECT_EQ(Camera::Main()->Owner().Parent()->Name(), vr ? "VR" : "Desktop");
        EXPECT_EQ(FindAll<AudioListener>().size(), 1);
    };
    Click("Enter VR");
    EXPECT_THAT(TakeErrors(), Contains(testing::HasSubstr("Initializing XR Failed")));
    expectMode(false);

    headset->pluggedIn = true;
    // Walking back first gives the user a spot other than the starting one, so the check below
    // shows that VR takes over the place where the desktop user stood.
    Press(Key::S, 0.5);
    Wait(0.5);
    const Vec3 stood = Where("Desktop").WithY(0);
    Click("Enter VR");
    expectMode(true);
    EXPECT_THAT(Where("VR/Head").WithY(0), IsNear(stood, 0.01));
    Restart();
    expectMode(true);

    headset->pluggedIn = false;
    expectMode(false);
}

TEST_F(PlaygroundInVr, TheToolGoesIntoEitherHandByItsGrip) {
    GoTo("Grabbing", 0.8f);
    for (const auto [side, grip] : {std::pair{right, "Right grip"}, {HandSide::Left, "Left grip"}}) {
        // The two grips mirror each other, 3 cm either side of the tool's middle. The hand pose is
        // built from the same offset: for the right hand x is 0.12 m and the turn -0.03 * 700 =
        // -21 degrees; for the left hand both signs are reversed.
        const Vec3 gripOffset{side == right ? 0.03f : -0.03f, 0, -0.005f};
        TakeByHand(*this, Where("Torch"), side);
        PlaceHand(side,
                  {Where("VR/Head") + Vec3{gripOffset.x * 4, -0.2f, 0.4f}, Quat::Euler(0, -gripOffset.x * 700, 0)},
                  0.4);
        Step();
        EXPECT_THAT(ObjectAt("Torch").TransformPoint(gripOffset), IsNear(HandPose(side).position, 1e-3)) << grip;
    }
    Picture("tool");
}

TEST_F(PlaygroundInVr, TheArcJudgesItsTargetAndTheStickMovesThePlayer) {
    GoTo("Teleporting", 2.2f);
    LookAt(Where("Teleporting") + Vec3::up * 0.6f);
    const std::pair<std::string_view, bool> targets[]{
        {"Steep ramp/Slope", false}, {"Closed area", false}, {"Shortcut", true}, {"Gentle ramp/Slope", true}};
    for (const auto& [target, good] : targets) {
        AimAt(Where(target) + Vec3::up * 0.1f);
        EXPECT_EQ(Arc().HasGoodTarget(), good) << target;
        if (target != "Closed area") Picture(good ? "good-arc" : "bad-arc");
    }
    AimAt({1, 0, -1});
    PushStick(right, {});
    EXPECT_THAT(Where("VR/Head").WithY(0), IsNear(Vec3{1, 0, -1}, 0.15));
    EXPECT_THAT(sounds, testing::IsSupersetOf({"aim_loop", "teleport"}));

    const Pose before = ObjectAt("VR/Head").WorldPose();
    PushStick(right, {1, 0});
    // A sideways stick turns by 30 degrees, and pulling it back steps 0.2 m backwards. The step is
    // measured from the head's position before the turn, so the turn has to pivot on the head
    // without moving it.
    EXPECT_THAT(ObjectAt("VR/Head").Rotation(), IsNear(Quat::Euler(0, 30, 0) * before.rotation, 0.1));
    PushStick(right, {0, -1});
    EXPECT_THAT(Where("VR/Head"),
                IsNear(before.position - ObjectAt("VR/Head").Forward().WithY(0).Normalized() * 0.2f, 1e-3));

    Wait(0.3);
    LookAt(Where("Socket spot"));
    AimAt(Where("Socket spot") + Vec3::left * 0.2f);
    Picture("spot");
    PushStick(right, {});
    // Aimed 20 cm to the left, yet the head must land on the spot to a millimetre and face
    // forward, whereas the free landing above is allowed 15 cm.
    EXPECT_THAT(Where("VR/Head").WithY(0), IsNear(Where("Socket spot"), 1e-3));
    EXPECT_THAT(ObjectAt("VR/Head").Forward().WithY(0).Normalized(), IsNear(Vec3::forward, 1e-3));
    EXPECT_FALSE(ObjectAt("Socket spot/Hover").ActiveSelf());
}

TEST_F(PlaygroundInVr, WhatIsHeldComesAlongAndReturnsFromTheResetBin) {
    constexpr HandSide left = HandSide::Left;
    for (const char* cube : cubes) {
        SCOPED_TRACE(cube);
        GoTo("Grabbing");
        const Vec3 home = Where(cube);
        TakeByHand(*this, home, left);
        MoveHand(left, home + Vec3{0, 0.3f, -0.8f}, 0.5);
        // The right hand aims and teleports while the left keeps the cube, so the cube must arrive
        // with the player.
        AimAt({-3, 0, 0});
        PushStick(right, {});
        Wait(0.6);
        EXPECT_LT(Where("VR/Head").x, -2.8f);
        EXPECT_THAT(Where(cube), IsNear(HandPose(left).position, 0.015));

        MoveHand(left, Where("Reset bin") + Vec3::up, 1);
        Wait(0.4);
        OpenHand(*this, left);
        Wait(3);
        EXPECT_THAT(Where(cube), IsNear(home, 0.005));
    }
}

TEST_F(PlaygroundInVr, TheViewDarkensAsTheHeadNearsAWall) {
    const auto& blackout = At<Renderer>("Blackout");
    MoveHead({5.9f, 1.6f, -1});
    Step(2);
    EXPECT_NEAR(blackout.SharedMaterial()->GetColor().a, 0.5f, 0.01f);
    EXPECT_TRUE(blackout.Enabled());
    MoveHead({5, 1.6f, 0});
    // Away from the wall the renderer must be switched off altogether, not merely made
    // transparent.
    EXPECT_FALSE(blackout.Enabled());
    EXPECT_FLOAT_EQ(Time::PhysicsStep(), 1 / headset->refreshRate);
}

TEST_F(PlaygroundInVr, TwoHandsResizeTheFrameAtTheSharedHandsStation) {
    GoTo("Shared hands");
    Picture("shared-hands");
    GoTo("Shared hands", 0.6f);
    const Vec3 frame = Where("Shared hands/Frame");
    TakeByHand(*this, frame);
    Hold(right, DeviceButton::Trigger);
    // Both hands start at the frame's position, so drawing the right one 0.2 m away is the whole
    // spread that has to stretch the frame past an x scale of 2.
    MoveHand(HandSide::Left, frame);
    Wait(0.15);
    Hold(HandSide::Left, DeviceButton::Grip);
    MoveHand(right, frame + Vec3::right * 0.1f);
    MoveHand(right, frame + Vec3::right * 0.2f);
    Wait(0.2);
    EXPECT_GT(ObjectAt("Shared hands/Frame").LocalScale().x, 2.f);
}

}  // namespace
}  // namespace Tavorin
