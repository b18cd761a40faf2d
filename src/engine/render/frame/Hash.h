#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

inline uint64_t Mix(uint64_t seed, uint64_t value) {
    const uint64_t product = (seed * 0x9e3779b97f4a7c15 + value) * 0xbf58476d1ce4e5b9;
    return product ^ (product >> 29);
}

/// Of the bytes of a value that has no padding.
template <class T>
uint64_t HashOf(const T& value) {
    return std::hash<std::string_view>()({reinterpret_cast<const char*>(&value), sizeof(T)});
}

/// Of the identity of an object, not of its contents.
inline uint64_t HashOfAddress(const void* target) {
    return std::hash<const void*>()(target);
}

}  // namespace engine
