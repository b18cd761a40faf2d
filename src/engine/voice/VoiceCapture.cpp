/*
 * Turns a microphone's uneven stream of samples into compressed speech frames. Take reads the
 * input, cuts whole frames off the pending samples and passes each to Cut, which measures it,
 * decides whether it leaves and encodes it. One mutex guards all state, as settings and reads may
 * come from different threads.
 */
#include "engine/voice/VoiceCapture.h"

#include <algorithm>

namespace engine {
namespace {

// The voiced frame sets the count to 10 and each silent one lowers it before the test, so nine
// silent frames, 180 ms, still go out.
constexpr int HangoverFrames = 10;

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

void VoiceCapture::Use(std::unique_ptr<Recording> microphone) {
    const std::scoped_lock lock(mutex);
    input = std::move(microphone);
    pending.clear();
    meter.Reset();
    transmitting = false;
    hangover = 0;
}

bool VoiceCapture::IsOpen() const {
    const std::scoped_lock lock(mutex);
    return input != nullptr;
}

// The encoder takes its bit rate only when built, so a new rate drops it and Cut builds another
// for the next frame that leaves.
void VoiceCapture::Configure(const Settings& wanted) {
    const std::scoped_lock lock(mutex);
    if (wanted.bitsPerSecond != settings.bitsPerSecond) encoder.reset();
    settings = wanted;
}

std::vector<VoiceCapture::Frame> VoiceCapture::Take(bool canSend) {
    const std::scoped_lock lock(mutex);
    std::vector<Frame> out;
    if (!input) return out;
    const std::vector<float> heard = input->Read();
    pending.insert(pending.end(), heard.begin(), heard.end());
    size_t used = 0;
    for (; pending.size() - used >= VoiceFrameSamples; used += VoiceFrameSamples)
        Cut(std::span(pending).subspan(used, VoiceFrameSamples), canSend, out);
    // Samples short of a frame stay for the next call: of 2000 pending, two frames use 1920 and 80
    // remain.
    pending.erase(pending.begin(), pending.begin() + ptrdiff_t(used));
    return out;
}

void VoiceCapture::Cut(std::span<const float> frame, bool canSend, std::vector<Frame>& out) {
    meter.Measure(frame);
    const bool voiced = meter.CurrentPeakAmp() > settings.threshold;
    hangover = voiced ? HangoverFrames : std::max(hangover - 1, 0);
    transmitting = settings.transmit && (voiced || hangover > 0) && canSend;
    if (!transmitting) return;
    if (!encoder) encoder = std::make_unique<VoiceEncoder>(settings.bitsPerSecond);
    std::vector<uint8_t> bytes = encoder->Encode(frame);
    // The number advances only for frames that leave, so silence makes no gap that a receiver
    // would take for loss. It wraps from 65535 to 0.
    if (!bytes.empty()) out.push_back({settings.group, sequence++, std::move(bytes)});
}

LevelMeter VoiceCapture::LevelMeter() const {
    const std::scoped_lock lock(mutex);
    return meter;
}

bool VoiceCapture::IsTransmitting() const {
    const std::scoped_lock lock(mutex);
    return transmitting;
}

}  // namespace engine
