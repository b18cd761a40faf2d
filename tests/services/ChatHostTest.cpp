/*
 * Tests the gate that turns account sign-ins into chat admissions, first by itself and then inside
 * a chat host that a client reaches over TLS. Both tests use a stub of the accounts that decides
 * from the token and session text alone. In the second test a message goes from the client to the
 * host and comes back to a recording listener.
 */
#include "services/chat/ChatHost.h"

#include <gmock/gmock.h>

#include "engine/chat/ChatClient.h"
#include "engine/net/secure/SecureDialer.h"
#include "support/services/TestCertificate.h"

namespace services {
namespace {

using namespace engine;

/// Tokens are "name@realm"; "guest" is a guest's, "expired" is refused; workspace sessions are closed.
struct Accounts : Gatekeeper {
    // The order matters: an expired token is refused whatever the session, and a workspace session
    // is refused even for a guest. Other tokens split at the "@", so "anna@lab" gives the user
    // "anna" in the realm "lab".
    Admission Admit(const JoinRequest& request) override {
        if (request.token == "expired") return {.refusal = "Your sign-in is not valid."};
        if (request.session.starts_with("ws-")) return {.refusal = "You have no access to this workspace."};
        if (request.token == "guest") return {.user = "guest", .realm = "lab"};
        const auto at = request.token.find('@');
        return {.user = request.token.substr(0, at), .realm = request.token.substr(at + 1)};
    }
};

constexpr const char* app = "7d3f0c1e-2a4b-4c5d-8e9f-0a1b2c3d4e5f";

TEST(AccountChatGateTest, TakesTheAccountsNameAndAGuestsOwnGuestName) {
    Accounts accounts;
    AccountChatGate gate(accounts, app);
    struct Case {
        ChatCredentials credentials;
        std::optional<std::string> name, refusal;
    };
    // Anna declares "max" but is admitted as "anna", since the account's name wins. The admitted
    // guest gets neither a name nor a refusal from the gate. The last two cases carry a good
    // token, so only the application id, wrong or empty, can be what refuses them.
    const std::vector<Case> cases = {
        {{app, "anna@lab", "", "max"}, "anna", {}},
        {{app, "guest", "g1", "guest#123"}, {}, {}},
        {{app, "guest", "g1", "max"}, {}, "A guest's chat name begins with \"guest#\"."},
        {{app, "expired", "", "anna"}, {}, "Your sign-in is not valid."},
        {{"another-app", "anna@lab", "", "anna"}, {}, "This application is not the one that this chat service serves."},
        {{"", "anna@lab", "", "anna"}, {}, "This application is not the one that this chat service serves."},
    };
    for (const Case& c : cases) {
        const ChatAdmission admission = gate.Admit(c.credentials);
        EXPECT_EQ(admission.name, c.name) << c.credentials.declaredName;
        EXPECT_EQ(admission.refusal, c.refusal) << c.credentials.declaredName;
    }
    // The stub refuses this token for sessions that begin with "ws-", and the gate is expected to
    // carry that over to the channel name.
    EXPECT_TRUE(gate.MaySubscribe({app, "anna@lab"}, "hall"));
    EXPECT_FALSE(gate.MaySubscribe({app, "anna@lab"}, "ws-42"));
}

struct Heard : ChatListener {
    std::vector<std::string> texts;
    bool connected = false;

    void DebugReturn(ChatDebugLevel, const std::string&) override {}
    void OnConnected() override { connected = true; }
    void OnDisconnected() override {}
    void OnChatStateChange(ChatState) override {}
    void OnGetMessages(const std::string&, const std::vector<std::string>& senders,
                       const std::vector<std::string>& messages) override {
        // Senders and messages run in parallel: entry i of one belongs to entry i of the other.
        for (size_t i = 0; i < messages.size(); ++i) texts.push_back(senders[i] + ": " + messages[i]);
    }
    void OnPrivateMessage(const std::string&, const std::string&, const std::string&) override {}
    void OnSubscribed(const std::vector<std::string>&, const std::vector<bool>&) override {}
    void OnUnsubscribed(const std::vector<std::string>&) override {}
    void OnStatusUpdate(const std::string&, int, bool, const std::string&) override {}
    void OnUserSubscribed(const std::string&, const std::string&) override {}
    void OnUserUnsubscribed(const std::string&, const std::string&) override {}
};

TEST(ChatHostTest, AClientChatsOverTls) {
    Accounts accounts;
    const Certificate certificate = MakeTestCertificate();
    // The host comes before the dialer, which needs its port and its certificate. Locals are
    // destroyed in reverse, so the client goes before the listener, dialer and host that it works
    // with.
    ChatHost host({certificate.pem, certificate.keyPem}, accounts, app);
    SecureDialer dialer({"localhost", host.Port(), certificate.pem});
    Heard heard;
    ChatClient client(heard, dialer);
    // The user id differs from the token's user on purpose: the sender "anna" expected below must
    // come from the token.
    client.Connect(app, "0.1", {.userId = "whoever", .token = "anna@lab"});
    client.Subscribe("hall");
    client.PublishMessage("hall", "Hallo");
    // Ends at the first message, or after 3000 rounds of at least 2 ms, about six seconds. Running
    // out of rounds leaves the list empty, so the checks below fail instead of the test hanging.
    for (int i = 0; i < 3000 && heard.texts.empty(); ++i) {
        client.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(heard.connected);
    EXPECT_THAT(heard.texts, testing::ElementsAre("anna: Hallo"));
}

}  // namespace
}  // namespace services
