#pragma once

#include "engine/net/NetworkRunner.h"
#include "rooms/Prelude.h"

namespace Orvane {

/// Starts and stops the room's session on the runner beside it, spawns the local user's networked object, and tells
/// the user and the indicators when the connection changes.
class SessionConnectionManager : public Component {
public:
    static void Describe(Type<SessionConnectionManager>& type);

    static inline const Static<Ref<NetworkRunner>> runner;

    /// False in a single-user room.
    static bool IsConnectedToServer();
    /// Whether this room is shared with others through a session, so that being without one is worth showing: not
    /// in the start room, in a room entered alone or offline.
    static bool HasSharedSession();

    /// A start that fails is a runner that never connects.
    Task<> Connect();
    void Disconnect();

    SessionMode mode = SessionMode::Shared;  ///< Counts only in a multi-user room.
    std::string roomName = "orvane";
    bool connectOnStart = false;
    Shared<Template> userPrefab;
    std::string connectMsg = "Connected", disconnectMsg = "Disconnected";
    SceneEvent<> onWillConnect;
    Event<> OnConnectionStatusChanged;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnPlayerJoined(PlayerId player);
    void OnConnectedToServer();
    void OnDisconnectedFromServer();
    void UpdateConnectionState();
};

}  // namespace Orvane
