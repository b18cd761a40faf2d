#pragma once

#include <memory>
#include <string>

#include "engine/audio/Samples.h"
#include "engine/core/math/Vector.h"

namespace engine {

/// One sound on its way to the speakers. Destroying it silences it. It must not outlive its device.
class Playback {
public:
    struct Settings {
        float gain = 1;   ///< Factor of full volume.
        float pitch = 1;  ///< Factor of the recorded pitch.
        bool loop = false;
        /// In the listener's space; length 1 is a point in that direction, 0 is all around.
        Vec3 direction;
    };

    virtual ~Playback() = default;
    virtual void Apply(const Settings& settings) = 0;
    /// Starts, or resumes a stream that ran dry.
    virtual void Start() = 0;
    /// Appends to a stream.
    virtual void Queue(const Samples& samples) = 0;
    virtual bool IsSounding() const = 0;
};

/// An open microphone. It records, in mono, until it is destroyed.
class Recording {
public:
    virtual ~Recording() = default;
    /// What has been recorded since the last call.
    virtual std::vector<float> Read() = 0;
};

/// The speakers and microphones of a machine. An engine that was given none runs silently:
///
///     if (auto device = OpenSoundDevice()) engine.Provide<SoundDevice>(std::move(device));
class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    /// Null when the device has no room for another sound.
    virtual std::unique_ptr<Playback> Prepare(const std::shared_ptr<const Samples>& samples, double fromSecond) = 0;
    virtual std::unique_ptr<Playback> PrepareStream() = 0;

    virtual std::vector<std::string> Microphones() = 0;
    /// An empty name means the default microphone. Null when it cannot be opened.
    virtual std::unique_ptr<Recording> Record(const std::string& microphone, int sampleRate) = 0;
};

/// Mixes like a sound card, but into memory and only when asked.
class LoopbackSoundDevice : public SoundDevice {
public:
    /// The next `seconds` of stereo output.
    virtual Samples Render(double seconds) = 0;
};

/// The machine's default output, or null (and a line in the log) when it has none.
std::unique_ptr<SoundDevice> OpenSoundDevice();
std::unique_ptr<LoopbackSoundDevice> OpenLoopbackSoundDevice();

}  // namespace engine
