#include "bench/support/Figures.h"
#include "support/net/TestSession.h"

using namespace engine;

/// What a watcher receives per tick for a user who walks, far from the origin, and moves head and hands.
FIGURE(pose_bytes) {
    TestSession session;
    session.AddFile("part.jsonc", R"({ "NetworkTransform": {} })");
    session.AddFile("rig.jsonc", R"({ "NetworkObject": {}, "NetworkTransform": {}, "children": [
        { "template": "part", "name": "Head", "position": [0.1, 1.7, 0.1] },
        { "template": "part", "name": "Left", "position": [-0.3, 1.2, 0.4] },
        { "template": "part", "name": "Right", "position": [0.3, 1.2, 0.4] }] })");
    // Ids and stamps are longer in a session that has been going for a while.
    TestPeer& watcher = session.Join();
    session.Run(120);
    TestPeer& user = session.Join();
    const Ref<SceneObject> rig = user.Spawn("rig", {.pose = Pose{{200, 12, -300}}})->Owner();
    session.Run(1);

    constexpr int ticks = 600;
    const size_t before = watcher.link.BytesToClient();
    for (int tick = 0; tick < ticks; ++tick) {
        user.Use();
        for (const auto& part : rig->GetComponentsInChildren<NetworkComponent>()) {
            part->Owner().SetLocalPosition(part->Owner().LocalPosition() + Vec3::one * 0.002f);
            part->Owner().Rotate({0.3f, 0.5f, 0.1f});
        }
        session.Step();
    }
    bench::Report("pose_bytes", double(watcher.link.BytesToClient() - before) / ticks, 64);
}
