/*
 * Registers the sound components, assets and the `Audio` service, and has `DecodeWav` read the
 * .wav files.
 */
#include "engine/audio/Register.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Registry.h"

namespace engine {

void RegisterAudio(Registry& registry) {
    registry.Add<AudioClip, AudioListener, AudioMixer, AudioSource>();
    registry.AddLoader(".wav", [](const std::string& bytes) { return std::make_shared<AudioClip>(DecodeWav(bytes)); });
    registry.AddService<Audio>();
}

}  // namespace engine
