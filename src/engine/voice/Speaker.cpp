/*
 * Links a network player to the audio source that sounds their voice. A source set beforehand is
 * kept; otherwise one is searched for on creation.
 */
#include "engine/voice/Speaker.h"

#include "engine/core/time/Time.h"
#include "engine/net/NetworkObject.h"

namespace engine {

void Speaker::Describe(Type<Speaker>& type) {
    type.Field("audioSource", &Speaker::audioSource);
}

void Speaker::OnCreate() {
    if (!audioSource) audioSource = GetComponentInChildren<AudioSource>(Inactive::Include);
}

// Input authority wins; state authority stands in when there is none. Without a network object
// above, the id is empty.
PlayerId Speaker::Player() const {
    const Ref<NetworkObject> object = GetComponentInParent<NetworkObject>(Inactive::Include);
    if (!object) return {};
    return object->InputAuthority() ? object->InputAuthority() : object->StateAuthority();
}

bool Speaker::IsPlaying() const {
    return audioSource && audioSource->LiveStream()->IsSounding(Time::RealNow());
}

Shared<SoundStream> Speaker::Output() {
    return audioSource ? audioSource->LiveStream() : nullptr;
}

void Speaker::Played(const Samples& frame, double soundsAt) {
    OnPlayed.Raise(frame, soundsAt);
}

}  // namespace engine
