/*
 * Drives the desktop player with simulated keys and mouse and reads the outcome from positions,
 * rotations, modes and recorded sounds. The fixtures build different worlds: a bare wide floor for
 * movement and view rules, a furnished room for collisions and optional pictures, and a network
 * session that measures how far the camera may go back before an obstacle. Movement and view
 * changes are eased over several frames, so most tests send input, wait, and only then measure.
 * Keys and buttons that are held stay down until the test releases them.
 */
#include "engine/audio/Audio.h"
#include "engine/fsm/Register.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "presence/Register.h"
#include "presence/avatars/DesktopAvatar.h"
#include "presence/desktop/PlayerViewChanger.h"
#include "rooms/players/OrvanePlayer.h"
#include "sdk/Register.h"
#include "shell/input/HotkeyManager.h"
#include "support/interaction/Interacting.h"
#include "support/net/TestSession.h"
#include "support/render/TestGraphics.h"
#include "support/xr/PersonAtEngine.h"
#include "sync/Register.h"

namespace Orvane {

namespace {

using namespace support;
using Mode = DesktopMovementModeController::MovementMode;

/// Someone at the keyboard with the desktop player on a wide floor, facing +z.
class AtTheDesk : public testing::Test, public PersonAtEngine {
protected:
    // The text in before is pasted directly ahead of the floor in the scene list, so it must be
    // empty or end with a comma, as the hot-key fixture's text does.
    explicit AtTheDesk(std::string_view before = "")
        : PersonAtEngine([](Registry& types) {
              RegisterUpToInteraction(types);
              RegisterPresence(types);
              types.Add<HotkeyManager>();
          }) {
        Time::SetPhysicsStep(1.f / 60);
        test.Load(std::string(before) +
                  R"({ "name": "Floor", "position": [0, -0.5, 0], "BoxCollider": { "size": [100, 1, 100] } },
                     { "template": "rigs/desktop-player", "name": "Player" })");
        // Subscribed after the load, so the list holds the names of clips played from here on, in
        // the order they were played.
        Audio::OnPlay().Subscribe(&listener,
                                  [this](AudioSource&, const AudioClip& clip) { sounds.push_back(clip.name); });
        // Gives the view time to rise to standing height, which the first test reads as 1.65
        // without waiting again.
        Wait(1);
    }

    static SceneObject& Player() { return ObjectAt("Player"); }
    static SceneObject& Eyes() { return ObjectAt("Player/Eyes"); }
    static OrvaneDesktopPlayerController& Walker() { return At<OrvaneDesktopPlayerController>("Player"); }
    static DesktopMovementModeController& Modes() { return At<DesktopMovementModeController>("Player"); }

    /// Metres per second along z while the keys are held, once the axes have eased in.
    float SpeedWith(std::initializer_list<Key> keys) {
        for (Key key : keys) Hold(key);
        Wait(0.5);
        const float from = Player().Position().z;
        Wait(1);
        // The measured stretch lasts one second, so the distance is already the speed: going from
        // z = 1 to z = 3 gives 2 m/s.
        const float speed = Player().Position().z - from;
        for (Key key : keys) Release(key);
        // Lets the player come to rest, so that another call in the same test starts from a
        // standstill.
        Wait(0.5);
        return speed;
    }

    /// Gives an avatar animation without a model, so that flight is possible.
    void GiveAvatar() {
        Modes().desktopAnimationController =
            test.Add(R"({ "AvatarDesktopAnimationController": {} })")->GetComponent<AvatarDesktopAnimationController>();
    }

    Object listener;
    std::vector<std::string> sounds;
};

TEST_F(AtTheDesk, WalksRunsAndCreepsAtTheirSpeeds) {
    EXPECT_NEAR(Eyes().LocalPosition().y, 1.65f, 1e-3) << "risen from the floor after start";
    EXPECT_NEAR(SpeedWith({Key::W}), 2, 0.1);
    EXPECT_NEAR(SpeedWith({Key::W, Key::LeftShift}), 5, 0.2);
    // One press is enough: the crouch lasts after the key is up, and W alone then gives the
    // creeping pace.
    Press(Key::X);
    EXPECT_NEAR(SpeedWith({Key::W}), 1.2f, 0.1);
    EXPECT_NEAR(Player().Position().y, 0, 0.02) << "on the floor all along";
    EXPECT_THAT(sounds, testing::Contains(testing::StartsWith("footstep")));
}

TEST_F(AtTheDesk, CrouchingEasesTheViewAndAJumpEndsIt) {
    Press(Key::X);
    // After 0.15 s the view must be strictly between the standing 1.65 and the crouched 1.0, which
    // rules out a sudden jump; 0.3 s later it must have arrived.
    Wait(0.15);
    const float halfway = Eyes().LocalPosition().y;
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 1.65f);
    Wait(0.3);
    EXPECT_NEAR(Eyes().LocalPosition().y, 1.0f, 1e-3);
    EXPECT_TRUE(Walker().IsCrouching());

    // Shift ends the crouch, but while it is held the rise keeps restarting, so after 0.3 s the
    // view is still under 1.2. It gets up to 1.65 only once the key is released.
    Hold(Key::LeftShift);
    Wait(0.3);
    EXPECT_LT(Eyes().LocalPosition().y, 1.2f) << "the transition starts again on every frame of Shift";
    Release(Key::LeftShift);
    Wait(0.4);
    EXPECT_NEAR(Eyes().LocalPosition().y, 1.65f, 1e-3);

    Press(Key::LeftControl);
    Wait(0.5);
    Press(Key::Space);
    // The crouch state is gone as soon as the jump key has been pressed, while the view still
    // needs time to rise; hence the wait before its height is checked.
    EXPECT_FALSE(Walker().IsCrouching());
    Wait(1.5);
    EXPECT_NEAR(Eyes().LocalPosition().y, 1.65f, 1e-3);
}

TEST_F(AtTheDesk, AJumpRisesAndLandsWithSounds) {
    Press(Key::Space);
    float highest = 0;
    // The top of the jump falls on no known frame, so the height is sampled after each one. By the
    // last of the 90 frames the player must be down again.
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        highest = std::max(highest, Player().Position().y);
    }
    EXPECT_GT(highest, 0.4f);
    EXPECT_NEAR(Player().Position().y, 0, 0.02);
    EXPECT_THAT(sounds, testing::IsSupersetOf({"jump", "land"}));
}

TEST_F(AtTheDesk, OffTheEdgeItFallsFasterAndFaster) {
    // The floor is 100 m wide around the origin and ends at z = 50, so the short walk has only 0.2
    // m to go before the edge.
    Player().SetPosition({0, 0, 49.8f});
    Walker().InitMouseLook();
    Press(Key::W, 0.3);
    Wait(1);
    const float afterOne = Player().Position().y;
    Wait(2.5);
    EXPECT_LT(afterOne, -2);
    // From rest, a pull of 9.81 m/s² covers at most about 71 m in these 3.8 s, so passing -100
    // takes a stronger acceleration than that.
    EXPECT_LT(Player().Position().y, -100) << "low enough for a respawn";
}

TEST_F(AtTheDesk, TheRightButtonLooksAndThePitchStopsStraightUp) {
    MoveMouse({640, 360});
    MoveMouseBy({100, 0});
    EXPECT_NEAR(Player().EulerAngles().y, 0, 1e-3) << "no look without the button";

    Hold(MouseButton::Right);
    EXPECT_TRUE(Input::IsCursorLocked());
    MoveMouseBy({100, 0}, 0.2);
    EXPECT_NEAR(DeltaAngle(0, Player().EulerAngles().y), 20, 0.5);
    // The sideways move of 100 turned the player by 20 degrees, or 0.2 per unit. At that rate 2000
    // would pitch the view by 400 degrees, so -90 shows the clamp. Yaw turns the whole player,
    // pitch only the eyes.
    MoveMouseBy({0, 2000}, 0.5);
    EXPECT_NEAR(DeltaAngle(0, Eyes().LocalEulerAngles().x), -90, 0.5);
    Release(MouseButton::Right);
    EXPECT_FALSE(Input::IsCursorLocked());

    // The look has already turned the player by about 20 degrees. A remembered look angle must not
    // overwrite a rotation set by other code on the next step.
    Player().SetEulerAngles({0, 90, 0});
    Step();
    EXPECT_NEAR(Player().EulerAngles().y, 90, 1e-3) << "a turn from elsewhere is kept";
}

TEST_F(AtTheDesk, SwitchedOffItNeitherWalksNorLooks) {
    Modes().EnableMovement(false);
    Modes().EnableMouseLook(false);
    EXPECT_NEAR(SpeedWith({Key::W}), 0, 1e-3);
    Hold(MouseButton::Right);
    MoveMouseBy({100, 0}, 0.2);
    EXPECT_NEAR(Player().EulerAngles().y, 0, 1e-3);
    Release(MouseButton::Right);

    Modes().EnableMovement(true);
    Modes().EnableMouseLook(true);
    EXPECT_NEAR(SpeedWith({Key::W}), 2, 0.1);
}

TEST_F(AtTheDesk, WalkingPushesALooseBox) {
    // The near face of the box is at z = 1.25, well within the roughly 2 m that the walk covers.
    // Ending beyond 1.6 means it was pushed by at least 0.1 m.
    const auto box = test.Add(R"({ "position": [0, 0.25, 1.5], "BoxCollider": { "size": 0.5 }, "RigidBody": {} })");
    SpeedWith({Key::W});
    EXPECT_GT(box->Position().z, 1.6f);
}

TEST_F(AtTheDesk, FlightNeedsAnAvatarAndCoastsToAStop) {
    // Without an animation controller the toggle does nothing and leaves the mode as it was; the
    // same call succeeds once GiveAvatar has set one.
    Modes().ToggleMovementMode();
    EXPECT_EQ(Modes().CurrentMode(), Mode::Grounded);

    GiveAvatar();
    Modes().ToggleMovementMode();
    EXPECT_EQ(Modes().CurrentMode(), Mode::Flight);
    const float eyes = ObjectAt("Player/Head").Position().y;
    Hold(Key::Space);
    Hold(Key::LeftControl);
    Wait(1);
    Release(Key::LeftControl);
    Release(Key::Space);
    const float released = ObjectAt("Player/Head").Position().y;
    EXPECT_GT(released, eyes + 1) << "up wins over down";
    Wait(0.5);
    const float coasted = ObjectAt("Player/Head").Position().y;
    EXPECT_GT(coasted, released);
    Wait(3);
    // The comparison is exact on purpose: the coasting has to end in a complete standstill within
    // half a second of release, not in an ever slower drift.
    EXPECT_EQ(ObjectAt("Player/Head").Position().y, coasted) << "and stops";

    Modes().ToggleMovementMode();
    // The mode changes back at once, but the player is still more than a metre up and needs time
    // to fall.
    Wait(2);
    EXPECT_EQ(Modes().CurrentMode(), Mode::Grounded);
    EXPECT_NEAR(Player().Position().y, 0, 0.02) << "fallen back to the floor";
    EXPECT_NEAR(Eyes().LocalPosition().y, 1.65f, 1e-3);
}

TEST_F(AtTheDesk, AForcedModeHoldsUntilReleased) {
    GiveAvatar();
    Modes().SetForcedNoFlightMode(true);
    Modes().ToggleMovementMode();
    EXPECT_EQ(Modes().CurrentMode(), Mode::Grounded);

    // Forcing flight switches the mode immediately and clears the opposite force set above, so the
    // later call wins.
    Modes().SetForcedFlightMode(true);
    EXPECT_EQ(Modes().CurrentMode(), Mode::Flight);
    EXPECT_FALSE(Modes().ForcedNoFlightMode());
    Modes().ToggleMovementMode();
    // Two frames pass before the check, so a toggle that only took effect on a later update would
    // show up too.
    Step(2);
    EXPECT_EQ(Modes().CurrentMode(), Mode::Flight);

    // Lifting the force is enough to return to Grounded; no toggle is needed.
    Modes().SetForcedFlightMode(false);
    Step(2);
    EXPECT_EQ(Modes().CurrentMode(), Mode::Grounded);
}

TEST_F(AtTheDesk, TheWheelJumpsBetweenFirstPersonAndTheViewFromBehind) {
    PlayerViewChanger& view = *PlayerViewChanger::Instance();
    struct Case {
        float from, scroll, to;
    };
    // A scroll of 0.1 moves the target by 0.8 m, from 3 to 3.8. At that rate a whole unit from 5.9
    // would pass the limit, so it stops at 6. Near the head the view jumps instead: 0 goes
    // straight out to 1.5, and inward steps from 1.5 or 1.6 end at 0, which is first person.
    for (const Case c : {Case{0, 1, 1.5f}, Case{1.5f, -1, 0}, Case{1.6f, -1, 0}, Case{3, 0.1f, 3.8f}, Case{5.9f, 1, 6},
                         Case{0.1f, -1, 0}}) {
        view.SetTargetDistance(c.from);
        view.AdjustZoom(c.scroll);
        EXPECT_NEAR(view.TargetDistance(), c.to, 0.05) << "from " << c.from << " by " << c.scroll;
    }
    view.SetTargetDistance(3);
    // Forcing first person drops the target from 3 to 0 at once, and zooming out has no effect
    // while the force is on.
    view.SetIsForcedFirstPersonView(true);
    EXPECT_EQ(view.TargetDistance(), 0);
    view.AdjustZoom(1);
    EXPECT_EQ(view.TargetDistance(), 0);
}

/// The desktop player with the application's hot keys.
class AtTheDeskWithHotkeys : public AtTheDesk {
protected:
    AtTheDeskWithHotkeys() : AtTheDesk(R"({ "name": "Shell", "HotkeyManager": {} },)") {}
};

// Outside a room the view rests, so this only shows that the view key reaches the view at all.
TEST_F(AtTheDeskWithHotkeys, TheViewKeyReachesTheView) {
    EXPECT_TRUE(HotkeyManager::Instance()->OnChangePlayerViewHotkeyDown.HasListeners());
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

/// The desktop player in a furnished studio, with a table to bump into and pictures to take.
class InTheStudio : public testing::Test, public PersonAtEngine {
protected:
    InTheStudio()
        : PersonAtEngine([](Registry& types) {
              RegisterUpToInteraction(types);
              RegisterPresence(types);
          }) {
        Time::SetPhysicsStep(1.f / 60);
        test.Load(R"({ "template": "furniture/studio" }, { "template": "furniture/table", "position": [0, 0, 2.8] },
                     { "template": "furniture/plant-fig", "position": [-1.6, 0, 3.2] },
                     { "template": "furniture/shelf-filled", "position": [1.8, 0, 3.6], "rotation": [0, 180, 0] },
                     { "template": "rigs/desktop-player", "name": "Player", "position": [0, 0, 0.4] },
                     { "template": "ui/events" })");
        Wait(1);
    }

    void Picture(std::string_view name) {
        // It is enough that the variable is set, whatever its value. Without it the test graphics
        // are not even requested, so the checks run the same way with or without pictures.
        if (std::getenv("ORVANE_PICTURES")) KeepPicture(UseTestGraphics().CaptureScreen(), name);
    }
};

TEST_F(InTheStudio, ATableStopsTheWalkerAndCrouchingLowersTheView) {
    Picture("desktop-player-standing");
    Hold(Key::W);
    // At 2 m/s, three seconds from z = 0.4 would end near 6.4, far beyond the table at 2.8. Ending
    // between 1.6 and 2.6 therefore means the table stopped the player.
    Wait(3);
    Release(Key::W);
    const SceneObject& player = ObjectAt("Player");
    EXPECT_LT(player.Position().z, 2.6f) << "stopped in front of the table";
    EXPECT_GT(player.Position().z, 1.6f);
    EXPECT_NEAR(player.Position().y, 0, 0.05);

    const float eyes = ObjectAt("Player/Head").Position().y;
    Press(Key::X);
    Wait(0.5);
    // 0.65 is the drop from the standing eye height of 1.65 to the crouched 1.0.
    EXPECT_NEAR(ObjectAt("Player/Head").Position().y, eyes - 0.65f, 0.05);
    Picture("desktop-player-crouched");
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

/// What stands behind the head, and how far back the view from behind may then go.
struct Behind {
    // One scene object as JSON, placed last in the scene list, so it must not end with a comma.
    std::string_view scene;
    // Metres behind the eyes. The wall is centred at z = -1 and 0.1 thick, so its near face is at
    // -0.95 and farthest is 0.95. The sign 1.5 m to the side blocks nothing and leaves almost the
    // whole 3 m.
    float nearest, farthest;
};

/// The own player in a session, with something some way behind the head.
class BehindTheHead : public testing::TestWithParam<Behind> {
protected:
    /// The camera's distance behind the eyes once a view from 3 m behind has settled.
    float SettledDistance() {
        session.AddFile("me.jsonc", R"({ "NetworkObject": {}, "OrvanePlayer": {} })");
        // The text goes through fmt, so literal braces are doubled; only the last pair is replaced
        // by the scene under test.
        TestPeer& me = session.Join(
            fmt::format(R"({{ "name": "Floor", "position": [0, -0.5, 0], "BoxCollider": {{ "size": [20, 1, 20] }} }},
                           {{ "template": "rigs/desktop-player", "name": "Player" }}, {})",
                        GetParam().scene));
        me.Spawn<Common::OrvanePlayer>("me.jsonc", {.inputAuthority = me.Id()});
        session.Run(1);
        me.Use();
        PlayerViewChanger::Instance()->SetTargetDistance(3);
        session.Run(3);
        // The view goes back along the negative local z of the eyes, so the sign is flipped to
        // give a positive distance.
        return -FindFirst<PlayerViewChanger>()->Owner().FindChild("Eyes/Head")->LocalPosition().z;
    }

    TestSession session{[](Registry& types) {
        RegisterUpToInteraction(types);
        RegisterPresence(types);
        types.Add<Common::OrvanePlayer>();
    }};
};

TEST_P(BehindTheHead, TheViewFromBehindStopsInFrontOfWhatIsThere) {
    const float distance = SettledDistance();
    // The lower bound catches a camera pulled right into the head, the upper one a camera that
    // reaches the obstacle or goes through it.
    EXPECT_GE(distance, GetParam().nearest);
    EXPECT_LE(distance, GetParam().farthest);
}

// Signs are panels without colliders; from behind, one would hide the whole view.
INSTANTIATE_TEST_SUITE_P(
    DesktopPlayer, BehindTheHead,
    testing::Values(
        Behind{R"({ "name": "Wall", "position": [0, 1.5, -1], "BoxCollider": { "size": [4, 3, 0.1] } })", 0.5f, 0.95f},
        Behind{R"({ "template": "stations/sign", "position": [0, 1.45, -1], "with": { "title": "Back" } })", 0.5f,
               0.98f},
        Behind{R"({ "template": "stations/sign", "position": [0, 1.45, -1], "rotation": [0, 180, 0],
                    "with": { "title": "Face" } })",
               0.5f, 0.98f},
        Behind{R"({ "template": "stations/sign", "position": [1.5, 1.45, -1], "with": { "title": "Aside" } })", 2.9f,
               3.f}));

}  // namespace
}  // namespace Orvane
