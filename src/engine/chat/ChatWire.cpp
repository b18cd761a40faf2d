/*
 * Turns chat messages into bytes and back. A packet holds the variant index of the message, then
 * its fields in the order that the matching Fields overload lists them, with no names or tags
 * between them. Encode runs that list with a Writer; Decode picks the type by index and runs the
 * same list with a Loader. Reordering the fields or the alternatives of Message therefore changes
 * the format for both ends.
 */
#include "engine/chat/ChatWire.h"

#include "engine/core/Text.h"

namespace engine::chatwire {
namespace {

struct Writer {
    wire::Bytes& out;

    void operator()(const std::string& text) const {
        wire::AppendUnsigned(out, text.size());
        out.insert(out.end(), text.begin(), text.end());
    }
    void operator()(bool value) const { out.push_back(value ? 1 : 0); }
    void operator()(uint8_t value) const { out.push_back(value); }
    void operator()(int32_t value) const { wire::AppendSigned(out, value); }
    void operator()(const std::vector<std::string>& texts) const {
        wire::AppendUnsigned(out, texts.size());
        for (const std::string& text : texts) (*this)(text);
    }
};

struct Loader {
    wire::Reader& in;

    void operator()(std::string& text) const {
        // The length counts bytes, not characters, and is read with MaxTextBytes as its limit.
        const wire::ByteView bytes = in.Take(in.Unsigned(MaxTextBytes));
        text = Utf8::Repair(std::string(bytes.begin(), bytes.end()));
    }
    void operator()(bool& value) const { value = in.Byte() != 0; }
    void operator()(uint8_t& value) const { value = in.Byte(); }
    void operator()(int32_t& value) const { value = in.Signed(); }
    void operator()(std::vector<std::string>& texts) const {
        // Each text needs room for its own length, so the bytes left over bound the count before
        // the vector grows.
        texts.resize(in.Unsigned(in.Remaining()));
        for (std::string& text : texts) (*this)(text);
    }
};

// One list of fields per message serves both directions.
template <class F>
void Fields(Hello& m, F f) {
    // The comma operators run left to right, which fixes the order of the bytes.
    f(m.appId), f(m.appVersion), f(m.userId), f(m.token), f(m.guestId);
}
template <class F>
void Fields(Subscribe& m, F f) {
    f(m.channel), f(m.historyCount);
}
template <class F>
void Fields(Unsubscribe& m, F f) {
    f(m.channel);
}
template <class F>
void Fields(Publish& m, F f) {
    f(m.channel), f(m.text);
}
template <class F>
void Fields(Whisper& m, F f) {
    f(m.to), f(m.text);
}
template <class F>
void Fields(Welcome& m, F f) {
    f(m.userId);
}
template <class F>
void Fields(Refused& m, F f) {
    f(m.reason);
}
template <class F>
void Fields(Subscribed& m, F f) {
    f(m.channel), f(m.granted);
}
template <class F>
void Fields(Unsubscribed& m, F f) {
    f(m.channel);
}
template <class F>
void Fields(Messages& m, F f) {
    f(m.channel), f(m.senders), f(m.texts);
}
template <class F>
void Fields(WhisperFrom& m, F f) {
    f(m.sender), f(m.text), f(m.channel);
}
template <class F>
void Fields(Member& m, F f) {
    f(m.channel), f(m.user), f(m.joined);
}
template <class F>
void Fields(Notice& m, F f) {
    f(m.level), f(m.text);
}

// Turns the runtime index into a type by trying one alternative after another: kind 2 passes Hello
// and Subscribe and stops at Unsubscribe. Past the last alternative it throws.
template <size_t Index = 0>
Message DecodeKind(size_t kind, wire::Reader& in) {
    if constexpr (Index == std::variant_size_v<Message>) {
        throw wire::ProtocolError("unknown chat message");
    } else {
        if (kind != Index) return DecodeKind<Index + 1>(kind, in);
        std::variant_alternative_t<Index, Message> message;
        Fields(message, Loader{in});
        return message;
    }
}

}  // namespace

wire::Bytes Encode(const Message& message) {
    wire::Bytes out;
    wire::AppendUnsigned(out, message.index());
    // Fields takes a mutable reference because Loader writes through it, so a const message is
    // visited as a copy.
    std::visit([&](auto copy) { Fields(copy, Writer{out}); }, message);
    return out;
}

Message Decode(wire::ByteView bytes) {
    wire::Reader in(bytes);
    Message message = DecodeKind(in.Unsigned(std::variant_size_v<Message>), in);
    if (!in.AtEnd()) throw wire::ProtocolError("chat message has bytes left over");
    return message;
}

}  // namespace engine::chatwire
