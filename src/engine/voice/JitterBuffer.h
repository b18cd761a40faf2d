#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace engine {

/// Puts the frames of one talker back in order and releases them at their own pace, one frame length apart, whatever
/// the pace of their arrival. Times are seconds on any clock that never falls.
class JitterBuffer {
public:
    using Frame = std::vector<uint8_t>;

    /// `delay`: how long the first frame of a burst of speech waits, so that uneven arrivals leave no gaps. Each frame
    /// that comes too late adds `frameSeconds / 2`, up to `maxDelay`, so a link with more jitter gets more delay.
    JitterBuffer(double frameSeconds, double delay, double maxDelay = 0.1);

    /// Doubles, frames that come after their turn and frames implausibly far ahead are dropped.
    void Push(uint16_t sequence, Frame frame, double now);
    /// The frames due by `now`, in order; an empty optional stands for a lost frame, to be concealed. After a few lost
    /// frames with nothing behind them the talker is taken to have stopped. Called once a frame, whether or not frames
    /// came: the time between calls tells a slow machine from a hitch.
    std::vector<std::optional<Frame>> Pull(double now);

    bool IsPlaying() const { return playing; }
    double Delay() const { return delay; }

private:
    void Restart(int64_t sequence, double now);

    double frameSeconds;
    double delay, maxDelay;
    bool playing = false;
    int64_t next = 0;  ///< The sequence number due next, unwrapped.
    double nextAt = 0;
    int concealed = 0;  ///< In a row.
    std::optional<double> lastPull;
    double lastPullGap = 0;  ///< Between the last two pulls.
    std::map<int64_t, Frame> waiting;
};

}  // namespace engine
