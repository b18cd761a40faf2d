#pragma once

#include "engine/core/records/WorkspaceSnapshot.h"
#include "support/backend/ServerAccess.h"
#include "support/net/TestSession.h"
#include "support/services/SampleContent.h"
#include "workspace/persistence/WorkspaceController.h"
#include "workspace/persistence/WorkspaceSyncer.h"

namespace Orvane {

void RegisterWorkspaceContent(Registry& types);

/// A binary glTF file of one triangle, `size` metres wide and high.
std::string TriangleGlb(float size = 1);

/// A workspace on a simulated server, and peers who enter it as the room lifecycle takes them in.
class WorkspaceRoom {
public:
    WorkspaceRoom();

    /// Joins the workspace's session and, as the first peer there, spawns the syncer and loads the snapshot.
    /// `extra` lists more scene objects, as for `TestEngine::Load`.
    TestPeer& Enter(std::string_view extra = {});
    /// With these objects in place of the test's own controllers.
    TestPeer& EnterScene(std::string_view objects);
    /// Saves when the workspace is dirty, as leaving does, and shuts the session down.
    void Leave(TestPeer& peer);

    /// Places a built-in cube through the media controller.
    Ref<WorkspaceObject> Place(TestPeer& peer, engine::Vec3 position, std::uint32_t id = 0);
    /// An unthrottled dirty check, to its end.
    bool IsDirty(TestPeer& peer);
    /// What the server holds.
    std::vector<WorkspaceObjectProperties> Stored();

    static Ref<WorkspaceController> Controller(TestPeer& peer);

    TestSession session{RegisterWorkspaceContent};
    SampleContent content;
    SimulatedServer server{session.clock, {content.Path()}};
    ServerAccess access{server};
    const std::string token = server.SignUp("Ann");
    std::string workspace;
};

}  // namespace Orvane
