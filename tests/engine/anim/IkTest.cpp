/*
 * Tests inverse kinematics on a skeleton made of plain scene objects: the solver for a single
 * limb, the rotation limits, the arm component, the full-body component and the twist relaxer.
 * Humanoid builds the skeleton from a table of joint positions, and the expected values follow
 * from the distances in that table. BodySolving adds a headset and two controllers, which Track()
 * places and Fit() calibrates against, so tracking has to come before fitting. After that, engine
 * steps let the components solve, and the tests read back world positions.
 */
#include "engine/anim/Register.h"
#include "engine/anim/ik/ArmIK.h"
#include "engine/anim/ik/FullBodyIK.h"
#include "engine/anim/ik/RotationLimit.h"
#include "engine/anim/ik/TwistRelaxer.h"
#include "engine/render/Register.h"
#include "support/scene/TestEngine.h"

namespace engine {
namespace {

// A humanoid in the usual layout: facing +z, bones along their y axes, arms held out, 1.7 m to the top of the head.
struct Humanoid {
    Ref<SceneObject> root;
    std::map<std::string, Ref<SceneObject>> bones;

    explicit Humanoid(Ref<SceneObject> parent = {}) {
        root = SceneObject::Create("Person", parent);
        Add("Hips", "", {0, 0.9f, 0});
        Add("Spine", "Hips", {0, 1.0f, 0});
        Add("Spine2", "Spine", {0, 1.2f, 0});
        Add("Neck", "Spine2", {0, 1.4f, 0});
        Add("Head", "Neck", {0, 1.5f, 0});
        Add("HeadTop_End", "Head", {0, 1.7f, 0});
        Add("LeftEye", "Head", {-0.03f, 1.6f, 0.08f});
        Add("RightEye", "Head", {0.03f, 1.6f, 0.08f});
        // Mirrors the limbs about x = 0, with the left side at negative x.
        for (const float x : {-1.f, 1.f}) {
            const std::string side = x < 0 ? "Left" : "Right";
            Add(side + "Shoulder", "Spine2", {0.05f * x, 1.35f, 0});
            Add(side + "Arm", side + "Shoulder", {0.18f * x, 1.35f, 0});
            Add(side + "ForeArm", side + "Arm", {0.44f * x, 1.35f, 0});
            Add(side + "Hand", side + "ForeArm", {0.67f * x, 1.35f, 0});
            Add(side + "HandMiddle1", side + "Hand", {0.76f * x, 1.35f, 0});
            Add(side + "UpLeg", "Hips", {0.09f * x, 0.87f, 0});
            Add(side + "Leg", side + "UpLeg", {0.09f * x, 0.47f, 0.0f});
            Add(side + "Foot", side + "Leg", {0.09f * x, 0.08f, 0});
            Add(side + "ToeBase", side + "Foot", {0.09f * x, 0.0f, 0.12f});
        }
    }

    // The position is given in the root's space, not relative to the parent bone. A parent must be
    // added before its children, as at() throws for a name it doesn't know.
    void Add(const std::string& name, const std::string& parent, Vec3 position) {
        const auto bone = SceneObject::Create(name, parent.empty() ? root : bones.at(parent));
        bone->SetPosition(root->TransformPoint(position));
        bones[name] = bone;
    }
    // Gives the world position and throws for an unknown name. Indexing the map itself, as the
    // tests do to get a bone, would quietly insert an empty reference instead.
    Vec3 operator[](const std::string& name) const { return bones.at(name)->Position(); }
};

class Solving : public testing::Test {
protected:
    auto At(Vec3 expected, float tolerance = 2e-3f) { return IsNear(expected, tolerance); }

    TestEngine engine{[](Registry& registry) {
        RegisterRender(registry);
        RegisterAnim(registry);
    }};
};

TEST_F(Solving, ALimbReachesWhatItCanBendsToThePoleAndKeepsItsBonesAndItsHand) {
    struct Case {
        Vec3 target, pole;
        bool reachable;
    } cases[] = {{{0.5f, 1.35f, 0.2f}, {0, -1, 0}, true},
                 {{0.3f, 1.1f, 0.25f}, {0, 0, -1}, true},
                 {{0.18f, 1.35f, 0.05f}, {0, -1, 0}, true},  // Nearer than the bones allow.
                 {{1.5f, 1.35f, 0}, {0, -1, 0}, false}};
    // The bones are 0.26 and 0.23 m long, so the hand can get from 0.03 to 0.49 m away from the
    // upper arm's joint. The third target is 0.05 m away and is therefore checked for exact
    // arrival, while the last is 1.32 m away.
    for (const Case& each : cases) {
        Humanoid body;
        const auto arm = body.bones["RightArm"], forearm = body.bones["RightForeArm"], hand = body.bones["RightHand"];
        // The hand hangs from the bones that the solver turns, so keeping its world rotation takes
        // a correction after they have moved.
        const Quat handTurn = Quat::Euler(0, 0, 30);
        hand->SetRotation(handTurn);
        ik::Solve({arm, forearm, hand}, {.position = each.target, .pole = each.pole});

        EXPECT_NEAR(Distance(arm->Position(), forearm->Position()), 0.26f, 1e-4f);
        EXPECT_NEAR(Distance(forearm->Position(), hand->Position()), 0.23f, 1e-4f);
        EXPECT_THAT(hand->Rotation(), IsNear(handTurn, 0.01f));
        if (each.reachable && Distance(arm->Position(), each.target) > 0.04f) {
            EXPECT_THAT(hand->Position(), At(each.target));
        } else {
            // Out of reach it points straight at the target.
            EXPECT_GT(
                Dot((hand->Position() - arm->Position()).Normalized(), (each.target - arm->Position()).Normalized()),
                0.999f);
        }
        const Vec3 line = (hand->Position() - arm->Position()).Normalized();
        // Removing the part along the line from shoulder to hand leaves the direction in which the
        // elbow sticks out. In a straight arm that is nearly zero and its direction means nothing,
        // hence the check for a millimetre below.
        const Vec3 elbowOff = ProjectOnPlane(forearm->Position() - arm->Position(), line);
        if (elbowOff.Length() > 1e-3f) EXPECT_GT(Dot(elbowOff, each.pole), 0) << ToText(each.target);
        body.root->Destroy();
    }
}

TEST_F(Solving, AStretchCurveLetsALimbGrowTowardsAFarTarget) {
    Humanoid body;
    const auto arm = body.bones["RightArm"], forearm = body.bones["RightForeArm"], hand = body.bones["RightHand"];
    // The curve maps the distance to the target, in arm lengths, to the share by which the arm may
    // grow.
    const Curve stretch{{{0, 0}, {1, 0.05f}, {1.3f, 0.25f}}};
    // 0.49 m of arm reaching 0.588 m: 1.2 times its length.
    ik::Solve({arm, forearm, hand},
              {.position = arm->Position() + Vec3{0.588f, 0, 0}, .pole = {0, -1, 0}, .stretch = stretch});
    const float reach = Distance(arm->Position(), hand->Position());
    // The arm must grow by more than a tenth, to over 0.539 m, but not beyond what the curve
    // grants at 1.2.
    EXPECT_GT(reach, 0.49f * 1.1f);
    EXPECT_LE(reach, 0.49f * (1 + stretch.Evaluate(1.2f)) + 1e-3f);
}

TEST_F(Solving, LimitsTurnABoneBackIntoItsRange) {
    const auto bone = SceneObject::Create("Bone");
    const auto hinge = bone->AddComponent<RotationLimitHinge>();
    hinge->axis = {1, 0, 0};
    hinge->min = -10;
    hinge->max = 60;
    // Apply() works on a disabled component too, and here it is called by hand after each new
    // rotation.
    hinge->SetEnabled(false);

    struct Case {
        Quat turn, expected;
    } hinges[] = {{Quat::Euler(30, 0, 0), Quat::Euler(30, 0, 0)},
                  {Quat::Euler(100, 0, 0), Quat::Euler(60, 0, 0)},
                  {Quat::Euler(-40, 0, 0), Quat::Euler(-10, 0, 0)},
                  {Quat::Euler(0, 40, 0), Quat::identity}};  // Off the hinge's axis.
    for (const Case& each : hinges) {
        bone->SetLocalRotation(each.turn);
        hinge->Apply();
        EXPECT_THAT(bone->LocalRotation(), IsNear(each.expected, 0.1f));
    }

    const auto coneBone = SceneObject::Create("Cone");
    const auto cone = coneBone->AddComponent<RotationLimitSpline>();
    cone->axis = {0, 1, 0};
    // A constant curve allows the same 30 degrees of tilt in all directions.
    cone->spline = Curve::Constant(30);
    cone->twistLimit = 20;
    coneBone->SetLocalRotation(Quat::Euler(70, 0, 0));
    EXPECT_TRUE(cone->Apply());
    // Measures the tilt alone, as the angle between the bone's axis before and after. Twist about
    // that axis wouldn't show here.
    EXPECT_NEAR(Angle(Vec3::up, coneBone->LocalRotation() * Vec3::up), 30, 0.1f);
    coneBone->SetLocalRotation(Quat::Euler(0, 90, 0));  // Pure twist.
    cone->Apply();
    // Twisting about y doesn't tilt the y axis, so the cone has no objection and the twist limit
    // alone cuts 90 to 20.
    EXPECT_THAT(coneBone->LocalRotation(), IsNear(Quat::Euler(0, 20, 0), 0.1f));

    const auto polygonBone = SceneObject::Create("Polygon");
    const auto polygon = polygonBone->AddComponent<RotationLimitPolygonal>();
    polygon->axis = {0, 0, 1};
    // A square window around the forward axis. Its edge lies 0.5 to the side at a depth of 1,
    // which is about 26.6 degrees. The first rotation below stays inside and must report no
    // change.
    polygon->points = {{0.5f, 0.5f, 1}, {-0.5f, 0.5f, 1}, {-0.5f, -0.5f, 1}, {0.5f, -0.5f, 1}};
    polygonBone->SetLocalRotation(Quat::Euler(10, 10, 0));
    EXPECT_FALSE(polygon->Apply());
    polygonBone->SetLocalRotation(Quat::Euler(0, 80, 0));
    EXPECT_TRUE(polygon->Apply());
    const Vec3 reached = polygonBone->LocalRotation() * Vec3::forward;
    // The corrected direction lies right on the edge, where rounding could put it on either side.
    // Moving it a thousandth towards the middle makes the answer certain.
    EXPECT_TRUE(polygon->Reaches(reached * 0.999f + Vec3::forward * 0.001f));
    // At 80 degrees the bone is brought back to the side edge, where x / z is 0.5.
    EXPECT_NEAR(reached.x / reached.z, 0.5f, 0.01f);
}

TEST_F(Solving, AnArmReachesItsTargetByWeightAndTellsWhenItIsDone) {
    Humanoid body;
    const auto target = SceneObject::Create("Target");
    target->SetWorldPose({{0.35f, 1.2f, 0.35f}, Quat::Euler(0, 0, 90)});
    const auto arm = body.root->AddComponent<ArmIK>();
    arm->SetChain(body.bones["Spine2"], body.bones["RightShoulder"], body.bones["RightArm"], body.bones["RightForeArm"],
                  body.bones["RightHand"], body.root);
    arm->arm.target = target;
    int solves = 0;
    arm->OnPostSolve.Subscribe([&] { ++solves; });

    // With both weights at zero the hand must stay where it is, although a target is set.
    arm->IKPositionWeight = arm->IKRotationWeight = 0;
    const Vec3 atRest = body["RightHand"];
    engine.Step();
    EXPECT_THAT(body["RightHand"], At(atRest));

    arm->IKPositionWeight = arm->IKRotationWeight = 1;
    engine.Step();
    EXPECT_THAT(body["RightHand"], At(target->Position()));
    EXPECT_THAT(body.bones["RightHand"]->Rotation(), IsNear(target->Rotation(), 0.1f));
    EXPECT_LT(body["RightForeArm"].y, (body["RightArm"].y + body["RightHand"].y) / 2);  // The elbow hangs.
    // One event for each of the two steps: the step with zero weight counts as well, so listeners
    // can rely on being called.
    EXPECT_EQ(solves, 2);
}

class BodySolving : public Solving {
protected:
    BodySolving() {
        // The trackers stand apart from the skeleton, as objects of their own. The base class has
        // already built the engine when they are created.
        head = SceneObject::Create("Headset");
        left = SceneObject::Create("Left controller");
        right = SceneObject::Create("Right controller");
    }

    // Calibrates against the trackers' current poses, so Track() must have been called before. A
    // target size of 0 takes the scale from the height of the headset.
    Ref<FullBodyIK> Fit(Humanoid& body, float targetSize) {
        const auto ik = body.root->AddComponent<FullBodyIK>();
        EXPECT_TRUE(ik->DetectReferences());
        ik->rightArm.palmToThumbAxis = {-1, 0, 0};
        ik->Calibrate({.head = head, .leftHand = left, .rightHand = right, .targetSize = targetSize});
        return ik;
    }

    // Stands the trackers where a person of this height holds them, hands forward and low.
    void Track(float height, Vec3 at = {}) {
        // Heights scale from the skeleton's 1.7 m, while the offset "at" is added unscaled. The
        // headset sits 3 cm below the eyes' scaled height, for example at 1.6 * 2 / 1.7 - 0.03 =
        // 1.85 m for a person of 2 m.
        const float s = height / 1.7f;
        head->SetWorldPose({at + Vec3{0, 1.6f * s - 0.03f, 0.08f * s}, Quat::identity});
        left->SetWorldPose({at + Vec3{-0.22f, 1.05f, 0.35f} * s, Quat::identity});
        right->SetWorldPose({at + Vec3{0.22f, 1.05f, 0.35f} * s, Quat::identity});
    }

    Ref<SceneObject> head, left, right;
};

TEST_F(BodySolving, CalibrationScalesTheModelByTheTargetSizeOrByTheHeadset) {
    Humanoid sized;
    Track(1.7f);
    Fit(sized, 2.0f);
    EXPECT_NEAR(sized["HeadTop_End"].y, 2.0f, 1e-3f);

    Humanoid fitted;
    Track(1.5f);
    // Replaces the height that Track() chose by a round number. The skeleton's eyes are at 1.6 m,
    // so the expected scale is 1.4 / 1.6 = 0.875.
    head->SetPosition(head->Position().WithY(1.4f));
    const auto ik = Fit(fitted, 0);
    EXPECT_NEAR(fitted.root->LocalScale().x, 1.4f / 1.6f, 1e-3f);
}

TEST_F(BodySolving, AtEachBodyHeightHeadAndHandsFollowWithElbowsAndKneesBentTheRightWay) {
    for (const float height : {1.5f, 2.0f}) {
        Humanoid body;
        Track(height);
        const auto ik = Fit(body, height);
        ik->leftLeg.stretchCurve = ik->rightLeg.stretchCurve = Curve{{{0, 0}, {1, 0.05f}, {1.3f, 0.2f}}};
        // Crouching a little bends the knees.
        Track(height);
        // The calibration was done standing, so the body keeps its size and a lower headset has to
        // be met by bending. For a height of 2 m it drops by about 0.12 m.
        head->SetPosition(head->Position() - Vec3{0, 0.1f * height / 1.7f, 0});
        engine.Step(5);

        const float s = height / 1.7f;
        // The goals are children of the trackers and carry the offset from the device to the
        // joint. The hand is compared with its goal, not with the controller itself.
        EXPECT_THAT(left->FindChild("Hand IK Goal")->Position(), At(body["LeftHand"], 3e-3f)) << height;
        EXPECT_THAT(right->FindChild("Hand IK Goal")->Position(), At(body["RightHand"], 3e-3f)) << height;
        EXPECT_THAT(head->FindChild("Head IK Goal")->Position(), At(body["Head"], 3e-3f)) << height;
        const Vec3 eyes = (body["LeftEye"] + body["RightEye"]) * 0.5f;
        EXPECT_THAT(eyes, At(head->Position(), 0.01f)) << height;
        for (const std::string side : {"Left", "Right"}) {
            const Vec3 shoulder = body[side + "Arm"], elbow = body[side + "ForeArm"], wrist = body[side + "Hand"];
            // A hanging elbow lies below the middle of the line from shoulder to wrist. The checks
            // for the elbow's depth and for the knee compare with such a midpoint too.
            EXPECT_LT(elbow.y, (shoulder.y + wrist.y) / 2) << side << height;
            EXPECT_LT(elbow.z, (shoulder.z + wrist.z) / 2 + 0.01f) << side << height;  // Not forwards.
            const Vec3 hip = body[side + "UpLeg"], knee = body[side + "Leg"], ankle = body[side + "Foot"];
            EXPECT_GT(knee.z, (hip.z + ankle.z) / 2 + 0.01f) << side << height;  // Forwards.
            EXPECT_NEAR(ankle.y, 0.08f * s, 0.01f) << side << height;            // On the floor.
        }
        body.root->Destroy();
        // Runs once without the body before the next one is built and calibrated against the same
        // trackers.
        engine.Step();
    }
}

TEST_F(BodySolving, TheFeetStepAfterTheBodyAndAResetPutsThemUnderItAtOnce) {
    Humanoid body;
    Track(1.7f);
    const auto ik = Fit(body, 1.7f);
    engine.Step();
    const Vec3 planted = body["LeftFoot"];

    Track(1.7f, {0, 0, 0.2f});  // Less than a step.
    // Even after 30 steps the feet must stay planted, so a small shift of the body is taken up by
    // the legs.
    engine.Step(30);
    EXPECT_THAT(body["LeftFoot"], At(planted, 0.01f));

    Track(1.7f, {0, 0, 0.6f});
    engine.Step(60);
    // The feet must have caught up with the full 0.6 m, not merely have come back within a step's
    // reach of the body.
    EXPECT_NEAR(body["LeftFoot"].z, planted.z + 0.6f, 0.02f);
    EXPECT_NEAR(body["RightFoot"].z, planted.z + 0.6f, 0.02f);

    Track(1.7f, {5, 0, 0});
    // One step follows, which is too short to walk 5 m. Reset() has to place the feet under the
    // new position directly.
    ik->Reset();
    engine.Step();
    EXPECT_NEAR(body["LeftFoot"].x, planted.x + 5, 0.02f);
}

TEST_F(Solving, ATwistRelaxerTurnsTheForearmHalfWithTheHand) {
    Humanoid body;
    const auto ik = body.root->AddComponent<FullBodyIK>();
    const auto relaxer = body.root->AddComponent<TwistRelaxer>();
    const auto forearm = body.bones["RightForeArm"], hand = body.bones["RightHand"];
    relaxer->Setup(ik, {{.transform = forearm, .parent = body.bones["RightArm"], .children = {hand}}});
    // Multiplying from the left turns about the world's x axis, which is the direction of the
    // outstretched right forearm, so this is pure twist.
    const Quat handTurn = Quat::AngleAxis(80, Vec3::right) * hand->Rotation();
    hand->SetRotation(handTurn);
    // Raising the event by hand runs the relaxer without a solve, which could itself turn the
    // hand.
    ik->OnPostSolve.Raise();
    EXPECT_THAT(forearm->Rotation(), IsNear(Quat::AngleAxis(40, Vec3::right), 0.5f));
    // The hand is a child of the forearm and would turn another 40 degrees with it, so the relaxer
    // must put its world rotation back.
    EXPECT_THAT(hand->Rotation(), IsNear(handTurn, 0.01f));
}

}  // namespace
}  // namespace engine
