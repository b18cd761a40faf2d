#pragma once

#include <array>
#include <cstring>
#include <string>

#include "engine/core/Text.h"
#include "engine/net/wire/Members.h"

namespace engine {

/// How a float becomes a count of thousandths. Both round halves away from zero; what does not fit, infinity and NaN
/// become the most negative count.
enum class Thousandths {
    /// Times 999.99994 (1 / 0.001 in single precision), all in single precision: 1.0625 gives 1062, 20000 gives
    /// 19999998.
    Reciprocal,
    /// Times exactly 1000: 1.0625 gives 1063, 20000 gives 20000000.
    Decimal,
};

int32_t ToThousandths(float value, Thousandths rule = Thousandths::Reciprocal);

/// A float, or a vector, rotation or colour, that travels in steps of 0.001, counted by `rule`.
template <class T, Thousandths rule = Thousandths::Reciprocal>
class Quantised {
public:
    Quantised() = default;
    Quantised(const T& value) : value(value) {}
    operator const T&() const { return value; }

private:
    T value{};
};

/// A text that is cut to its first `Capacity` code points.
template <size_t Capacity>
class FixedText {
public:
    FixedText() = default;
    FixedText(std::string_view text) : text(Utf8::Truncate(Utf8::Repair(text), Capacity)) {}
    FixedText(const std::string& text) : FixedText(std::string_view(text)) {}
    FixedText(const char* text) : FixedText(std::string_view(text)) {}

    operator const std::string&() const { return text; }
    const std::string& Text() const { return text; }

private:
    std::string text;
};

/// How a kind of value lies in an object's state: in exactly `size` bytes, equal for equal values. `Value` is what
/// code reads and writes. `Load` takes any bytes, since they come from other peers.
template <class Kind>
struct StateCodec;

template <class Kind>
using ValueOf = typename StateCodec<Kind>::Value;

template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
struct StateCodec<T> {
    using Value = T;
    static constexpr size_t size = sizeof(T);  ///< Bytes.

    static void Store(T value, uint8_t* bytes) { std::memcpy(bytes, &value, size); }
    static T Load(const uint8_t* bytes) {
        if constexpr (std::is_same_v<T, bool>) return *bytes != 0;
        T value;
        std::memcpy(&value, bytes, size);
        return value;
    }
};

/// A plain struct is stored member by member, so its padding never counts as a change.
template <class T>
    requires std::is_aggregate_v<T> && (!requires { std::tuple_size<T>::value; })
struct StateCodec<T> {
    using Value = T;
    static constexpr size_t size = []<class... Member>(std::type_identity<std::tuple<Member&...>>) {
        return (StateCodec<Member>::size + ... + 0);
    }(std::type_identity<decltype(wire::Members(std::declval<T&>()))>());

    static void Store(const T& value, uint8_t* bytes) {
        wire::ForEachMember(value, [&]<class Member>(const Member& member) {
            StateCodec<Member>::Store(member, bytes);
            bytes += StateCodec<Member>::size;
        });
    }
    static T Load(const uint8_t* bytes) {
        T value{};
        wire::ForEachMember(value, [&]<class Member>(Member& member) {
            member = StateCodec<Member>::Load(bytes);
            bytes += StateCodec<Member>::size;
        });
        return value;
    }
};

template <class Element, size_t Length>
struct StateCodec<std::array<Element, Length>> {
    using Value = std::array<ValueOf<Element>, Length>;
    static constexpr size_t size = Length * StateCodec<Element>::size;  ///< Bytes.

    static void Store(const Value& value, uint8_t* bytes) {
        for (size_t i = 0; i < Length; ++i) StateCodec<Element>::Store(value[i], bytes + i * StateCodec<Element>::size);
    }
    static Value Load(const uint8_t* bytes) {
        Value value;
        for (size_t i = 0; i < Length; ++i) value[i] = StateCodec<Element>::Load(bytes + i * StateCodec<Element>::size);
        return value;
    }
};

template <class T, Thousandths rule>
struct StateCodec<Quantised<T, rule>> {
    using Value = T;
    static constexpr size_t size = sizeof(T);  ///< Bytes.

    static void Store(T value, uint8_t* bytes) {
        ForEachFloat(value, [&](float number) {
            StateCodec<int32_t>::Store(ToThousandths(number, rule), bytes);
            bytes += sizeof(int32_t);
        });
    }
    static T Load(const uint8_t* bytes) {
        T value{};
        ForEachFloat(value, [&](float& number) {
            // Multiplying in double precision gives the float nearest to the decimal: 123 reads as 0.123f.
            number = static_cast<float>(StateCodec<int32_t>::Load(bytes) * 0.001);
            bytes += sizeof(int32_t);
        });
        return value;
    }

private:
    static void ForEachFloat(T& value, auto visit) {
        if constexpr (std::is_same_v<T, float>) {
            visit(value);
        } else {
            wire::ForEachMember(value, visit);
        }
    }
};

namespace detail {
void StoreText(std::string_view text, size_t capacity, uint8_t* bytes);
std::string LoadText(const uint8_t* bytes, size_t capacity);
}  // namespace detail

template <size_t Capacity>
struct StateCodec<FixedText<Capacity>> {
    using Value = std::string;
    static constexpr size_t size = 4 * Capacity;  ///< Bytes.

    static void Store(const std::string& text, uint8_t* bytes) { detail::StoreText(text, Capacity, bytes); }
    static std::string Load(const uint8_t* bytes) { return detail::LoadText(bytes, Capacity); }
};

template <class Kind>
using Stored = std::array<uint8_t, StateCodec<Kind>::size>;

template <class Kind>
Stored<Kind> ToStored(const ValueOf<Kind>& value) {
    Stored<Kind> bytes;
    StateCodec<Kind>::Store(value, bytes.data());
    return bytes;
}

}  // namespace engine
