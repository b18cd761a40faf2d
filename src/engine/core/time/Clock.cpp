/*
 * Moves virtual time through the due moments of paced work: with an interval of 1, advancing from
 * 0 by 2.5 runs the work at 1 and 2 and leaves the clock at 2.5.
 */
#include "engine/core/time/Clock.h"

#include <algorithm>

namespace engine {

void VirtualClock::Advance(double seconds) {
    const double end = now + seconds;
    for (;;) {
        const auto next = std::ranges::min_element(paced, {}, &Paced::due);
        if (next == paced.end() || next->due > end) break;
        now = std::max(now, next->due);
        // Set before the call, since the work may cancel this very entry.
        next->due += next->interval;
        // The work may add or cancel paced work, which moves the entries.
        const std::function<void(double)> work = next->work;
        work(now);
    }
    now = end;
}

uint64_t VirtualClock::Every(double interval, std::function<void(double now)> work) {
    paced.push_back({++lastPaced, interval, now + interval, std::move(work)});
    return lastPaced;
}

void VirtualClock::Cancel(uint64_t id) {
    std::erase_if(paced, [id](const Paced& entry) { return entry.id == id; });
}

}  // namespace engine
