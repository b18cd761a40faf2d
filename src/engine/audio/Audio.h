#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioClip;
class AudioSource;

/// The ears. The one enabled last hears; without any, spatial sounds are heard from the world's origin.
class AudioListener : public Component {
private:
    void OnEnable() override;
    void OnDisable() override;
};

/// The current engine's sound. Playback follows the engine's real time, with or without a `SoundDevice`.
class Audio : public Object {
public:
    Audio();

    /// The one that all sources play through: content/sounds/mixer.jsonc.
    static const Shared<AudioMixer>& Mixer();
    static Pose ListenerPose();
    /// Raised whenever a source starts a clip.
    static Event<AudioSource&, const AudioClip&>& OnPlay() { return Service<Audio>().onPlay; }

private:
    friend class AudioListener;
    friend class AudioSource;

    void UpdateSources();

    Shared<AudioMixer> mixer;
    std::vector<Ref<AudioListener>> listeners;
    std::vector<Ref<AudioSource>> sounding;
    Event<AudioSource&, const AudioClip&> onPlay;
};

}  // namespace engine
