#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundStream.h"
#include "engine/audio/device/SoundDevice.h"
#include "engine/scene/Component.h"

namespace engine {

/// Plays its `clip`, any number of one-shots and a stream, all at once. The fields may change while it sounds.
/// Disabling it stops everything, and while it is disabled nothing starts.
class AudioSource : public Component {
public:
    static void Describe(Type<AudioSource>& type);

    /// Starts `clip` from its beginning, or goes on after `Pause`.
    void Play();
    void Pause();
    /// Also ends the one-shots and the stream.
    void Stop();
    /// Does nothing for a null clip.
    void PlayOnce(const Shared<AudioClip>& oneShot, float volumeScale = 1);
    /// Whether the clip or a one-shot is under way.
    bool IsPlaying() const;

    /// Appends to the stream, such as a voice; all its pieces have one format. It starts `streamDelay` late, so that
    /// uneven arrivals leave no gaps, and pieces that would put it more than a second behind are dropped.
    void Feed(const Samples& piece);
    /// Of the stream, not yet played.
    float BufferedSeconds() const { return stream.buffered; }
    /// A stream that another thread feeds at its own pace, such as a voice, placed by this source; made on first use.
    /// It sounds while the source is active and enabled, and `Stop` drops what it holds.
    const Shared<SoundStream>& LiveStream();

    /// The factor on its amplitude at the listener: volume, distance and mixer together.
    float Gain() const;

    Shared<AudioClip> clip;
    bool playOnEnable = false;
    bool loop = false;
    bool mute = false;
    float volume = 1;        ///< 0..1.
    float pitch = 1;         ///< Also the speed.
    float spatialBlend = 0;  ///< From 0, heard alike everywhere, to 1, heard from its object.
    /// Metres. Full volume up to the first; then it falls with the distance, to silence at the second.
    float minDistance = 1, maxDistance = 40;
    std::string output = "SFX";  ///< A group of `mixer`.
    /// A mixer of the content's own, whose levels come on top of the application mixer's master level; by default
    /// `Audio::Mixer()` itself.
    Shared<AudioMixer> mixer;
    float streamDelay = 0.06f;  ///< Seconds.

private:
    friend class Audio;

    struct Voice {
        bool IsOver() const { return position >= samples->Seconds(); }

        Shared<const Samples> samples;
        float volumeScale = 1;  ///< Factor of the source's volume.
        double position = 0;    ///< Seconds into the samples.
        bool paused = false, begun = false;
        std::unique_ptr<Playback> playback;
    };
    struct Stream {
        float buffered = 0, waited = 0;  ///< Seconds of sound queued, and seconds waited for it to sound.
        std::unique_ptr<Playback> playback;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OpenLiveStream();

    void KeepUpdated();
    /// False once there is nothing left to play.
    bool Update();
    static bool Advance(Voice& voice, Playback::Settings settings);
    void AdvanceStream(Playback::Settings settings);

    std::optional<Voice> main;
    std::vector<Voice> oneShots;
    Stream stream;
    Shared<SoundStream> liveStream;
};

}  // namespace engine
