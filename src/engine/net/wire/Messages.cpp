/*
 * Translates between `Message` values and the bytes of a session packet. `Put` and `Get` recurse
 * through a message's members and choose an encoding by type, so the two must keep matching
 * branches. Decoding picks a parser by the message's kind byte, fills the body in place and then
 * checks the limits that its types alone do not express.
 */
#include "engine/net/wire/Messages.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/net/wire/Members.h"

namespace engine::wire {
namespace {

constexpr size_t MaxListLength = IdBlockCount;
constexpr size_t MaxMessagesPerPacket = 65536;

template <class T>
constexpr bool IsByteString = std::is_same_v<T, Bytes> || std::is_same_v<T, std::string>;
template <class T>
constexpr bool IsList = requires(T list) { list.emplace_back(); };
template <class T>
constexpr bool IsArray = requires(T array) { array.fill({}); };

template <class T>
void Put(Bytes& out, const T& value) {
    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        AppendUnsigned(out, uint64_t(value));
    } else if constexpr (std::is_same_v<T, float>) {
        // `Get` rejects infinity and NaN, and one such number would cost the receiver the whole
        // packet, so zero goes out instead.
        AppendUnsigned(out, std::bit_cast<uint32_t>(std::isfinite(value) ? value : 0.f));
    } else if constexpr (IsByteString<T>) {
        // `Bytes` would also pass as a list, so this branch has to come first; it copies the bytes
        // as they are instead of encoding each as a number.
        AppendUnsigned(out, value.size());
        out.insert(out.end(), value.begin(), value.end());
    } else if constexpr (IsList<T> || IsArray<T>) {
        // An array's length is part of its type, so only a list is preceded by its count.
        if (IsList<T>) AppendUnsigned(out, value.size());
        for (const auto& element : value) Put(out, element);
    } else {
        ForEachMember(value, [&](const auto& member) { Put(out, member); });
    }
}

void Require(bool condition, const char* complaint) {
    if (!condition) throw ProtocolError(complaint);
}

template <class T>
void Get(Reader& in, T& value) {
    if constexpr (std::is_integral_v<T>) {
        // The type's own maximum is the bound, so nothing is cut off by the cast: 256 for a
        // `uint8_t` or 2 for a `bool` throws.
        value = T(in.Unsigned(std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, Route>) {
        // The bound is the last enumerator; one added after `Others` would be refused until this
        // names it.
        value = Route(in.Unsigned(uint64_t(Route::Others)));
    } else if constexpr (std::is_same_v<T, float>) {
        value = std::bit_cast<float>(uint32_t(in.Unsigned(UINT32_MAX)));
        Require(std::isfinite(value), "number is not finite");
    } else if constexpr (IsByteString<T>) {
        const ByteView bytes = in.Take(in.Unsigned());
        Require(std::is_same_v<T, Bytes> || bytes.size() <= MaxNameBytes, "text is too long");
        value.assign(bytes.begin(), bytes.end());
    } else if constexpr (IsList<T>) {
        // Elements are added as they are read, so a large count in a short packet reserves no
        // memory ahead.
        for (uint64_t count = in.Unsigned(MaxListLength); count > 0; --count) Get(in, value.emplace_back());
    } else if constexpr (IsArray<T>) {
        for (auto& element : value) Get(in, element);
    } else {
        ForEachMember(value, [&](auto& member) { Get(in, member); });
    }
}

// Chosen for messages without an overload of their own. Such an overload must stand above
// `GetMessage`, or this empty one is silently used.
void CheckLimits(const auto&) {}

void CheckLimits(const Spawn& spawn) {
    Require(!spawn.parts.empty() && spawn.parts.size() <= MaxNestedObjects, "bad number of objects");
    Require(!spawn.templateName.empty() || spawn.parts.size() == 1, "scene object has nested objects");
    Require(spawn.parts[0].index == 0, "spawn lacks its root");
    // 64 bits wide, so that the sum of many 32-bit sizes cannot wrap round and pass the limit.
    uint64_t stateSize = 0;
    int lastIndex = -1;
    for (const SpawnPart& part : spawn.parts) {
        // Strictly rising, which also rules out duplicates: 0, 2, 5 passes, 0, 2, 2 does not.
        Require(part.index > lastIndex, "nested objects are out of order");
        Require(part.pose.size() <= MaxPoseBytes, "pose is too large");
        lastIndex = part.index;
        stateSize += part.stateSize;
    }
    Require(stateSize <= MaxStateBytes, "object is too large");
}

void CheckLimits(const Pose& pose) {
    Require(pose.pose.size() <= MaxPoseBytes, "pose is too large");
}

void CheckLimits(const Call& call) {
    Require(call.arguments.size() <= MaxCallBytes, "call is too large");
}

template <size_t Index>
void GetMessage(Reader& in, Message& message) {
    auto& body = message.emplace<Index>();
    Get(in, body);
    CheckLimits(body);
}

template <size_t... Index>
constexpr auto MakeParsers(std::index_sequence<Index...>) {
    return std::array{&GetMessage<Index>...};
}

// One parser for each alternative of `Message`, in its order, so the index that `Encode` writes
// selects the matching one.
constexpr auto Parsers = MakeParsers(std::make_index_sequence<std::variant_size_v<Message>>());

}  // namespace

Bytes Encode(const Message& message) {
    Bytes out;
    out.reserve(64);
    out.push_back(uint8_t(message.index()));
    std::visit([&](const auto& body) { Put(out, body); }, message);
    return out;
}

std::vector<Message> DecodePacket(ByteView packet) {
    Reader in(packet);
    Require(Channel(in.Byte()) == Channel::Session, "unknown channel");
    std::vector<Message> messages;
    while (!in.AtEnd()) {
        Require(messages.size() < MaxMessagesPerPacket, "too many messages");
        const uint8_t kind = in.Byte();
        Require(kind < Parsers.size(), "unknown message");
        // The new element starts as the first alternative and the parser replaces it. If it
        // throws, the messages already decoded are dropped too.
        Parsers[kind](in, messages.emplace_back());
    }
    return messages;
}

}  // namespace engine::wire
