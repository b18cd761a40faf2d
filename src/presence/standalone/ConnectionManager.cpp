/*
 * Opens a network session, on start or through the `Connect` operation, and spawns the local
 * user's object when the runner reports that user's join.
 */
#include "presence/standalone/ConnectionManager.h"

namespace XR::Shared {

void ConnectionManager::Describe(Type<ConnectionManager>& type) {
    type.Field("mode", &ConnectionManager::mode);
    type.Field("roomName", &ConnectionManager::roomName);
    type.Field("connectOnStart", &ConnectionManager::connectOnStart);
    type.Field("userPrefab", &ConnectionManager::userPrefab);
    type.Field("onWillConnect", &ConnectionManager::onWillConnect);
    type.Operation("Connect", +[](ConnectionManager& self) { self.connecting = self.Connect(); });
}

void ConnectionManager::OnCreate() {
    runner = GetComponent<NetworkRunner>();
    if (!runner) runner = Owner().AddComponent<NetworkRunner>();
    runner->providesInput = true;
    runner->OnPlayerJoined.Subscribe(this, &ConnectionManager::OnPlayerJoined);
}

void ConnectionManager::OnStart() {
    if (connectOnStart) connecting = Connect();
}

Task<bool> ConnectionManager::Connect() {
    // Raised before `mode` and `roomName` are read, so a subscriber can still change them.
    onWillConnect.Raise();
    co_return co_await runner->Start(mode, roomName);
}

void ConnectionManager::OnPlayerJoined(PlayerId player) {
    // Joins of other players are skipped, so this peer spawns just its own user, with the input
    // authority that `RigInfoRegister` and `LocalUserInfoLoader` check for.
    if (player != runner->LocalPlayer() || !userPrefab) return;
    runner->Spawn(userPrefab, {.pose = Owner().WorldPose(), .inputAuthority = player});
}

}  // namespace XR::Shared
