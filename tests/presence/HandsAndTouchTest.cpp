/*
 * Exercises hand poses, touch buttons, hand fading and the body under the head by setting commands
 * or transforms directly, then reading animator values, events, material colours and positions.
 * Each test builds its own small scene on a fresh engine. Most results are read only after a step,
 * because the components do their work in the frame update, not in the setter.
 */
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "presence/Register.h"
#include "presence/hands/AnimatedHandRepresentation.h"
#include "presence/touch/PresenceBehaviours.h"
#include "presence/touch/Touchable.h"
#include "rooms/players/LocalPlayer.h"
#include "support/interaction/Interacting.h"

namespace XR::Shared {
namespace {

using namespace support;
using Rig::HandCommand;
using SimpleHands::AnimatedHandRepresentation;

struct HandsAndTouch : testing::Test {
    TestEngine test{[](Registry& types) {
        RegisterUpToInteraction(types);
        Orvane::RegisterPresence(types);
    }};
};

TEST_F(HandsAndTouch, AHandCommandPosesTheHandWhileItIsSeen) {
    test.Load(R"({ "name": "Eye", "position": [0, 0, -1], "Camera": {} },
                 { "template": "presence/network-hand", "name": "Hand" })");
    auto& hand = At<AnimatedHandRepresentation>("Hand");
    const Animator& animator = *hand.handAnimator;
    const int point = animator.LayerIndex("Point Layer");
    struct Case {
        HandCommand command;
        float pointWeight, pinch;
    };
    // With the trigger pulled, the point weight is what is left of it: 1 - 1 = 0 and 1 - 0.6 =
    // 0.4. The last two cases differ only in the slight grip of 0.05, which lifts the pinch from
    // 0.6 to 1 and leaves the point weight alone.
    const Case cases[] = {
        {{.indexTouchedCommand = 1}, 0.25f, 1},                            // A resting finger half bends.
        {{.thumbTouchedCommand = 1, .triggerCommand = 1}, 0, 1},           // Pinched twice over: 1 - (1 - 1).
        {{.thumbTouchedCommand = 1, .triggerCommand = 0.6f}, 0.4f, 0.6f},  // Pinches 0.4.
        {{.thumbTouchedCommand = 1, .gripCommand = 0.05f, .triggerCommand = 0.6f}, 0.4f, 1},
    };
    for (const Case& c : cases) {
        hand.SetHandCommand(c.command);
        test.Step();
        EXPECT_NEAR(animator.LayerWeight(point), c.pointWeight, 1e-5);
        EXPECT_NEAR(animator.GetFloat("Pinch"), c.pinch, 1e-5);
    }

    // The eye stands at z = -1 looking towards the hand at the origin; half a turn puts the hand
    // behind it and out of view.
    FindByName("Eye")->SetEulerAngles({0, 180, 0});
    test.Step();
    const float flex = animator.GetFloat("Flex");
    hand.SetHandCommand({.gripCommand = 1, .poseCommand = 2});
    test.Step(2);
    EXPECT_EQ(animator.GetFloat("Flex"), flex) << "unseen, it keeps its pose";
    // The command given while the hand was unseen is kept. Turning back is enough for it to be
    // applied, without setting it again.
    FindByName("Eye")->SetEulerAngles({0, 0, 0});
    test.Step(2);
    EXPECT_EQ(animator.GetFloat("Flex"), 1);
    EXPECT_EQ(animator.GetInteger("Pose"), 2);

    // Hidden, it still poses for a model in view that copies its fingers.
    hand.DisplayMesh(false);
    hand.SetHandCommand({.gripCommand = 0.5f});
    test.Step(2);
    EXPECT_EQ(animator.GetFloat("Flex"), 1) << "hidden";
    // Being seen is now judged by this other renderer, although the hand's own mesh stays hidden.
    // The waiting grip of 0.5 is then applied.
    hand.standIn = test.Add(R"({ "template": "presence/network-hand" })")->GetComponentInChildren<Renderer>();
    test.Step(2);
    EXPECT_EQ(animator.GetFloat("Flex"), 0.5f) << "its stand-in is seen";
}

TEST_F(HandsAndTouch, AButtonFiresOnceForTwoFingersAndHoldsBackQuickRepeats) {
    auto& button = *test.Add(R"({ "Touchable": {} })")->GetComponent<Touch::Touchable>();
    auto& index = *test.Add(R"({ "Toucher": {} })")->GetComponent<Touch::Toucher>();
    auto& middle = *test.Add(R"({ "Toucher": {} })")->GetComponent<Touch::Toucher>();
    std::string events;
    button.onTouch.Subscribe([&] { events += "T"; });
    button.onUnTouch.Subscribe([&] { events += "U"; });
    test.Run(1);

    button.OnTouchStart(index);
    button.OnTouchStart(middle);
    // The middle finger is still on the button, so the touch goes on and no end is fired; only the
    // last finger to leave ends it.
    button.OnTouchEnd(index);
    EXPECT_EQ(events, "T");
    EXPECT_TRUE(button.buttonStatus);
    button.OnTouchEnd(middle);
    EXPECT_EQ(events, "TU") << "the end of a fired touch always fires";
    EXPECT_FALSE(button.buttonStatus);

    // A touch 0.2 s after the last end still counts as contact but fires nothing, and its end
    // stays silent too. After the 0.4 s pauses further down, both events fire again.
    test.Run(0.2);
    button.OnTouchStart(index);
    EXPECT_TRUE(button.IsIncontact);
    test.Run(0.05);
    button.OnTouchEnd(index);
    EXPECT_EQ(events, "TU") << "too soon after the last touch and its end";

    button.isToggleButton = true;
    // The first touch switches the button on and the second switches it off, while each still
    // fires its own start and end. That adds TUTU to the earlier TU.
    for (int touch = 0; touch < 2; ++touch) {
        test.Run(0.4);
        button.OnTouchStart(index);
        button.OnTouchEnd(index);
    }
    EXPECT_EQ(events, "TUTUTU");
    EXPECT_FALSE(button.buttonStatus) << "a toggle touched twice is off";
}

TEST_F(HandsAndTouch, TheTrackedHandShowsAsTheAvatarsHandDriftsAway) {
    test.Load(R"({ "template": "presence/network-hand", "name": "Tracked" }, { "name": "Avatar hand" },
                 { "template": "presence/network-hand", "name": "Other" },
                 { "ChangeVisibilityOnDistance": { "vrHand": "/Tracked", "avatarHand": "/Avatar hand" } })");
    test.Step();
    struct Case {
        float distance, alpha;
    };
    // The values fit a straight ramp that starts at 0.15 m and is full at 0.5 m: (0.325 - 0.15) /
    // 0.35 = 0.5. Nearer than that the alpha stays 0, farther away it stays 1.
    for (const Case c : {Case{0.1f, 0}, Case{0.15f, 0}, Case{0.325f, 0.5f}, Case{0.7f, 1}}) {
        FindByName("Avatar hand")->SetPosition({c.distance, 0, 0});
        test.Step();
        EXPECT_NEAR(ObjectAt("Tracked").GetComponentInChildren<SkinnedMeshRenderer>()->SharedMaterial()->GetColor().a,
                    c.alpha, 1e-4)
            << c.distance;
    }
    EXPECT_NE(ObjectAt("Other").GetComponentInChildren<SkinnedMeshRenderer>()->SharedMaterial()->GetColor().a, 0)
        << "it faded a copy of its own";
}

TEST_F(HandsAndTouch, ABodyHangsBelowTheNeckAndTurnsWithTheHeadsYawAlone) {
    test.Load(R"({ "name": "Head", "position": [1, 1.7, 0], "rotation": [30, 90, 10] },
                 { "name": "Body", "Quendral.Orvane.BodyMovement": { "headAnchor": "/Head" } })");
    test.Step();
    const SceneObject& head = *FindByName("Head");
    // The neck offset is taken in the head's own frame and so moves with pitch and roll. The
    // further 0.3 m goes straight down in the world, however the head is tilted.
    EXPECT_THAT(FindByName("Body")->Position(),
                IsNear(head.TransformPoint({0, -0.25f, -0.1f}) + Vec3{0, -0.3f, 0}, 1e-4));
    // Of the head's rotation of 30, 90 and 10 degrees only the yaw of 90 is left, so nodding or
    // tilting does not tip the body.
    EXPECT_THAT(FindByName("Body")->Rotation(), IsNear(Quat::Euler(0, 90, 0), 1e-3));
}

TEST_F(HandsAndTouch, TheRigsPlaceholderHandsGoOnceAnAvatarHasCome) {
    test.Load(R"({ "template": "rigs/player", "name": "Player" })");
    test.TakeErrors();
    auto& hands = *Orvane::LocalPlayerHandsController::Instance();
    ASSERT_TRUE(hands.localPlayerHandModelLeft && hands.localPlayerHandModelRight);
    EXPECT_TRUE(hands.localPlayerHandModelLeft->IsInside(ObjectAt("VR/Left hand")));
    hands.HideLocalPlayerHands();
    for (const auto& model : {hands.localPlayerHandModelLeft, hands.localPlayerHandModelRight}) {
        // Inactive children are included, so that a renderer left enabled on one of them cannot
        // draw once it is activated.
        for (const auto& drawn : model->GetComponentsInChildren<Renderer>(Inactive::Include))
            EXPECT_FALSE(drawn->Enabled()) << "the placeholder draws nothing";
        // Hiding may only switch off renderers. Deactivating the model or its fingertip would also
        // end the pressing.
        EXPECT_TRUE(model->ActiveSelf() && model->FindDescendant("Fingertip")->ActiveSelf()) << "and still presses";
    }
}

TEST_F(HandsAndTouch, ASecondCanvasRayRemovesItself) {
    test.Load(
        R"({ "name": "First", "TavorinCurvedCanvasRay": {} }, { "name": "Second", "TavorinCurvedCanvasRay": {} })");
    // Both rays come from the same load, and the extra one is gone after a single step, with the
    // instance still pointing at the first.
    test.Step();
    EXPECT_FALSE(FindByName("Second"));
    EXPECT_EQ(Tavorin::TavorinCurvedCanvasRay::instance()->Name(), "First");
}

}  // namespace
}  // namespace XR::Shared
