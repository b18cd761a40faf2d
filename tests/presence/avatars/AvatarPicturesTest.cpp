/*
 * Renders avatars in a studio scene and captures the screen, so that people can look at the
 * results. Models are instantiated straight from the library with no AvatarManager involved, then
 * posed either by an Animator or by LoadServiceAvatarIK. Look places the shared camera, and Take
 * steps the engine once before capturing. Few properties are asserted: mainly that there are
 * enough people and that elbows and knees bend the right way.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/ik/FullBodyIK.h"
#include "engine/anim/model/Model.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/content/Library.h"
#include "presence/avatars/LoadServiceAvatar.h"
#include "support/presence/avatars/AvatarFixture.h"
#include "support/render/TestGraphics.h"

namespace Orvane {
namespace {

/// Pictures of avatars in a daylit room. Set ORVANE_PICTURES to a folder to keep them.
class AvatarPictures : public AvatarTest {
protected:
    AvatarPictures() : graphics(UseTestGraphics()) {
        engine.Add(R"({ "template": "furniture/studio" })");
        camera = engine.Add(R"({ "name": "Camera", "Camera": { "fieldOfView": 40 } })")->GetComponent<Camera>();
    }

    Ref<SceneObject> Person(std::string_view id, Pose pose) {
        const auto avatar = LoadAsset<Model>(fmt::format("avatars/{}.glb", id))->Instantiate({}, false);
        avatar->SetWorldPose(pose);
        return avatar;
    }

    // The position is set first because LookAt turns the camera from where it stands.
    void Look(Vec3 from, Vec3 at) {
        camera->Owner().SetPosition(from);
        camera->Owner().LookAt(at);
    }

    /// Takes the picture and keeps it where asked.
    Image Take(std::string_view name) {
        // Poses and camera changes made since the last frame need this step to show up in the
        // capture.
        engine.Step();
        const Image picture = graphics.CaptureScreen();
        KeepPicture(picture, name);
        return picture;
    }

    Graphics& graphics;
    Ref<Camera> camera;
};

TEST_F(AvatarPictures, ARowOfPeople) {
    const auto records = Json::Parse(Service<Library>().Bytes("avatars/index.json"));
    std::vector<std::string> ids;
    for (const Json& record : records.AsArray())
        if (record.At("bodyType").AsString() == "fullbody") ids.push_back(record.At("id").AsString());
    // Guards the resize below, which would pad a shorter list with empty ids.
    ASSERT_GT(ids.size(), 12u);
    ids.resize(8);
    // Indices 0 to 7 are centred by subtracting 3.5, so people stand from x = -2.625 to 2.625,
    // 0.75 apart. The turn runs from 14 to -14 degrees across the row.
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto person =
            Person(ids[i], {{(float(i) - 3.5f) * 0.75f, 0, 0}, Quat::Euler(0, (float(i) - 3.5f) * -4, 0)});
        const auto animator = person->AddComponent<Animator>();
        animator->SetController(LoadAsset<AnimationController>("animations/standing.jsonc"));
        // Starts each person 0.4 seconds further into the animation, so they don't all hold the
        // same pose.
        animator->Advance(0.4f * float(i));
    }
    camera->fieldOfView = 50;
    Look({0, 1.4f, 3.8f}, {0, 0.95f, 0});
    const Image row = Take("avatars-row");
    EXPECT_GT(row.width, 0);
}

TEST_F(AvatarPictures, BodiesOfOneAndAHalfAndTwoMetresReachingAndCrouching) {
    // One set of trackers serves both bodies in turn, which is why the first body has to be frozen
    // before they move on.
    const auto head = engine.Add(R"({ "name": "Headset" })"), left = engine.Add(R"({ "name": "Left" })"),
               right = engine.Add(R"({ "name": "Right" })");
    for (const auto& [height, x] : {std::pair{1.5f, -0.55f}, {2.0f, 0.55f}}) {
        const auto holder = engine.Add(fmt::format(R"({{ "name": "Player", "position": [{}, 0, 0] }})", x));
        const auto avatar = Person(jonas, {});
        // Keeping the local pose moves the avatar to its holder's x. Keeping the world pose would
        // leave both bodies at the origin.
        avatar->SetParent(holder, Keep::LocalPose);
        // Tracker positions are laid out for a person of 1.7 and scaled from there. A height of
        // 1.5 gives s of about 0.88 and a head at 1.41; 2.0 gives about 1.18 and 1.88.
        const float s = height / 1.7f;
        const Vec3 base{x, 0, 0};
        head->SetWorldPose({base + Vec3{0, 1.6f * s, 0.08f * s}, Quat::identity});
        left->SetWorldPose({base + Vec3{-0.2f, 1.1f, 0.3f} * s, Quat::Euler(0, 0, 90)});
        right->SetWorldPose({base + Vec3{0.2f, 1.1f, 0.3f} * s, Quat::Euler(0, 0, -90)});
        const auto fit = holder->AddComponent<LoadServiceAvatarIK>([&](LoadServiceAvatarIK& ik) {
            ik.centerEyeAnchor = head;
            ik.leftHandAnchor = left;
            ik.rightHandAnchor = right;
        });
        // The trackers already stand in an upright pose with the hands in front when the body is
        // fitted; the crouch and reach come afterwards, so they test the solver and not the
        // fitting.
        fit->Setup_BodyIK({avatar, {}}, height);
        // Crouching a little and reaching out, with one hand high.
        head->SetPosition(head->Position() - Vec3{0, 0.12f * s, -0.06f * s});
        left->SetWorldPose({base + Vec3{-0.25f, 1.5f, 0.35f} * s, Quat::Euler(-30, 0, 90)});
        right->SetWorldPose({base + Vec3{0.3f, 0.95f, 0.4f} * s, Quat::Euler(20, 0, -90)});
        engine.Step(3);
        // This body keeps its pose for the pictures while the trackers move on to the next.
        const auto body = fit->ik;
        body->SetEnabled(false);
        EXPECT_LT(
            avatar->FindDescendant("RightForeArm")->Position().y,
            (avatar->FindDescendant("RightArm")->Position().y + avatar->FindDescendant("RightHand")->Position().y) / 2);
        EXPECT_GT(avatar->FindDescendant("LeftLeg")->Position().z, avatar->FindDescendant("LeftFoot")->Position().z);
        // Clears whatever the fitting hung under the trackers, so the next body starts with bare
        // ones.
        for (const auto& tracker : {head, left, right}) tracker->DestroyChildren();
        engine.Step();
    }
    Look({2.4f, 1.3f, 3.2f}, {0, 0.95f, 0});
    Take("avatars-heights-side");
    Look({0.3f, 1.25f, 3.6f}, {0, 1.0f, 0});
    Take("avatars-heights-front");
}

}  // namespace
}  // namespace Orvane
