/*
 * Advances a 64-bit state by a fixed step and scrambles it into each output, from which integers,
 * points and identifiers are made. The same seed and the same order of calls repeat the same
 * results.
 */
#include "engine/core/math/Random.h"

#include <fmt/format.h>

namespace engine {

std::uint64_t Random::Next64() {
    std::uint64_t z = state += 0x9E3779B97F4A7C15;
    z = (z ^ z >> 30) * 0xBF58476D1CE4E5B9;
    z = (z ^ z >> 27) * 0x94D049BB133111EB;
    return z ^ z >> 31;
}

int Random::Range(int min, int end) {
    if (end <= min) return min;
    const auto span = static_cast<std::uint64_t>(std::int64_t{end} - min);
    // Scales 32 random bits to the span: for 0 to 6, 0x80000000 gives 3. 64-bit arithmetic holds
    // even the span of all ints.
    return static_cast<int>(min + static_cast<std::int64_t>(Next() * span >> 32));
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        const Vec3 point{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        // Dropping points in the cube's corners keeps the distribution even, so the number of
        // draws varies.
        if (point.LengthSquared() <= 1) return point;
    }
}

std::string Random::Uuid() {
    const std::uint64_t high = Next64(), low = Next64();
    return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", high >> 32, high >> 16 & 0xFFFF, high & 0xFFF,
                       0x8000 | low >> 50, low & 0xFFFFFFFFFFFF);
}

}  // namespace engine
