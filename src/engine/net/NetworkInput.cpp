#include "engine/net/NetworkInput.h"

#include "engine/core/Text.h"
#include "engine/net/client/Replicator.h"

namespace engine {
namespace {

/// A call's texts are UTF-8, so the records travel as hexadecimal digits.
std::string FromHex(std::string_view digits) {
    const auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw Error("Unreadable input: not hexadecimal");
    };
    if (digits.size() % 2) throw Error("Unreadable input: an odd number of digits");
    std::string bytes;
    for (size_t i = 0; i < digits.size(); i += 2) bytes.push_back(char(value(digits[i]) * 16 + value(digits[i + 1])));
    return bytes;
}

}  // namespace

void NetworkInput::Describe(Type<NetworkInput>& type) {
    type.Base<NetworkComponent>();
    // Before the components that read the input.
    type.Order(-100);
    DescribeRemoteCall(type, &NetworkInput::RPC_Input, CallTo::StateAuthority, CallFrom::InputAuthority);
}

const std::string* NetworkInput::Arrived(std::string_view key) const {
    const auto found = arrived.find(key);
    return found == arrived.end() ? nullptr : &found->second;
}

void NetworkInput::OnBeforeNetworkTick() {
    if (!HasInputAuthority() || HasStateAuthority() || !Runner()->providesInput) return;
    const std::string records = replica->Session().Input().Encode();
    if (!records.empty()) CallRemote(&NetworkInput::RPC_Input, ToHex(records));
}

void NetworkInput::RPC_Input(const std::string& records) {
    // Only the input authority can send this (see Describe), and its latest records replace all earlier ones, so
    // what is kept is never more than one call's worth.
    arrived = TickInput::Decode(FromHex(records));
    sender = CallSender();
}

}  // namespace engine
