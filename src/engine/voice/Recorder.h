#pragma once

#include "engine/scene/Component.h"
#include "engine/voice/VoiceCapture.h"

namespace engine {

class VoiceConnection;

/// Hears a microphone and speaks into one interest group of the `VoiceConnection` above it, which reads it at the
/// voice's own pace of 20 ms whatever the frame rate. Silence is not sent. Without a microphone it keeps trying, once
/// a second, and nothing else fails.
class Recorder : public Component {
public:
    static void Describe(Type<Recorder>& type);

    /// Whether a microphone is open and heard.
    bool IsRecording() const { return recordingEnabled && capture->IsOpen(); }
    /// Whether the latest frame went out.
    bool IsCurrentlyTransmitting() const { return capture->IsTransmitting(); }
    class LevelMeter LevelMeter() const { return capture->LevelMeter(); }
    /// What the voice connection reads, from its own thread.
    const Shared<VoiceCapture>& Capture() const { return capture; }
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
    void Open();

    Shared<VoiceCapture> capture = std::make_shared<VoiceCapture>();
    double retryAt = 0;  ///< Seconds.
    bool toldMissing = false;
};

}  // namespace engine
