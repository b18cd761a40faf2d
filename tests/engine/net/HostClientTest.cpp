/*
 * Tests host and client mode, in which a client sends input and the host moves the objects. A
 * client fills its tick input through a callback, the walker on the host reads it in its network
 * tick and moves, and the client sees the result. Positions are read per peer, so the peer in
 * question has to be made current first. The last test covers the encoding of the input alone.
 */
#include "engine/net/NetworkCharacterController.h"
#include "engine/net/NetworkInput.h"
#include "engine/physics/Register.h"
#include "support/net/TestSession.h"

namespace engine {
namespace {

// It has to stay trivially copyable, or it would be left out of the encoded input.
struct Steer {
    Vec3 direction;
};

/// Walks at 2 m/s where its input points.
class Walker : public NetworkComponent {
public:
    static void Describe(Type<Walker>& type) { type.Base<NetworkComponent>(); }

private:
    void OnNetworkTick() override {
        // Without input for this tick the result is empty and the walker stands still. With it,
        // each tick covers 2 m/s times the tick length, so the speed doesn't depend on the tick
        // rate.
        if (const auto steer = GetInput<Steer>())
            GetComponent<NetworkCharacterController>()->Move(steer->direction * 2 * NetworkRunner::tickLength);
    }
};

class HostAndClient : public testing::Test {
protected:
    HostAndClient() {
        // The host needs a running session before the client starts, and the second run gives the
        // client time to connect.
        host.Start(SessionMode::Host);
        session.Run(0.5);
        client.Start(SessionMode::Client);
        session.Run(0.5);
    }

    void Steer(TestPeer& peer, Vec3 direction) {
        peer.Runner().providesInput = true;
        // The direction is captured by value because the callback outlives this call. The struct
        // is written with its namespace since this method hides its name.
        peer.Runner().OnInput.Subscribe([direction](TickInput& input) { input.Set(engine::Steer{direction}); });
    }

    TestSession session{[](Registry& types) {
        RegisterPhysics(types);
        types.Add<Walker>();
    }};
    // The content file comes first, for the peers that follow.
    const bool withFile = (session.AddFile("walker.jsonc", R"({ "NetworkObject": {}, "NetworkTransform": {},
        "NetworkInput": {}, "CharacterController": {}, "NetworkCharacterController": { "gravity": 0 }, "Walker": {} })"),
                           true);
    TestPeer& host = session.AddPeer();
    TestPeer& client = session.AddPeer();
};

TEST_F(HostAndClient, TheHostMovesWhatAClientSteers) {
    ASSERT_TRUE(host.Runner().IsServer());
    ASSERT_TRUE(client.Runner().IsClient() && client.Runner().IsConnected());
    EXPECT_THROW(client.Spawn("walker"), Error) << "a client spawns nothing";

    const Ref<Walker> walker = host.Spawn<Walker>("walker", {.pose = Pose{}, .inputAuthority = client.Id()});
    Steer(client, {1, 0, 0});
    session.Run(2);
    // The comma makes the host current before the position is read; the same pattern serves for
    // the client below.
    const float onHost = (host.Use(), walker->Owner().Position().x);
    EXPECT_NEAR(onHost, 4, 0.3) << "2 s at 2 m/s, less a round trip";
    const Ref<Walker> seen = client.Find<Walker>();
    EXPECT_TRUE(seen->HasInputAuthority());
    EXPECT_FALSE(seen->HasStateAuthority());
    EXPECT_NEAR((client.Use(), seen->Owner().Position().x), onHost, 0.3) << "the client sees where the host put it";
}

TEST_F(HostAndClient, InputStaysWithThePlayerWhoSteers) {
    TestPeer& other = session.AddPeer();
    other.Start(SessionMode::Client);
    session.Run(0.5);
    const Ref<Walker> walker = host.Spawn<Walker>("walker", {.pose = Pose{}, .inputAuthority = client.Id()});
    Steer(other, {0, 0, 1});  // Someone else's keys move nothing of the client's.
    session.Run(1);
    EXPECT_NEAR((host.Use(), walker->Owner().Position().z), 0, 1e-4);

    Steer(client, {0, 0, 1});
    session.Run(1);
    // One second at 2 m/s would be 2 m, so 1.5 leaves room for the trip to the host.
    EXPECT_GT((host.Use(), walker->Owner().Position().z), 1.5);
    EXPECT_EQ(walker->GetComponent<NetworkInput>()->Sender(), client.Id());
}

TEST(TickInput, CarriesTriviallyCopyableRecordsOnly) {
    TickInput input;
    input.Set(Steer{{1, 2, 3}});
    // Setting a string is allowed, but encoding drops it, so a single record comes out.
    input.Set(std::string("stays here"));
    const auto decoded = TickInput::Decode(input.Encode());
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded.begin()->second.size(), sizeof(Steer));
    // The literal is split because a and b are hex digits and would otherwise be read as part of
    // the escape.
    EXPECT_THROW(TickInput::Decode("\x05"
                                   "ab"),
                 Error);
    EXPECT_TRUE(TickInput::Decode("").empty());
}

}  // namespace
}  // namespace engine
