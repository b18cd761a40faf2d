/*
 * Works out when each piece of a stream will sound by keeping one running end time, `soundsUntil`,
 * instead of asking the device. `Feed` moves that time on, `IsSounding` compares it with the clock
 * and `Shut` clears it. The mutex covers the flag, the playback and the time together.
 */
#include "engine/audio/SoundStream.h"

#include <algorithm>

namespace engine {

std::optional<double> SoundStream::Feed(const Samples& piece, double now) {
    const std::scoped_lock lock(mutex);
    if (!open || piece.values.empty()) return std::nullopt;
    // With `soundsUntil` at 5.0, a one-second piece fed at 4.2 begins at 5.0 and moves the end to
    // 6.0; fed at 7.0 it begins at 7.0.
    const double begins = std::max(soundsUntil, now);
    soundsUntil = begins + piece.Seconds();
    // The times move on without a playback too, so callers can pace themselves on a silent engine.
    if (playback) {
        playback->Queue(piece);
        playback->Start();  // Goes on if it sounds, starts again if it ran dry.
    }
    return begins;
}

bool SoundStream::IsSounding(double now) const {
    const std::scoped_lock lock(mutex);
    return open && soundsUntil > now;
}

void SoundStream::Open(std::unique_ptr<Playback> output) {
    const std::scoped_lock lock(mutex);
    open = true;
    playback = std::move(output);
}

void SoundStream::Apply(const Playback::Settings& settings) {
    const std::scoped_lock lock(mutex);
    if (playback) playback->Apply(settings);
}

void SoundStream::Shut() {
    const std::scoped_lock lock(mutex);
    open = false;
    playback.reset();
    // Otherwise a reopened stream would wait behind sound that was dropped.
    soundsUntil = 0;
}

}  // namespace engine
