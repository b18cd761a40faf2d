#pragma once

#include "engine/audio/Samples.h"
#include "engine/voice/Recorder.h"
#include "engine/voice/Speaker.h"
#include "engine/voice/VoiceConnection.h"
#include "support/net/TestSession.h"

namespace engine {

/// What one peer's speaker for one talker has played.
struct Heard {
    int frames = 0;
    std::vector<float> samples;
    std::vector<double> times;  ///< When each frame began to sound, on the session's clock.
};

/// A session whose peers each have a voice connection with a recorder, and a player object that speaks. Its service
/// relays on its own pace, as the server does, so that voice travels between the frames.
class VoiceSession : public TestSession {
public:
    /// Seconds between two updates of the server's sessions, as in `orvane-server`.
    static constexpr double ServiceInterval = 0.008;

    struct Voice {
        TestPeer& peer;
        Ref<VoiceConnection> connection;
        Ref<Recorder> recorder;
        Ref<NetworkObject> player;

        void MoveTo(Vec3 position) {
            peer.Use();
            player->Owner().SetPosition(position);
        }
    };

    /// Fails the test for every error logged, but those of player rigs that stand alone without a hardware rig.
    void ExpectNoErrorsButMissingHardwareRigs() {
        for (TestPeer& peer : peers)
            for (const std::string& error : peer.TakeErrors())
                if (!error.starts_with("Missing HardwareRig")) ADD_FAILURE() << error;
    }

    /// `moreTypes` are registered besides those of sound, network and voice.
    explicit VoiceSession(std::function<void(Registry&)> moreTypes = {}, uint64_t seed = 1);

    /// A peer whose microphone hears `microphone`, or who has none; its player object, from `playerTemplate`, stands
    /// at `position`. `prepare` runs after `sceneObjects` were loaded and before the peer joins.
    Voice& Join(std::optional<Samples> microphone, Vec3 position = {}, std::string_view sceneObjects = {},
                const std::function<void(TestPeer&)>& prepare = {});
    /// From now on, what `listener` plays of `talker`'s voice. Spawns must have arrived.
    Shared<Heard> Listen(Voice& listener, Voice& talker);
    /// The speaker of `talker`'s voice on `listener`'s peer, which becomes current.
    Ref<Speaker> SpeakerOf(Voice& listener, Voice& talker);

    std::deque<Voice> voices;
    std::string playerTemplate = "voice-player.jsonc";
    /// The voice connection of every peer, with its recorder below it, below the runner's object.
    std::string voiceObject = R"({ "name": "Voice", "VoiceConnection": {},
        "children": [{ "name": "Recorder", "Recorder": {} }] })";
};

/// The strongest frequency in the samples, roughly, from their zero crossings.
float Frequency(const std::vector<float>& samples, int sampleRate = 48000);

}  // namespace engine
