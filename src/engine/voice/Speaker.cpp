#include "engine/voice/Speaker.h"

#include "engine/core/time/Time.h"
#include "engine/net/NetworkObject.h"
#include "engine/voice/VoiceCodec.h"

namespace engine {

void Speaker::Describe(Type<Speaker>& type) {
    type.Field("audioSource", &Speaker::audioSource);
    type.Field("streamDelay", &Speaker::streamDelay);
}

void Speaker::OnCreate() {
    if (!audioSource) audioSource = GetComponentInChildren<AudioSource>(Inactive::Include);
    if (audioSource) audioSource->streamDelay = streamDelay;
}

PlayerId Speaker::Player() const {
    const Ref<NetworkObject> object = GetComponentInParent<NetworkObject>(Inactive::Include);
    if (!object) return {};
    return object->InputAuthority() ? object->InputAuthority() : object->StateAuthority();
}

bool Speaker::IsPlaying() const {
    return playedAt >= 0 && Time::RealNow() - playedAt <= 2 * VoiceFrameSeconds;
}

void Speaker::Play(const std::vector<float>& frame) {
    playedAt = Time::RealNow();
    const Samples piece{.sampleRate = VoiceSampleRate, .channels = 1, .values = frame};
    if (audioSource) audioSource->Feed(piece);
    OnPlayed.Raise(piece);
}

}  // namespace engine
