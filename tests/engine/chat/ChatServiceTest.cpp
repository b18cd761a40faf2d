/*
 * Runs a chat service and several clients in one process over simulated links and compares what
 * each client hears with exact transcripts. The fixture is also the service's gate, deciding who
 * is admitted under which name and realm and which channels are open. Connect adds a user and
 * completes the handshake; after that a test issues client calls and must call Pump before it
 * looks, since requests and replies move only when the service and the clients are updated. The
 * last test exercises the wire format without any service.
 */
#include "engine/chat/ChatService.h"

#include <gmock/gmock.h>

#include "engine/chat/ChatClient.h"
#include "engine/net/link/SimulatedLink.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Writes down what a client hears, one line a call.
struct Transcript : ChatListener {
    std::vector<std::string> lines;

    void DebugReturn(ChatDebugLevel level, const std::string& message) override {
        lines.push_back(fmt::format("log{} {}", int(level), message));
    }
    void OnConnected() override { lines.push_back("connected"); }
    void OnDisconnected() override { lines.push_back("disconnected"); }
    // The callbacks with empty bodies leave no line, so the expected transcripts need not mention
    // them.
    void OnChatStateChange(ChatState) override {}
    void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                       const std::vector<std::string>& texts) override {
        // Senders and texts run in parallel: entry i of one belongs to entry i of the other.
        for (size_t i = 0; i < texts.size(); ++i) lines.push_back(channel + " " + senders[i] + ": " + texts[i]);
    }
    void OnPrivateMessage(const std::string& sender, const std::string& text, const std::string&) override {
        lines.push_back("private " + sender + ": " + text);
    }
    void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override {
        // Notes the first channel alone, which is enough because the tests subscribe to one
        // channel per call.
        lines.push_back(fmt::format("subscribed {} {}", channels.at(0), bool(results.at(0))));
    }
    void OnUnsubscribed(const std::vector<std::string>&) override {}
    void OnStatusUpdate(const std::string&, int, bool, const std::string&) override {}
    void OnUserSubscribed(const std::string&, const std::string&) override {}
    void OnUserUnsubscribed(const std::string&, const std::string&) override {}

    // Empties the transcript as well, so the next call returns only what was heard since.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

/// Tokens name their account and realm as "name@realm"; guests bring their own names. "Locked" is closed to all.
class ChatServiceTest : public testing::Test, public ChatGate {
protected:
    // The client is built on the transcript and the link beside it. Being declared last, it is
    // destroyed before them.
    struct User {
        Transcript heard;
        SimulatedLink link;
        std::unique_ptr<ChatClient> client;
    };

    ChatAdmission Admit(const ChatCredentials& credentials) override {
        if (credentials.token == "expired") return {.refusal = "Your sign-in is not valid."};
        // A guest is admitted without a name of the gate's own, so the name the client asked for
        // stands.
        if (credentials.token.empty()) return {};
        const auto at = credentials.token.find('@');
        // "anna@lab" gives the name "anna" and the realm "lab".
        return {.name = credentials.token.substr(0, at), .realm = credentials.token.substr(at + 1)};
    }
    bool MaySubscribe(const ChatCredentials&, const std::string& channel) override { return channel != "locked"; }

    // The returned reference stays valid when more users connect, because the vector holds
    // pointers and growing it does not move the users.
    User& Connect(const std::string& name, const std::string& token = "") {
        User& user = *users.emplace_back(std::make_unique<User>(
            Transcript{},
            SimulatedLink([] { return 0.0; }, [this](auto connection) { service.Accept(std::move(connection)); })));
        user.client = std::make_unique<ChatClient>(user.heard, user.link);
        user.client->Connect("app", "0.1", {.userId = name, .token = token});
        Pump();
        return user;
    }

    void Pump() {
        // A request and its answer need several hops: the client sends, the service handles it,
        // the client hears the reply. Three rounds leave room for that in a single call.
        for (int round = 0; round < 3; ++round) {
            service.Update();
            for (const auto& user : users) user->client->Service();
        }
    }

    // The service writes to log and is reached by the users' links, so it is declared between the
    // two: log outlives it, and the users go first.
    std::vector<std::string> log;
    ChatService service{*this, [this](const std::string& line) { log.push_back(line); }};
    std::vector<std::unique_ptr<User>> users;
};

TEST_F(ChatServiceTest, PublishReachesEverySubscriberAndLaterOnesGetTheHistory) {
    User& anna = Connect("anna", "anna@lab");
    User& max = Connect("max", "max@lab");
    anna.client->Subscribe("room");
    max.client->Subscribe("room");
    Pump();
    anna.client->PublishMessage("room", "Hallo");
    Pump();
    EXPECT_THAT(anna.heard.Take(), ElementsAre("connected", "subscribed room true", "room anna: Hallo"));
    EXPECT_THAT(max.heard.Take(), ElementsAre("connected", "subscribed room true", "room anna: Hallo"));

    // She joins after the message was published, so she can know it only from the channel's
    // history.
    User& late = Connect("lena", "lena@lab");
    late.client->Subscribe("room");
    Pump();
    EXPECT_THAT(late.heard.Take(), ElementsAre("connected", "subscribed room true", "room anna: Hallo"));
}

TEST_F(ChatServiceTest, TheServiceStampsTheAccountNameAndKeepsRealmsApart) {
    User& anna = Connect("max", "anna@lab");  // claims to be max
    User& other = Connect("bob", "bob@school");
    anna.client->Subscribe("room");
    other.client->Subscribe("room");
    Pump();
    anna.client->PublishMessage("room", "hi");
    Pump();
    // The client takes over the name the service gave it in place of the one it asked for.
    EXPECT_EQ(anna.client->UserId(), "anna");
    EXPECT_THAT(anna.heard.Take().back(), "room anna: hi");
    // Both channels are called "room", but each realm has its own, so nothing from "lab" arrives
    // here.
    EXPECT_THAT(other.heard.Take(), ElementsAre("connected", "subscribed room true"));
}

TEST_F(ChatServiceTest, AGuestNameBelongsToOneConnection) {
    User& first = Connect("guest#1");
    User& second = Connect("guest#1");
    EXPECT_THAT(first.heard.Take(), ElementsAre("connected"));
    // The newcomer is turned away with a reason and never hears "connected"; the first holder of
    // the name is left undisturbed.
    EXPECT_THAT(second.heard.Take(), ElementsAre(HasSubstr("name is in use"), "disconnected"));
    EXPECT_EQ(second.client->State(), ChatState::Disconnected);
}

TEST_F(ChatServiceTest, RefusalsEndTheConnectionOrTheSubscription) {
    User& expired = Connect("anna", "expired");
    EXPECT_THAT(expired.heard.Take(), ElementsAre(HasSubstr("sign-in is not valid"), "disconnected"));

    User& max = Connect("max", "max@lab");
    max.client->Subscribe("locked");
    // A refused subscription does not end the connection: the client can still publish and gets an
    // error message back.
    max.client->PublishMessage("locked", "let me in");
    Pump();
    EXPECT_THAT(max.heard.Take(), ElementsAre("connected", "subscribed locked false", HasSubstr("Subscribe before")));
}

TEST_F(ChatServiceTest, APrivateMessageReachesItsAddresseeAndItsSenderAlone) {
    User& anna = Connect("anna", "anna@lab");
    User& max = Connect("max", "max@lab");
    User& lena = Connect("lena", "lena@lab");
    anna.client->SendPrivateMessage("max", "secret");
    anna.client->SendPrivateMessage("nobody", "lost");
    Pump();
    EXPECT_THAT(max.heard.Take(), ElementsAre("connected", "private anna: secret"));
    // The sender hears an echo of the delivered message, and an explanation for the one that had
    // no addressee.
    EXPECT_THAT(anna.heard.Take(), ElementsAre("connected", "private anna: secret", HasSubstr("Nobody called nobody")));
    EXPECT_THAT(lena.heard.Take(), ElementsAre("connected"));
    // The log names the sender but holds neither the text nor the addressee, and the undelivered
    // message adds no line.
    EXPECT_THAT(log, ElementsAre("Private message from anna"));
}

TEST_F(ChatServiceTest, NothingIsHeardOutsideTheRealmOrBeforeTheClientSaysWhoItIs) {
    User& anna = Connect("anna", "anna@lab");
    User& bob = Connect("bob", "bob@school");
    bob.client->SendPrivateMessage("anna", "hello from elsewhere");
    Pump();
    EXPECT_THAT(anna.heard.Take(), ElementsAre("connected"));

    // Dials without a ChatClient, so that messages can be sent before any introduction.
    auto raw =
        SimulatedLink([] { return 0.0; }, [this](auto connection) { service.Accept(std::move(connection)); }).Dial();
    // Well formed, but sent by a connection that has not yet said who it is.
    raw->Send(Lane::Reliable, chatwire::Encode(chatwire::Publish{"room", "spam"}));
    raw->Send(Lane::Reliable, wire::Bytes{0xff, 0xff});
    Pump();
    // Anna and Bob remain; the raw connection does not count as a client.
    EXPECT_EQ(service.ClientCount(), 2u);
}

TEST(ChatWireTest, MalformedBytesAreRefused) {
    const std::vector<wire::Bytes> cases = {
        {},                     // nothing
        {200},                  // unknown kind
        {3, 4, 'r', 'o'},       // cut short
        {0, 0, 0, 0, 0, 0, 9},  // bytes left over
        {9, 0, 2, 1, 'a', 0},   // more senders than texts decode, then cut
    };
    for (const auto& bytes : cases) EXPECT_THROW(chatwire::Decode(bytes), wire::ProtocolError);
    const auto whisper = chatwire::Decode(chatwire::Encode(chatwire::Whisper{"max", "Grüße"}));
    // The text holds characters of more than one byte, so lengths must be counted in bytes on both
    // sides. std::get throws if another kind of message comes back.
    EXPECT_EQ(std::get<chatwire::Whisper>(whisper).text, "Grüße");
}

}  // namespace
}  // namespace engine
