#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/input/InputDevice.h"

namespace engine {

/// Sounds by the name of what they accompany.
class SoundTable : public Asset {
public:
    static void Describe(Type<SoundTable>& type);

    std::map<std::string, Shared<AudioClip>, std::less<>> sounds;
};

/// Lets the user hear and feel a touch.
class Feedback : public Component {
public:
    static void Describe(Type<Feedback>& type);

    /// Does nothing while the source is playing, so it may be called in every frame. An unknown name gives a warning.
    void PlaySound(std::string_view name);
    void PauseSound();
    void StopSound();
    /// Without an amplitude (0..1) the default one is used. An invalid hand is ignored.
    void Vibrate(const InputDevice& hand, std::optional<float> amplitude = {}) const;
    /// Both at once.
    void Play(std::string_view name, const InputDevice& hand, std::optional<float> amplitude = {});

    Shared<SoundTable> table;       ///< By default content/sounds/feedback.jsonc.
    Ref<AudioSource> audioSource;   ///< By default the object's own, which is added if missing.
    float defaultAmplitude = 0.2f;  ///< Factor of the strongest vibration, 0..1.
    float defaultDuration = 0.05f;  ///< Seconds.

private:
    void OnCreate() override;

    std::string lastUnknownName;
};

}  // namespace engine
