#pragma once

#include "engine/audio/device/SoundDevice.h"
#include "engine/scene/Component.h"
#include "engine/voice/VoiceCodec.h"

namespace engine {

class VoiceConnection;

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

/// Hears a microphone and speaks into one interest group of the `VoiceConnection` above it. Silence is not sent.
/// Without a microphone it keeps trying, once a second, and nothing else fails.
class Recorder : public Component {
public:
    static void Describe(Type<Recorder>& type);

    /// Whether a microphone is open and heard.
    bool IsRecording() const { return recordingEnabled && input != nullptr; }
    /// Whether the latest frame went out.
    bool IsCurrentlyTransmitting() const { return transmitting; }
    const LevelMeter& LevelMeter() const { return meter; }
    /// Hears this microphone from the next frame on.
    void SetMicrophone(std::string name);

    std::string microphone;  ///< A name from `Microphones::Names()`; empty for the default one.
    uint8_t InterestGroup = 0;
    /// Off: the microphone stays closed. Its level and transmission stop too.
    bool recordingEnabled = true;
    /// Off: the microphone is still heard and measured, but nothing is sent, as when muted.
    bool TransmitEnabled = true;
    float voiceDetectionThreshold = 0.01f;  ///< Peak amplitude, 0..1, below which a frame is silence.
    int bitsPerSecond = 16000;              ///< Of speech, before headers: wideband and clear.

private:
    void OnFrame() override;
    void OnDisable() override;
    void Take(std::span<const float> frame);
    void Open();

    std::unique_ptr<Recording> input;
    std::unique_ptr<VoiceEncoder> encoder;
    class LevelMeter meter;
    std::vector<float> pending;
    double retryAt = 0;  ///< Seconds.
    bool toldMissing = false;
    bool transmitting = false;
    int hangover = 0;  ///< Frames still sent after the voice fell silent, so that word endings are not cut.
    uint16_t sequence = 0;
};

}  // namespace engine
