#include "bench/support/Figures.h"
#include "engine/audio/Microphones.h"
#include "support/voice/VoiceSession.h"

using namespace engine;

namespace {

/// What a datagram carries on a real network besides our bytes: IPv4 and UDP, the connection's tag and the DTLS record
/// with its nonce and authentication tag.
constexpr double DatagramOverheadBytes = 28 + 8 + 37;

/// Half a second of silence and then half a second of speech, over and over.
Samples Bursts() {
    Samples sound = Samples::Tone(440, 1, 0.5f);
    std::fill(sound.values.begin(), sound.values.begin() + ptrdiff_t(sound.values.size() / 2), 0.f);
    return sound;
}

/// From the first sample of speech at one microphone to the moment it sounds from another peer's speaker, in
/// milliseconds, with both applications drawing a frame every `frameSeconds` and the link delaying each packet by up to
/// `jitterSeconds`.
double LatencyMs(double frameSeconds, double jitterSeconds) {
    VoiceSession session;
    session.frameTime = frameSeconds;
    session.conditions.jitter = jitterSeconds;
    VoiceSession::Voice& ann = session.Join(Bursts());
    VoiceSession::Voice& bob = session.Join(std::nullopt);
    ann.peer.Use();
    ann.recorder->recordingEnabled = false;
    session.Run(0.5);
    const engine::Shared<Heard> heard = session.Listen(bob, ann);
    ann.peer.Use();
    ann.recorder->recordingEnabled = true;
    session.Step();
    const double opened = session.clock->Now();
    session.Run(10.2);

    double total = 0;
    int onsets = 0;
    for (int second = 0; second < 10; ++second) {
        const double onset = opened + second + 0.5;
        for (size_t frame = 0; frame < heard->times.size(); ++frame) {
            if (heard->times[frame] < onset) continue;
            const auto begin = heard->samples.begin() + ptrdiff_t(frame * VoiceFrameSamples);
            const auto loud =
                std::find_if(begin, begin + VoiceFrameSamples, [](float v) { return std::abs(v) > 0.05f; });
            if (loud == begin + VoiceFrameSamples) continue;
            total += heard->times[frame] + double(loud - begin) / VoiceSampleRate - onset;
            ++onsets;
            break;
        }
    }
    return onsets ? total / onsets * 1000 : 1e9;
}

}  // namespace

/// At 60 frames a second, on a link without delay.
FIGURE(voice_latency_ms) {
    bench::Report("voice_latency_ms", LatencyMs(1.0 / 60, 0), 100);
}

/// At 10 frames a second, as on a slow machine, over a link whose packets wait up to 30 ms more or less.
FIGURE(voice_latency_slow_ms) {
    bench::Report("voice_latency_slow_ms", LatencyMs(0.1, 0.03), 150);
}

/// One talker who speaks without a pause, as the service receives it.
FIGURE(voice_kbps) {
    VoiceSession session;
    VoiceSession::Voice& ann = session.Join(Samples::Tone(440, 1, 0.5f));
    session.Join(std::nullopt);
    session.Run(1);
    constexpr double seconds = 10;
    const size_t before = ann.peer.link.BytesToService();
    session.Run(seconds);
    const double frames = seconds / VoiceFrameSeconds;
    const double bytes = double(ann.peer.link.BytesToService() - before) + frames * DatagramOverheadBytes;
    bench::Report("voice_kbps", bytes * 8 / seconds / 1000, 50);
}
