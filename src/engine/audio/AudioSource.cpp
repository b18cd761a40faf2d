/*
 * Plays a main clip, one-shots, a fed stream and a live stream through the sound device, if there
 * is one. The public calls mostly change state and put the source on the list in `Audio`; `Update`
 * then runs in each Sound phase, starts new voices, moves their positions on and hands the current
 * settings to their playbacks. Positions follow real time here rather than the device, so sounds
 * also end when there is no device.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"

namespace engine {
namespace {

constexpr float longestBacklog = 1;  // A slow machine gives a voice what it needs until its next frame.

}  // namespace

void AudioSource::Describe(Type<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip);
    type.Field("playOnEnable", &AudioSource::playOnEnable);
    type.Field("loop", &AudioSource::loop);
    type.Field("mute", &AudioSource::mute);
    type.Field("volume", &AudioSource::volume);
    type.Field("pitch", &AudioSource::pitch);
    type.Field("spatialBlend", &AudioSource::spatialBlend);
    type.Field("minDistance", &AudioSource::minDistance);
    type.Field("maxDistance", &AudioSource::maxDistance);
    type.Field("output", &AudioSource::output);
    type.Field("mixer", &AudioSource::mixer);
    type.Field("streamDelay", &AudioSource::streamDelay);
    type.Operation("Play", &AudioSource::Play);
    type.Operation("Pause", &AudioSource::Pause);
    type.Operation("Stop", &AudioSource::Stop);
    type.Operation("PlayOnce", +[](AudioSource& self, Shared<AudioClip> oneShot) { self.PlayOnce(oneShot); });
}

void AudioSource::OnEnable() {
    if (liveStream) OpenLiveStream();
    if (playOnEnable) Play();
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    KeepUpdated();
    // Resuming needs the same samples: if `clip` was exchanged during the pause, the new one
    // starts from its beginning.
    if (main && main->paused && main->samples == clip->samples) {
        main->paused = false;
        return;
    }
    main = Voice{.samples = clip->samples};
    Audio::OnPlay().Raise(*this, *clip);
}

void AudioSource::Pause() {
    if (!main || main->IsOver()) return;
    // The new voice has no playback, which ends the sound, and its `begun` is false, so after
    // resuming `Advance` prepares a playback at the kept position.
    main = Voice{.samples = main->samples, .position = main->position, .paused = true};
}

void AudioSource::Stop() {
    main.reset();
    oneShots.clear();
    stream = {};
    if (liveStream && IsActiveAndEnabled()) OpenLiveStream();
}

void AudioSource::OnDisable() {
    Stop();
    // Comes after `Stop`, so that the stream ends up shut even if `Stop` has opened it again.
    if (liveStream) liveStream->Shut();
}

const Shared<SoundStream>& AudioSource::LiveStream() {
    if (!liveStream) {
        liveStream = std::make_shared<SoundStream>();
        if (IsActiveAndEnabled()) OpenLiveStream();
    }
    return liveStream;
}

void AudioSource::OpenLiveStream() {
    auto* device = FindService<SoundDevice>();
    liveStream->Shut();
    liveStream->Open(device ? device->PrepareStream() : nullptr);
    KeepUpdated();
}

void AudioSource::PlayOnce(const Shared<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !IsActiveAndEnabled()) return;
    KeepUpdated();
    oneShots.push_back({.samples = oneShot->samples, .volumeScale = volumeScale});
    Audio::OnPlay().Raise(*this, *oneShot);
}

bool AudioSource::IsPlaying() const {
    return (main && !main->paused && !main->IsOver()) || !std::ranges::all_of(oneShots, &Voice::IsOver);
}

void AudioSource::Feed(const Samples& piece) {
    // A stream that ran dry after it had started has nothing left, and starts again at once rather than a frame later.
    const bool ranDry = stream.playback && stream.waited >= streamDelay && !stream.playback->IsSounding();
    if (ranDry) stream.buffered = 0;
    // The backlog is compared before the piece is added. With 0.9 s queued, a piece of 0.5 s is
    // still taken whole; at 1.4 s, further ones are dropped until the backlog is back to 1 s.
    if (!IsActiveAndEnabled() || piece.values.empty() || stream.buffered > longestBacklog) return;
    KeepUpdated();
    stream.buffered += static_cast<float>(piece.Seconds());
    if (auto* device = FindService<SoundDevice>(); device && !stream.playback)
        stream.playback = device->PrepareStream();
    if (stream.playback) stream.playback->Queue(piece);
    if (ranDry) stream.playback->Start();
}

float AudioSource::Gain() const {
    if (mute) return 0;
    const float distance = Distance(Owner().Position(), Audio::ListenerPose().position);
    // Dividing by the distance alone would never reach zero, so the outer half of the range also
    // fades out. With 1 and 40 metres, a source 30 metres away is halfway from 20 to 40 and gets
    // 1/30 * 0.5, about 0.017.
    const float falloff = distance <= minDistance
                              ? 1
                              : minDistance / distance * (1 - InverseLerp(maxDistance / 2, maxDistance, distance));
    const float mixed = mixer ? mixer->Gain(output) * Audio::Mixer()->Gain("Master") : Audio::Mixer()->Gain(output);
    return Clamp01(volume) * Lerp(1, falloff, spatialBlend) * mixed;
}

void AudioSource::KeepUpdated() {
    auto& sounding = Service<Audio>().sounding;
    // A source may be listed only once, as a second entry would advance its voices twice in a
    // frame.
    if (std::ranges::find(sounding, Ref(this)) == sounding.end()) sounding.emplace_back(this);
}

bool AudioSource::Update() {
    const Vec3 offset = Audio::ListenerPose().Inverse() * Owner().Position();
    // The direction is in the listener's space, and its length carries the spatial blend: zero for
    // a sound without a place. `loop` stays false until the one-shots and the stream are done,
    // since only the main clip repeats.
    Playback::Settings settings{Gain(), Clamp(pitch, 0.01f, 8), false, offset.Normalized() * Clamp01(spatialBlend)};
    std::erase_if(oneShots, [&](Voice& voice) { return !Advance(voice, settings); });
    AdvanceStream(settings);
    if (liveStream) liveStream->Apply(settings);
    settings.loop = loop;
    if (main && !main->paused && !Advance(*main, settings)) main.reset();
    return main || !oneShots.empty() || stream.buffered > 0 || stream.playback || liveStream;
}

bool AudioSource::Advance(Voice& voice, Playback::Settings settings) {
    const bool begins = !std::exchange(voice.begun, true);
    // The first call adds no time, so a voice starts exactly at its stored position.
    if (!begins) voice.position += Time::RealDelta() * settings.pitch;
    if (settings.loop && !voice.samples->values.empty()) {
        // Wrapping keeps the position below the length, so a looping voice is never over: 1.5 s
        // into a clip of 1.2 s becomes 0.3 s.
        voice.position = std::fmod(voice.position, voice.samples->Seconds());
    }
    if (auto* device = FindService<SoundDevice>(); device && begins) {
        voice.playback = device->Prepare(voice.samples, voice.position);
    }
    if (!voice.playback) return !voice.IsOver();

    settings.gain *= std::max(voice.volumeScale, 0.f);
    voice.playback->Apply(settings);
    if (begins) voice.playback->Start();
    // The device lags a little behind the clock, and may finish the sound.
    return !voice.IsOver() || voice.playback->IsSounding();
}

void AudioSource::AdvanceStream(Playback::Settings settings) {
    if (stream.playback) stream.playback->Apply(settings);
    if (stream.buffered <= 0) {
        stream.waited = 0;
        // The device may still be sounding the tail when the count reaches zero, so the playback
        // is let go only once it is silent.
        if (stream.playback && !stream.playback->IsSounding()) stream.playback.reset();
        return;
    }
    // The backlog shrinks only after the delay has passed. With 0.06 s and frames of 0.025 s,
    // `waited` reaches 0.075 in the third call, which starts the playback; the fourth is the first
    // to subtract.
    if (stream.waited >= streamDelay)
        stream.buffered = std::max(stream.buffered - Time::RealDelta() * settings.pitch, 0.f);
    stream.waited += Time::RealDelta();
    if (stream.playback && stream.waited >= streamDelay && stream.buffered > 0) stream.playback->Start();
}

}  // namespace engine
