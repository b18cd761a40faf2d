#pragma once

#include <map>

#include "engine/audio/device/SoundDevice.h"
#include "engine/core/Object.h"

namespace engine {

/// The current engine's microphones: simulated ones first, then those of its sound device.
class Microphones {
public:
    static std::vector<std::string> Names();
    /// An empty name means the default microphone. Null if there is no such microphone.
    static std::unique_ptr<Recording> Open(const std::string& name, int sampleRate);

    /// Adds a microphone that hears `sound` (a tone or a decoded file) over and over, on the engine's clock.
    static void Simulate(const std::string& name, Samples sound);

private:
    std::map<std::string, Shared<const Samples>> simulated;
};

}  // namespace engine
