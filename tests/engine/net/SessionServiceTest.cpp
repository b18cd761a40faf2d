/*
 * Talks to a SessionService in single protocol messages and checks what it refuses, stores and
 * passes on. The fixture is also the gatekeeper that the service asks about each join. Join dials
 * a link and lets a little time pass, Run carries messages there and back on the one clock `now`,
 * and the tests then read a client's inbox or the reason it was dropped.
 */
#include "engine/net/service/SessionService.h"

#include <gmock/gmock.h>

#include "engine/net/client/SessionClient.h"
#include "engine/net/link/SimulatedLink.h"
#include "engine/net/wire/Patch.h"

namespace engine {
namespace {

using testing::HasSubstr;
using testing::Optional;

/// Clients that speak the protocol by hand, so that they can say what a runner never would.
class SessionServiceTest : public testing::Test, public Gatekeeper {
protected:
    struct Client {
        SimulatedLink link;
        Connection* connection = nullptr;
        std::unique_ptr<SessionClient> session;

        // Searches the whole inbox from the start, so the counts add up over a test and do not
        // tell what came since the last look.
        template <class Kind>
        std::vector<Kind> Got() const {
            std::vector<Kind> found;
            for (const wire::Message& message : session->Inbox())
                if (const auto* body = std::get_if<Kind>(&message)) found.push_back(*body);
            return found;
        }

        // The welcome hands a client a block of ids, and this is the block's first. It is the same
        // on each call, so Spawn below can make one object per client.
        NetworkId FirstId() const { return {Got<wire::Welcome>().at(0).idBlock << wire::IdBlockShift}; }

        NetworkId Spawn(uint32_t stateSize) {
            session->Send(wire::Spawn{.templateName = "box", .parts = {{.id = FirstId(), .stateSize = stateSize}}});
            return FirstId();
        }
    };

    Admission Admit(const JoinRequest& request) override {
        if (request.token == "expired") return {.refusal = "your sign-in has expired"};
        if (request.token == "crash") throw std::runtime_error("database is locked");
        // The token doubles as the realm, so two joins with the same session name but different
        // tokens must end up in different sessions.
        return {.user = request.guestId, .realm = request.token};
    }

    Client& Join(const wire::Join& join = {.session = "room"}) {
        Client& client = clients.emplace_back(
            SimulatedLink([this] { return now; }, [this](auto connection) { service.Accept(std::move(connection)); }));
        auto connection = client.link.Dial();
        // Taken before the move, so that a test can send raw bytes past the session client. Don't
        // use it once `session` is reset.
        client.connection = connection.get();
        client.session = std::make_unique<SessionClient>(std::move(connection), join, now);
        Run(0.05);
        return client;
    }

    void Run(double seconds) {
        for (const double end = now + seconds; now < end; now += 0.02) {
            // Clients flush, then the service works, then the clients read. In this order a
            // message can reach another client within one step, which the slow member test counts
            // on. A step is 0.02 seconds, so Run(0.05) takes three and Run(0.01) still takes one.
            for (Client& client : clients)
                if (client.session) client.session->Flush();
            service.Update(now);
            for (Client& client : clients)
                if (client.session) client.session->Update(now);
        }
    }

    double now = 0;
    std::vector<std::string> log;
    SessionService service{*this, [this](const std::string& line) { log.push_back(line); }};
    // A deque, because tests keep a Client& while later joins append, and a vector could move its
    // elements.
    std::deque<Client> clients;
};

TEST_F(SessionServiceTest, RefusesWithAReason) {
    EXPECT_THAT(Join({.token = "expired"}).session->Failure(), Optional(HasSubstr("sign-in has expired")));
    // An exception from the gatekeeper has to end as a refusal of this one join, not escape from
    // Update.
    EXPECT_THAT(Join({.token = "crash"}).session->Failure(), Optional(HasSubstr("could not check")));
    EXPECT_THAT(Join({.version = 99}).session->Failure(), Optional(HasSubstr("different versions")));
    EXPECT_EQ(service.SessionCount(), 0u);
}

TEST_F(SessionServiceTest, SessionsShareNothingAndEndWithTheirLastMember) {
    // The line break must not reach the log, where it could pass for the start of another entry;
    // the expected lines show a question mark in its place.
    Client& first = Join({.session = "room\nforged", .guestId = "Ann"});
    first.Spawn(4);
    EXPECT_THAT(Join({.session = "other"}).Got<wire::Spawn>(), testing::IsEmpty());
    EXPECT_THAT(Join({.session = "room\nforged", .token = "realm"}).Got<wire::Spawn>(), testing::IsEmpty());

    first.session.reset();
    Run(0.05);
    EXPECT_THAT(Join({.session = "room\nforged"}).Got<wire::Spawn>(), testing::IsEmpty());
    EXPECT_THAT(log, testing::IsSupersetOf({"Player 1 (Ann) joined session \"room?forged\"",
                                            "Player 1 (Ann) left session \"room?forged\": the connection was closed"}));
}

TEST_F(SessionServiceTest, BadInputDisconnectsOnlyItsSender) {
    Client& owner = Join();
    const NetworkId box = owner.Spawn(8);
    const auto raw = [](wire::Bytes bytes) { return [=](Client& c) { c.connection->Send(Lane::Reliable, bytes); }; };
    const auto send = [](wire::Message message) { return [=](Client& c) { c.session->Send(message); }; };
    // Each entry pairs a part of the expected reason with the misdeed. Raw bytes reach what the
    // session client would not write, and sent messages are well formed but not allowed at that
    // point. A new client plays each case, as the service drops the offender.
    const std::pair<const char*, std::function<void(Client&)>> cases[] = {
        {"unknown channel", raw({9})},
        {"unknown message", raw({0, 200})},
        {"cut short", raw({0, 0, 1, 100, 'x'})},
        {"too large", raw(wire::Bytes(MaxReliableBytes + 1))},
        {"unexpected message", send(wire::Authority{box, 0, {2}})},
        {"id is not free", send(wire::Spawn{.templateName = "box", .parts = {{.id = box}}})},
        {"too large", [](Client& c) { c.Spawn(wire::MaxStateBytes + 1); }},
        {"out of range", [](Client& c) { c.session->Send(wire::Write{c.Spawn(2), 0, {0, 3, 1, 2, 3}}); }},
        {"unexpected datagram", [&](Client& c) { c.session->Send(wire::Request{box}, Lane::Datagram); }},
        {"too many messages",
         [&](Client& c) {
             for (int i = 0; i < 12'000; ++i) c.session->Send(wire::Call{.component = {box}});
         }},
    };
    for (const auto& [reason, misbehave] : cases) {
        Client& offender = Join();
        misbehave(offender);
        Run(0.1);
        EXPECT_THAT(offender.session->Failure(), Optional(HasSubstr(reason)));
    }
    EXPECT_EQ(owner.session->Failure(), std::nullopt);
    // One departure per case shows that each offender was really removed, and that the owner
    // stayed to hear of it.
    EXPECT_EQ(owner.Got<wire::PlayerLeft>().size(), std::size(cases));
}

TEST_F(SessionServiceTest, TakesNothingFromANonHolderAndStampsTheSender) {
    Client& owner = Join();
    Client& intruder = Join();
    const NetworkId box = owner.Spawn(4);
    for (const wire::Message& message : std::initializer_list<wire::Message>{
             wire::Write{box, 0, {0, 1, 7}}, wire::Pose{box, 0, 5, {1}}, wire::Release{box}, wire::Despawn{box},
             wire::InputAuthority{box, 0, {2}}, wire::PlayerObject{box, 0, {2}},
             wire::Call{.component = {box}, .sender = {1}, .fromStateAuthority = true, .fromInputAuthority = true}})
        intruder.session->Send(message);
    Run(0.1);

    // The call itself is let through, but the service fills in who sent it: the claimed player 1
    // becomes 2, and both authority flags are cleared.
    const wire::Call call = owner.Got<wire::Call>().at(0);
    EXPECT_EQ(call.sender, PlayerId{2});
    EXPECT_FALSE(call.fromStateAuthority || call.fromInputAuthority);
    // A late joiner is sent what the service has stored, so it shows whether one of the refused
    // messages left a trace there.
    Client& late = Join();
    const wire::SpawnPart seen = late.Got<wire::Spawn>().at(0).parts.at(0);
    EXPECT_EQ(seen.holder, PlayerId{1});
    EXPECT_TRUE(seen.state.empty() && seen.pose.empty() && !seen.inputAuthority);
    EXPECT_THAT(late.Got<wire::PlayerObject>(), testing::IsEmpty());
}

TEST_F(SessionServiceTest, SlowMemberGetsCoalescedStateAndDelaysNobody) {
    Client& writer = Join();
    Client& fast = Join();
    Client& slow = Join();
    slow.link.Conditions().bytesPerSecond = 50'000;
    const NetworkId box = writer.Spawn(10'000);
    wire::Bytes state(10'000);
    for (size_t round = 1; round <= 200; ++round) {
        // The rounds stop at 200, so the value fits a byte and is not zero. Each write thus
        // changes all 10,000 bytes.
        std::ranges::fill(state, round);
        writer.session->Send(wire::Write{box, 0, wire::MakePatchFromZero(state)});
        Run(0.01);
        ASSERT_EQ(fast.Got<wire::Write>().size(), round);
    }
    writer.session->Send(wire::Call{.component = {box}});
    Run(3);

    wire::Bytes seen(state.size());
    for (const wire::Write& write : slow.Got<wire::Write>()) wire::ApplyPatch(seen, write.patch);
    EXPECT_EQ(seen, state);
    // The 200 rounds take 4 seconds and the last Run 3. At 50,000 bytes a second that is room for
    // 7 * 50,000 / 10,000 = 35 full writes, so the service must have merged the rest while they
    // waited.
    EXPECT_LT(slow.Got<wire::Write>().size(), 40u);
    EXPECT_TRUE(std::holds_alternative<wire::Call>(slow.session->Inbox().back())) << "the call overtook a write";
}

}  // namespace
}  // namespace engine
