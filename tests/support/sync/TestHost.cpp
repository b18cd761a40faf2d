/*
 * Registers the shared types and takes test peers into a room in a fixed order: load the scene,
 * join the session, register the scene, raise the room events. Enter runs the whole path, while
 * Arrive and Connect let a test act between loading and joining.
 */
#include "support/sync/TestHost.h"

#include "common/RoomEvents.h"
#include "engine/audio/Register.h"
#include "engine/fsm/Register.h"
#include "engine/input/Register.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/ui/Register.h"
#include "interaction/Register.h"
#include "sdk/Register.h"
#include "sdk/bridge/HostEvents.h"
#include "sync/Register.h"
#include "sync/syncvars/SyncvarNetworkSyncer.h"

namespace Orvane {

void RegisterSharedContent(Registry& types) {
    for (const auto add : {RegisterRender, RegisterAudio, RegisterPhysics, RegisterFsm, RegisterInput, RegisterUi,
                           Tavorin::RegisterInteraction, RegisterSdk, RegisterSync}) {
        add(types);
    }
}

TestPeer& TestHost::Arrive() {
    TestPeer& peer = AddPeer();
    peer.Load(room + R"(, { "template": "app/sync/spawners" })");
    Step(5);
    return peer;
}

void TestHost::Connect(TestPeer& peer) {
    const Task<bool> joining = peer.Start();
    if (!RunUntil([&] { return joining.IsDone(); }, 60) || !joining.Result()) throw Error("The peer could not join");
    // Counted right after joining: 1 means that this peer is alone, and only then is the new-room
    // event raised.
    const bool isFirstUser = peer.Runner().PlayerCount() == 1;
    peer.RegisterScene();
    Step(2);
    // A peer that already finds a syncer spawns no second one.
    if (!peer.Find<SyncvarNetworkSyncer>()) peer.Spawn("app/sync/syncvar-syncer");
    if (isFirstUser) RoomEvents::OnNewRoomLoaded().Raise();
    RoomEvents::OnRoomLoaded().Raise("test");
    OrvaneHelper::OnRoomFullyLoaded().Raise();
}

TestPeer& TestHost::Enter() {
    TestPeer& peer = Arrive();
    Connect(peer);
    Run(1);
    return peer;
}

}  // namespace Orvane
