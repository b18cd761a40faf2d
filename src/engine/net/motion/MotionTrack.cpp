#include "engine/net/motion/MotionTrack.h"

#include "engine/net/Ids.h"

namespace engine {
namespace {

// In ticks.
constexpr double ShortestDelay = 3;
constexpr double LongestDelay = 15;
/// After a longer pause the object was at rest; after a shorter one the link was merely late.
constexpr double LongestGap = 12;
constexpr double DelayGrowth = 1;
constexpr double DelayDecay = 0.01;

/// The playback speed changes by this much for each tick that it is off.
constexpr double Steering = 0.04;

}  // namespace

void MotionTrack::Reset(const TransformState& state) {
    samples = {{0, state}};
    started = false;
}

void MotionTrack::Add(double tick, const TransformState& state) {
    const bool ranDry = !IsPlaying();
    const double latest = samples.back().tick;
    delay = std::max(delay - DelayDecay, ShortestDelay);
    if (!started || tick - playhead > 4 * LongestDelay || (ranDry && playhead - latest > LongestGap)) {
        samples = {{tick - delay, Current()}};
        playhead = tick - delay;
        started = true;
    } else if (ranDry) {
        // Carry on from where the picture stopped, rather than jump to where it should be.
        delay = std::min(delay + DelayGrowth, LongestDelay);
        playhead = latest;
    }
    samples.push_back({tick, state});
    speed = std::clamp(1 + (tick - playhead - delay) * Steering, 0.8, 2.0);
}

void MotionTrack::Advance(float seconds) {
    playhead += seconds * NetworkTickRate * speed;
    while (IsPlaying() && samples[1].tick <= playhead) samples.erase(samples.begin());
}

TransformState MotionTrack::Current() const {
    TransformState state = samples[0].state;
    if (!IsPlaying() || samples[1].state.teleports != state.teleports) return state;
    const TransformState& next = samples[1].state;
    const auto blend = float((playhead - samples[0].tick) / (samples[1].tick - samples[0].tick));
    state.pose = {Lerp(state.pose.position, next.pose.position, blend),
                  Slerp(state.pose.rotation, next.pose.rotation, blend)};
    state.scale = Lerp(state.scale, next.scale, blend);
    return state;
}

}  // namespace engine
