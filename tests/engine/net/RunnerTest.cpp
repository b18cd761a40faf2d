/*
 * Runs whole peers against an in-process session service and checks what a game would notice of
 * them: the order of runner events, who holds authority, and what is spawned where. A ProbeSession
 * makes the peers, Use picks the peer whose scene the free lookups search, and effects reach other
 * peers once Step or Run moves time on. Probes write down their own callbacks, so a test can
 * compare the exact order of spawning, changes and calls.
 */
#include "engine/net/SessionAccess.h"
#include "engine/scene/content/Bundle.h"
#include "support/net/Probe.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Lamp starts with a count of 5 and Bin with 0. The tests rely on both: one Add turns 5 into 6,
// and the first write to Bin reads "0 -> 1".
constexpr std::string_view Room = R"({ "name": "Lamp", "template": "five" }, { "name": "Bin", "template": "probe" })";

/// Notes a runner's events, in order.
Shared<std::vector<std::string>> ListenTo(NetworkRunner& runner) {
    const auto events = std::make_shared<std::vector<std::string>>();
    runner.OnConnected.Subscribe([=] { events->push_back("connected"); });
    runner.OnShutdown.Subscribe([=] { events->push_back("shutdown"); });
    runner.OnDisconnected.Subscribe([=](const std::string& why) { events->push_back("disconnected: " + why); });
    runner.OnConnectFailed.Subscribe([=](const std::string& why) { events->push_back("failed: " + why); });
    runner.OnPlayerJoined.Subscribe([=](PlayerId player) { events->push_back(player.ToString()); });
    return events;
}

TEST(NetworkRunnerTest, SingleModeRunsUnconnectedAndCanStartAgain) {
    ProbeSession session;
    TestPeer& ann = session.AddPeer();
    ann.Load(Room);
    const auto events = ListenTo(ann.Runner());
    ann.Runner().Shutdown();
    EXPECT_THROW(ann.Spawn("probe"), Error);

    ann.Start(SessionMode::Single);
    EXPECT_THROW(ann.Start().Result(), Error);
    session.Step();
    EXPECT_TRUE(ann.Runner().IsRunning());
    EXPECT_FALSE(ann.Runner().IsConnected());
    ann.RegisterScene();
    const auto lamp = ann.Find<Probe>();
    EXPECT_TRUE(lamp->HasStateAuthority());
    // With the authority released there is no holder to take the call, so it has to wait for the
    // next one. Add then runs once: 5 + 1 = 6. Dropped, it would leave 5, and run twice it would
    // give 7.
    lamp->NetObject()->ReleaseStateAuthority();
    lamp->CallRemote(&Probe::Add, 1);
    lamp->NetObject()->RequestStateAuthority();
    session.Run(20);
    EXPECT_EQ(lamp->count, 6);
    EXPECT_EQ(session.service.SessionCount(), 0u);

    const auto spawned = ann.Spawn("probe");
    ann.Runner().Shutdown();
    ann.Start();
    session.Run(0.1);
    // A shutdown destroys what was spawned at run time, so that handle turns empty. The Lamp came
    // with the scene and stays as an object that is no longer spawned, which is why it can still
    // be asked.
    EXPECT_FALSE(spawned || lamp->IsSpawned());
    EXPECT_THAT(*events, ElementsAre("Player 1", "shutdown", "connected", "Player 1"));
}

TEST(NetworkRunnerTest, ExactlyOneOfTwoWhoJoinAtOnceIsAlone) {
    ProbeSession session;
    std::vector<int> counts;
    for (TestPeer* peer : {&session.AddPeer(), &session.AddPeer()}) {
        // A coroutine keeps its parameters in its own frame but reaches captures through the
        // lambda object, here a temporary that is gone after this statement. Hence the runner and
        // the list are passed in, not captured.
        [](NetworkRunner& runner, std::vector<int>& counts) -> Task<> {
            runner.Start(SessionMode::Shared, "room");
            co_await Until([&] { return runner.IsConnected(); });
            counts.push_back(runner.PlayerCount());
        }(peer->Runner(), counts);
    }
    session.Run(0.2);
    EXPECT_THAT(counts, ElementsAre(1, 2));
    EXPECT_EQ(session.peers[0].Runner().PlayerCount(), 2);
}

TEST(NetworkRunnerTest, SlowJoinerConnectsOnlyWhenEverythingIsSpawned) {
    ProbeSession session;
    TestPeer& ann = session.Join();
    for (int i = 0; i < 40; ++i) {
        const auto probe = ann.Spawn<Probe>("probe");
        // As plain floats the points come to 40 * 1000 * 12 = 480,000 bytes, more than two seconds
        // on a link that carries 200,000 a second. That leaves many frames in which a connection
        // could be reported too early.
        for (int point = 0; point < 1000; ++point) probe->points.Set(point, {0.1f, 0.2f, 0.3f});
    }
    session.Run(3);

    TestPeer& bob = session.AddPeer();
    bob.link.Conditions() = {.delay = 0.2, .bytesPerSecond = 200'000};
    bob.Start();
    // Stops at whichever comes first, the connection or a first probe. A probe that shows up in a
    // frame before the connection ends the run there, and the next check fails.
    EXPECT_TRUE(session.RunUntil([&] { return bob.Runner().IsConnected() || bob.Find<Probe>(); }));
    EXPECT_TRUE(bob.Runner().IsConnected());
    EXPECT_EQ(std::ranges::count(FindAll<Probe>(), true, [](const auto& probe) { return probe->IsSpawned(); }), 40);
    session.Run(5);
    EXPECT_NEAR(bob.Runner().SimulationTime(), ann.Runner().SimulationTime(), 0.05);
}

TEST(NetworkRunnerTest, DeadLinkIsNoticedOnBothSidesWithinTenSeconds) {
    ProbeSession session;
    TestPeer &ann = session.Join(), &bob = session.Join();
    const auto events = ListenTo(bob.Runner());
    session.Run(30);
    bob.link.Conditions().partitioned = true;
    // Seven seconds of a cut link are still borne, ten are not. The cuts in the simulation test
    // last five.
    session.Run(7);
    EXPECT_TRUE(bob.Runner().IsConnected());
    session.Run(3);
    EXPECT_THAT(*events, ElementsAre("disconnected: the server does not answer", "shutdown"));
    EXPECT_EQ(ann.Runner().PlayerCount(), 1);

    events->clear();
    const Task<bool> unreachable = bob.Start();
    session.Run(10);
    bob.Use().Get<SessionAccess>().dialer = nullptr;
    EXPECT_FALSE(unreachable.Result() || bob.Start().Result());
    EXPECT_THAT(*events, ElementsAre("failed: the server does not answer", "shutdown", HasSubstr("no session server")));
}

TEST(NetworkRunnerTest, SceneObjectsKeepTheirStateUntilTheyAreRegistered) {
    ProbeSession session;
    TestPeer& ann = session.Join(Room);
    TestPeer& bob = session.Join();
    bob.Load(Room);
    const auto lamp = ann.Find<Probe>();
    lamp->count = 6;
    lamp->CallRemote(&Probe::Tell, "early");
    ann.Runner().Despawn(FindByName("Bin")->GetComponent<NetworkObject>());
    session.Run(1);

    bob.RegisterScene();
    // The state is in place before the spawn callback, which therefore sees 6. The change is then
    // told against the 5 of Bob's own template, and the early call comes last.
    EXPECT_THAT(bob.Find<Probe>()->events, ElementsAre("spawned with 6", "5 -> 6", "tell early from 1 with 6"));
    session.Join(Room);
    for (TestPeer& peer : session.peers) {
        EXPECT_EQ(peer.Find<NetworkObject>()->StateAuthority(), PlayerId{1});
        EXPECT_EQ(peer.Find<Probe>()->count, 6);
        EXPECT_FALSE(FindByName("Bin"));
    }
}

TEST(NetworkRunnerTest, NestedObjectsHaveTheirOwnAuthorityAndLife) {
    ProbeSession session;
    TestPeer &ann = session.Join(), &bob = session.Join();
    const auto root = ann.Spawn("nest");
    ann.Runner().Despawn(FindByName("Left")->GetComponent<NetworkObject>());
    session.Run(0.1);
    bob.Use();
    FindByName("Right")->GetComponent<NetworkObject>()->RequestStateAuthority();
    session.Run(0.2);

    // This peer joins after the changes, so it has to learn that Left is gone and Right belongs to
    // Bob, instead of taking the nest as its template has it.
    session.Join();
    EXPECT_FALSE(FindByName("Left"));
    EXPECT_EQ(FindByName("Right")->GetComponent<NetworkObject>()->StateAuthority(), PlayerId{2});
    EXPECT_EQ(FindByName("Right")->GetComponent<Probe>()->count, 5);
    ann.Runner().Despawn(root);
    session.Run(0.1);
    for (TestPeer& peer : session.peers) EXPECT_FALSE(peer.Find<Probe>());
}

TEST(NetworkRunnerTest, SpawnsOnlyWhatOtherPeersCanFindAndSurvivesWhatItCannot) {
    ProbeSession session;
    session.AddFile("plain.jsonc", "{}");
    TestPeer &ann = session.Join(), &bob = session.Join();
    EXPECT_THROW(ann.Spawn("plain"), Error);
    EXPECT_THROW(ann.Runner().Spawn(Template::Parse(R"({ "NetworkObject": {} })")), Error);

    const std::string zip = Bundle::Pack({{"quiz.jsonc", R"({ "template": "five" })"}});
    bob.Use();
    const auto bobsBundle = Bundle::Open("room", zip);
    ann.Use();
    const auto annsBundle = Bundle::Open("room", zip);
    ann.Runner().Spawn(annsBundle->Content().Load<Template>("quiz"));
    for (const std::string name : {"missing", "different"}) {
        ann.AddFile(name + ".jsonc", R"({ "template": "probe" })");
        ann.Spawn(name);
    }
    // Bob's file lacks the Probe that Ann's has, and it is in place before the Run that brings him
    // the spawn.
    bob.AddFile("different.jsonc", R"({ "NetworkObject": {} })");
    session.Run(0.1);
    EXPECT_THAT(bob.TakeErrors(),
                ElementsAre(HasSubstr("no such template"), HasSubstr("not those of the other peers")));
    EXPECT_EQ(bob.Find<Probe>()->count, 5);
    EXPECT_EQ(FindAll<NetworkObject>().size(), 1u);
}

TEST(NetworkRunnerTest, AnyCallbackMayShutDown) {
    for (const char* trigger : {"spawned", "0 -> 1", "gained", "shout", "despawned"}) {
        ProbeSession session;
        TestPeer &ann = session.Join(), &bob = session.Join();
        bob.Load(Room);
        const auto events = ListenTo(bob.Runner());
        const auto bin = FindByName("Bin")->GetComponent<Probe>();
        bin->OnEvent.Subscribe([&](const std::string& event) {
            // Events carry more text than the trigger, as in "spawned with 6". Matching from the
            // start also keeps "despawned" from setting off the "spawned" case.
            if (event.starts_with(trigger)) bob.Runner().Shutdown();
        });
        ann.Load(Room);
        ann.RegisterScene();
        session.Run(0.1);
        bob.RegisterScene();
        ann.Use();
        const auto annsBin = FindByName("Bin")->GetComponent<Probe>();
        annsBin->count = 1;
        annsBin->CallRemote(&Probe::Shout, "");
        session.Run(0.1);
        // The steps go on after the shutdown, so a request and a despawn on a stopped runner must
        // do no harm and raise no second "shutdown".
        bin->GetComponent<NetworkObject>()->RequestStateAuthority();
        session.Run(0.2);
        bob.Runner().Despawn(bin->NetObject());
        session.Run(0.1);
        EXPECT_THAT(*events, ElementsAre("shutdown")) << trigger;
        EXPECT_EQ(ann.Runner().PlayerCount(), 1) << trigger;
    }
}

struct Steering {
    int turn;
};

template <int order>
class Ticker : public NetworkComponent {
public:
    static void Describe(Type<Ticker>& type) { type.Order(order); }
    // Each instantiation has its own trace, so the callbacks name Ticker<1> to have both types
    // write into one string. The test expects different endings on the two peers, so the value
    // goes with the peer in use.
    static inline const Static<std::string> trace;

private:
    void OnBeforeNetworkTick() override { Ticker<1>::trace() += fmt::format("before{} ", order); }
    void OnNetworkTick() override {
        Ticker<1>::trace() += fmt::format("tick{}:{} ", order, GetInput<Steering>().value_or(Steering{0}).turn);
    }
    void OnNetworkRender() override { Ticker<1>::trace() += fmt::format("render{} ", order); }
};
class EarlyTicker : public Ticker<1> {};
class LateTicker : public Ticker<2> {};

TEST(NetworkRunnerTest, TicksSixtyTimesASecondInTypeOrderWithInputOnlyForItsAuthority) {
    ProbeSession session(1, [](Registry& registry) { registry.Add<EarlyTicker, LateTicker>(); });
    // LateTicker stands first here, so it takes the type order, not the order in the file, to put
    // EarlyTicker ahead.
    session.AddFile("ticker.jsonc", R"({ "NetworkObject": {}, "LateTicker": {}, "EarlyTicker": {} })");
    TestPeer &ann = session.Join(), &bob = session.Join();
    int ticks = 0;
    for (TestPeer& peer : session.peers) {
        peer.Runner().providesInput = true;
        peer.Runner().OnInput.Subscribe([](TickInput& input) { input.Set(Steering{7}); });
    }
    ann.Spawn("ticker", {.inputAuthority = bob.Id()});
    session.Run(0.1);
    for (const auto& [peer, turn] : {std::pair{&ann, 0}, {&bob, 7}}) {
        peer->Use();
        EXPECT_THAT(Ticker<1>::trace(),
                    testing::EndsWith(fmt::format("before1 before2 tick1:{0} tick2:{0} render1 render2 ", turn)));
    }

    ann.Runner().OnInput.Subscribe([&](TickInput&) { ++ticks; });
    for (const int framesPerSecond : {25, 144}) {
        for (int frame = 0; frame < framesPerSecond; ++frame) {
            // Time is moved by hand to get frames of the wanted length. At 25 a second a frame has
            // to catch up 60 / 25 = 2.4 ticks on average; at 144 more than half of the frames get
            // none. Both must still add up to 60 in a second, give or take one at the edge.
            session.clock->Advance(1.0 / framesPerSecond);
            ann.Use().Step();
        }
        EXPECT_NEAR(std::exchange(ticks, 0), 60, 1) << framesPerSecond;
    }
}

}  // namespace
}  // namespace engine
