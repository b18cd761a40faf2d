/*
 * Builds a player from JSON, loads avatars onto it through AvatarManager and checks where bones,
 * label, collider and speaker end up. The fixture fills in the AvatarToPlayerRig first, then Load
 * waits for LoadAvatar, and the engine is stepped wherever a test needs poses or clean-up to have
 * happened. The tests read the result from currentLoadedAvatar and from the rig, which both belong
 * to the same player for the whole test. They cover full and half bodies, replacing a model,
 * failed loads, scaling by body height and sudden head movement.
 */
#include "engine/anim/ik/FullBodyIK.h"
#include "engine/core/storage/Preferences.h"
#include "engine/render/renderers/SkinnedMeshRenderer.h"
#include "engine/scene/Search.h"
#include "presence/avatars/AvatarFace.h"
#include "presence/avatars/AvatarRig.h"
#include "presence/avatars/LoadServiceAvatar.h"
#include "rooms/players/LocalPlayer.h"
#include "support/presence/avatars/AvatarFixture.h"

namespace Orvane {
namespace {

/// Someone else's player, as it arrives on this peer: head and hands where that person holds them.
class Fitting : public AvatarTest {
protected:
    // The rig's references are set by hand to children of the player, so they must be in place
    // before the first Load. The Avatar child carries the manager, while the parts that get moved
    // onto a model start directly under the player.
    Fitting() {
        player = engine.Add(R"({ "name": "Player", "TestAvatarOwner": { "vr": true }, "children": [
            { "name": "Head", "position": [0, 1.57, 0.08] },
            { "name": "Left hand", "position": [-0.24, 1.0, 0.32] }, { "name": "Right hand", "position": [0.24, 1.0, 0.32] },
            { "name": "Info collider" }, { "name": "Label" }, { "name": "Voice" }, { "name": "Speaker" },
            { "name": "Avatar", "AvatarManager": {}, "AvatarToPlayerRig": {} } ] })");
        manager = player->FindChild("Avatar")->GetComponent<AvatarManager>();
        rig = manager->avatarToPlayerRig;
        rig->head = player->FindChild("Head");
        rig->leftNetworkHand = player->FindChild("Left hand");
        rig->rightNetworkHand = player->FindChild("Right hand");
        rig->prefabRoot = player;
        rig->avatarInfoCollider = player->FindChild("Info collider");
        rig->avatarInfoLabel = player->FindChild("Label");
        rig->voiceVisualizer = player->FindChild("Voice");
        rig->speaker = player->FindChild("Speaker");
        rig->avatarInfoLabelToHeadOffset = {0, 0.25f, 0};
    }

    void Load(std::string_view id) { Await(manager->LoadAvatar(std::string(id))); }
    // Gives a world position. It needs a model in currentLoadedAvatar, so call it after a load
    // that succeeded.
    Vec3 Bone(std::string_view name) { return manager->currentLoadedAvatar->FindDescendant(name)->Position(); }
    // Counts active direct children of the Avatar object, so an inactive leftover or one deeper in
    // the hierarchy does not count.
    int Count(std::string_view name) {
        return static_cast<int>(std::ranges::count_if(player->FindChild("Avatar")->Children(), [&](const auto& child) {
            return child->Name() == name && child->ActiveSelf();
        }));
    }

    Ref<SceneObject> player;
    Ref<AvatarManager> manager;
    Ref<AvatarToPlayerRig> rig;
};

TEST_F(Fitting, AVRBodyFollowsHeadAndHandsWithLabelAndVoiceOnItsHead) {
    Load(amara);
    engine.Step(10);
    const auto avatar = manager->currentLoadedAvatar;
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->Parent().Get(), player.Get());
    EXPECT_THAT(Bone("LeftHand"), IsNear(Vec3{-0.24f, 1.0f, 0.32f}, 0.06f));
    EXPECT_THAT(Bone("RightHand"), IsNear(Vec3{0.24f, 1.0f, 0.32f}, 0.06f));
    // The midpoint between the eyes should land on the tracked head at (0, 1.57, 0.08), so the
    // body is fitted by its eyes and not by its head bone.
    const Vec3 eyes = (Bone("LeftEye") + Bone("RightEye")) * 0.5f;
    EXPECT_THAT(eyes, IsNear(Vec3{0, 1.57f, 0.08f}, 0.02f));
    for (const std::string side : {"Left", "Right"}) {
        // Compares the middle joint with the midpoint of the limb's ends: elbows must hang below
        // it and knees must bend forward, towards +z. A limb that bends the wrong way fails here
        // even if its hand or foot is in the right place.
        EXPECT_LT(Bone(side + "ForeArm").y, (Bone(side + "Arm").y + Bone(side + "Hand").y) / 2) << side;
        EXPECT_GT(Bone(side + "Leg").z, (Bone(side + "UpLeg").z + Bone(side + "Foot").z) / 2) << side;
        EXPECT_LT(Bone(side + "ToeBase").y, 0.05f) << side;
    }

    EXPECT_EQ(rig->avatarInfoLabel->Parent().Get(), rig->HeadTop_End().Get());
    EXPECT_EQ(rig->avatarInfoCollider->Parent()->Name(), "Head");
    EXPECT_EQ(rig->speaker->Parent()->Name(), "Head");
    const auto face = avatar->GetComponent<AvatarBlendShapeController>();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->blendshapeMesh->Owner().Name(), "Renderer_Head");
    EXPECT_EQ(Count("Left Hand Joint Transfer"), 1);
    // The other player's tracked hands give way to the avatar's.
    EXPECT_EQ(engine.Logged("ASD: Avatar = "), 1);
}

TEST_F(Fitting, ChangingTheAvatarKeepsThePlayersOwnPartsAndOnlyTheNewestModel) {
    Load(amara);
    Load(jonas);
    engine.Step();
    EXPECT_EQ(Count("Left Hand Joint Transfer"), 1);
    EXPECT_EQ(Count("Right Hand Joint Transfer"), 1);
    // Checked before the parent is read, because a label destroyed along with the first model
    // would leave an empty reference.
    EXPECT_TRUE(rig->avatarInfoLabel);  // It hung on the first model's head.
    EXPECT_EQ(rig->avatarInfoLabel->Parent().Get(), rig->HeadTop_End().Get());

    // Two ids in a row: only the second one's model stays, whichever arrives first.
    const Task<> first = manager->LoadAvatar(std::string(amara));
    Await(manager->LoadAvatar(std::string(robin)));
    // The first load must finish too, otherwise its model could still turn up after the count
    // below.
    Await(Task<>(first));
    engine.Step();
    // Searches the whole scene, not just this player, so a superseded model left anywhere makes
    // the count 2.
    const auto models = FindAll<AvatarRigReferences>();
    ASSERT_EQ(models.size(), 1u);
    EXPECT_TRUE(models[0]->Owner().Name().ends_with(robin));
}

TEST_F(Fitting, AHalfBodySitsOnTheHeadWithoutHands) {
    Load(robin);
    const auto avatar = manager->currentLoadedAvatar;
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->Parent().Get(), rig->head.Get());
    // The parent is the head, so this offset is relative to it: 0.67 down and 0.1 back.
    EXPECT_THAT(avatar->LocalPosition(), IsNear(Vec3{0, -0.67f, -0.1f}, 1e-4f));
    // The hand bones still exist and are found by name; their zero scale is what makes the hands
    // vanish.
    EXPECT_EQ(avatar->FindDescendant("LeftHand")->LocalScale(), Vec3::zero);
    EXPECT_EQ(avatar->FindDescendant("RightHand")->LocalScale(), Vec3::zero);
    EXPECT_FALSE(avatar->GetComponent<AvatarBlendShapeController>());
}

TEST_F(Fitting, AnUnknownIdLeavesAUsablePlayer) {
    Load(amara);
    // This id has the long form but belongs to no avatar, so the load fails after amara's model
    // was already in place. The old model must go as well.
    Load("5f3a9c01d7e24b6a8c10a099");
    engine.Step();
    EXPECT_FALSE(manager->currentLoadedAvatar);
    EXPECT_EQ(engine.Logged("Failed to load Avatar: 5f3a9c01d7e24b6a8c10a099"), 1);
    // The label hung on amara's head and has to return to the player, still visible, when that
    // model goes.
    EXPECT_EQ(rig->avatarInfoLabel->Parent().Get(), player.Get());
    EXPECT_TRUE(rig->avatarInfoLabel->ActiveInHierarchy());
    engine.TakeErrors();
    Load(jonas);
    EXPECT_TRUE(manager->currentLoadedAvatar);
}

// The expected scale is the user's height divided by the model's own, which is 1.7 for jonas and
// 1.6 for amara. So 1.7 on amara gives 1.7 / 1.6 = 1.0625, and 2.0 on jonas gives about 1.176.
TEST_F(Fitting, TheBodyHeightScalesTheModelByItsBuild) {
    struct Case {
        float height;
        std::string_view id;
        float scale;
    } cases[] = {{1.7f, jonas, 1}, {1.6f, amara, 1}, {1.7f, amara, 1.0625f}, {2.0f, jonas, 2.0f / 1.7f}};
    for (const Case& each : cases) {
        Preferences::SetFloat(LocalPlayer::PPREF_USER_BODY_HEIGHT, each.height);
        Load(each.id);
        rig->RescaleAvatar();
        EXPECT_NEAR(manager->currentLoadedAvatar->LocalScale().x, each.scale, 1e-4f) << each.height << each.id;
    }
}

TEST_F(Fitting, AHeadThatJumpsAMetreResetsTheBody) {
    Load(amara);
    // Lets the body settle at the starting head position, so that the first jump is measured from
    // there.
    engine.Step();
    // The jumps add up to 2 metres, yet the 0.99 one must log nothing and the 1.01 one exactly one
    // reset. Distance therefore counts from the previous step, not from the start.
    for (const auto& [jump, resets] : {std::pair{0.99f, 0}, {1.01f, 1}}) {
        rig->head->SetPosition(rig->head->Position() + Vec3{jump, 0, 0});
        engine.Step();
        EXPECT_EQ(engine.Logged("Teleport detected! Reset solver."), resets) << jump;
    }
}

}  // namespace
}  // namespace Orvane
