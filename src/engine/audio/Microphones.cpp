/*
 * Lists and opens microphones, looking among the simulated ones before asking the sound device. A
 * simulated recording needs no thread: each `Read` works out from the clock how many frames are
 * due since it was opened, and makes those not yet handed out.
 */
#include "engine/audio/Microphones.h"

#include "engine/core/time/Clock.h"
#include "engine/core/time/Time.h"

namespace engine {
namespace {

class SimulatedRecording : public Recording {
public:
    SimulatedRecording(Shared<const Samples> sound, int sampleRate)
        : sound(std::move(sound)), sampleRate(sampleRate), clock(Service<Clock>()), start(clock.Now()) {}

    /// What the microphone heard until the clock's present moment, so that it can be read from any thread.
    std::vector<float> Read() override {
        std::vector<float> values;
        for (const auto due = size_t((clock.Now() - start) * sampleRate); framesRead < due; ++framesRead) {
            // Resamples by interpolating: for a sound of 16000 Hz read at 48000 Hz, frame 4 lies
            // at 1.33, a third of the way from frame 1 to frame 2.
            const double position = double(framesRead) * sound->sampleRate / sampleRate;
            const auto frame = size_t(position);
            values.push_back(Lerp(At(frame), At(frame + 1), float(position - double(frame))));
        }
        return values;
    }

private:
    float At(size_t frame) const {
        // Takes the first channel only. The remainder makes the sound repeat, and the check for no
        // values comes first because it would otherwise divide by zero.
        return sound->values.empty() ? 0 : sound->values[frame % sound->Frames() * size_t(sound->channels)];
    }

    Shared<const Samples> sound;
    int sampleRate;
    // Must stay declared before `start`, which is initialised from it.
    const Clock& clock;
    double start;
    size_t framesRead = 0;
};

}  // namespace

std::vector<std::string> Microphones::Names() {
    std::vector<std::string> names;
    for (const auto& [name, sound] : Service<Microphones>().simulated) names.push_back(name);
    if (auto* device = FindService<SoundDevice>()) std::ranges::move(device->Microphones(), std::back_inserter(names));
    return names;
}

std::unique_ptr<Recording> Microphones::Open(const std::string& name, int sampleRate) {
    const auto& simulated = Service<Microphones>().simulated;
    // An empty name takes the simulated one that sorts first; with none, `begin` equals `end` and
    // the device is asked.
    if (const auto found = name.empty() ? simulated.begin() : simulated.find(name); found != simulated.end()) {
        return std::make_unique<SimulatedRecording>(found->second, sampleRate);
    }
    auto* device = FindService<SoundDevice>();
    return device ? device->Record(name, sampleRate) : nullptr;
}

void Microphones::Simulate(const std::string& name, Samples sound) {
    Service<Microphones>().simulated[name] = std::make_shared<Samples>(std::move(sound));
}

}  // namespace engine
