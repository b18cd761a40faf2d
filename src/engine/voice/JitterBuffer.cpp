#include "engine/voice/JitterBuffer.h"

namespace engine {
namespace {

/// Lost frames to make up after the last one that arrived, before falling silent.
constexpr int MaxConcealedAtEnd = 3;
/// Frames further ahead are not the talker's; a talker who really starts anew is heard once this burst has ended.
constexpr int64_t MaxAhead = 50;
/// Behind by this many seconds more than the time between the two pulls before, as after a frame much longer than
/// the last, the buffer starts over rather than catching up. A machine whose every frame is long keeps its voice.
constexpr double MaxLag = 0.25;
/// Longer pauses between pulls count as this long, so that a second hitch right after a first still starts over.
constexpr double LongestPullGap = 1;

}  // namespace

JitterBuffer::JitterBuffer(double frameSeconds, double delay, double maxDelay)
    : frameSeconds(frameSeconds), delay(delay), maxDelay(std::max(delay, maxDelay)) {}

void JitterBuffer::Push(uint16_t sequence, Frame frame, double now) {
    if (!playing) Restart(sequence, now);
    const int64_t unwrapped = next + int16_t(uint16_t(sequence - uint16_t(next)));
    // A frame that missed its turn by a little tells of jitter; one far behind is a stray double.
    if (unwrapped < next && next - unwrapped <= MaxConcealedAtEnd) delay = std::min(delay + frameSeconds / 2, maxDelay);
    if (unwrapped < next || unwrapped - next > MaxAhead) return;
    waiting.try_emplace(unwrapped, std::move(frame));
}

std::vector<std::optional<JitterBuffer::Frame>> JitterBuffer::Pull(double now) {
    std::vector<std::optional<Frame>> due;
    const double allowedLag = MaxLag + lastPullGap;
    if (lastPull) lastPullGap = std::min(now - *lastPull, LongestPullGap);
    lastPull = now;
    if (playing && now - nextAt > allowedLag) {
        waiting.clear();
        playing = false;
    }
    for (; playing && nextAt <= now; ++next, nextAt += frameSeconds) {
        if (const auto found = waiting.find(next); found != waiting.end()) {
            due.emplace_back(std::move(found->second));
            waiting.erase(found);
            concealed = 0;
        } else if (!waiting.empty() || concealed < MaxConcealedAtEnd) {
            due.emplace_back();
            ++concealed;
        } else {
            playing = false;
        }
    }
    return due;
}

void JitterBuffer::Restart(int64_t sequence, double now) {
    waiting.clear();
    playing = true;
    next = sequence;
    nextAt = now + delay;
    concealed = 0;
}

}  // namespace engine
