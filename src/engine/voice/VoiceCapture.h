#pragma once

#include <mutex>

#include "engine/audio/device/SoundDevice.h"
#include "engine/core/Object.h"
#include "engine/voice/VoiceCodec.h"

namespace engine {

/// The loudness of what a recorder hears, over its latest frame of 20 ms.
class LevelMeter {
public:
    void Measure(std::span<const float> frame);
    void Reset() { peak = average = 0; }

    /// 0..1.
    float CurrentPeakAmp() const { return peak; }
    float CurrentAvgAmp() const { return average; }

private:
    float peak = 0, average = 0;  ///< Factors of full scale, 0..1.
};

/// What a `Recorder` hears, cut into frames of 20 ms and compressed, read at the voice's own pace whatever the frame
/// rate. Every method may be called from any thread.
class VoiceCapture {
public:
    struct Settings {
        uint8_t group = 0;
        bool transmit = true;     ///< Off: heard and measured, but nothing is sent.
        float threshold = 0.01f;  ///< Peak amplitude below which a frame is silence.
        int bitsPerSecond = 16000;
    };
    /// A compressed frame, to be sent in its group.
    struct Frame {
        uint8_t group;
        uint16_t sequence;
        std::vector<uint8_t> bytes;
    };

    /// Hears `input` from now on; null closes the microphone.
    void Use(std::unique_ptr<Recording> input);
    bool IsOpen() const;
    void Configure(const Settings& settings);

    /// Reads what the microphone heard since the last call and gives the frames of speech that are to leave; with
    /// `canSend` false, as outside a session, it only measures them.
    std::vector<Frame> Take(bool canSend);

    class LevelMeter LevelMeter() const;
    /// Whether the latest frame went out.
    bool IsTransmitting() const;

private:
    void Cut(std::span<const float> frame, bool canSend, std::vector<Frame>& out);

    mutable std::mutex mutex;
    std::unique_ptr<Recording> input;
    std::unique_ptr<VoiceEncoder> encoder;
    Settings settings;
    class LevelMeter meter;
    std::vector<float> pending;
    bool transmitting = false;
    int hangover = 0;  ///< Frames still sent after the voice fell silent, so that word endings are not cut.
    uint16_t sequence = 0;
};

}  // namespace engine
