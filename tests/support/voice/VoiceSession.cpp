/*
 * Builds a networked voice session in one test process, where peers join, speak and have their
 * playback recorded. Join starts a peer, waits for its network objects, then adds the voice
 * objects and a player to it. Listen finds the speaker that stands for one talker on another peer
 * and collects the samples it plays. Frequency then tells from such samples which tone came
 * through.
 */
#include "support/voice/VoiceSession.h"

#include "engine/audio/Microphones.h"
#include "engine/audio/Register.h"
#include "engine/net/NetworkObject.h"
#include "engine/voice/Register.h"

namespace engine {

VoiceSession::VoiceSession(std::function<void(Registry&)> moreTypes, uint64_t seed)
    : TestSession(
          [moreTypes = std::move(moreTypes)](Registry& registry) {
              RegisterAudio(registry);
              RegisterVoice(registry);
              // An empty function is the default and would throw when called, hence the test.
              if (moreTypes) moreTypes(registry);
          },
          seed) {
    UpdateServiceEvery(ServiceInterval);
    AddFile("voice-player.jsonc", R"({ "NetworkObject": {}, "NetworkTransform": {}, "Speaker": {},
        "children": [{ "name": "Mouth", "position": [0, 1.6, 0], "AudioSource": { "spatialBlend": 1 } }] })");
}

VoiceSession::Voice& VoiceSession::Join(std::optional<Samples> microphone, Vec3 position, std::string_view sceneObjects,
                                        const std::function<void(TestPeer&)>& prepare) {
    TestPeer& peer = AddPeer();
    if (microphone) Microphones::Simulate("Test", std::move(*microphone));
    if (!sceneObjects.empty()) peer.Load(sceneObjects);
    if (prepare) prepare(peer);
    const Task<bool> started = peer.Start();
    if (!RunUntil([&] { return started.IsDone(); }, 30) || !started.Result()) throw Error("The peer could not join");
    peer.RegisterScene();
    // Inactive objects count too. With no network objects the condition holds at once.
    RunUntil([&] {
        peer.Use();
        return std::ranges::all_of(FindAll<NetworkObject>(Inactive::Include),
                                   [](const auto& object) { return object->IsSpawned(); });
    });
    const Ref<SceneObject> root = peer.Add(voiceObject);
    root->SetParent(&peer.Runner().Owner());
    const Ref<NetworkObject> player =
        peer.Spawn(playerTemplate, {.pose = Pose{.position = position}, .inputAuthority = peer.Id()});
    peer.Runner().SetPlayerObject(*player);
    // The deque keeps earlier elements in place, so a returned reference stays valid through later
    // joins.
    return voices.emplace_back(
        Voice{peer, root->GetComponent<VoiceConnection>(), root->GetComponentInChildren<Recorder>(), player});
}

Ref<Speaker> VoiceSession::SpeakerOf(Voice& listener, Voice& talker) {
    const PlayerId player = talker.peer.Id();
    listener.peer.Use();
    for (const Ref<Speaker>& speaker : FindAll<Speaker>(Inactive::Include))
        if (speaker->Player() == player) return speaker;
    return nullptr;
}

// The caller and the handler share the record, so it keeps filling as the session steps. Without a
// speaker it stays empty.
Shared<Heard> VoiceSession::Listen(Voice& listener, Voice& talker) {
    const auto heard = std::make_shared<Heard>();
    if (const Ref<Speaker> speaker = SpeakerOf(listener, talker)) {
        speaker->OnPlayed.Subscribe(&*speaker, [heard](const Samples& piece, double soundsAt) {
            ++heard->frames;
            heard->samples.insert(heard->samples.end(), piece.values.begin(), piece.values.end());
            heard->times.push_back(soundsAt);
        });
    }
    return heard;
}

float Frequency(const std::vector<float>& samples, int sampleRate) {
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    // A tone changes sign twice a cycle: 880 changes in 48000 samples at 48000 Hz give 440. Empty
    // input would divide by zero.
    return samples.empty() ? 0 : float(crossings) / 2 * float(sampleRate) / float(samples.size());
}

}  // namespace engine
