#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "app/Types.h"
#include "bench/support/Figures.h"
#include "bench/support/ReferenceStep.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"
#include "presence/avatars/AvatarRig.h"
#include "presence/avatars/DesktopAvatar.h"
#include "presence/players/OrvaneAvatarSync.h"
#include "presence/rig/RigInfo.h"
#include "social/voice/DynamicZones.h"
#include "social/voice/Zone.h"
#include "support/backend/ServerAccess.h"
#include "support/net/TestSession.h"
#include "support/render/TestGraphics.h"

extern char** environ;

namespace Orvane {
namespace {

using namespace engine;

/// The full-body avatars that the build makes; the others take them in turn.
constexpr int avatarModels = 16;

// What every peer has beside the room: its user, the roster, its rig and the gaze sorter.
constexpr std::string_view peerParts = R"({ "name": "Me", "LocalPlayer": {} }, { "name": "Roster", "GlobalEvents": {} },
    { "name": "Rig", "LocalPlayerHandsController": {}, "HardwareRig": { "headset": "Head" },
      "children": [{ "name": "Head", "HardwareHeadset": {} }] }, { "name": "Gaze", "XR.GazeInfo": {} })";

/// What the first scene keeps below the runner for the voice bubbles that every player takes part in.
void AddVoiceBubbles(TestPeer& peer) {
    peer.Use();
    const Ref<SceneObject> runner = &peer.Runner().Owner();
    const auto zones = SceneObject::Create("Zones", runner)->AddComponent<XR::Zone::ZoneManager>();
    SceneObject::Create("Rig info", runner)->AddComponent<XR::Shared::Rig::RigInfo>();
    const Ref<SceneObject> dynamic = SceneObject::Create("Dynamic zones", runner);
    const auto pool = dynamic->AddComponent<XR::DynamicZones::DynamicZonesPool>();
    pool->dynamiczonePrefab = LoadAsset<Template>("social/voice/dynamic-bubble");
    const auto managers = dynamic->AddComponent<XR::DynamicZones::Managers>();
    managers->zoneManager = zones;
    managers->dynamicZonespool = pool;
    managers->runner = &peer.Runner();
}

/// Where the i-th of the others walks at a time: small circles in rows in front of the viewer.
Pose PlaceOf(int i, double time) {
    const Vec3 spot{static_cast<float>(i % 11 - 5) * 1.6f, 0, 3 + static_cast<float>(i / 11) * 1.8f};
    const float angle = static_cast<float>(time * 0.8 + i);
    return {spot + Vec3{std::cos(angle), 0, std::sin(angle)} * 0.5f, Quat::Euler(0, -angle * 57.29578f, 0)};
}

/// The others move on their own peer: half of them are in a headset and move their head and hands, the rest walk on
/// the desktop.
void MoveOthers(TestPeer& others, const std::vector<Ref<OrvaneAvatarSync>>& players) {
    others.Use();
    const double time = Time::Now();
    for (int i = 0; i < static_cast<int>(players.size()); ++i) {
        SceneObject& player = players[i]->Owner();
        player.SetWorldPose(PlaceOf(i, time));
        if (i % 2 != 0) continue;
        const float wave = static_cast<float>(std::sin(time * 3 + i)) * 0.2f;
        player.FindChild("Left hand")->SetLocalPosition({-0.3f, 1.2f + wave, 0.3f});
        player.FindChild("Right hand")->SetLocalPosition({0.3f, 1.2f - wave, 0.3f});
        player.FindChild("Head")->SetLocalPose({{0, 1.65f, 0}, Quat::Euler(wave * 20, wave * 60, 0)});
    }
}

/// The others' players, spawned with the application's player template: every other one says it is in a headset.
std::vector<Ref<OrvaneAvatarSync>> SpawnOthers(TestPeer& others, int count) {
    std::vector<Ref<OrvaneAvatarSync>> players;
    for (int i = 0; i < count; ++i) {
        const auto player = others.Spawn<OrvaneAvatarSync>("scenes/scene-0/user",
                                                           {.pose = PlaceOf(i, 0), .inputAuthority = others.Id()});
        const bool vr = i % 2 == 0;
        player->PlayerInfoRef.Edit([&](OrvaneAvatarSync::PlayerInfoNetworkStruct& info) {
            info.UsesVR = vr, info.HideHands = !vr, info.PlayerName = fmt::format("User {}", i + 1);
        });
        player->SetAvatarIdentifier(fmt::format("5f3a9c01d7e24b6a8c10a0{:02}", i % avatarModels + 1));
        if (!vr) {
            const auto animation = player->GetComponentInChildren<AvatarDesktopAnimationController>(Inactive::Include);
            animation->PlayerAnimationRef = {.IsWalking = true, .Vertical = 1};
        }
        players.push_back(player);
    }
    return players;
}

/// The motion of a user in a headset who walks a circle of 2 m at a slow pace, far from the origin, while the head
/// sways and nods and the hands swing: everything moves in every tick.
void Move(SceneObject& player, double time) {
    const auto t = static_cast<float>(time);
    const float angle = t * 0.5f;
    player.SetWorldPose(
        {Vec3{200, 0, -300} + Vec3{std::cos(angle), 0, std::sin(angle)} * 2.f, Quat::Euler(0, -angle * 57.29578f, 0)});
    const float sway = std::sin(t * 1.7f), nod = std::sin(t * 2.3f + 1), swing = std::sin(t * 3.1f);
    player.FindChild("Head")->SetLocalPose(
        {{0.03f * sway, 1.65f + 0.01f * nod, 0.02f * nod}, Quat::Euler(8 * nod, 25 * sway, 4 * sway)});
    player.FindChild("Left hand")
        ->SetLocalPose({{-0.3f, 1.1f + 0.1f * swing, 0.25f + 0.08f * swing}, Quat::Euler(20 * swing, 10, -15)});
    player.FindChild("Right hand")
        ->SetLocalPose({{0.3f, 1.1f - 0.1f * swing, 0.25f - 0.08f * swing}, Quat::Euler(-20 * swing, -10, 15)});
}

// The in-room shell and the interface of the first scene that a user in a room has on the screen.
constexpr std::string_view shellParts = R"(
    { "template": "ui/screen-canvas", "name": "Hints", "children": [
      { "name": "Controls", "Box": { "anchor": "BottomRight", "margin": 16 }, "Image": { "color": "Panel", "radius": 18 },
        "Row": { "padding": [20, 8] },
        "children": [{ "template": "ui/caption", "with": { "text": { "table": "scene-0", "key": "Controls" } } }] } ] },
    { "template": "social/player-menu" }, { "template": "social/chat" }, { "template": "shell/help-overlay" })";

/// CPU seconds of one frame of the viewer's main thread with `users` in the meeting room: the engine's step, the
/// preparation of the picture and its submission to the GL driver. Run under the driver's no-op mode, the rasterising
/// that a graphics card would do is left out.
double FrameSeconds(int users) {
    TestSession session(RegisterAllTypes);
    SimulatedServer server{session.clock};
    session.provide = [&](Engine& engine) {
        engine.Provide<Deployment>(std::make_shared<Deployment>(Deployment{server.Deployment()}));
        engine.Provide<HttpTransport>(server.NewTransport());
    };
    TestPeer& viewer = session.Join(fmt::format(R"({}, {},
        {{ "name": "Eyes", "tag": "MainCamera", "position": [0, 1.65, -1], "Camera": {{}} }})",
                                                peerParts, shellParts));
    viewer.Use();
    Scenes::LoadNow(*LoadAsset<Template>("rooms/meeting-room/meeting-room"), SceneMode::Additive);
    TestPeer& others = session.Join(peerParts);
    for (TestPeer* peer : {&viewer, &others}) AddVoiceBubbles(*peer);
    const std::vector<Ref<OrvaneAvatarSync>> players = SpawnOthers(others, users - 1);
    const auto loaded = [&] {
        server.Update();
        viewer.Use();
        int models = 0;
        for (const Ref<AvatarManager>& manager : FindAll<AvatarManager>(Inactive::Include))
            models += manager->currentLoadedAvatar ? 1 : 0;
        return models == users - 1;
    };
    if (!session.RunUntil(loaded, 120)) throw Error("The avatars did not load");
    session.Run(1);

    viewer.Use();
    Graphics& graphics = UseTestGraphics();
    graphics.SetScreenSize(1280, 720);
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
            graphics.DrawScreen();
            seconds += bench::ThreadSeconds() - start;
        }
        best = std::min(best, seconds / frames);
    }
    // The avatars alone take more than one call each.
    if (!graphics.Device() || graphics.Device()->DrawCalls().meshes < static_cast<uint64_t>(users))
        throw Error("The frames were not drawn");
    return best;
}

int MeasureFrames(const std::vector<std::string>&) {
    bench::Report("frame_100_users_steps", FrameSeconds(100) / bench::ReferenceStepSeconds(), 3);
    bench::Report("frame_10_users_steps", FrameSeconds(10) / bench::ReferenceStepSeconds(), 0.3);
    return 0;
}

const bool frameMeasurer = bench::RegisterRole("--frames", MeasureFrames);

/// The driver reads its mode once per process, so the frames are measured in a child of their own.
FIGURE(frame_100_users) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> environment{"GALLIUM_NOOP=1"};
    for (char** each = environ; *each; ++each) environment.emplace_back(*each);
    std::string flag = "--frames", program = self;
    std::vector<char*> arguments{program.data(), flag.data(), nullptr}, variables;
    for (std::string& each : environment) variables.push_back(each.data());
    variables.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments.data(), variables.data()) != 0)
        throw Error("Cannot start the frame measurement");
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Error("The frame measurement failed");
}

}  // namespace

/// What a watcher receives per network tick for the application's own user object while its user walks and moves
/// head and hands.
FIGURE(pose_bytes) {
    TestSession session(RegisterAllTypes);
    SimulatedServer server{session.clock};
    session.provide = [&](Engine& engine) {
        engine.Provide<Deployment>(std::make_shared<Deployment>(Deployment{server.Deployment()}));
        engine.Provide<HttpTransport>(server.NewTransport());
    };
    TestPeer& watcher = session.Join(peerParts);
    // Ids and stamps are longer in a session that has been going for a while.
    session.Run(120);
    TestPeer& user = session.Join(peerParts);
    for (TestPeer* peer : {&watcher, &user}) AddVoiceBubbles(*peer);
    user.Use();
    const Ref<OrvaneAvatarSync> player = user.Spawn<OrvaneAvatarSync>(
        "scenes/scene-0/user", {.pose = Pose{{200, 0, -300}}, .inputAuthority = user.Id()});
    player->PlayerInfoRef.Edit(
        [](OrvaneAvatarSync::PlayerInfoNetworkStruct& info) { info.UsesVR = true, info.PlayerName = "Walker"; });
    session.Run(2);

    constexpr int ticks = 600;
    const size_t before = watcher.link.BytesToClient();
    for (int tick = 0; tick < ticks; ++tick) {
        user.Use();
        Move(player->Owner(), Time::Now());
        session.Step();
    }
    bench::Report("pose_bytes", double(watcher.link.BytesToClient() - before) / ticks, 64);
}

}  // namespace Orvane
