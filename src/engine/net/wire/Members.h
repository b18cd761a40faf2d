/*
 * Lets generic code walk the members of a plain struct without a list of them written by hand. The
 * number of members is found at compile time, a structured binding of that length names them, and
 * the resulting tuple of references is handed to a visitor. Serialisers rest on this, so
 * reordering a struct's members changes its byte layout.
 */
#pragma once

#include <tuple>
#include <type_traits>

namespace engine::wire {

namespace detail {

// Stands in for a member of whatever type. The conversion needs no body, since it is used only in
// an unevaluated check.
struct AnyMember {
    template <class T>
    operator T() const;
};

// Adds one initialiser at a time until the braces no longer compile. For two members, one and two
// initialisers are accepted and three are not, so the result is 2.
template <class T, class... Seen>
constexpr size_t CountMembers() {
    if constexpr (requires { T{Seen{}..., AnyMember{}}; })
        return CountMembers<T, Seen..., AnyMember>();
    else
        return sizeof...(Seen);
}

}  // namespace detail

/// References to the members of a plain struct, in order. The struct has no base class, no C arrays
/// and at most ten members; nest structs for more.
template <class T>
constexpr auto Members(T& record) {
    constexpr size_t count = detail::CountMembers<std::remove_const_t<T>>();
    static_assert(count <= 10, "nest structs to get more than ten members");
    if constexpr (count == 0) {
        return std::tie();
    } else if constexpr (count == 1) {
        auto& [a] = record;
        return std::tie(a);
    } else if constexpr (count == 2) {
        auto& [a, b] = record;
        return std::tie(a, b);
    } else if constexpr (count == 3) {
        auto& [a, b, c] = record;
        return std::tie(a, b, c);
    } else if constexpr (count == 4) {
        auto& [a, b, c, d] = record;
        return std::tie(a, b, c, d);
    } else if constexpr (count == 5) {
        auto& [a, b, c, d, e] = record;
        return std::tie(a, b, c, d, e);
    } else if constexpr (count == 6) {
        auto& [a, b, c, d, e, f] = record;
        return std::tie(a, b, c, d, e, f);
    } else if constexpr (count == 7) {
        auto& [a, b, c, d, e, f, g] = record;
        return std::tie(a, b, c, d, e, f, g);
    } else if constexpr (count == 8) {
        auto& [a, b, c, d, e, f, g, h] = record;
        return std::tie(a, b, c, d, e, f, g, h);
    } else if constexpr (count == 9) {
        auto& [a, b, c, d, e, f, g, h, i] = record;
        return std::tie(a, b, c, d, e, f, g, h, i);
    } else if constexpr (count == 10) {
        auto& [a, b, c, d, e, f, g, h, i, j] = record;
        return std::tie(a, b, c, d, e, f, g, h, i, j);
    }
}

template <class T, class Visit>
constexpr void ForEachMember(T& record, Visit visit) {
    // The comma fold visits from first to last, which keeps writing and reading in step.
    std::apply([&](auto&... member) { (visit(member), ...); }, Members(record));
}

}  // namespace engine::wire
