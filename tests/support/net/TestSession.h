#pragma once

#include <deque>

#include "engine/core/time/Pacer.h"
#include "engine/net/NetworkRunner.h"
#include "engine/net/link/SimulatedLink.h"
#include "engine/net/service/SessionService.h"
#include "support/scene/TestEngine.h"

namespace engine {

class TestSession;

/// One user of a `TestSession`: an engine with a runner and a link of its own. Its methods make its engine current.
class TestPeer : public TestEngine {
public:
    TestPeer(TestSession& session, uint64_t seed);

    NetworkRunner& Runner();
    PlayerId Id() { return Runner().LocalPlayer(); }
    /// Begins to join; `TestSession::Run` gets it there.
    Task<bool> Start(SessionMode mode = SessionMode::Shared, std::string name = "test");
    /// Registers every network object of the loaded scenes.
    void RegisterScene();

    template <class T = NetworkObject>
    Ref<T> Spawn(std::string_view path, const SpawnOptions& options = {}) {
        NetworkRunner& own = Runner();
        return own.Spawn(LoadAsset<Template>(path), options)->template GetComponentInChildren<T>(Inactive::Include);
    }
    /// This peer's first `T`, on inactive objects too.
    template <class T>
    Ref<T> Find() {
        Use();
        return FindFirst<T>(Inactive::Include);
    }

    SimulatedLink link;
    bool frozen = false;  ///< Gets no frames, like a program that hangs.

private:
    Ref<NetworkRunner> runner;
};

/// A session service and any number of engines on one virtual clock. Equal seeds give equal runs.
/// An object's methods need its engine to be current: reach it through its peer, or call `peer.Use()` first.
class TestSession {
public:
    /// The network types are registered anyway.
    explicit TestSession(std::function<void(Registry&)> types = {}, uint64_t seed = 1);

    /// A content file for the peers that are added from now on.
    void AddFile(std::string path, std::string text) { files[std::move(path)] = std::move(text); }

    /// A peer whose runner has not started.
    TestPeer& AddPeer();
    /// A peer that has loaded these scene objects (see `TestEngine::Load`), has joined and has registered them.
    TestPeer& Join(std::string_view sceneObjects = {});

    /// An update of the service, and then a frame of every peer.
    void Step(int frames = 1);
    /// Updates the service also every `seconds` between the frames, as a server does on its own pace.
    void UpdateServiceEvery(double seconds);
    void Run(double seconds);
    /// False if the time ran out first.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10);

    LinkConditions conditions;             ///< For the peers that are added from now on.
    std::function<void(Engine&)> provide;  ///< The same.
    const Shared<VirtualClock> clock = std::make_shared<VirtualClock>();
    double frameTime = TestEngine::frameTime;  ///< Seconds from one frame of every peer to the next.
    OpenGate gate;
    SessionService service{gate};
    std::deque<TestPeer> peers;

private:
    std::unique_ptr<Pacer> servicePace;

public:
private:
    friend class TestPeer;

    std::function<void(Registry&)> types;
    uint64_t seed;
    FileMap files;
};

inline void PrintTo(PlayerId player, std::ostream* out) {
    *out << player.ToString();
}

}  // namespace engine
