#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/chat/ChatWire.h"
#include "engine/net/link/Connection.h"

namespace engine {

/// What a chat client presents. All of it is untrusted.
struct ChatCredentials {
    std::string appId;  ///< Which application the client says it is.
    std::string token, guestId;
    std::string declaredName;  ///< The user id that the client asks for.
};

struct ChatAdmission {
    /// Why the client may not connect, in words for its user. Absent lets it in.
    std::optional<std::string> refusal{};
    /// The account's name, stamped on everything the client sends. Absent lets the declared name stand, as long as
    /// no other connection of the realm holds it.
    std::optional<std::string> name{};
    /// Users of different realms never meet.
    std::string realm{};
};

/// Decides who may chat, and in which channels. Called on the service's thread; an exception refuses.
class ChatGate {
public:
    virtual ~ChatGate() = default;
    virtual ChatAdmission Admit(const ChatCredentials& credentials) = 0;
    virtual bool MaySubscribe(const ChatCredentials& credentials, const std::string& channel) = 0;
};

/// Channels with a short history, and private messages between the users of one realm.
class ChatService {
public:
    using Logger = std::function<void(const std::string&)>;

    /// Channel messages kept for those who subscribe later.
    static constexpr size_t HistoryLength = 100;
    static constexpr size_t MaxChannelsPerClient = 16;

    /// The gate must outlive the service.
    explicit ChatService(ChatGate& gate, Logger log = {});
    ~ChatService();

    void Accept(std::unique_ptr<Connection> connection);
    /// Moves the packets of every client.
    void Update();

    size_t ClientCount() const { return clients.size(); }

private:
    struct Client;
    struct Channel {
        std::deque<std::pair<std::string, std::string>> history;  ///< Sender, text.
        std::vector<Client*> members;
    };

    void Handle(Client& client, const chatwire::Message& message);
    void Greet(Client& client, const chatwire::Hello& hello);
    void Join(Client& client, const chatwire::Subscribe& subscribe);
    void Leave(Client& client, const std::string& channel);
    void Publish(Client& client, const chatwire::Publish& publish);
    void Whisper(Client& client, const chatwire::Whisper& whisper);
    void Forget(Client& client);
    Client* FindByName(const std::string& realm, const std::string& name);

    ChatGate& gate;
    Logger log;
    std::vector<std::unique_ptr<Client>> clients;
    std::map<std::string, Channel> channels;  ///< By realm and name.
};

}  // namespace engine
