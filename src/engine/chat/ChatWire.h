#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/net/wire/Bytes.h"

/// The messages between a chat client and the chat service, each one reliable packet.
namespace engine::chatwire {

inline constexpr size_t MaxTextBytes = 2000;
inline constexpr size_t MaxNameBytes = 128;

struct Hello {
    std::string appId, appVersion, userId, token, guestId;
};
struct Subscribe {
    std::string channel;
    int32_t historyCount = -1;  ///< -1 is all that the service keeps.
};
struct Unsubscribe {
    std::string channel;
};
struct Publish {
    std::string channel, text;
};
struct Whisper {
    std::string to, text;
};

struct Welcome {
    std::string userId;  ///< The name that the service stamps on this client's messages.
};
struct Refused {
    std::string reason;
};
struct Subscribed {
    std::string channel;
    bool granted = false;
};
struct Unsubscribed {
    std::string channel;
};
struct Messages {
    std::string channel;
    std::vector<std::string> senders, texts;
};
struct WhisperFrom {
    std::string sender, text, channel;
};
struct Member {
    std::string channel, user;
    bool joined = false;
};
struct Notice {
    uint8_t level = 3;
    std::string text;
};

using Message = std::variant<Hello, Subscribe, Unsubscribe, Publish, Whisper, Welcome, Refused, Subscribed,
                             Unsubscribed, Messages, WhisperFrom, Member, Notice>;

wire::Bytes Encode(const Message& message);
/// Throws wire::ProtocolError for bytes that are no message, or a text over its limit.
Message Decode(wire::ByteView bytes);

}  // namespace engine::chatwire
