#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/net/Ids.h"

namespace engine {

/// Where a player's voice comes out: the first `AudioSource` on its object or below, on the player object of the
/// player who speaks. The `VoiceConnection` finds it by that object's input authority. Speech arrives evenly paced,
/// so the source's own `streamDelay` is cut to `streamDelay`.
class Speaker : public Component {
public:
    static void Describe(Type<Speaker>& type);

    /// The player of the network object above it; none outside a session.
    PlayerId Player() const;
    /// Whether speech came out within the last frame or so.
    bool IsPlaying() const;

    /// Samples in -1..1 at `VoiceSampleRate`.
    void Play(const std::vector<float>& frame);

    Ref<AudioSource> audioSource;
    float streamDelay = 0.015f;  ///< Seconds.
    /// Raised for every frame played, at the time that it reaches the audio source.
    Event<const Samples&> OnPlayed;

private:
    void OnCreate() override;

    double playedAt = -1;  ///< Seconds.
};

}  // namespace engine
