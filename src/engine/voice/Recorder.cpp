#include "engine/voice/Recorder.h"

#include "engine/audio/Microphones.h"
#include "engine/core/Log.h"
#include "engine/core/time/Time.h"
#include "engine/voice/VoiceConnection.h"

namespace engine {
namespace {

constexpr double RetryInterval = 1;

}  // namespace

void Recorder::Describe(Type<Recorder>& type) {
    type.Field("microphone", &Recorder::microphone);
    type.Field("interestGroup", &Recorder::InterestGroup);
    type.Field("recordingEnabled", &Recorder::recordingEnabled);
    type.Field("transmitEnabled", &Recorder::TransmitEnabled);
    type.Field("voiceDetectionThreshold", &Recorder::voiceDetectionThreshold);
    type.Field("bitsPerSecond", &Recorder::bitsPerSecond);
}

void Recorder::OnFrame() {
    if (!recordingEnabled) return OnDisable();
    capture->Configure({.group = InterestGroup,
                        .transmit = TransmitEnabled,
                        .threshold = voiceDetectionThreshold,
                        .bitsPerSecond = bitsPerSecond});
    if (!capture->IsOpen() && Time::RealNow() >= retryAt) Open();
    // Without a connection nothing reads it at the voice's pace, and the level is measured here.
    const Ref<VoiceConnection> connection = GetComponentInParent<VoiceConnection>();
    if (!connection || !connection->IsActiveAndEnabled()) capture->Take(false);
}

void Recorder::OnDisable() {
    capture->Use(nullptr);
}

void Recorder::SetMicrophone(std::string name) {
    if (name == microphone) return;
    microphone = std::move(name);
    OnDisable();
    retryAt = 0;
}

void Recorder::Open() {
    std::unique_ptr<Recording> input = Microphones::Open(microphone, VoiceSampleRate);
    if (!input) {
        // Only a missing microphone waits before the next try; one that was closed on purpose opens again at once.
        retryAt = Time::RealNow() + RetryInterval;
        if (!std::exchange(toldMissing, true)) Log::Info(this, "No microphone; others will not hear you");
        return;
    }
    toldMissing = false;
    capture->Use(std::move(input));
}

}  // namespace engine
