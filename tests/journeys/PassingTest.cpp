/*
 * Puts two headset users into one shared playground and checks that what one of them grabs, hands
 * over or touches looks right from the other's side too. Each user has a world of their own, and
 * global lookups such as FindByName or RoomController::instance() answer for the user last made
 * current with Use(), so code that reads a world switches to its user first. The second user joins
 * the first by being given the same `stage`. Each test ends with a check for unexpected logged
 * errors.
 */
#include "engine/scene/Search.h"
#include "presence/network/grabbing/NetworkGrabbable.h"
#include "presence/players/OrvaneAvatarSync.h"
#include "rooms/lifecycle/RoomController.h"
#include "support/app/TestUser.h"

namespace Orvane {
namespace {

using namespace support;
using engine::DeviceButton;
using engine::HandSide;

/// A user in a headset in the shared playground.
class Colleague : public TestUser {
public:
    // Returns only once the user has arrived in the playground, so tests may look up its objects
    // straight away. The start room has to be there before EnterRoom is called.
    explicit Colleague(Options options) : TestUser(With(std::move(options))) {
        Wait(0.2);
        WaitFor([] { return RoomController::InStartroom() && Scenes::Find("start-room"); });
        Use();
        RoomController::instance()->EnterRoom("playground", "playground", LoadMode::OnlinePlatform, true);
        WaitFor([] { return !RoomController::InStartroom() && !RoomController::instance()->IsLoading(); });
    }

    void WaitFor(const std::function<bool()>& condition, double seconds = 20) {
        // Throws because a gtest ASSERT cannot be used in a constructor, where this is called too;
        // a timeout thus ends the test at once.
        if (!WaitUntil(condition, seconds)) throw Error("Waited in vain; the log ends with: {}", log.back().text);
    }

    SceneObject& Cube() {
        Use();
        return *FindByName("Passing cube");
    }

    /// Where `other`'s player object holds its right hand, as this user sees it.
    Vec3 RightHandOf(Colleague& other) {
        // The id is read in the other's world and the avatar bearing it is then looked up in this
        // one, so the order of the two Use() calls matters.
        other.Use();
        const PlayerId id = FindFirst<NetworkRunner>()->LocalPlayer();
        Use();
        for (const Ref<OrvaneAvatarSync>& player : FindAll<OrvaneAvatarSync>())
            if (player->IsSpawned() && player->NetObject()->InputAuthority() == id)
                return player->Owner().FindChild("Right hand")->Position();
        throw Error("No player of the other user");
    }

    // The grip stays closed afterwards; the caller ends the hold with Release.
    void Grab(SceneObject& object) {
        MoveHand(HandSide::Right, object.Position());
        Hold(HandSide::Right, DeviceButton::Grip);
        Wait(0.5);
    }

    std::vector<std::string> UnexpectedErrors() {
        auto found = TakeErrors();
        std::erase_if(found, [](const std::string& error) { return error.starts_with("Initializing XR Failed"); });
        return found;
    }

private:
    // Static because it runs while the base class's argument is made, before this object has any
    // usable members.
    static Options With(Options options) {
        options.vr = true;
        return options;
    }
};

float Apart(Vec3 a, Vec3 b) {
    return (a - b).Length();
}

TEST(Passing, AnnGrabsTheCubeBobSeesItInHerHandAndTakesItOver) {
    Colleague ann({});
    Colleague bob({.stage = ann.options.stage});
    ann.Grab(ann.Cube());
    ann.MoveHand(HandSide::Right, ann.Cube().Position() + Vec3{0, 0.4f, 0}, 0.5);
    bob.Wait(1);
    EXPECT_LT(Apart(bob.Cube().Position(), bob.RightHandOf(ann)), 0.12f) << "Bob sees it in Ann's hand";
    EXPECT_GT(bob.Cube().Position().y, 0.3f);

    // Ann's grip is still closed here, so Bob takes the cube out of her hand and does not pick up
    // one she dropped.
    bob.Grab(bob.Cube());
    bob.MoveHand(HandSide::Right, bob.Cube().Position() + Vec3{0.5f, 0, 0}, 0.5);
    ann.Wait(1);
    bob.Use();
    EXPECT_TRUE(bob.Cube().GetComponent<XR::Shared::Grabbing::NetworkGrabbable>()->HasStateAuthority());
    EXPECT_LT(Apart(ann.Cube().Position(), ann.RightHandOf(bob)), 0.12f) << "and Ann sees it in Bob's";
    ann.Release(HandSide::Right, DeviceButton::Grip);
    bob.Release(HandSide::Right, DeviceButton::Grip);
    ann.Wait(0.5);
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
    EXPECT_THAT(bob.UnexpectedErrors(), testing::IsEmpty());
}

TEST(Passing, WhenTheHolderLeavesTheOtherTakesTheCube) {
    Colleague ann({});
    Colleague bob({.stage = ann.options.stage});
    ann.Grab(ann.Cube());
    ann.Wait(0.5);
    ann.Use();
    // She leaves without opening her hand. Bob never grabs the cube, so authority has to reach him
    // through her going.
    RoomController::instance()->GotoStartroom(false);
    bob.WaitFor([&] {
        bob.Use();
        return bob.Cube().GetComponent<XR::Shared::Grabbing::NetworkGrabbable>()->HasStateAuthority();
    });
    ann.WaitFor([] { return RoomController::InStartroom(); });
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
    EXPECT_THAT(bob.UnexpectedErrors(), testing::IsEmpty());
}

TEST(Passing, ATouchedButtonLightsTheLampForBoth) {
    Colleague ann({});
    Colleague bob({.stage = ann.options.stage});
    ann.Use();
    const Vec3 cap = FindByName("Lamp")->FindDescendant("Cap")->Position();
    // Subtracting this offset from the cap brings the fingertip there, not the hand's origin: with
    // a tip 0.1 ahead of the hand, the hand stops 0.1 short. It is a world-space difference, so it
    // holds only while the hand keeps its rotation.
    const auto fingertipOffset = [&] {
        ann.Use();
        const Ref<SceneObject> hand = FindByName("Player/VR/Right hand");
        return hand->FindDescendant("Fingertip")->Position() - hand->Position();
    };
    ann.MoveHand(HandSide::Right, cap + Vec3{0, 0.15f, 0});
    ann.MoveHand(HandSide::Right, cap - fingertipOffset(), 0.3);
    ann.Wait(0.3);
    ann.MoveHand(HandSide::Right, cap + Vec3{0, 0.2f, 0});
    bob.Wait(1);
    for (Colleague* user : {&ann, &bob}) {
        user->Use();
        EXPECT_TRUE(FindByName("Lamp")->FindChild("Glow")->ActiveSelf());
    }
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
    EXPECT_THAT(bob.UnexpectedErrors(), testing::IsEmpty());
}

TEST(Passing, AClosedHandPicksUpTheCatchingBallAndOpeningItLetsTheBallFly) {
    Colleague ann({});
    Colleague bob({.stage = ann.options.stage});
    ann.Use();
    SceneObject& ball = *FindByName("Catching ball");
    const Vec3 start = ball.Position();
    ann.Grab(ball);
    ann.MoveHand(HandSide::Right, start + Vec3{0, 0.4f, 0}, 0.5);
    bob.Wait(1);
    bob.Use();
    EXPECT_LT(Apart(FindByName("Catching ball")->Position(), bob.RightHandOf(ann)), 0.12f)
        << "Bob sees it in Ann's hand";

    ann.Release(HandSide::Right, DeviceButton::Grip);
    bob.Wait(1.5);
    bob.Use();
    // The ball was raised 0.4 above its start, so it has to drop by about 0.35 or more to pass.
    EXPECT_LT(FindByName("Catching ball")->Position().y, start.y + 0.05f) << "it fell once let go";
    EXPECT_THAT(ann.UnexpectedErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Orvane
