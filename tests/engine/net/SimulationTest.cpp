/*
 * Lets eight peers act at random over bad links and then demands that they agree. Brawl::Run draws
 * actions frame by frame and checks along the way that no object has two holders.
 * ExpectAgreementAtRest heals the links, waits, and compares each peer with a witness that joins
 * last. Beside the game, `tally` counts the calls sent to one object, so a lost or doubled call
 * shows in the final count.
 */
#include "engine/core/math/Random.h"
#include "support/net/Probe.h"

namespace engine {
namespace {

constexpr int Peers = 8;
constexpr std::string_view Room = R"({ "name": "Tally", "template": "probe" }, { "name": "Box", "template": "mover" })";

/// Peers that spawn, write, fight for authority, leave and come back at random, over terrible links.
class Brawl {
public:
    // One seed feeds both the session and the choice of actions, so a failing run can be repeated
    // from a single number.
    Brawl(uint64_t seed, bool partitions) : session(seed), random(seed), partitions(partitions) {
        session.conditions = {.delay = 1, .jitter = 0.1, .loss = 0.25, .duplication = 0.25};
        // One peer stays throughout, or the session could end.
        session.Join(Room);
        while (session.peers.size() < Peers) {
            TestPeer& peer = session.AddPeer();
            peer.Load(Room);
            peer.Runner().OnConnected.Subscribe([&peer] {
                peer.RegisterScene();
                peer.Runner().SetPlayerObject(*peer.Spawn("mover"));
            });
            peer.Runner().OnDisconnected.Subscribe([](const std::string& why) { ADD_FAILURE() << why; });
            peer.Start();
        }
    }

    void Run(double seconds) {
        for (int frame = 0; frame < seconds * 60 && !testing::Test::HasFailure(); ++frame) {
            for (TestPeer& peer : session.peers)
                if (Below(5) == 0) Act(peer);
            if (partitions && frame % 300 == 0) {
                // Links heal every 300 frames and are cut every 600, so at 60 frames a second a
                // cut lasts five seconds. That has to stay below the time after which a runner
                // gives up, as a disconnect counts as a failure here. The same peer can be drawn
                // twice, so one to three are cut.
                for (TestPeer& peer : session.peers) peer.link.Conditions().partitioned = false;
                for (int i = 0; i < 3 && frame % 600 == 0; ++i)
                    session.peers[Below(Peers)].link.Conditions().partitioned = true;
            }
            session.Step();
            // A holder that is cut off by a partition cannot know it.
            if (!partitions) ExpectSingleHolders();
        }
    }

    void ExpectAgreementAtRest() {
        for (TestPeer& peer : session.peers) peer.link.Conditions().partitioned = false;
        session.Run(25);
        TestPeer& witness = session.Join(Room);
        const auto expected = ObjectsOf(witness);
        // Without this, peers that had lost nearly everything could still agree with each other.
        EXPECT_GT(expected.size(), 10u);
        EXPECT_EQ(witness.Find<Probe>()->count, tally) << "calls for the authority were lost or doubled";
        for (TestPeer& peer : session.peers) {
            const auto objects = ObjectsOf(peer);
            ASSERT_EQ(objects.size(), expected.size()) << peer.Id().ToString();
            // The sizes are equal and at() throws on an id the witness lacks, so together they
            // show that both sides have the same objects.
            for (const auto& [id, probe] : objects) ExpectEqual(*probe, *expected.at(id));
        }
    }

private:
    // Gives 0 to limit - 1. The limit must not be 0, which is why Act returns early when there are
    // no objects.
    int Below(size_t limit) { return int(random.Next64() % limit); }

    static std::map<NetworkId, Ref<Probe>> ObjectsOf(TestPeer& peer) {
        peer.Use();
        std::map<NetworkId, Ref<Probe>> objects;
        for (const auto& probe : FindAll<Probe>())
            if (probe->IsSpawned()) objects[probe->NetId().object] = probe;
        return objects;
    }

    static void ExpectEqual(const Probe& seen, const Probe& expected) {
        SCOPED_TRACE(seen.Label() + " at " + seen.Runner()->LocalPlayer().ToString());
        EXPECT_EQ(seen.NetObject()->StateAuthority(), expected.NetObject()->StateAuthority());
        EXPECT_EQ(seen.NetObject()->InputAuthority(), expected.NetObject()->InputAuthority());
        EXPECT_EQ(seen.count.Get(), expected.count.Get());
        EXPECT_EQ(seen.text.Get(), expected.text.Get());
        EXPECT_TRUE(seen.points.Get() == expected.points.Get());
        EXPECT_THAT(seen.Owner().Position(), IsNear(expected.Owner().Position(), 0.001));
    }

    void ExpectSingleHolders() {
        std::set<NetworkId> held;
        for (TestPeer& peer : session.peers) {
            peer.Use();
            // Ids are collected over all peers, so an insert that finds the id present means that
            // an earlier peer holds it too.
            for (const auto& object : FindAll<NetworkObject>())
                EXPECT_TRUE(!object->HasStateAuthority() || held.insert(object->NetId()).second) << "two holders";
        }
    }

    void Act(TestPeer& peer) {
        NetworkRunner& runner = peer.Runner();
        const auto objects = ObjectsOf(peer);
        if (!runner.IsConnected() || objects.empty()) return;
        // Half of the draws go to the first four ids, which makes peers fight over the same
        // objects. With 20 objects the index is 0 to 3 or 0 to 19. The map is sorted by id, so the
        // draw does not depend on the order of FindAll.
        Probe& probe = *std::next(objects.begin(), Below(std::min<size_t>(objects.size(), Below(2) ? 4 : 999)))->second;
        NetworkObject& object = *probe.NetObject();
        const bool isTally = probe.Name() == "Tally";

        // The bounds below are running totals out of 200: 20 to 59 is a request, a share of 40 in
        // 200. A draw of 0 that does not restart the peer falls through to the spawn.
        const int action = Below(200);
        if (action < 1 && Below(3) == 0 && &peer != &session.peers[0]) {
            runner.Shutdown();
            peer.Start();
        } else if (action < 5) {
            peer.Spawn(Below(4) ? "mover" : "nest");
        } else if (action < 20) {
            const bool isRoot = !probe.Owner().Parent();
            // Scene objects are spared, so Tally lasts to the end and its count can be compared.
            if (object.HasStateAuthority() && isRoot && !object.IsSceneObject()) runner.Despawn(object);
        } else if (action < 60) {
            object.RequestStateAuthority();
        } else if (action < 80) {
            object.ReleaseStateAuthority();
        } else if (action < 90) {
            object.AssignInputAuthority(runner.ActivePlayers()[Below(runner.PlayerCount())]);
        } else if (action < 130) {
            if (isTally && object.HasStateAuthority()) return;
            probe.CallRemote(&Probe::Add, 1);
            tally += isTally;
        } else if (action < 160 && probe.GetComponent<NetworkTransform>()) {
            probe.Owner().SetPosition({float(Below(100)), 0, float(Below(100))});
        } else {
            // Draws from 130 to 159 land here too if the probe has no NetworkTransform. Neither
            // the move nor these writes ask for authority first, so changes by a peer that is not
            // the holder must not last, or the final states would differ.
            probe.text = std::to_string(Below(1000));
            probe.points.Set(Below(1000), Vec3::one * float(Below(9)));
        }
    }

    ProbeSession session;
    Random random;
    bool partitions;
    int tally = 0;
};

/// ORVANE_SEED=N repeats one run, and ORVANE_SEEDS=N tries that many.
TEST(NetworkSimulationTest, EightPeersEndWithEqualState) {
    const auto setting = [](const char* name, uint64_t otherwise) {
        return std::getenv(name) ? std::stoull(std::getenv(name)) : otherwise;
    };
    const uint64_t first = setting("ORVANE_SEED", 1),
                   count = setting("ORVANE_SEEDS", std::getenv("ORVANE_SEED") ? 1 : 2);
    for (uint64_t seed = first; seed < first + count && !HasFailure(); ++seed) {
        SCOPED_TRACE(fmt::format("ORVANE_SEED={}", seed));
        // Even seeds cut links and odd ones check for single holders in each frame. The default
        // seeds 1 and 2 cover both.
        Brawl brawl(seed, seed % 2 == 0);
        brawl.Run(45);
        brawl.ExpectAgreementAtRest();
    }
}

}  // namespace
}  // namespace engine
