#include "engine/voice/Recorder.h"

#include "engine/audio/Microphones.h"
#include "engine/core/Log.h"
#include "engine/core/time/Time.h"
#include "engine/voice/VoiceConnection.h"

namespace engine {
namespace {

constexpr int HangoverFrames = 10;
constexpr double RetryInterval = 1;

}  // namespace

void LevelMeter::Measure(std::span<const float> frame) {
    float sum = 0;
    peak = 0;
    for (const float value : frame) {
        peak = std::max(peak, std::abs(value));
        sum += std::abs(value);
    }
    average = frame.empty() ? 0 : sum / float(frame.size());
}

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
    if (!input && Time::RealNow() >= retryAt) Open();
    if (!input) return;
    const std::vector<float> heard = input->Read();
    pending.insert(pending.end(), heard.begin(), heard.end());
    size_t used = 0;
    for (; pending.size() - used >= VoiceFrameSamples; used += VoiceFrameSamples)
        Take(std::span(pending).subspan(used, VoiceFrameSamples));
    pending.erase(pending.begin(), pending.begin() + ptrdiff_t(used));
}

void Recorder::OnDisable() {
    input.reset();
    pending.clear();
    meter.Reset();
    transmitting = false;
}

void Recorder::SetMicrophone(std::string name) {
    if (name == microphone) return;
    microphone = std::move(name);
    OnDisable();
    retryAt = 0;
}

void Recorder::Open() {
    input = Microphones::Open(microphone, VoiceSampleRate);
    retryAt = Time::RealNow() + RetryInterval;
    if (!input && !std::exchange(toldMissing, true)) Log::Info(this, "No microphone; others will not hear you");
    if (input) toldMissing = false;
}

void Recorder::Take(std::span<const float> frame) {
    meter.Measure(frame);
    const bool voiced = meter.CurrentPeakAmp() > voiceDetectionThreshold;
    hangover = voiced ? HangoverFrames : std::max(hangover - 1, 0);
    const Ref<VoiceConnection> connection = GetComponentInParent<VoiceConnection>();
    transmitting = TransmitEnabled && (voiced || hangover > 0) && connection;
    if (!transmitting) return;
    if (!encoder) encoder = std::make_unique<VoiceEncoder>(bitsPerSecond);
    connection->Transmit(InterestGroup, sequence++, encoder->Encode(frame));
}

}  // namespace engine
