/*
 * Runs the client's end of a chat connection: calls become encoded messages, and `Service` decodes
 * what arrives and passes it to the listener. `Connect` sends the greeting first, and the welcome
 * that answers it brings the name. Changes of state take effect at once but are told later,
 * through `pending`, which `Service` empties after the packets. Each way for a connection to end
 * leads through `Drop`, after which `Connect` may be called again.
 */
#include "engine/chat/ChatClient.h"

namespace engine {

using namespace chatwire;

ChatClient::ChatClient(ChatListener& listener, Dialer& dialer) : listener(listener), dialer(dialer) {}

ChatClient::~ChatClient() = default;

bool ChatClient::Connect(const std::string& appId, const std::string& appVersion, const ChatAuthValues& auth) {
    if (connection) return false;
    connection = dialer.Dial();
    cause = ChatDisconnectCause::None;
    SetState(ChatState::Connecting);
    return Send(Hello{appId, appVersion, auth.userId, auth.token, auth.guestId});
}

bool ChatClient::Subscribe(const std::string& channel, int, int historyCount) {
    return Send(chatwire::Subscribe{channel, historyCount});
}

bool ChatClient::Unsubscribe(const std::string& channel) {
    return Send(chatwire::Unsubscribe{channel});
}

bool ChatClient::PublishMessage(const std::string& channel, const std::string& message) {
    return Send(Publish{channel, message});
}

bool ChatClient::SendPrivateMessage(const std::string& target, const std::string& message) {
    return Send(Whisper{target, message});
}

// Without a connection nothing happens, so a second call adds no second `OnDisconnected`. After
// the first, the next `Service` tells Disconnecting, Disconnected and then `OnDisconnected`.
void ChatClient::Disconnect(ChatDisconnectCause why) {
    if (!connection) return;
    SetState(ChatState::Disconnecting);
    Drop(why);
}

bool ChatClient::Send(const Message& message) {
    // Connecting is let through, so a `Subscribe` right after `Connect` is handed over behind the
    // greeting, without waiting for the welcome.
    if (!connection || state == ChatState::Disconnecting || state == ChatState::Disconnected) return false;
    const wire::Bytes bytes = Encode(message);
    // The limit applies to the encoded message, names and framing included, not to the text alone.
    if (bytes.size() > MaxReliableBytes) return false;
    connection->Send(Lane::Reliable, bytes);
    return true;
}

void ChatClient::Service() {
    // Checked anew for every packet, since a refusal or a listener that calls `Disconnect` resets
    // the connection inside `Handle`.
    while (connection) {
        const auto packet = connection->Receive();
        if (!packet) break;
        try {
            Handle(Decode(packet->bytes));
        } catch (const wire::ProtocolError& error) {
            listener.DebugReturn(ChatDebugLevel::Error, std::string("The chat service sent nonsense: ") + error.what());
            Drop(ChatDisconnectCause::DisconnectByServer);
        }
    }
    // Looked at only after the waiting packets, so a refusal that arrived before the link broke is
    // still told with its reason. Its `Drop` has cleared the connection by then, and the loss is
    // not reported as well.
    if (connection && connection->Failure()) {
        listener.DebugReturn(ChatDebugLevel::Warning, "Chat connection lost: " + *connection->Failure());
        Drop(state == ChatState::Connecting ? ChatDisconnectCause::ConnectionFailed
                                            : ChatDisconnectCause::DisconnectByServer);
    }
    while (!pending.empty()) {
        // Taken out before it runs, because the listener may call `Connect` or `Disconnect` and so
        // append to the queue. Such additions are still delivered in this loop.
        auto call = std::move(pending.front());
        pending.pop_front();
        call();
    }
}

void ChatClient::Handle(const Message& message) {
    if (const auto* welcome = std::get_if<Welcome>(&message)) {
        userId = welcome->userId;
        // Inside `OnConnected`, `State()` already gives the new state; `OnChatStateChange` follows
        // when `pending` is emptied.
        SetState(ChatState::ConnectedToFrontEnd);
        listener.OnConnected();
    } else if (const auto* refused = std::get_if<Refused>(&message)) {
        listener.DebugReturn(ChatDebugLevel::Error, "The chat service refused: " + refused->reason);
        Drop(ChatDisconnectCause::DisconnectByServer);
    } else if (const auto* subscribed = std::get_if<Subscribed>(&message)) {
        listener.OnSubscribed({subscribed->channel}, {subscribed->granted});
    } else if (const auto* unsubscribed = std::get_if<Unsubscribed>(&message)) {
        listener.OnUnsubscribed({unsubscribed->channel});
    } else if (const auto* batch = std::get_if<Messages>(&message)) {
        // The lists are paired by index. The exception ends in `Service`, which drops the
        // connection as for any malformed packet.
        if (batch->senders.size() != batch->texts.size()) throw wire::ProtocolError("senders and texts differ");
        listener.OnGetMessages(batch->channel, batch->senders, batch->texts);
    } else if (const auto* whisper = std::get_if<WhisperFrom>(&message)) {
        listener.OnPrivateMessage(whisper->sender, whisper->text, whisper->channel);
    } else if (const auto* member = std::get_if<Member>(&message)) {
        if (member->joined)
            listener.OnUserSubscribed(member->channel, member->user);
        else
            listener.OnUserUnsubscribed(member->channel, member->user);
    } else if (const auto* notice = std::get_if<Notice>(&message)) {
        // Levels above the enum's range count as Info: 2 stays Warning, 7 becomes 3.
        listener.DebugReturn(ChatDebugLevel(std::min<uint8_t>(notice->level, 3)), notice->text);
    } else {
        throw wire::ProtocolError("a client's message came back");
    }
}

void ChatClient::SetState(ChatState next) {
    if (state == next) return;
    state = next;
    // `next` is captured by value, so each step is told as it was, even if the state has moved on
    // since.
    pending.emplace_back([this, next] { listener.OnChatStateChange(next); });
}

void ChatClient::Drop(ChatDisconnectCause why) {
    connection.reset();
    userId.clear();
    // Set before the listener hears of the end, so that `DisconnectedCause` can be asked in
    // `OnDisconnected`.
    cause = why;
    SetState(ChatState::Disconnected);
    pending.emplace_back([this] { listener.OnDisconnected(); });
}

}  // namespace engine
