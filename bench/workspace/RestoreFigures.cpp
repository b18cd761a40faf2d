/*
 * Times how restoring a saved workspace scales with its number of objects. A snapshot of mixed
 * records is built and posted to the room's server, then a peer joins the workspace's session and
 * loads it. Only that peer's own steps are timed, and only from the request on.
 */
#include "backend/OrvanePlatformClient.h"
#include "bench/support/Figures.h"
#include "engine/render/image/Image.h"
#include "support/workspace/WorkspaceRoom.h"

namespace Orvane {
namespace {

/// A workspace as people fill it: in every ten records three pictures and a model from the media library, three
/// sticky notes, two drawings of 500 points and a cube.
WorkspaceContainer MixedWorkspace(WorkspaceRoom& room, int objects) {
    // Returns the identifier that the server gave the file. The picture and the model are uploaded
    // once each, and all their records refer to these two identifiers.
    const auto upload = [&](const std::string& name, std::string bytes) {
        const auto reply = room.server.Call(room.token, "POST", "media_objects",
                                            Form().Add("name", name).AddFile("media_file", std::move(bytes), name));
        return reply.json["media_object"]["identifier"].AsString();
    };
    const std::string picture = upload("Plan.png", EncodePng(Image(256, 192, {40, 120, 200, 255})));
    const std::string model = upload("Chair.glb", TriangleGlb());
    WorkspaceContainer snapshot;
    for (int i = 0; i < objects; ++i) {
        // Ids start at 1. The objects stand in rows of 40: object 83 has 83 % 40 = 3 and 83 / 40 =
        // 2, so it lies at {3, 0, 2}.
        WorkspaceObjectProperties record{
            .name = "Cube", .id = std::uint32_t(i + 1), .type = WorkspaceObjectType::BuiltIn};
        record.position = {float(i % 40), 0, float(i / 40)};
        // The last digit of i picks the kind, so any multiple of ten objects has the same mix and
        // the sizes can be compared. Digit 9 falls to the default and keeps the cube that the
        // record started as.
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
            record.name = "Plan.png", record.type = WorkspaceObjectType::MediaObject;
            record.identifier = picture, record.mediumType = MediaType::png;
            break;
        case 3:
            record.name = "Chair.glb", record.type = WorkspaceObjectType::MediaObject;
            record.identifier = model, record.mediumType = MediaType::glb;
            break;
        case 4:
        case 5:
        case 6:
            record.name = "Note", record.type = WorkspaceObjectType::StickyNote;
            // The number makes the text of each note different.
            record.noteProperties = StickyNoteProperties(fmt::format("Point {}\nto discuss", i), Color::white,
                                                         StickyNoteProperties::Size::medium);
            break;
        case 7:
        case 8: {
            record.name = "Drawing", record.type = WorkspaceObjectType::DrawLine3D;
            // The 500 repeats the number of points appended below, so the two must change
            // together.
            Orvane::DrawProperties drawing{{true}, "#FF8800FF", 500, {}};
            for (int point = 0; point < 500; ++point) {
                // t grows by 0.02 a point, up to 9.98. The first member of a point is true at 0,
                // 100, 200, 300 and 400, five times in each drawing.
                const float t = float(point) * 0.02f;
                drawing.DrawPoints.push_back(
                    {point % 100 == 0, {std::cos(t) * 0.3f, std::sin(t * 1.3f) * 0.2f, t * 0.01f}, 0.7f});
            }
            record.drawProperties = std::move(drawing);
            break;
        }
        default: break;
        }
        snapshot.data.push_back(record);
    }
    return snapshot;
}

/// The restoring peer's own frames, from asking for the snapshot until every object stands in the room.
double RestoreSeconds(int objects) {
    WorkspaceRoom room;
    const WorkspaceContainer snapshot = MixedWorkspace(room, objects);
    // The snapshot is on the server before the peer exists, so neither building nor posting it
    // enters the time.
    room.server.Call(room.token, "POST", "workspaces/" + room.workspace + "/snapshot",
                     Form().Add("snapshot_data", snapshot.ToJson().Dump()));
    TestPeer& peer = room.session.AddPeer();
    peer.frozen = true;
    double seconds = 0;
    // One frame for the whole session, of which only the peer's own step is timed.
    const auto step = [&] {
        room.session.Step();
        const double start = bench::ThreadSeconds();
        peer.Use().Step();
        seconds += bench::ThreadSeconds() - start;
    };
    peer.Load(
        R"({"OrvanePlatformClient": {"useTestServer": false}}, {"CustomizationLoader": {"customizationSetting": {"title": "Bench"}}},
                 {"WorkspaceController": {}}, {"MediaController": {"mediumPrefab": "workspace/media/model", "imagePrefab": "workspace/media/image"}})");
    // The client component comes into being with the load above, so its token can be set only now.
    // It is the token under which the files and the snapshot were posted.
    Quendral::Orvane::Platform::OrvanePlatformClient::instance()->authorization_token = room.token;
    const Task<bool> joining = peer.Start(SessionMode::Shared, "ws-" + room.workspace);
    while (!joining.IsDone()) step();
    peer.Use();
    WorkspaceController::Instance()->SetWorkspaceIdentifier(room.workspace);
    // Spawned only after the join is done, since a networked object needs a running session.
    peer.Spawn("workspace/syncer");
    // Drops what the steps of joining added, so the time begins with the request.
    seconds = 0;
    // The loop below keeps stepping until at least `objects` workspace objects are found. It makes
    // the peer current before each count, because the session's step may have left another one
    // current.
    WorkspaceController::Instance()->LoadOnline();
    while (peer.Use(), int(FindAll<WorkspaceObject>().size()) < objects) step();
    return seconds;
}

// Each round starts with a new `WorkspaceRoom`, so nothing restored earlier helps the next one.
double BestRestoreSeconds(int objects) {
    double best = infinity;
    for (int round = 0; round < 5; ++round) best = std::min(best, RestoreSeconds(objects));
    return best;
}

// As the mix is the same at both sizes, work in proportion to the objects gives about 10.
FIGURE(restore_scaling) {
    bench::Report("restore_scaling", BestRestoreSeconds(1000) / BestRestoreSeconds(100), 12);
}

}  // namespace
}  // namespace Orvane
