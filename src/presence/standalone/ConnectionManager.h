#pragma once

#include "engine/net/NetworkRunner.h"
#include "presence/Prelude.h"

namespace XR::Shared {

/// Starts a session from a scene of its own and spawns the local user's object there, at its own pose. The rooms
/// have their own connector; this one is for scenes that stand alone.
class ConnectionManager : public Component {
public:
    static void Describe(Type<ConnectionManager>& type);

    Task<bool> Connect();

    SessionMode mode = SessionMode::Shared;
    std::string roomName = "presence-sample";
    bool connectOnStart = false;
    Ref<NetworkRunner> runner;
    engine::Shared<Template> userPrefab;  ///< Has a `NetworkObject` at its top.
    SceneEvent<> onWillConnect;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnPlayerJoined(PlayerId player);

    Task<bool> connecting;
};

}  // namespace XR::Shared
