/*
 * Checks BasicSpawner first as a plain function of player number and then in sessions of two
 * peers, ann and bob, that live in one process. The fixture registers the component types, adds
 * the avatar file that the spawner's prefab field names, and creates the peers. A test selects a
 * peer with Use(), starts its spawner, and runs the session for a while so that joining, spawning
 * and leaving can happen before the asserts.
 */
#include "devtools/Register.h"
#include "devtools/harness/BasicSpawner.h"
#include "engine/physics/Register.h"
#include "engine/render/Register.h"
#include "engine/ui/Register.h"
#include "support/net/TestSession.h"

namespace Orvane {
namespace {

// The raw number wraps at the second argument and is then multiplied by 3: with 4, raw 5 gives 5 %
// 4 * 3 = 3, while with 10, raw 7 gives 21.
TEST(Harness, PlayersAppearThreeMetresApartByTheirRawNumbers) {
    std::vector<float> places;
    for (std::uint32_t raw = 0; raw <= 5; ++raw) places.push_back(BasicSpawner::SpawnPosition(PlayerId{raw}, 4).x);
    EXPECT_THAT(places, testing::ElementsAre(0, 3, 6, 9, 0, 3));
    EXPECT_EQ(BasicSpawner::SpawnPosition(PlayerId{7}, 10), (Vec3{21, 1, 0}));
}

class HarnessSession : public testing::Test {
protected:
    Ref<BasicSpawner> SpawnerOf(TestPeer& peer) {
        return peer.Add(R"({ "BasicSpawner": { "_playerPrefab": "avatar" } })")->GetComponent<BasicSpawner>();
    }

    TestSession session{[](Registry& types) {
        RegisterPhysics(types);
        RegisterRender(types);
        RegisterUi(types);
        RegisterDevtools(types);
    }};
    // Members are initialised in declaration order, so this comma expression adds the file after
    // the session exists and before the peers do. The bool itself carries nothing.
    const bool withFile = (session.AddFile("avatar.jsonc", R"({ "NetworkObject": {}, "NetworkTransform": {},
        "NetworkInput": {}, "CharacterController": {}, "NetworkCharacterController": { "gravity": 0 }, "TestPlayer": {} })"),
                           true);
    TestPeer& ann = session.AddPeer();
    TestPeer& bob = session.AddPeer();
};

TEST_F(HarnessSession, TheHostSpawnsForEveryoneAndDespawnsForWhoeverLeaves) {
    const Ref<BasicSpawner> host = SpawnerOf(ann), client = SpawnerOf(bob);
    ann.Use(), host->StartHost();
    session.Run(0.5);
    bob.Use(), client->StartClient();
    session.Run(1);
    EXPECT_EQ(host->_spawnedCharacters.size(), 2u);
    EXPECT_TRUE(client->_spawnedCharacters.empty()) << "a client spawns nothing";
    bob.Use();
    EXPECT_EQ(FindAll<TestPlayer>().size(), 2u);
    // Read before the shutdown, because the id is needed afterwards to look for the departed
    // player in the host's map.
    const PlayerId bobs = client->_runner->LocalPlayer();

    client->_runner->Shutdown();
    session.Run(1);
    EXPECT_EQ(host->_spawnedCharacters.size(), 1u);
    EXPECT_FALSE(host->_spawnedCharacters.contains(bobs));
    ann.Use();
    EXPECT_EQ(FindAll<TestPlayer>().size(), 1u);
}

TEST_F(HarnessSession, InSharedModeNobodyServes) {
    const Ref<BasicSpawner> first = SpawnerOf(ann), second = SpawnerOf(bob);
    ann.Use(), first->StartShared();
    bob.Use(), second->StartShared();
    session.Run(1);
    EXPECT_TRUE(first->_spawnedCharacters.empty());
    EXPECT_TRUE(second->_spawnedCharacters.empty());
}

}  // namespace
}  // namespace Orvane
