/*
 * Evaluates a track at one time: a binary search finds the keys around it, and the value between
 * them is held, blended along a line or an arc, or taken from a cubic Hermite spline.
 */
#include "engine/anim/Track.h"

#include <algorithm>

namespace engine {

Vec4 Track::Sample(float time) const {
    const bool cubic = interpolation == Interpolation::Cubic;
    const auto value = [&](std::size_t key) { return values[cubic ? 3 * key + 1 : key]; };
    // The first key later than `time`. Of several keys at the same time the last one counts, so
    // the span below is never 0.
    const auto next = static_cast<std::size_t>(std::ranges::upper_bound(times, time) - times.begin());
    if (next == 0) return value(0);
    const std::size_t key = next - 1;
    if (next == times.size() || interpolation == Interpolation::Step) return value(key);

    const float span = times[next] - times[key], t = (time - times[key]) / span;
    // Slopes are per second, so they are multiplied by the span to fit `t`, which runs from 0 to
    // 1.
    if (cubic) {
        const float eased = t * t * (3 - 2 * t);
        const Vec4 result = value(key) * (1 - eased) + value(next) * eased +
                            values[3 * key + 2] * (span * t * (1 - t) * (1 - t)) +
                            values[3 * next] * (span * t * t * (t - 1));
        return property == Property::Rotation ? ToVec4(ToQuat(result).Normalized()) : result;
    }
    if (property != Property::Rotation) return value(key) * (1 - t) + value(next) * t;
    // Keys a few degrees apart are the rule, and there the straight line is as good as the arc.
    const Quat from = ToQuat(value(key)), to = ToQuat(value(next));
    return ToVec4(std::abs(Dot(from, to)) > 0.99f ? Lerp(from, to, t) : Slerp(from, to, t));
}

}  // namespace engine
