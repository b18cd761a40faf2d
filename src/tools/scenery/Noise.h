#pragma once

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace tools {

/// A number in 0..1 that depends only on its arguments.
inline float Scatter(int x, int y, int seed = 0) {
    std::uint32_t hash = static_cast<std::uint32_t>(x) * 0x8DA6B343u + static_cast<std::uint32_t>(y) * 0xD8163841u +
                         static_cast<std::uint32_t>(seed) * 0xCB1AB31Fu;
    hash = (hash ^ hash >> 15) * 0x2C1B3C6Du;
    hash = (hash ^ hash >> 13) * 0x297A2D39u;
    return static_cast<float>(hash >> 8) / 0xFFFFFF;
}

/// Smooth noise in -1..1 that repeats with the unit square, which it cuts into `columns` x `rows` cells.
inline float Noise(engine::Vec2 uv, int columns, int rows, int seed = 0) {
    const float x = uv.x * static_cast<float>(columns), y = uv.y * static_cast<float>(rows);
    const float left = std::floor(x), top = std::floor(y);
    const auto corner = [&](int right, int down) {
        return Scatter(((static_cast<int>(left) + right) % columns + columns) % columns,
                       ((static_cast<int>(top) + down) % rows + rows) % rows, seed);
    };
    using engine::SmoothStep;
    return 2 * SmoothStep(SmoothStep(corner(0, 0), corner(1, 0), x - left),
                          SmoothStep(corner(0, 1), corner(1, 1), x - left), y - top) -
           1;
}

/// Noise with finer and fainter copies of itself.
inline float Clouds(engine::Vec2 uv, int columns, int rows, int layers, int seed = 0) {
    float sum = 0, strength = 0.55f;
    for (int layer = 0; layer < layers; ++layer, strength *= 0.6f)
        sum += strength * Noise(uv, columns << layer, rows << layer, seed + layer);
    return sum;
}

}  // namespace tools
