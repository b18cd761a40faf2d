#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/net/Ids.h"

namespace engine {

/// Where a player's voice comes out: the first `AudioSource` on its object or below, on the player object of the
/// player who speaks. The `VoiceConnection` finds it by that object's input authority and feeds the source's live
/// stream from its own thread, at the voice's pace.
class Speaker : public Component {
public:
    static void Describe(Type<Speaker>& type);

    /// The player of the network object above it; none outside a session.
    PlayerId Player() const;
    /// Whether speech sounds from it now.
    bool IsPlaying() const;

    /// Where the voice goes; null without an audio source.
    Shared<SoundStream> Output();
    /// Tells of a frame that began to sound at `soundsAt`, in seconds on the engine's clock.
    void Played(const Samples& frame, double soundsAt);

    Ref<AudioSource> audioSource;
    /// Raised once a frame for every frame of speech played since, with the time at which it began to sound.
    Event<const Samples&, double> OnPlayed;

private:
    void OnCreate() override;
};

}  // namespace engine
