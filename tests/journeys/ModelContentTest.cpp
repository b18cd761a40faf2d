/*
 * Checks the avatar, hand and animation assets against what the application expects of them, and
 * then plays a whole scene that uses such content. The fixture gives each of its tests a fresh
 * small engine with rendering, physics and animation registered. Its tests load models by id or
 * through templates, drive the animator by its parameters and measure where bones end up. The
 * showroom test instead runs a test user in a complete scene and steps it by frames.
 */
#include <regex>

#include "engine/anim/Animator.h"
#include "engine/anim/Register.h"
#include "engine/anim/model/Model.h"
#include "engine/physics/Register.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Register.h"
#include "support/app/TestUser.h"
#include "support/scene/TestEngine.h"

namespace engine {
namespace {

class ModelContent : public testing::Test {
protected:
    static float HeightOf(SceneObject& root, std::string_view bone) { return root.FindDescendant(bone)->Position().y; }

    // The three registrations come with the engine's construction, before any test loads a model
    // or adds a template that needs their components.
    TestEngine engine{[](Registry& registry) {
        RegisterRender(registry);
        RegisterPhysics(registry);
        RegisterAnim(registry);
    }};
};

TEST_F(ModelContent, EveryAvatarHasAValidIdTheExpectedBonesAndAFace) {
    const Json index = Json::Parse(Service<Library>().Bytes("avatars/index.json"));
    std::set<std::string> ids;
    for (const Json& record : index.AsArray()) {
        const std::string id = record["id"].AsString();
        SCOPED_TRACE(id);
        // A malformed id is not inserted, because the second half is skipped, and a duplicate
        // makes the insert report false. The closing count therefore covers well-formed, distinct
        // ids only, and at least 14 are needed.
        EXPECT_TRUE(std::regex_match(id, std::regex("[a-z0-9]{24}")) && ids.insert(id).second);
        const auto model = LoadAsset<Model>("avatars/" + id + ".glb");
        // The model file carries its own copy of the record, which must agree with the index.
        EXPECT_EQ(model->Extras(), record);
        const auto root = model->Instantiate();

        for (const std::string side : {"Left", "Right"}) {
            // The full path fixes the hierarchy and not just the names. For the left side it ends
            // in LeftFoot/LeftToeBase. This is asked of every avatar, whatever its body type.
            EXPECT_TRUE(root->FindChild(fmt::format("Armature/Hips/{0}UpLeg/{0}Leg/{0}Foot/{0}ToeBase", side)));
            const auto hand = root->FindChild(
                fmt::format("Armature/Hips/Spine/Spine1/Spine2/{0}Shoulder/{0}Arm/{0}ForeArm/{0}Hand", side));
            for (const char* finger : {"Thumb", "Index", "Middle", "Ring", "Pinky"})
                EXPECT_TRUE(hand->FindChild(fmt::format("{0}Hand{1}1/{0}Hand{1}2/{0}Hand{1}3", side, finger)));
            EXPECT_EQ(hand->Position().x < 0, side == "Left");
            // The hand's right axis must point along +z on the left and -z on the right. More than
            // 0.99 allows a tilt of about 8 degrees.
            EXPECT_GT(hand->Right().z * (side == "Left" ? 1 : -1), 0.99f) << "the thumb's side";
        }
        // Full bodies are measured at the top of the head, others at the left eye, both to within
        // a thousandth.
        if (record["bodyType"] == "fullbody")
            EXPECT_NEAR(HeightOf(*root, "HeadTop_End"), record["outfitGender"] == "masculine" ? 1.7f : 1.6f, 1e-3);
        else
            EXPECT_NEAR(HeightOf(*root, "LeftEye"), 0.67f, 1e-3);

        const Mesh& face = *root->GetComponentInChildren<SkinnedMeshRenderer>()->mesh;
        // Finding the shape is not enough: its largest vertex shift must exceed 0.01, so a shape
        // that moves nothing fails.
        for (const char* name : {"eyeBlinkLeft", "eyeBlinkRight", "mouthOpen"})
            EXPECT_GT(
                std::ranges::max(face.blendShapes.at(face.FindBlendShape(name)).positions, {}, &Vec3::Length).Length(),
                0.01f);
    }
    EXPECT_GT(ids.size(), 13u);
}

TEST_F(ModelContent, BothBuildsWalkCrouchAndJumpWithoutSinkingIntoTheFloor) {
    for (const char* id : {"5f3a9c01d7e24b6a8c10a001", "5f3a9c01d7e24b6a8c10a002"}) {
        // The doubled braces are escapes for the formatter and become single ones in the JSON.
        const auto person = engine.Add(fmt::format(R"({{ "template": "people/person",
            "with": {{ "model": "avatars/{}.glb", "controller": "animations/locomotion" }} }})",
                                                   id));
        Animator& animator = *person->GetComponent<Animator>();
        animator.SetBool("IsIdle", false);
        // Flags are not cleared between rounds, so they pile up. Running has to win over walking,
        // and crouching over both.
        for (const auto& [flag, state] :
             {std::pair{"IsWalking", "Walk"}, {"IsRunning", "Run"}, {"IsCrouching", "Sneak"}}) {
            animator.SetBool(flag, true);
            engine.Run(0.3);
            // Starts beyond the expected range, so the first frame replaces the lowest height.
            float lowest = 1, front = -1, back = 1;
            for (int frame = 0; frame < 70; ++frame) {
                engine.Step();
                const Vec3 toes = person->FindDescendant("LeftToeBase")->Position();
                lowest = std::min(lowest, toes.y);
                front = std::max(front, toes.z);
                back = std::min(back, toes.z);
            }
            EXPECT_EQ(animator.CurrentState(), state);
            // Accepts a lowest toe height from -0.005 to 0.045, which catches both sinking in and
            // floating.
            EXPECT_NEAR(lowest, 0.02f, 0.025f) << state;
            EXPECT_GT(front - back, 0.3f) << state;
        }
        EXPECT_LT(HeightOf(*person, "HeadTop_End"), 1.35f);

        // Raised for a single step, so the jump plays once. Crouching is still set, which is why
        // the state afterwards is Sneak and not Idle.
        animator.SetBool("IsJumping", true);
        engine.Step();
        animator.SetBool("IsJumping", false);
        engine.Run(0.5);
        EXPECT_EQ(animator.CurrentState(), "Jump");
        engine.Run(0.5);
        EXPECT_EQ(animator.CurrentState(), "Sneak");
    }
}

TEST_F(ModelContent, AClosedHandStillPointsOnItsPointLayer) {
    for (const char* side : {"left", "right"}) {
        const auto hand = engine.Add(fmt::format(R"({{ "template": "people/hand",
            "with": {{ "model": "models/hand-{}.glb", "controller": "animations/hand-commands" }} }})",
                                                 side));
        Animator& animator = *hand->GetComponent<Animator>();
        animator.SetFloat("Flex", 1);
        engine.Step();
        // The closed tip is measured first, with Flex at 1. Flex stays there below, so only the
        // layer's weight can stretch the finger.
        EXPECT_LT(hand->FindDescendant("IndexTip")->Position().z, 0.01f);
        animator.SetLayerWeight(animator.LayerIndex("Point Layer"), 1);
        engine.Step();
        EXPECT_GT(hand->FindDescendant("IndexTip")->Position().z, 0.07f);
    }
}

TEST(Showroom, TheHostWavesAndTheStackFallsOntoTheFloor) {
    support::TestUser visitor({.scene = "scenes/showroom"});
    // The set is sorted, so its first entry is the lowest body and its last the highest. Equal
    // heights merge without changing either.
    const auto heights = [] {
        std::set<float> result;
        for (const auto& box : FindAll<RigidBody>()) result.insert(box->Owner().Position().y);
        return result;
    };
    EXPECT_GT(*heights().rbegin(), 1.5f);
    visitor.Step(120);
    EXPECT_GT(FindByName("Host")->FindDescendant("RightHand")->Position().y, 1.2f);
    // Brings the total to 300 steps, by which time the top must have dropped from above 1.5 to
    // below 1.2.
    visitor.Step(180);
    EXPECT_LT(*heights().rbegin(), 1.2f);
    EXPECT_NEAR(*heights().begin(), 0.15f, 0.01f);
}

}  // namespace
}  // namespace engine
