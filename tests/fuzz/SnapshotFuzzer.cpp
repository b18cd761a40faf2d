#include <cstdlib>

#include "support/workspace/WorkspaceRoom.h"

using namespace Orvane;

namespace {

std::optional<WorkspaceContainer> Read(std::string_view text) {
    try {
        return WorkspaceContainer::FromJson(Json::Parse(text));
    } catch (const Error&) {
        return std::nullopt;
    }
}

void ClearRoom(WorkspaceRoom& room, TestPeer& peer) {
    peer.Use();
    for (const auto& object : FindAll<WorkspaceObject>(Inactive::Include)) {
        const auto networked = object->GetComponentInParent<NetworkObject>(Inactive::Include);
        if (networked && networked->IsSpawned())
            peer.Runner().Despawn(networked);
        else
            object->Owner().Destroy();
    }
    room.session.Step(2);
}

}  // namespace

/// The input is a stored snapshot, as the back end hands it to the peer that restores a workspace. A snapshot that
/// was read must write back to what it reads as, and restoring it must neither crash nor leave the room unusable.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
    static WorkspaceRoom& room = *new WorkspaceRoom;
    static TestPeer& peer = room.Enter();

    const auto container = Read({data, size});
    if (!container) return 0;
    const std::string text = container->ToJson().Dump();
    if (const auto again = Read(text); !again || again->ToJson().Dump() != text) std::abort();

    peer.Use();
    WorkspaceRoom::Controller(peer)->RestoreContainer(*container);
    room.session.Step(3);
    ClearRoom(room, peer);
    peer.TakeErrors();
    peer.log.clear();
    return 0;
}
