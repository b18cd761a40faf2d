#include "backend/OrvanePlatformClient.h"
#include "bench/support/Figures.h"
#include "support/workspace/WorkspaceRoom.h"

namespace Orvane {
namespace {

/// The restoring peer's own frames, from asking for the snapshot until every object stands in the room.
double RestoreSeconds(int objects) {
    WorkspaceRoom room;
    WorkspaceContainer snapshot;
    for (int i = 0; i < objects; ++i) {
        WorkspaceObjectProperties cube{
            .name = "Cube", .id = std::uint32_t(i + 1), .type = WorkspaceObjectType::BuiltIn};
        cube.position = {float(i % 40), 0, float(i / 40)};
        snapshot.data.push_back(cube);
    }
    room.server.Call(room.token, "POST", "workspaces/" + room.workspace + "/snapshot",
                     Form().Add("snapshot_data", snapshot.ToJson().Dump()));
    TestPeer& peer = room.session.AddPeer();
    peer.frozen = true;
    double seconds = 0;
    const auto step = [&] {
        room.session.Step();
        const double start = bench::ThreadSeconds();
        peer.Use().Step();
        seconds += bench::ThreadSeconds() - start;
    };
    peer.Load(
        R"({"OrvanePlatformClient": {"useTestServer": false}}, {"CustomizationLoader": {"customizationSetting": {"title": "Bench"}}},
                 {"WorkspaceController": {}}, {"MediaController": {}})");
    Quendral::Orvane::Platform::OrvanePlatformClient::instance()->authorization_token = room.token;
    const Task<bool> joining = peer.Start(SessionMode::Shared, "ws-" + room.workspace);
    while (!joining.IsDone()) step();
    peer.Use();
    WorkspaceController::Instance()->SetWorkspaceIdentifier(room.workspace);
    peer.Spawn("workspace/syncer");
    seconds = 0;
    WorkspaceController::Instance()->LoadOnline();
    while (peer.Use(), int(FindAll<WorkspaceObject>().size()) < objects) step();
    return seconds;
}

double BestRestoreSeconds(int objects) {
    double best = infinity;
    for (int round = 0; round < 5; ++round) best = std::min(best, RestoreSeconds(objects));
    return best;
}

FIGURE(restore_scaling) {
    bench::Report("restore_scaling", BestRestoreSeconds(1000) / BestRestoreSeconds(100), 12);
}

}  // namespace
}  // namespace Orvane
