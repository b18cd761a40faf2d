/*
 * Plays and records sound through OpenAL, either on the machine's sound card or into memory. A
 * device owns one context and a cache of uploaded buffers; the playbacks it hands out are OpenAL
 * sources that refer back to that context. Fixed sounds share a cached buffer, while streams queue
 * buffers of their own and delete them once played. OpenAL calls act on the context current on the
 * calling thread, so the entry points select theirs before they touch a source or buffer.
 */
#include "engine/audio/device/SoundDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int loopbackRate = 48000;
/// Positions are scaled to the unit sphere, so this is how far off-centre a sound is before it has a direction.
constexpr float sourceRadius = 0.25f;

/// Owns a device and its context. Several exist side by side, so each use starts with `Use()`.
class AlContext {
public:
    // A null device leads to a null context; the object still exists then, and `IsOpen` tells the
    // difference.
    AlContext(ALCdevice* device, const ALCint* attributes)
        : device(device), context(device ? alcCreateContext(device, attributes) : nullptr) {
        if (!context) return;
        Use();
        // Positions carry a direction only, so OpenAL must not dim a sound by distance. Loudness
        // comes from the gain alone.
        alDistanceModel(AL_NONE);
    }
    AlContext(const AlContext&) = delete;
    ~AlContext() {
        // The context must not be current on this thread when it is destroyed, and it has to go
        // before the device that it belongs to.
        alcSetThreadContext(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }

    bool IsOpen() const { return context != nullptr; }
    // Sets the context for the calling thread only, so a thread that feeds a stream does not
    // disturb another one that works with a different device.
    void Use() const { alcSetThreadContext(context); }

    ALCdevice* const device;

private:
    ALCcontext* const context;
};

// Needs a current context. OpenAL copies the values, so `samples` may go once this returns; the
// caller has to delete the buffer. The size is in bytes: 1000 floats make 4000.
ALuint Upload(const Samples& samples) {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, samples.channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32,
                 samples.values.data(), ALsizei(samples.values.size() * sizeof(float)), samples.sampleRate);
    return buffer;
}

class AlPlayback : public Playback {
public:
    static std::unique_ptr<AlPlayback> Create(const AlContext& context) {
        context.Use();
        ALuint source = 0;
        alGenSources(1, &source);
        // OpenAL leaves `source` at 0 when it has no source to give, which becomes the null that
        // `Prepare` and `PrepareStream` return.
        return source ? std::make_unique<AlPlayback>(context, source) : nullptr;
    }

    AlPlayback(const AlContext& context, ALuint source) : context(context), source(source) {
        // Positions then count from the listener, as `Settings::direction` does, so the OpenAL
        // listener itself never has to move.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_SOURCE_RADIUS, sourceRadius);
        // The default maximum of 1 would cut off gains above full volume. Here a gain of 3 is kept
        // and one of 12 is held to 10.
        alSourcef(source, AL_MAX_GAIN, 10);
    }

    ~AlPlayback() override {
        context.Use();
        // Stopping marks every queued buffer as played, which lets the next step unqueue and
        // delete them all. A source must let go of its buffers before they can be deleted.
        alSourceStop(source);
        DropPlayedBuffers();
        alDeleteSources(1, &source);
    }

    void Attach(std::shared_ptr<const Samples> samples, ALuint buffer, double fromSecond) {
        attached = std::move(samples);
        alSourcei(source, AL_BUFFER, ALint(buffer));
        alSourcef(source, AL_SEC_OFFSET, float(fromSecond));
    }

    void Apply(const Settings& settings) override {
        context.Use();
        const auto [right, up, forward] = settings.direction;
        alSourcef(source, AL_GAIN, settings.gain);
        alSourcef(source, AL_PITCH, settings.pitch);
        alSourcei(source, AL_LOOPING, settings.loop);
        // OpenAL looks along negative z, so a sound straight ahead, with forward 1, lands at z =
        // -1.
        alSource3f(source, AL_POSITION, right, up, -forward);
        // A sound with a direction is placed in the room even if it is stereo. Without one, the
        // automatic mode leaves stereo on its own two channels and still spatializes mono.
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, right != 0 || up != 0 || forward != 0 ? AL_TRUE : AL_AUTO_SOFT);
    }

    void Start() override {
        // Playing a source that sounds already would begin it anew. `IsSounding` also selects the
        // context for the calls below.
        if (IsSounding()) return;
        // A stopped source plays its queue from the front, so buffers left from before would be
        // heard again.
        DropPlayedBuffers();
        alSourcePlay(source);
    }

    void Queue(const Samples& samples) override {
        context.Use();
        DropPlayedBuffers();
        // A stopped source counts even new buffers as played; a rewound one does not.
        if (Property(AL_SOURCE_STATE) == AL_STOPPED) {
            // The source may have run dry after the first call, leaving played buffers that the
            // rewind would make fresh again.
            DropPlayedBuffers();
            alSourceRewind(source);
        }
        const ALuint buffer = Upload(samples);
        alSourceQueueBuffers(source, 1, &buffer);
    }

    bool IsSounding() const override {
        context.Use();
        return Property(AL_SOURCE_STATE) == AL_PLAYING;
    }

private:
    ALint Property(ALenum name) const {
        ALint value = 0;
        alGetSourcei(source, name, &value);
        return value;
    }

    void DropPlayedBuffers() {
        // An attached buffer belongs to the device's cache and may serve other playbacks, so it is
        // neither unqueued nor deleted here.
        if (attached) return;
        for (ALint count = Property(AL_BUFFERS_PROCESSED); count > 0; --count) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            alDeleteBuffers(1, &buffer);
        }
    }

    const AlContext& context;
    ALuint source;
    // Set for fixed sounds only; streams leave it null. Holding the samples keeps their cache
    // entry from expiring, so `BufferOf` does not delete a buffer that this source still uses.
    std::shared_ptr<const Samples> attached;
};

class AlRecording : public Recording {
public:
    explicit AlRecording(ALCdevice* device) : device(device) { alcCaptureStart(device); }
    ~AlRecording() override { alcCaptureCloseDevice(device); }

    std::vector<float> Read() override {
        ALCint count = 0;
        alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &count);
        // In mono one frame is one float, so the count serves as the size. A count of zero gives
        // an empty result at once; this does not wait for sound.
        std::vector<float> values(size_t(std::max(count, 0)));
        if (count > 0) alcCaptureSamples(device, values.data(), count);
        return values;
    }

private:
    ALCdevice* device;
};

// Implements the playback half for both interfaces, so that the sound card and the loopback differ
// only in how they open, record and render.
template <class Interface>
class AlDevice : public Interface {
public:
    AlDevice(ALCdevice* device, const ALCint* attributes) : context(device, attributes) {}

    ~AlDevice() override {
        // This body runs before `context` is destroyed, so the buffers can still be deleted in it.
        context.Use();
        for (const auto& [samples, buffer] : buffers) alDeleteBuffers(1, &buffer);
    }

    std::unique_ptr<Playback> Prepare(const std::shared_ptr<const Samples>& samples, double fromSecond) override {
        // The source comes first: without one nothing is uploaded, and `Create` has selected the
        // context that `BufferOf` needs.
        auto playback = AlPlayback::Create(context);
        if (playback) playback->Attach(samples, BufferOf(samples), fromSecond);
        return playback;
    }

    std::unique_ptr<Playback> PrepareStream() override { return AlPlayback::Create(context); }

    AlContext context;

private:
    ALuint BufferOf(const std::shared_ptr<const Samples>& samples) {
        // Buffers whose samples nobody holds any more are cleared away here, at the next
        // `Prepare`, not at the moment the samples go.
        std::erase_if(buffers, [](const auto& entry) {
            if (entry.first.expired()) alDeleteBuffers(1, &entry.second);
            return entry.first.expired();
        });
        const auto [entry, isNew] = buffers.try_emplace(samples);
        if (isNew) entry->second = Upload(*samples);
        return entry->second;
    }

    // Ordered by owner, not by address: the order stays valid after samples expire, and new
    // samples at a reused address do not find the old buffer.
    std::map<std::weak_ptr<const Samples>, ALuint, std::owner_less<>> buffers;
};

class SoundCard : public AlDevice<SoundDevice> {
public:
    SoundCard() : AlDevice(alcOpenDevice(nullptr), nullptr) {}

    std::vector<std::string> Microphones() override {
        std::vector<std::string> names;
        const char* name = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
        // The names lie one behind another, each ended by a zero, and an empty name ends the list.
        for (; name && *name; name += std::strlen(name) + 1) names.emplace_back(name);
        return names;
    }

    std::unique_ptr<Recording> Record(const std::string& microphone, int sampleRate) override {
        // The last argument is the capture buffer's size in frames, which makes it one second
        // long: 16000 frames at 16000 Hz. Sound is lost if `Read` is called less often than that.
        ALCdevice* device = alcCaptureOpenDevice(microphone.empty() ? nullptr : microphone.c_str(), ALCuint(sampleRate),
                                                 AL_FORMAT_MONO_FLOAT32, sampleRate);
        return device ? std::make_unique<AlRecording>(device) : nullptr;
    }
};

class Loopback : public AlDevice<LoopbackSoundDevice> {
public:
    Loopback() : AlDevice(alcLoopbackOpenDeviceSOFT(nullptr), format) {}

    std::vector<std::string> Microphones() override { return {}; }
    std::unique_ptr<Recording> Record(const std::string&, int) override { return nullptr; }

    Samples Render(double seconds) override {
        // Half a second gives 24000 frames and, with two channels, 48000 floats. A fraction of a
        // frame is cut off.
        const auto frames = size_t(seconds * loopbackRate);
        Samples output{loopbackRate, 2, std::vector<float>(frames * 2)};
        alcRenderSamplesSOFT(context.device, output.values.data(), ALCsizei(frames));
        return output;
    }

private:
    // A loopback has no hardware to take a format from, so the context is told one, as pairs of
    // key and value ended by a zero.
    static constexpr ALCint format[] = {ALC_FORMAT_CHANNELS_SOFT,
                                        ALC_STEREO_SOFT,
                                        ALC_FORMAT_TYPE_SOFT,
                                        ALC_FLOAT_SOFT,
                                        ALC_FREQUENCY,
                                        loopbackRate,
                                        0};
};

// ALSA takes a null handler as a wish for its default one, so silence needs a function that does
// nothing.
void IgnoreMessage(const char*, int, const char*, int, const char*, ...) {}

template <class Device>
std::unique_ptr<Device> Open() {
    auto device = std::make_unique<Device>();
    // A device that failed to open is destroyed here; it has no buffers yet, and `AlContext` skips
    // whatever is null.
    return device->context.IsOpen() ? std::move(device) : nullptr;
}

}  // namespace

std::unique_ptr<SoundDevice> OpenSoundDevice() {
    // The libraries would otherwise report every back end that they try in vain.
    setenv("ALSOFT_LOGLEVEL", "0", false);
    snd_lib_error_set_handler(IgnoreMessage);
    auto device = Open<SoundCard>();
    if (!device) Log::Info("No sound device found; running silently.");
    return device;
}

std::unique_ptr<LoopbackSoundDevice> OpenLoopbackSoundDevice() {
    return Open<Loopback>();
}

}  // namespace engine
