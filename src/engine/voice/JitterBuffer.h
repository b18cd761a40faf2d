#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace engine {

/// Puts the frames of one talker back in order and hands them to the speaker so that its sound never runs dry between
/// two pulls, whatever the pace of their arrival and of the pulls. Times are seconds on any clock that never falls.
///
/// The speaker is taken to play what it was given back to back. Each pull tops that up to the expected time of the
/// next pull, so a pull that comes late is bridged. A frame that comes late is waited for, the gap filled
/// with the codec's concealment, and played after it: the voice then lags by as much, and that reserve bridges the
/// talker's next late frame. A reserve that has not been needed for a while is given back, a frame at a time.
class JitterBuffer {
public:
    using Frame = std::vector<uint8_t>;

    /// `delay`: how long the first frame of a burst of speech waits, so that uneven arrivals leave no gaps. Each frame
    /// that comes too late adds `frameSeconds / 2`, up to `maxDelay`, so a link with more jitter gets more delay.
    JitterBuffer(double frameSeconds, double delay, double maxDelay = 0.1);

    /// Doubles, frames that come after their turn and frames implausibly far ahead are dropped.
    void Push(uint16_t sequence, Frame frame, double now);
    /// The frames to hand to the speaker at `now`, in order; an empty optional stands for a lost or late frame, to be
    /// concealed. After a few concealed frames with nothing behind them the talker is taken to have paused. Called
    /// at a steady pace, whether or not frames came: the time between calls tells how far ahead to give.
    std::vector<std::optional<Frame>> Pull(double now);

    bool IsPlaying() const { return playing; }
    double Delay() const { return delay; }
    /// How far ahead of `now` the speaker has been given sound, and how much more is waiting here.
    double Reserve(double now) const;

private:
    void Restart(int64_t sequence, double now);
    void Stop();
    void Release(std::vector<std::optional<Frame>>& due, double now);
    void GiveBackUnusedReserve(double now);
    double Waiting() const;

    double frameSeconds;
    double delay, maxDelay;
    bool playing = false;
    bool started = false;    ///< The first frame of this burst went to the speaker.
    int64_t next = 0;        ///< The sequence number due next, unwrapped.
    double startAt = 0;      ///< Seconds.
    double playedUntil = 0;  ///< When the speaker runs out of what it was given.
    int filled = 0;          ///< Frames made up in a row while nothing was waiting.
    std::optional<double> lastPull;
    double pullGap = 0;       ///< The longest recent time between two pulls, fading.
    double leastWaiting = 0;  ///< Seconds.
    double watchedSince = 0;  ///< Seconds.
    std::map<int64_t, Frame> waiting;
};

}  // namespace engine
