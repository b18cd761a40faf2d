#include "engine/voice/JitterBuffer.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

/// Of timing: a frame that comes just in time is in time.
constexpr double Tolerance = 1e-6;
/// Frames made up in a row while nothing is waiting, before the talker is taken to have paused.
constexpr int MaxFilled = 3;
/// A frame this much behind its turn is a stray double, not a late one.
constexpr int64_t MaxLate = 3;
/// Frames further ahead are not the talker's; a talker who really starts anew is heard once this burst has ended.
constexpr int64_t MaxAhead = 100;
/// The speaker is given at most this much more than the next frame; beyond, the voice would lag too far.
constexpr double MaxLookahead = 0.8;
/// How fast the expected time between pulls shrinks back after a long one, in seconds per second.
constexpr double PullGapFade = 0.05;
/// After a longer pause between pulls what waits is stale: the buffer starts over rather than lag behind.
constexpr double LongestBridgedPause = 1;
/// A reserve that stayed unused this long is given back.
constexpr double ReserveWindow = 5;

}  // namespace

JitterBuffer::JitterBuffer(double frameSeconds, double delay, double maxDelay)
    : frameSeconds(frameSeconds), delay(delay), maxDelay(std::max(delay, maxDelay)) {}

void JitterBuffer::Push(uint16_t sequence, Frame frame, double now) {
    if (!playing) Restart(sequence, now);
    const int64_t unwrapped = next + int16_t(uint16_t(sequence - uint16_t(next)));
    // A frame that missed its turn by a little tells of jitter; one far behind is a stray double.
    if (unwrapped < next && next - unwrapped <= MaxLate) delay = std::min(delay + frameSeconds / 2, maxDelay);
    if (unwrapped < next || unwrapped - next > MaxAhead) return;
    waiting.try_emplace(unwrapped, std::move(frame));
}

std::vector<std::optional<JitterBuffer::Frame>> JitterBuffer::Pull(double now) {
    std::vector<std::optional<Frame>> due;
    const double gap = lastPull ? now - *lastPull : 0;
    if (gap > LongestBridgedPause) Stop();
    lastPull = now;
    pullGap = std::max(std::min(gap, MaxLookahead), pullGap - gap * PullGapFade);
    if (!playing) return due;
    if (!started) {
        if (now < startAt && Waiting() < delay) return due;
        started = true;
        playedUntil = watchedSince = now;
        leastWaiting = std::numeric_limits<double>::infinity();
    }
    playedUntil = std::max(playedUntil, now);  // A speaker that ran dry starts again from now.
    Release(due, now);
    if (playing) GiveBackUnusedReserve(now);
    return due;
}

void JitterBuffer::Release(std::vector<std::optional<Frame>>& due, double now) {
    for (; playing && playedUntil < now + pullGap + frameSeconds; playedUntil += frameSeconds) {
        if (const auto found = waiting.find(next); found != waiting.end()) {
            due.emplace_back(std::move(found->second));
            waiting.erase(found);
            ++next;
            filled = 0;
        } else if (playedUntil + Tolerance >= now + pullGap) {
            return;  // The speaker lasts until the next pull; the frame may still come.
        } else if (!waiting.empty()) {
            due.emplace_back();  // Lost: made up, and its place is taken.
            ++next;
        } else if (filled < MaxFilled) {
            due.emplace_back();  // Late: made up, and still played when it comes.
            ++filled;
        } else {
            Stop();
        }
    }
}

void JitterBuffer::GiveBackUnusedReserve(double now) {
    leastWaiting = std::min(leastWaiting, Waiting());
    if (now - watchedSince < ReserveWindow) return;
    for (double spare = leastWaiting - frameSeconds; spare >= frameSeconds && !waiting.empty(); spare -= frameSeconds) {
        waiting.erase(next);
        ++next;
    }
    watchedSince = now;
    leastWaiting = std::numeric_limits<double>::infinity();
}

double JitterBuffer::Waiting() const {
    return double(waiting.size()) * frameSeconds;
}

double JitterBuffer::Reserve(double now) const {
    return std::max(playedUntil - now, 0.) + Waiting();
}

void JitterBuffer::Restart(int64_t sequence, double now) {
    waiting.clear();
    playing = true;
    started = false;
    next = sequence;
    startAt = now + delay;
    filled = 0;
}

void JitterBuffer::Stop() {
    waiting.clear();
    playing = started = false;
    filled = 0;
}

}  // namespace engine
