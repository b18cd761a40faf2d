/*
 * Keeps the engine's lists of enabled listeners and of sources at work. In every Sound phase it
 * updates those sources, and drops one when its `Update` returns false.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/content/Library.h"

namespace engine {

void AudioListener::OnEnable() {
    Service<Audio>().listeners.emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Service<Audio>().listeners, Ref(this));
}

Audio::Audio() {
    Engine::Current().On(Phase::Sound, this, &Audio::UpdateSources);
}

const Shared<AudioMixer>& Audio::Mixer() {
    constexpr std::string_view path = "sounds/mixer";
    Shared<AudioMixer>& mixer = Service<Audio>().mixer;
    if (!mixer) mixer = Service<Library>().Has(path) ? LoadAsset<AudioMixer>(path) : std::make_shared<AudioMixer>();
    return mixer;
}

Pose Audio::ListenerPose() {
    const auto& listeners = Service<Audio>().listeners;
    // Listeners are appended as they are enabled, so the back is the latest; when it is disabled,
    // the one before it hears again.
    return listeners.empty() ? Pose() : listeners.back()->Owner().WorldPose();
}

void Audio::UpdateSources() {
    std::erase_if(sounding, [](const Ref<AudioSource>& source) { return !source || !source->Update(); });
}

}  // namespace engine
