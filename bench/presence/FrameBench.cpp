#include "bench/support/Figures.h"
#include "bench/support/ReferenceStep.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "presence/network/Register.h"
#include "support/interaction/Interacting.h"
#include "support/net/TestSession.h"
#include "support/render/TestGraphics.h"

namespace Orvane {
namespace {

using namespace engine;

void RegisterPresence(Registry& registry) {
    support::RegisterUpToInteraction(registry);
    RegisterNetworkPresence(registry);
}

// Another user as this peer sees them: an avatar model, and a head and two hands that the network carries. The head
// looks at whoever is near and is looked at.
constexpr const char* remotePlayer = R"({ "NetworkObject": {}, "NetworkTransform": {}, "children": [
    { "template": "people/person", "name": "Avatar",
      "with": { "model": "avatars/5f3a9c01d7e24b6a8c10a0@@.glb", "controller": "animations/locomotion" } },
    { "name": "Head", "position": [0, 1.65, 0], "NetworkTransform": {}, "GazeTarget": {},
      "XR.Gazer": { "gazingTransforms": ["Left eye", "Right eye"] },
      "children": [{ "name": "Left eye", "position": [-0.03, 0, 0.08] }, { "name": "Right eye", "position": [0.03, 0, 0.08] }] },
    { "name": "Left hand", "position": [-0.25, 1.1, 0.2], "NetworkTransform": {}, "NetworkGrabber": {} },
    { "name": "Right hand", "position": [0.25, 1.1, 0.2], "NetworkTransform": {}, "NetworkGrabber": {} } ] })";

/// The full-body avatars that the build makes; the others take them in turn.
constexpr int avatarModels = 16;

/// Where the i-th of the others walks at a time: small circles in rows in front of the viewer.
Pose PlaceOf(int i, double time) {
    const Vec3 spot{static_cast<float>(i % 11 - 5) * 1.6f, 0, 3 + static_cast<float>(i / 11) * 1.8f};
    const float angle = static_cast<float>(time * 0.8 + i);
    return {spot + Vec3{std::cos(angle), 0, std::sin(angle)} * 0.5f, Quat::Euler(0, -angle * 57.29578f, 0)};
}

/// The others move on their own peer; half of them are in a headset and move their hands too.
void MoveOthers(TestPeer& others, const std::vector<Ref<NetworkObject>>& players) {
    others.Use();
    const double time = Time::Now();
    for (int i = 0; i < static_cast<int>(players.size()); ++i) {
        SceneObject& player = players[i]->Owner();
        player.SetWorldPose(PlaceOf(i, time));
        if (i % 2 != 0) continue;
        const float wave = static_cast<float>(std::sin(time * 3 + i)) * 0.2f;
        player.FindChild("Left hand")->SetLocalPosition({-0.3f, 1.2f + wave, 0.3f});
        player.FindChild("Right hand")->SetLocalPosition({0.3f, 1.2f - wave, 0.3f});
        player.FindChild("Head")->SetLocalEulerAngles({wave * 20, wave * 60, 0});
    }
}

/// CPU seconds of one frame of the viewer's main thread with `users` in the session, the GL driver's work left out:
/// the engine's step and the preparation of what is drawn.
double FrameSeconds(int users) {
    TestSession session(RegisterPresence);
    for (int model = 1; model <= avatarModels; ++model) {
        std::string player = remotePlayer;
        player.replace(player.find("@@"), 2, fmt::format("{:02}", model));
        session.AddFile(fmt::format("remote-player-{}.jsonc", model), player);
    }
    TestPeer& viewer = session.Join(R"({ "name": "Gaze", "XR.GazeInfo": {} },
        { "name": "Floor", "position": [0, -0.1, 8], "BoxCollider": { "size": [30, 0.2, 30] } },
        { "name": "Sun", "rotation": [50, -30, 0], "Light": { "kind": "Sun" } },
        { "name": "Eyes", "tag": "MainCamera", "position": [0, 1.65, -1], "Camera": {} })");
    TestPeer& others = session.Join(R"({ "name": "Gaze", "XR.GazeInfo": {} })");
    std::vector<Ref<NetworkObject>> players;
    for (int i = 0; i < users - 1; ++i)
        players.push_back(others.Spawn(fmt::format("remote-player-{}", i % avatarModels + 1),
                                       {.pose = PlaceOf(i, 0), .inputAuthority = others.Id()}));
    session.Run(2);

    viewer.Use();
    Graphics& graphics = UseTestGraphics();
    graphics.SetScreenSize(1280, 720);
    for (const Ref<Animator>& animator : FindAll<Animator>()) animator->SetBool("IsWalking", true);
    const Ref<Camera> camera = FindByName("Eyes")->GetComponent<Camera>();
    viewer.frozen = true;

    double best = infinity;
    for (int round = 0; round < 5; ++round) {
        constexpr int frames = 60;
        double seconds = 0;
        for (int frame = 0; frame < frames; ++frame) {
            MoveOthers(others, players);
            session.Step();
            viewer.Use();
            const double start = bench::ThreadSeconds();
            viewer.Step();
            graphics.Prepare(*camera);
            seconds += bench::ThreadSeconds() - start;
        }
        best = std::min(best, seconds / frames);
    }
    return best;
}

FIGURE(frame_100_users) {
    bench::Report("frame_100_users_steps", FrameSeconds(100) / bench::ReferenceStepSeconds(), 3);
    bench::Report("frame_10_users_steps", FrameSeconds(10) / bench::ReferenceStepSeconds());
}

}  // namespace
}  // namespace Orvane
