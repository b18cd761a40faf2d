#include "devtools/harness/BasicSpawner.h"

#include "engine/input/Input.h"
#include "engine/net/NetworkCharacterController.h"
#include "engine/scene/Search.h"
#include "rooms/Collaborators.h"

namespace Orvane {

NetworkInputData ReadTestKeys(const Component& context) {
    NetworkInputData data;
    if (Input::KeyHeld(Key::W)) {
        data.direction += Vec3{0, 0, 1};
        Log::Info(&context, "Forward!");
    }
    if (Input::KeyHeld(Key::S)) data.direction += Vec3{0, 0, -1};
    if (Input::KeyHeld(Key::A)) data.direction += Vec3{-1, 0, 0};
    if (Input::KeyHeld(Key::D)) data.direction += Vec3{1, 0, 0};
    return data;
}

void BasicSpawner::Describe(Type<BasicSpawner>& type) {
    type.Field("_playerPrefab", &BasicSpawner::_playerPrefab).Required();
    type.Field("buttons", &BasicSpawner::buttons);
    type.Field("status", &BasicSpawner::status);
    type.Field("plainRunner", &BasicSpawner::plainRunner);
    type.Operation("StartGame", &BasicSpawner::StartGame);
    type.Operation("StartHost", &BasicSpawner::StartHost);
    type.Operation("StartClient", &BasicSpawner::StartClient);
    type.Operation("StartShared", &BasicSpawner::StartShared);
}

Vec3 BasicSpawner::SpawnPosition(PlayerId player, int defaultPlayers) {
    return {3.f * float(player.value % std::uint32_t(std::max(defaultPlayers, 1))), 1, 0};
}

void BasicSpawner::OnStart() {
    if (!plainRunner) return;
    plainRunner->OnConnected.Subscribe(this, &BasicSpawner::TellHelp);
    plainRunner->OnPlayerJoined.Subscribe(this, [this](PlayerId) { TellHelp(); });
    plainRunner->OnPlayerLeft.Subscribe(this, [this](PlayerId) { TellHelp(); });
}

void BasicSpawner::OnFrame() {
    const Ref<NetworkRunner> shown = Shown();
    if (buttons) buttons->SetActive(!shown);
    if (status) ShowStatus(shown);
}

Ref<NetworkRunner> BasicSpawner::Shown() const {
    if (_runner) return _runner;
    if (plainRunner && plainRunner->IsRunning()) return plainRunner;
    return {};
}

void BasicSpawner::ShowStatus(const Ref<NetworkRunner>& runner) {
    if (!runner) return status->SetText("");
    const char* mode = runner->Mode() == SessionMode::Host     ? "Host"
                       : runner->Mode() == SessionMode::Client ? "Client"
                                                               : "Shared";
    if (!runner->IsConnected()) return status->SetText(fmt::format("{}: connecting to \"TestRoom\"...", mode));
    const int players = runner->PlayerCount();
    status->SetText(fmt::format("{} in \"TestRoom\" as {}, {} player{}{}{}", mode, runner->LocalPlayer().ToString(),
                                players, players == 1 ? "" : "s",
                                runner->Mode() == SessionMode::Shared ? "; avatars appear where a host serves" : "",
                                runner == _runner ? "" : "; steered through TestPlayerInput"));
}

void BasicSpawner::StartGame(SessionMode mode) {
    if (Shown()) return;
    _runner = Owner().AddComponent<NetworkRunner>();
    _runner->providesInput = true;
    _runner->OnPlayerJoined.Subscribe(this, &BasicSpawner::OnPlayerJoined);
    _runner->OnPlayerLeft.Subscribe(this, &BasicSpawner::OnPlayerLeft);
    _runner->OnConnected.Subscribe(this, &BasicSpawner::TellHelp);
    _runner->OnInput.Subscribe(this, &BasicSpawner::OnInput);
    Start(mode);
}

Task<> BasicSpawner::Start(SessionMode mode) {
    const Ref<NetworkRunner> runner = _runner;
    // A failing start is reported by the runner itself.
    co_await runner->Start(mode, "TestRoom");
}

void BasicSpawner::TellHelp() {
    if (const Ref<IOnScreenHelp> help = FindFirst<IOnScreenHelp>(Inactive::Include)) help->PeersChanged();
}

void BasicSpawner::OnPlayerJoined(PlayerId player) {
    TellHelp();
    if (!_runner->IsServer()) return;
    const Pose place{SpawnPosition(player, _runner->defaultPlayers), Quat::identity};
    _spawnedCharacters[player] = _runner->Spawn(_playerPrefab, {.pose = place, .inputAuthority = player});
}

void BasicSpawner::OnPlayerLeft(PlayerId player) {
    TellHelp();
    const auto found = _spawnedCharacters.find(player);
    if (found == _spawnedCharacters.end()) return;
    _runner->Despawn(found->second);
    _spawnedCharacters.erase(found);
}

void BasicSpawner::OnInput(TickInput& input) {
    input.Set(ReadTestKeys(*this));
}

void TestPlayer::Describe(Type<TestPlayer>& type) {
    type.Base<NetworkComponent>();
    type.Field("_cc", &TestPlayer::_cc);
}

void TestPlayer::OnCreate() {
    FindIfUnset(_cc, LookIn::Object);
}

void TestPlayer::OnNetworkTick() {
    const std::optional<NetworkInputData> data = GetInput<NetworkInputData>();
    if (!data || !_cc) return;
    Vec3 direction = data->direction;
    // What arrives from another peer is only bytes; a direction that is no number moves nothing.
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z)) return;
    direction = direction.Length() > 1e-5f ? direction / direction.Length() : Vec3{};
    _cc->Move(speed * direction * NetworkRunner::tickLength);
}

void TestPlayerInput::Describe(Type<TestPlayerInput>& type) {
    type.Field("_runner", &TestPlayerInput::_runner);
}

void TestPlayerInput::OnStart() {
    FindIfUnset(_runner, LookIn::Object);
    if (!_runner) return Log::Error(this, "There is no NetworkRunner on this object");
    _runner->providesInput = true;
    _runner->OnInput.Subscribe(this, [this](TickInput& input) { input.Set(ReadTestKeys(*this)); });
}

}  // namespace Orvane
