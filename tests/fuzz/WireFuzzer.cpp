#include <cstdlib>

#include "engine/net/wire/Messages.h"
#include "engine/net/wire/Patch.h"
#include "engine/net/wire/Streams.h"

using namespace engine::wire;

namespace {

Bytes EncodeAll(const std::vector<Message>& messages) {
    Bytes packet{uint8_t(Channel::Session)};
    for (const Message& message : messages) Append(packet, Encode(message));
    return packet;
}

void DecodeSession(ByteView packet) {
    std::vector<Message> messages;
    try {
        messages = DecodePacket(packet);
    } catch (const ProtocolError&) {
        return;
    }
    // What was accepted must survive its own encoding: a peer that forwards it sends the same meaning on.
    const Bytes again = EncodeAll(messages);
    if (EncodeAll(DecodePacket(again)) != again) std::abort();
}

void DecodeStream(ByteView packet) {
    try {
        if (StreamKindOf(packet) == StreamKind::Listen)
            DecodeListen(packet);
        else
            DecodeStreamPiece(packet);
    } catch (const ProtocolError&) {
    }
}

/// A bad patch must leave the state as it was.
void Patch(ByteView patch) {
    std::array<uint8_t, 64> state{};
    state.fill(7);
    const auto before = state;
    try {
        const ByteRange range = ApplyPatch(state, patch);
        if (range.end > state.size()) std::abort();
    } catch (const ProtocolError&) {
        if (state != before) std::abort();
    }
}

}  // namespace

/// The input is one packet as it arrives from a peer; its first byte picks the channel. It is also tried as a patch.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteView packet(data, size);
    if (IsStreamPacket(packet))
        DecodeStream(packet);
    else
        DecodeSession(packet);
    Patch(packet);
    return 0;
}
