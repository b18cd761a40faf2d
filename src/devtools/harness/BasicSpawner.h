#pragma once

#include <map>

#include "devtools/Prelude.h"
#include "engine/net/NetworkCharacterController.h"
#include "engine/net/NetworkRunner.h"
#include "engine/ui/graphics/Text.h"

namespace Orvane {

/// One player's steering in a tick: the sum of the directions of the held keys W, S, A and D.
struct NetworkInputData {
    Vec3 direction;  ///< Metres per second, in the world.
};

/// The W/S/A/D sum of this frame, logging "Forward!" while W is held.
NetworkInputData ReadTestKeys(const Component& context);

/// Tries the networking outside the rooms: its buttons start a session named "TestRoom" as host, as client or
/// shared; the peer that serves spawns one `_playerPrefab` for every player who joins, with that player's input
/// authority, three metres apart, and despawns it when they leave. The keys W, S, A and D steer one's own.
class BasicSpawner : public Component {
public:
    static void Describe(Type<BasicSpawner>& type);

    /// Adds a runner to this object and starts the session; the result is not awaited.
    void StartGame(SessionMode mode);
    void StartHost() { StartGame(SessionMode::Host); }
    void StartClient() { StartGame(SessionMode::Client); }
    void StartShared() { StartGame(SessionMode::Shared); }

    /// Where a player's object appears: 3 m along x for each raw number, modulo the runner's default player count.
    static Vec3 SpawnPosition(PlayerId player, int defaultPlayers);

    Shared<Template> _playerPrefab;
    Ref<SceneObject> buttons;  ///< Shown while no runner takes part in a session.
    Ref<ui::Text> status;      ///< Optional: the session's mode and players.
    /// Optional: a runner of the scene that another component feeds with input, such as `TestPlayerInput`. While it
    /// takes part in a session, the buttons hide and the status tells of that session.
    Ref<NetworkRunner> plainRunner;

    Ref<NetworkRunner> _runner;
    std::map<PlayerId, Ref<NetworkObject>> _spawnedCharacters;

private:
    void OnStart() override;
    void OnFrame() override;
    /// The runner whose session is shown: its own, or else the plain runner while that one runs.
    Ref<NetworkRunner> Shown() const;
    void ShowStatus(const Ref<NetworkRunner>& runner);
    /// The hints say whether the user is alone.
    void TellHelp();
    void OnPlayerJoined(PlayerId player);
    void OnPlayerLeft(PlayerId player);
    void OnInput(TickInput& input);
    Task<> Start(SessionMode mode);
};

/// Moves its object at 5 m/s where its player steers: diagonal keys are no faster than straight ones.
class TestPlayer : public NetworkComponent {
public:
    static void Describe(Type<TestPlayer>& type);

    static constexpr float speed = 5;  ///< Metres per second.

    Ref<NetworkCharacterController> _cc;

private:
    void OnCreate() override;
    void OnNetworkTick() override;
};

/// Hands the W/S/A/D keys in to the runner on its own object, for a runner that `BasicSpawner` did not make.
class TestPlayerInput : public Component {
public:
    static void Describe(Type<TestPlayerInput>& type);

    Ref<NetworkRunner> _runner;

private:
    void OnStart() override;
};

}  // namespace Orvane
