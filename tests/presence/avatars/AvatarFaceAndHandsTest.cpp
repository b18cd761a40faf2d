/*
 * Checks how avatars move: blinking and mouth shapes on a face, finger rotations copied from a
 * tracked hand, and gestures eased into the commands a hand sends. The tests set a clock time,
 * source bones or a target gesture, let the engine step and compare what comes out. The gesture
 * part replaces controller and hand with doubles that give fixed input and keep each written
 * command, so the course of the easing can be read afterwards.
 */
#include "engine/anim/model/Model.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/scene/content/Library.h"
#include "presence/avatars/AvatarFace.h"
#include "presence/avatars/AvatarHands.h"
#include "support/presence/avatars/AvatarFixture.h"

namespace Orvane {
namespace {

class FaceAndHands : public AvatarTest {
protected:
    // Setup needs the head's renderer, whose mesh carries the blend shapes that the controller
    // looks up by name.
    Ref<AvatarBlendShapeController> Face() {
        model = LoadAsset<Model>(fmt::format("avatars/{}.glb", amara))->Instantiate({}, false);
        const auto head = model->FindDescendant("Renderer_Head")->GetComponent<SkinnedMeshRenderer>();
        const auto face = model->AddComponent<AvatarBlendShapeController>();
        face->Setup(head);
        return face;
    }
    float Closed(const Ref<AvatarBlendShapeController>& face) {
        return face->GetBlendshapeWeight(AvatarBlendShapeController::BlendShapeTag::EYELEFTCLOSED);
    }

    Ref<SceneObject> model;
};

TEST_F(FaceAndHands, EyesCloseForAFifthOfASecondEveryFourSeconds) {
    const auto face = Face();
    // The engine clock started at 0 with this test.
    const std::pair<double, float> moments[] = {{3.9, 0}, {4.05, 1}, {4.15, 1}, {4.25, 0}, {7.9, 0}, {8.05, 1}};
    // A blink starts by 4.05 and is over by 4.25. The next is running at 8.05, so the four seconds
    // count from start to start, not from when the eyes open.
    for (const auto& [time, closed] : moments) {
        engine.RunUntil([&] { return Time::Now() >= time; });
        EXPECT_EQ(Closed(face), closed) << time;
        EXPECT_EQ(face->GetBlendshapeWeight(AvatarBlendShapeController::BlendShapeTag::EYERIGHTCLOSED), closed) << time;
    }
    // The last moment left the eyes shut. Disabling has to open them by itself, because no step
    // follows.
    face->SetEnabled(false);  // While closed.
    EXPECT_EQ(Closed(face), 0);
    EXPECT_TRUE(face->eyesAreOpen);

    face->SetMouthOpenValue(0.6f);
    EXPECT_FLOAT_EQ(face->GetBlendshapeWeight(AvatarBlendShapeController::BlendShapeTag::MOUTOPEN), 0.6f);
    face->blendshapes[2].name = "noSuchShape";
    // A new name takes effect through Setup, which looks the shapes up again; index -1 marks a
    // shape that was not found, and its weight then reads 0.
    face->Setup();
    EXPECT_EQ(face->blendshapes[2].index, -1);
    face->SetMouthOpenValue(1);  // Left alone.
    EXPECT_EQ(face->GetBlendshapeWeight(AvatarBlendShapeController::BlendShapeTag::MOUTOPEN), 0);
}

TEST_F(FaceAndHands, FingerRotationsCarryOverAndPairsWithoutBonesAreDropped) {
    const auto source = engine.Add(R"({ "name": "Tracked hand", "children": [{ "name": "hands:b_l_index1",
        "children": [{ "name": "hands:b_l_index2" }] }] })");
    // The quarter turn shows that world rotations are carried over: the first bone must end at 40
    // degrees about x with no trace of the 90.
    const auto target = engine.Add(R"({ "name": "Avatar hand", "rotation": [0, 90, 0], "children": [
        { "name": "LeftHandIndex1", "children": [{ "name": "LeftHandIndex2" }] }] })");
    const auto offsets = std::make_shared<JointOffsets>();
    offsets->Add("hands:b_l_index1", "LeftHandIndex1", Quat::identity);
    // There is no such bone under the target, so of the three pairs two remain at run time.
    offsets->Add("hands:b_l_index2", "NoSuchBone", Quat::identity);
    offsets->Add("hands:b_l_index2", "LeftHandIndex2", Quat::Euler(0, 0, 10));
    const auto transfer = engine.Add("{}")->AddComponent<TransferJointRotation>([&](TransferJointRotation& t) {
        t.jointOffsets = offsets;
        t.source = source;
        t.target = target;
    });
    source->FindDescendant("hands:b_l_index1")->SetLocalEulerAngles({40, 0, 0});
    source->FindDescendant("hands:b_l_index2")->SetLocalEulerAngles({30, 0, 0});
    engine.Step();
    EXPECT_EQ(transfer->runtimeJointOffsets.size(), 2u);
    // The first bone's offset is the identity, so it equals its source. The second multiplies its
    // parent's turn, its own turn and, last, its 10 degree offset; another order would give
    // another rotation.
    EXPECT_THAT(target->FindDescendant("LeftHandIndex1")->Rotation(), IsNear(Quat::Euler(40, 0, 0), 0.01f));
    EXPECT_THAT(target->FindDescendant("LeftHandIndex2")->Rotation(),
                IsNear(Quat::Euler(40, 0, 0) * Quat::Euler(30, 0, 0) * Quat::Euler(0, 0, 10), 0.01f));
    EXPECT_EQ(engine.Logged("Joint rotation transfer"), 0);

    transfer->source = {};
    // Two steps, two messages: the complaint comes on each frame.
    engine.Step(2);
    EXPECT_EQ(engine.Logged("Joint rotation transfer: Target or source is missing."), 2);
}

TEST_F(FaceAndHands, TheFixedFingerMapCoversFifteenBonesAHand) {
    const auto hand = engine.Add(R"({ "AvatarHandAnimationTransfer": { "hand": "Right" } })")
                          ->GetComponent<AvatarHandAnimationTransfer>();
    // Three bones for each of five fingers. An assertion, because entry 14 is read next. In the
    // left list, entry 7 = 2 * 3 + 1 is the third finger's second bone.
    ASSERT_EQ(hand->RightHandBoneTethers.size(), 15u);
    EXPECT_EQ(hand->RightHandBoneTethers[0].sourceBoneName, "hands:b_r_index1");
    EXPECT_EQ(hand->RightHandBoneTethers[14].targetBoneName, "RightHandThumb3");
    EXPECT_EQ(hand->LeftHandBoneTethers[7].targetBoneName, "LeftHandPinky2");

    // The avatar's and the tracked hand's fingers match by these names.
    const auto avatar = LoadAsset<Model>(fmt::format("avatars/{}.glb", jonas))->Instantiate({}, false);
    const auto tracked = LoadAsset<Model>("models/hand-right.glb")->Instantiate({}, false);
    hand->AssignBones(avatar, tracked);
    // Offsets are taken from the bones as they stand, so this must follow AssignBones and come
    // before the rotation below, or the bend would go into the offset instead of the avatar.
    hand->CalculateWorldOffset();
    for (const auto& tether : hand->RightHandBoneTethers)
        EXPECT_TRUE(tether.Source && tether.Target) << tether.sourceBoneName;
    tracked->FindDescendant("hands:b_r_index2")->Rotate({50, 0, 0});
    engine.Step();
    const auto& index2 = hand->RightHandBoneTethers[1];
    EXPECT_THAT(index2.Target->Rotation(), IsNear(index2.Source->Rotation() * index2.Offset, 0.01f));
}

}  // namespace
}  // namespace Orvane

#include "interaction/controllers/GestureController.h"
#include "presence/avatars/AvatarGestures.h"

namespace Orvane {
namespace {

/// A right controller that is held still.
class StillController : public Tavorin::TOV_Controller {
public:
    static void Describe(Type<StillController>& type) { type.Base<Tavorin::TOV_Controller>(); }
    Vec3 Velocity() const override { return {}; }
    Vec3 AngularVelocity() const override { return {}; }
    Vec2 GetAxis() const override { return {}; }
    float TriggerValue() const override { return 0; }
    float GripValue() const override { return 0; }
    bool isRight() const override { return true; }
};

/// A local hand whose controller input holds the trigger half down.
class TestGestureHand : public Component, public AvatarGestureHand {
public:
    static void Describe(Type<TestGestureHand>&) {}
    bool IsRightHand() const override { return true; }
    bool HasLocalHardwareHand() const override { return local; }
    // The trigger's 0.5 and the pose 3 are what the idle check expects back.
    GestureCommand ReadHandCommand() const override { return {0.2f, 0.3f, 0.4f, 0.5f, 0, 3}; }
    // Appends instead of overwriting, so the test can compare early, middle and last commands.
    void WriteHandCommand(const GestureCommand& command) override { written.push_back(command); }
    void RenderHand() override { ++renders; }

    bool local = true;
    std::vector<GestureCommand> written;
    int renders = 0;
};

TEST_F(AvatarTest, GesturesEaseTheSentHandValuesTowardsTheirPoses) {
    using GESTURE = Tavorin::GestureController::GESTURE;
    engine.Use().Get<Registry>().Add<TestGestureHand, StillController>();
    const auto gestures =
        engine.Add(R"({ "name": "Right controller", "StillController": {}, "GestureController": {} })")
            ->GetComponent<Tavorin::GestureController>();
    const auto hand = engine.Add(R"({ "name": "Hand", "TestGestureHand": {}, "OrvaneGestureToAvatarController": {} })");
    const auto local = hand->GetComponent<TestGestureHand>();
    engine.Run(0.25);
    ASSERT_TRUE(hand->GetComponent<OrvaneGestureToAvatarController>()->controller);
    EXPECT_EQ(local->written.back().pose, 3);  // Idle passes the hand's own values on, once eased in.
    EXPECT_NEAR(local->written.back().trigger, 0.5f, 1e-4f);

    gestures->targetGesture = GESTURE::POINT;
    // Drops what idle has written, so front is the first command on the way to the new pose.
    local->written.clear();
    local->renders = 0;
    engine.Run(0.3);
    ASSERT_GE(local->written.size(), 12u);
    // The pose switches in the first command, but the thumb climbs over several frames and reaches
    // 1 within the 0.3 s.
    EXPECT_EQ(local->written.front().pose, 0);
    EXPECT_GT(local->written.front().thumb, 0.2f);
    EXPECT_LT(local->written.front().thumb, 1);
    EXPECT_LT(local->written[3].thumb, local->written[6].thumb);
    EXPECT_FLOAT_EQ(local->written.back().thumb, 1);
    EXPECT_FLOAT_EQ(local->written.back().trigger, 0);
    EXPECT_EQ(local->renders, int(local->written.size()));  // Each shown at once.

    // A remote player's hand is left to what it receives.
    local->local = false;
    local->written.clear();
    engine.Step(3);
    EXPECT_TRUE(local->written.empty());
}

}  // namespace
}  // namespace Orvane
