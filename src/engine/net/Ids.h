#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace engine {

inline constexpr int NetworkTickRate = 60;

/// A member of a session. Ids count up from 1 in join order and are never reused; 0 is nobody.
struct PlayerId {
    uint32_t value = 0;

    explicit operator bool() const { return value != 0; }
    auto operator<=>(const PlayerId&) const = default;
    std::string ToString() const;
};

/// A network object, the same on all peers of a session; 0 is none.
struct NetworkId {
    uint32_t value = 0;

    explicit operator bool() const { return value != 0; }
    auto operator<=>(const NetworkId&) const = default;
    std::string ToString() const;
};

/// A network component: its object, and its place among that object's network components.
struct NetworkComponentId {
    NetworkId object;
    uint8_t index = 0;

    explicit operator bool() const { return bool(object); }
    auto operator<=>(const NetworkComponentId&) const = default;
};

}  // namespace engine

template <>
struct std::hash<engine::PlayerId> {
    size_t operator()(engine::PlayerId id) const noexcept { return id.value; }
};

template <>
struct std::hash<engine::NetworkId> {
    size_t operator()(engine::NetworkId id) const noexcept { return id.value; }
};
