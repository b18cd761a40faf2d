/*
 * Connects the room to its session and reacts to what the runner reports. OnCreate finds or adds
 * the runner and subscribes to it before OnStart may call Connect, so no event of the start is
 * missed. A join of the local player spawns the user object; connecting and disconnecting announce
 * a message and refresh the indicators, and a disconnect also sends the user to the start room.
 * The runner reference is static and shared with RoomController's leave routine.
 */
#include "rooms/lifecycle/SessionConnectionManager.h"

#include "engine/net/NetworkObject.h"
#include "engine/scene/Search.h"
#include "rooms/Collaborators.h"
#include "rooms/InfoPopup.h"
#include "rooms/OrvaneConfig.h"
#include "rooms/lifecycle/RoomController.h"

namespace Orvane {

void SessionConnectionManager::Describe(Type<SessionConnectionManager>& type) {
    type.Field("mode", &SessionConnectionManager::mode);
    type.Field("roomName", &SessionConnectionManager::roomName);
    type.Field("connectOnStart", &SessionConnectionManager::connectOnStart);
    type.Field("userPrefab", &SessionConnectionManager::userPrefab);
    type.Field("connectMsg", &SessionConnectionManager::connectMsg);
    type.Field("disconnectMsg", &SessionConnectionManager::disconnectMsg);
    type.Field("onWillConnect", &SessionConnectionManager::onWillConnect);
    type.Operation("Disconnect", &SessionConnectionManager::Disconnect);
}

bool SessionConnectionManager::IsConnectedToServer() {
    // Looked up again while the shared reference is empty, so the question can be asked before a
    // manager has been created.
    if (!runner()) runner() = FindFirst<NetworkRunner>(Inactive::Include);
    return runner() && runner()->IsConnected();
}

bool SessionConnectionManager::HasSharedSession() {
    const Ref<RoomController> room = RoomController::instance();
    return room && !RoomController::InStartroom() && room->IsMultiUser() && !OrvaneConfig::OfflineMode();
}

void SessionConnectionManager::OnCreate() {
    // A reference left over from a runner on another object is replaced, because this manager must
    // listen to the runner it starts.
    if (!runner() || &runner()->Owner() != &Owner()) runner() = Owner().GetOrAddComponent<NetworkRunner>();
    runner()->providesInput = true;
    runner()->OnPlayerJoined.Subscribe(this, &SessionConnectionManager::OnPlayerJoined);
    runner()->OnConnected.Subscribe(this, &SessionConnectionManager::OnConnectedToServer);
    runner()->OnDisconnected.Subscribe(this, &SessionConnectionManager::OnDisconnectedFromServer);
    // Back in the start room there is no session to show, whatever the indicators heard in the room before.
    RoomController::OnStartroomLoaded().Subscribe(this, [this] { OnConnectionStatusChanged.Raise(); });
}

void SessionConnectionManager::OnStart() {
    if (connectOnStart) Connect();
}

Task<> SessionConnectionManager::Connect() {
    // Raised before mode and roomName are read, so a handler can still change both for this start.
    onWillConnect.Raise();
    const Ref<RoomController> room = RoomController::instance();
    // The configured mode counts only in a multi-user room: Shared becomes Single if the room is
    // single-user or there is no RoomController.
    const SessionMode chosen = room && room->IsMultiUser() ? mode : SessionMode::Single;
    // A failed start shows as a runner that never connects, which the room's own time limit handles.
    co_await runner()->Start(chosen, roomName);
}

void SessionConnectionManager::Disconnect() {
    if (runner()) runner()->Shutdown();
}

void SessionConnectionManager::OnPlayerJoined(PlayerId player) {
    // The event comes for other players too, but each client spawns only its own user; without
    // this test, a client would also spawn one for each other player it hears of.
    if (!userPrefab || player != runner()->LocalPlayer()) return;
    const Ref<NetworkObject> user =
        runner()->Spawn(userPrefab, {.pose = Owner().WorldPose(), .inputAuthority = player});
    if (user && user->HasInputAuthority()) runner()->SetPlayerObject(*user);
}

void SessionConnectionManager::OnConnectedToServer() {
    InfoPopup::Announce(connectMsg, 3);
    UpdateConnectionState();
}

void SessionConnectionManager::OnDisconnectedFromServer() {
    InfoPopup::Announce(disconnectMsg, 10);
    UpdateConnectionState();
    // If the disconnect belongs to a leave already under way, GotoStartroom starts no second one.
    if (const Ref<RoomController> room = FindFirst<RoomController>()) room->GotoStartroom(false);
}

// Asks the runner for the state instead of taking it from the event, so both handlers can share
// this. Inactive displays are updated too and show the right state once they are switched on.
void SessionConnectionManager::UpdateConnectionState() {
    const bool connected = IsConnectedToServer();
    for (const auto& display : FindAll<IConnectionStateDisplay>(Inactive::Include)) display->ToggleImage(connected);
    if (const Ref<IMediaList> media = FindFirst<IMediaList>(Inactive::Include)) media->ToggleContentCreation(connected);
    OnConnectionStatusChanged.Raise();
}

}  // namespace Orvane
