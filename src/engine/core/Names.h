#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace engine {

/// The qualified name of a type, such as "Tavorin::Grabbable".
template <class T>
constexpr std::string_view TypeName() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr auto start = signature.find("T = ") + 4;
    return signature.substr(start, signature.size() - start - 1);
}

/// Enumerators from -1 up to this bound are known by name. Specialise it for a larger enumeration.
template <class E>
inline constexpr int enumBound = 32;

namespace detail {

template <auto Value>
constexpr std::string_view EnumeratorName() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr auto value = signature.substr(signature.find("Value = ") + 8);
    if (value.find_first_of("-0123456789", value.rfind(')') + 1) == value.rfind(')') + 1) return {};
    constexpr auto start = value.rfind(':') + 1;
    return value.substr(start, value.size() - start - 1);
}

template <class E>
inline constexpr auto enumeratorNames = []<int... I>(std::integer_sequence<int, I...>) {
    return std::array<std::string_view, sizeof...(I)>{EnumeratorName<static_cast<E>(I - 1)>()...};
}(std::make_integer_sequence<int, enumBound<E> + 2>{});

}  // namespace detail

/// The name of a value of an `enum class`, or "" if it has none.
template <class E>
constexpr std::string_view EnumName(E value) {
    const auto index = static_cast<std::size_t>(static_cast<long long>(value) + 1);
    return index < detail::enumeratorNames<E>.size() ? detail::enumeratorNames<E>[index] : std::string_view();
}

template <class E>
constexpr std::optional<E> ParseEnum(std::string_view name) {
    for (int i = 0; !name.empty() && i < enumBound<E> + 2; ++i) {
        if (detail::enumeratorNames<E>[i] == name) return static_cast<E>(i - 1);
    }
    return std::nullopt;
}

}  // namespace engine
