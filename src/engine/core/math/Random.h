#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/math/Vector.h"

namespace engine {

/// A seeded generator (SplitMix64) that gives the same numbers on every platform. Not for secrets: see `SecretBytes`.
/// The engine's own is `Service<Random>()`.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : state(seed) {}

    std::uint64_t Next64();
    std::uint32_t Next() { return static_cast<std::uint32_t>(Next64() >> 32); }
    /// 0..1, both included.
    float Value() { return static_cast<float>(Next() >> 8) / 0xFFFFFF; }
    /// `max` is included.
    float Range(float min, float max) { return LerpUnclamped(min, max, Value()); }
    /// `end` is excluded; gives `min` for an empty range.
    int Range(int min, int end);
    bool Chance(float probability) { return static_cast<float>(Next() >> 8) < probability * 0x1000000; }
    Vec3 InsideUnitSphere();
    /// A version 4 UUID in its 36-character form.
    std::string Uuid();

    template <class List>
    void Shuffle(List& list) {
        using std::swap;
        for (int i = static_cast<int>(list.size()) - 1; i > 0; --i) swap(list[i], list[Range(0, i + 1)]);
    }

private:
    std::uint64_t state;
};

}  // namespace engine
