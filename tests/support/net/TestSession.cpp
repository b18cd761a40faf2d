/*
 * Runs several engines and one session service in a single process on one virtual clock, which
 * makes network tests repeatable. A peer's runner dials through the peer's own simulated link, and
 * the far end of that link hands the connection to the session's service. A step moves the clock,
 * updates the service and then gives a frame to the peers that are not frozen.
 */
#include "support/net/TestSession.h"

#include "engine/net/Register.h"
#include "engine/net/SessionAccess.h"

namespace engine {

TestPeer::TestPeer(TestSession& session, uint64_t seed)
    : TestEngine({session.types, session.clock, seed, session.provide}),
      link([clock = session.clock] { return clock->Now(); },
           [&session](auto connection) { session.service.Accept(std::move(connection)); }, seed) {
    link.Conditions() = session.conditions;
    Use().Get<Library>().AddFiles(session.files);
    // This pointer owns nothing: it only points at the `link` member, so releasing it does not
    // delete the link.
    Service<SessionAccess>().dialer = Shared<Dialer>(Shared<void>(), &link);
    runner = SceneObject::Create("Runner")->AddComponent<NetworkRunner>();
}

NetworkRunner& TestPeer::Runner() {
    Use();
    return *runner;
}

Task<bool> TestPeer::Start(SessionMode mode, std::string name) {
    return Runner().Start(mode, std::move(name));
}

void TestPeer::RegisterScene() {
    NetworkRunner& own = Runner();
    auto objects = FindAll<NetworkObject>(Inactive::Include);
    std::erase_if(objects, [](const auto& object) { return !object->IsSceneObject(); });
    own.RegisterSceneObjects(objects);
}

TestSession::TestSession(std::function<void(Registry&)> moreTypes, uint64_t seed) : seed(seed) {
    types = [moreTypes = std::move(moreTypes)](Registry& registry) {
        if (moreTypes) moreTypes(registry);
        // `moreTypes` has run by now and may have registered the network types itself, so they are
        // only added if they are absent.
        if (!registry.Find(typeid(NetworkRunner))) RegisterNet(registry);
    };
}

TestPeer& TestSession::AddPeer() {
    // Seed 1 gives the peers 1000, 1001 and so on. A deque does not move its elements when it
    // grows at the end, so references to earlier peers stay valid.
    return peers.emplace_back(*this, seed * 1000 + peers.size());
}

TestPeer& TestSession::Join(std::string_view sceneObjects) {
    TestPeer& peer = AddPeer();
    if (!sceneObjects.empty()) peer.Load(sceneObjects);
    const Task<bool> started = peer.Start();
    if (!RunUntil([&] { return started.IsDone(); }, 30) || !started.Result()) throw Error("The peer could not join");
    peer.RegisterScene();
    const auto isSpawned = [](const auto& object) { return object->IsSpawned(); };
    RunUntil([&] {
        // Needed before each search, because a step leaves the engine of another peer current.
        peer.Use();
        return std::ranges::all_of(FindAll<NetworkObject>(Inactive::Include), isSpawned);
    });
    return peer;
}

void TestSession::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        clock->Advance(frameTime);
        service.Update(clock->Now());
        for (TestPeer& peer : peers)
            if (!peer.frozen) peer.Use().Step();
    }
}

void TestSession::UpdateServiceEvery(double seconds) {
    servicePace = std::make_unique<Pacer>(*clock, seconds, [this](double now) { service.Update(now); });
}

void TestSession::Run(double seconds) {
    Step(static_cast<int>(std::lround(seconds / frameTime)));
}

bool TestSession::RunUntil(const std::function<bool()>& condition, double seconds) {
    for (const double end = clock->Now() + seconds; !condition(); Step())
        if (clock->Now() >= end) return false;
    return true;
}

}  // namespace engine
