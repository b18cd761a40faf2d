#pragma once

#include <mutex>
#include <optional>

#include "engine/audio/device/SoundDevice.h"

namespace engine {

/// Sound that a thread of its own hands on at its own pace, such as a voice, while its `AudioSource` places it in the
/// room every frame (`AudioSource::Stream`). Its pieces are played back to back; one that comes after the stream ran
/// dry begins at once. Every method may be called from any thread. Times are seconds on the engine's clock.
class SoundStream {
public:
    /// Appends `piece` at `now`. Gives the time at which it begins to sound, or none while its source is disabled.
    std::optional<double> Feed(const Samples& piece, double now);
    /// Whether what it was given still sounds at `now`.
    bool IsSounding(double now) const;

    /// Takes pieces from now on, into `output` if there is one.
    void Open(std::unique_ptr<Playback> output);
    void Apply(const Playback::Settings& settings);
    /// Drops what it holds and takes nothing until it is opened again.
    void Shut();

private:
    mutable std::mutex mutex;
    bool open = false;
    std::unique_ptr<Playback> playback;  ///< None on an engine without a sound device.
    double soundsUntil = 0;              ///< Seconds.
};

}  // namespace engine
