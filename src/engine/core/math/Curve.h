#pragma once

#include <vector>

#include "engine/core/math/Color.h"

namespace engine {

/// A cubic curve through keys in ascending time. It holds its end values outside them, and is 0 without keys.
struct Curve {
    struct Key {
        float time = 0, value = 0;        ///< The time in the curve's own unit, usually seconds.
        float slopeIn = 0, slopeOut = 0;  ///< Value per unit of time.

        bool operator==(const Key&) const = default;
    };

    static Curve Constant(float value) { return {{{0, value}}}; }
    static Curve Linear(float time0, float value0, float time1, float value1);
    static Curve EaseInOut(float time0, float value0, float time1, float value1) {
        return {{{time0, value0}, {time1, value1}}};
    }

    float Evaluate(float time) const;
    bool operator==(const Curve&) const = default;

    std::vector<Key> keys;
};

/// Colours blended between keys in ascending time. It holds its end colours outside them, and is white without keys.
struct Gradient {
    struct Key {
        float time = 0;
        Color color;

        bool operator==(const Key&) const = default;
    };

    static Gradient Between(Color start, Color end) { return {{{0, start}, {1, end}}}; }

    Color Evaluate(float time) const;
    bool operator==(const Gradient&) const = default;

    std::vector<Key> keys;
};

}  // namespace engine
