/*
 * Runs a workspace on a simulated server and lets peers enter, edit and leave it. The constructor
 * creates the workspace over the server's interface, and its identifier then names the session
 * that peers join. Entering loads the scene, signs the client in, joins, and loads the snapshot if
 * no syncer is there yet. Leaving saves pending changes before the shutdown, and Stored reads back
 * what reached the server. Many steps make a peer's engine current first, because the controllers
 * are looked up through static instances.
 */
#include "support/workspace/WorkspaceRoom.h"

#include <cstring>

#include "backend/OrvanePlatformClient.h"
#include "backend/Register.h"
#include "engine/anim/Register.h"
#include "engine/audio/Register.h"
#include "engine/editor/Register.h"
#include "engine/input/Register.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/ui/Register.h"
#include "engine/video/Register.h"
#include "interaction/Register.h"
#include "rooms/Register.h"
#include "sdk/Register.h"
#include "sync/Register.h"
#include "workspace/Register.h"
#include "workspace/media/MediaController.h"

namespace Orvane {

namespace {

constexpr std::string_view client = R"(
    {"OrvanePlatformClient": {"useTestServer": false}},
    {"CustomizationLoader": {"customizationSetting": {"title": "Ours"}}})";

constexpr std::string_view tools = R"(
    {"name": "Workspace", "WorkspaceController": {}},
    {"name": "Media", "MediaController": {"mediumPrefab": "workspace/media/model", "imagePrefab": "workspace/media/image",
        "loadingPopup": "/Popup", "loadingHeadlineText": "/Popup/Headline", "loadingAssetText": "/Popup/Asset",
        "loadingMessageText": "/Popup/Message"}},
    {"name": "Popup", "active": false, "Canvas": {},
     "children": [{"name": "Headline", "Text": {}}, {"name": "Asset", "Text": {}}, {"name": "Message", "Text": {}}]},
    {"name": "Stage", "ThumbnailCreator": {"ThumbnailCamera": "Camera", "ObjectPosition": "Mark"},
     "children": [{"name": "Camera", "Camera": {}}, {"name": "Mark", "position": [0, -50, 0]}]})";

// Writes the four bytes in the machine's own order, which on a little-endian machine is the order
// glTF wants.
void Append(std::string& bytes, std::uint32_t value) {
    bytes.append(reinterpret_cast<const char*>(&value), 4);
}

}  // namespace

void RegisterWorkspaceContent(Registry& types) {
    for (const auto add : {RegisterRender, RegisterAudio, RegisterPhysics, RegisterAnim, RegisterInput, RegisterUi,
                           Tavorin::RegisterInteraction, RegisterSdk, RegisterBackend, RegisterSync, RegisterRooms,
                           RegisterEditor, RegisterVideo, RegisterWorkspace}) {
        add(types);
    }
}

// Nine floats make 36 bytes, the length that the JSON states for both the buffer and its view.
std::string TriangleGlb(float size) {
    const float positions[] = {0, 0, 0, size, 0, 0, 0, size, 0};
    std::string bin(sizeof positions, '\0');
    std::memcpy(bin.data(), positions, sizeof positions);
    std::string json = fmt::format(
        R"({{"asset":{{"version":"2.0"}},"scene":0,"scenes":[{{"nodes":[0]}}],"nodes":[{{"mesh":0}}],)"
        R"("meshes":[{{"primitives":[{{"attributes":{{"POSITION":0}}}}]}}],)"
        R"("accessors":[{{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[{0},{0},0]}}],)"
        R"("bufferViews":[{{"buffer":0,"byteLength":36}}],"buffers":[{{"byteLength":36}}]}})",
        size);
    // A glTF chunk must fill whole groups of four bytes, and JSON is padded with blanks: 401 bytes
    // become 404. This has to come before the lengths are written. The 36 bytes of positions need
    // no padding.
    json.resize((json.size() + 3) / 4 * 4, ' ');
    std::string glb = "glTF";
    Append(glb, 2);
    // The total covers the 12-byte file header and, for both chunks, 8 bytes of length and type
    // plus the content.
    Append(glb, std::uint32_t(12 + 8 + json.size() + 8 + bin.size()));
    Append(glb, std::uint32_t(json.size()));
    glb += "JSON" + json;
    Append(glb, std::uint32_t(bin.size()));
    // The explicit length keeps the zero byte that ends the chunk type; without it the string
    // would stop after three letters.
    glb += std::string("BIN\0", 4) + bin;
    return glb;
}

WorkspaceRoom::WorkspaceRoom() {
    // Set before a peer is added. The function holds `this`, so the room must stay at its address.
    session.provide = [this](Engine& engine) { access.ProvideTo(engine); };
    const auto reply =
        server.Call(token, "POST", "workspaces/",
                    Form().Add("workspace[asset_bundle_identifier]", "custom").Add("workspace[name]", "Plan"));
    workspace = reply.json["workspace"]["identifier"].AsString();
}

TestPeer& WorkspaceRoom::Enter(std::string_view extra) {
    // The comma is added just when something follows it, as the objects form a list.
    return EnterScene(extra.empty() ? std::string(tools) : fmt::format("{},{}", tools, extra));
}

TestPeer& WorkspaceRoom::EnterScene(std::string_view objects) {
    TestPeer& peer = session.AddPeer();
    peer.Load(fmt::format("{},{}", client, objects));
    // The client is one of the objects just loaded, so the token can be set no earlier, and it is
    // in place before the peer joins.
    Quendral::Orvane::Platform::OrvanePlatformClient::instance()->authorization_token = token;
    const Task<bool> joining = peer.Start(SessionMode::Shared, "ws-" + workspace);
    if (!session.RunUntil([&] { return joining.IsDone(); }, 30) || !joining.Result())
        throw Error("The peer could not join");
    session.Step(2);
    peer.Use();
    Controller(peer)->SetWorkspaceIdentifier(workspace);
    // A peer that finds a syncer skips both the spawn and the load. The identifier is set before
    // this, so LoadOnline has it.
    if (!WorkspaceSyncer::Find()) {
        peer.Spawn("workspace/syncer");
        Controller(peer)->LoadOnline();
    }
    session.Step(2);
    return peer;
}

void WorkspaceRoom::Leave(TestPeer& peer) {
    peer.Use();
    // IsDirty runs a fresh check, so changes made just before leaving are noticed.
    if (IsDirty(peer) && Controller(peer)->WorkspaceIsDirty()) {
        Controller(peer)->Save();
        // Saving goes on over several frames, and the shutdown has to wait for its end.
        session.RunUntil([&] { return !Controller(peer)->IsSaving(); });
    }
    peer.Use();
    peer.Runner().Shutdown();
    session.Step(2);
}

Ref<WorkspaceObject> WorkspaceRoom::Place(TestPeer& peer, Vec3 position, std::uint32_t id) {
    peer.Use();
    WorkspaceObjectProperties props{.name = "Cube", .id = id, .type = WorkspaceObjectType::BuiltIn};
    props.position = position;
    const auto object = Quendral::Orvane::MediaController::Instance()->CreateWorkspaceObject(props, false);
    session.Step(2);
    // Null when the media controller created nothing.
    return object ? object->GetComponent<WorkspaceObject>() : Ref<WorkspaceObject>();
}

bool WorkspaceRoom::IsDirty(TestPeer& peer) {
    peer.Use();
    const auto controller = Controller(peer);
    const RoutineHandle check = controller->StartRoutine(controller->DirtyCheckRoutine(false));
    session.RunUntil([&] { return !check.IsRunning(); });
    // Other peers may have been stepped meanwhile, so this one is made current again before its
    // flag is read.
    peer.Use();
    return controller->isDirty;
}

// Asks the server directly, so changes that a peer has not saved yet do not show.
std::vector<WorkspaceObjectProperties> WorkspaceRoom::Stored() {
    return WorkspaceContainer::FromJson(server.Call(token, "GET", "workspaces/" + workspace + "/snapshot").json).data;
}

Ref<WorkspaceController> WorkspaceRoom::Controller(TestPeer& peer) {
    peer.Use();
    return WorkspaceController::Instance();
}

}  // namespace Orvane
