/*
 * Runs a session host and real clients in one process to check encryption, certificate checks, the
 * reasons given to clients and start-up errors. The fixture is itself the host's gatekeeper: it
 * admits everybody and counts how often it is asked. Clients make progress only while `RunUntil`
 * flushes and updates them, so the tests wait through it.
 */
#include "services/sessions/SessionHost.h"

#include <gmock/gmock.h>

#include "engine/core/time/Clock.h"
#include "engine/net/client/SessionClient.h"
#include "engine/net/secure/SecureDialer.h"
#include "support/services/TestCertificate.h"
#include "support/services/WireTap.h"

namespace services {
namespace {

using namespace engine;
using testing::HasSubstr;
using testing::Not;
using testing::Optional;

class SessionHostTest : public testing::Test, public Gatekeeper {
protected:
    // The count tells whether a join request, and with it the token, got as far as the host. It is
    // atomic so that the host may ask from another thread while a test reads it.
    Admission Admit(const JoinRequest&) override {
        ++admitted;
        return {};
    }

    SessionClient& Dial(SecureDialer::Options options) {
        return clients.emplace_back(SecureDialer(std::move(options)).Dial(),
                                    wire::Join{.session = "room", .token = "secret-token"}, clock.Now());
    }

    template <class Kind>
    static const Kind* Latest(SessionClient& client) {
        // Searches from the newest message back. The result points into the client's inbox and is
        // null if no message of that kind has come.
        for (const wire::Message& message : client.Inbox() | std::views::reverse)
            if (const auto* body = std::get_if<Kind>(&message)) return body;
        return nullptr;
    }

    // Gives up after 30 s and returns false, so a lost message fails a test instead of hanging it.
    // `done` is asked after each round and may itself send something.
    bool RunUntil(const std::function<bool()>& done) {
        for (const double end = clock.Now() + 30; clock.Now() < end;) {
            for (SessionClient& client : clients) {
                client.Flush();
                client.Update(clock.Now());
            }
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::optional<std::string> FailureOf(SessionClient& client) {
        // The result can be ignored: after a timeout there is no failure to return, and the
        // callers' `Optional` matchers reject the empty value.
        RunUntil([&] { return client.Failure().has_value(); });
        return client.Failure();
    }

    SystemClock clock;
    std::atomic<int> admitted = 0;
    Certificate certificate = MakeTestCertificate();
    // Optional so that a test can shut the host down midway. Declared after the counter and the
    // certificate, so it is destroyed before them.
    std::optional<SessionHost> host{std::in_place, SecureListener::Options{certificate.pem, certificate.keyPem}, *this};
    // A deque, because `Dial` hands out references that must stay valid when further clients are
    // added; a vector would move its elements.
    std::deque<SessionClient> clients;
};

TEST_F(SessionHostTest, PosesTravelEncryptedByUdpAndThroughTheStreamOnceUdpIsBlocked) {
    // Only the mover passes through the tap; the watcher connects to the host directly.
    WireTap tap(host->Port());
    SessionClient& mover = Dial({"127.0.0.1", tap.Port(), certificate.pem});
    SessionClient& watcher = Dial({"localhost", host->Port(), certificate.pem});
    ASSERT_TRUE(RunUntil([&] { return Latest<wire::Synced>(mover) && Latest<wire::Synced>(watcher); }));
    const NetworkId box{Latest<wire::Welcome>(mover)->idBlock << wire::IdBlockShift};
    mover.Send(wire::Spawn{.templateName = "secret-template", .parts = {{.id = box}}});

    uint32_t stamp = 0;
    const auto arrives = [&](std::string_view text) {
        const wire::Bytes pose(text.begin(), text.end());
        // Sends again on every round, since datagrams may get lost, each time with a higher stamp.
        mover.Send(wire::Pose{box, 0, ++stamp, pose}, Lane::Datagram);
        return Latest<wire::Pose>(watcher) && Latest<wire::Pose>(watcher)->pose == pose;
    };
    WireTap::Traffic seen;
    ASSERT_TRUE(RunUntil([&] {
        const WireTap::Traffic passed = tap.Take();
        seen.stream += passed.stream;
        seen.datagrams += passed.datagrams;
        // `arrives` stands first so that it runs, and sends, in each round, even after the pose
        // has come through, until more than 3000 bytes of datagrams have been seen.
        return arrives("secret-pose") && seen.datagrams.size() > 3000;
    }));
    // The token, the template name and the pose all contain "secret", so one search covers the
    // three.
    EXPECT_THAT(seen.stream + seen.datagrams, Not(HasSubstr("secret")));

    tap.blockUdp = true;
    // The poses are still sent on the datagram lane; with UDP blocked they can only arrive through
    // the stream.
    EXPECT_TRUE(RunUntil([&] { return arrives("another pose"); }));
    EXPECT_EQ(mover.Failure(), std::nullopt);
}

TEST_F(SessionHostTest, ClientKeepsItsTokenFromAServerThatItCannotVerify) {
    const auto untrusted = Optional(HasSubstr("the server's certificate is not trusted"));
    EXPECT_THAT(FailureOf(Dial({"127.0.0.1", host->Port(), MakeTestCertificate().pem})), untrusted);
    EXPECT_THAT(FailureOf(Dial({"127.0.0.1", host->Port(), ""})), untrusted);
    EXPECT_THAT(FailureOf(Dial({"127.0.0.1", host->Port(), "garbage"})), Optional(HasSubstr("cannot be read")));

    // Here the certificate is the trusted one but does not cover the address dialled, so trust
    // alone must not suffice.
    const SessionHost elsewhere({certificate.pem, certificate.keyPem, "127.0.0.2"}, *this);
    EXPECT_THAT(FailureOf(Dial({"127.0.0.2", elsewhere.Port(), certificate.pem})), Optional(HasSubstr("mismatch")));
    // None of the four attempts got as far as a join request.
    EXPECT_EQ(admitted, 0);
}

TEST_F(SessionHostTest, TellsClientsWhyTheyAreCutOff) {
    // Copied because the host no longer exists when the last client dials.
    const uint16_t port = host->Port();
    SessionClient& bystander = Dial({"127.0.0.1", port, certificate.pem});
    SessionClient& offender = Dial({"127.0.0.1", port, certificate.pem});
    ASSERT_TRUE(RunUntil([&] { return Latest<wire::Synced>(bystander) && Latest<wire::Synced>(offender); }));
    // The patch alone takes `MaxReliableBytes`, before the rest of the message is counted.
    offender.Send(wire::Write{.patch = wire::Bytes(MaxReliableBytes)});
    EXPECT_THAT(FailureOf(offender), Optional(HasSubstr("too large")));

    host.reset();
    EXPECT_THAT(FailureOf(bystander), Optional(HasSubstr("shutting down")));
    EXPECT_THAT(FailureOf(Dial({"127.0.0.1", port, certificate.pem})), Optional(HasSubstr("cannot reach")));
}

TEST_F(SessionHostTest, SaysWhyItCannotStart) {
    const auto start = [&](const std::string& key, uint16_t port) {
        // Returns a callable, as `ThrowsMessage` runs it itself. It captures copies, because the
        // parameters are gone by then.
        return [=, this] { SessionHost({certificate.pem, key, "127.0.0.1", port}, *this); };
    };
    EXPECT_THAT(start(certificate.keyPem, host->Port()),
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("in use")));
    // Port 0 lets the system pick a free one, so only the key, which belongs to another
    // certificate, can be the cause.
    EXPECT_THAT(start(MakeTestCertificate().keyPem, 0), testing::ThrowsMessage<std::runtime_error>(HasSubstr("key")));
}

}  // namespace
}  // namespace services
