#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/chat/ChatWire.h"
#include "engine/net/link/Connection.h"

namespace engine {

enum class ChatState { Uninitialized, Connecting, ConnectedToFrontEnd, Disconnecting, Disconnected };
enum class ChatDisconnectCause { None, DisconnectByClientLogic, DisconnectByServer, ConnectionFailed };
/// Levels of the service's own log lines, as `DebugReturn` gets them.
enum class ChatDebugLevel : uint8_t { Off = 0, Error = 1, Warning = 2, Info = 3 };

/// What a `ChatClient` tells. Every call comes from inside `ChatClient::Service`, on its caller's thread.
class ChatListener {
public:
    virtual ~ChatListener() = default;

    virtual void DebugReturn(ChatDebugLevel level, const std::string& message) = 0;
    virtual void OnConnected() = 0;
    virtual void OnDisconnected() = 0;
    virtual void OnChatStateChange(ChatState state) = 0;
    /// A batch of one channel: the texts of a publish, or the history on subscribing. The publisher gets its own.
    virtual void OnGetMessages(const std::string& channelName, const std::vector<std::string>& senders,
                               const std::vector<std::string>& messages) = 0;
    /// The sender gets its own private messages too.
    virtual void OnPrivateMessage(const std::string& sender, const std::string& message,
                                  const std::string& channelName) = 0;
    virtual void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) = 0;
    virtual void OnUnsubscribed(const std::vector<std::string>& channels) = 0;
    virtual void OnStatusUpdate(const std::string& user, int status, bool gotMessage, const std::string& message) = 0;
    virtual void OnUserSubscribed(const std::string& channel, const std::string& user) = 0;
    virtual void OnUserUnsubscribed(const std::string& channel, const std::string& user) = 0;
};

/// Who the client says it is. The service decides what name it then carries.
struct ChatAuthValues {
    std::string userId;
    std::string token{};    ///< A signed-in user's; the service takes the name from the account.
    std::string guestId{};  ///< Without a token.
};

/// One connection to a chat service. Sends wait while the connection is made; calls that cannot be sent return false.
class ChatClient {
public:
    /// The listener and the dialer must outlive the client.
    ChatClient(ChatListener& listener, Dialer& dialer);
    ~ChatClient();

    /// Kept for the service's choice of data centre; one region is all this service knows.
    void SetRegion(std::string code) { region = std::move(code); }
    const std::string& Region() const { return region; }

    bool Connect(const std::string& appId, const std::string& appVersion, const ChatAuthValues& auth);
    /// Moves packets and delivers every listener call. Call it every frame.
    void Service();
    /// `lastMessageId` 0 and `historyCount` -1 ask for all the history that the service keeps.
    bool Subscribe(const std::string& channel, int lastMessageId = 0, int historyCount = -1);
    bool Unsubscribe(const std::string& channel);
    bool PublishMessage(const std::string& channel, const std::string& message);
    bool SendPrivateMessage(const std::string& target, const std::string& message);
    void Disconnect(ChatDisconnectCause cause = ChatDisconnectCause::DisconnectByClientLogic);

    ChatState State() const { return state; }
    ChatDisconnectCause DisconnectedCause() const { return cause; }
    /// The name that the service stamps on this client's messages; empty until connected.
    const std::string& UserId() const { return userId; }

private:
    bool Send(const chatwire::Message& message);
    void Handle(const chatwire::Message& message);
    void SetState(ChatState next);
    void Drop(ChatDisconnectCause why);

    ChatListener& listener;
    Dialer& dialer;
    std::unique_ptr<Connection> connection;
    std::string region = "eu";
    std::string userId;
    ChatState state = ChatState::Uninitialized;
    ChatDisconnectCause cause = ChatDisconnectCause::None;
    /// Changes of state that wait for the next `Service`, so that the listener hears them there.
    std::deque<std::function<void()>> pending;
};

}  // namespace engine
