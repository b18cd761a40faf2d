#pragma once

#include <vector>

#include "engine/net/motion/TransformState.h"

namespace engine {

/// Plays the states of a remote transform back a little late, so that there is always a next one to move towards.
/// The delay follows the link's jitter, and no clock has to agree with the sender's.
class MotionTrack {
public:
    /// Jumps to a state.
    void Reset(const TransformState& state);
    /// `tick` is the sender's, and higher than that of every state added since the last reset.
    void Add(double tick, const TransformState& state);
    void Advance(float seconds);

    /// False when the playback rests at the latest state.
    bool IsPlaying() const { return samples.size() > 1; }
    const TransformState& Latest() const { return samples.back().state; }
    TransformState Current() const;

private:
    struct Sample {
        double tick = 0;  ///< The sender's network ticks.
        TransformState state;
    };

    std::vector<Sample> samples{1};  ///< The playhead lies between the first two, or at or after the only one.
    double playhead = 0;             ///< Ticks.
    double delay = 0;                ///< Ticks that the playhead should stay behind a state as it arrives.
    double speed = 1;                ///< Ticks played per tick of time.
    bool started = false;
};

}  // namespace engine
