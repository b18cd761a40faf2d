/*
 * Evaluates keyed curves and colour gradients. Both look up the two keys around a time, turn the
 * time into a fraction between them and blend, a curve along a cubic that follows the keys'
 * slopes.
 */
#include "engine/core/math/Curve.h"

namespace engine {
namespace {

/// The keys on either side of `time`; the same one twice outside their range.
template <class Key>
std::pair<const Key&, const Key&> Surrounding(const std::vector<Key>& keys, float time) {
    // Needs at least one key, which both callers check first. Where keys share a time, the last
    // becomes the left one, so the value jumps there.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    return {next == keys.begin() ? *next : next[-1], next == keys.end() ? keys.back() : *next};
}

}  // namespace

Curve Curve::Linear(float time0, float value0, float time1, float value1) {
    const float slope = time0 == time1 ? 0 : (value1 - value0) / (time1 - time0);
    return {{{time0, value0, slope, slope}, {time1, value1, slope, slope}}};
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    const auto [a, b] = Surrounding(keys, time);
    const float t = InverseLerp(a.time, b.time, time);
    // Zero at both ends, so the keys' values are met exactly. From 0 to 10 in one unit of time
    // with slopes of 10, t = 0.25 gives 1.5625 + 0.9375 = 2.5, a straight line.
    const float bend = t * (1 - t) * ((1 - t) * a.slopeOut - t * b.slopeIn);
    return SmoothStep(a.value, b.value, t) + bend * (b.time - a.time);
}

Color Gradient::Evaluate(float time) const {
    if (keys.empty()) return Color::white;
    const auto [a, b] = Surrounding(keys, time);
    return Lerp(a.color, b.color, InverseLerp(a.time, b.time, time));
}

}  // namespace engine
