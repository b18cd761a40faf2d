/*
 * Plays named sounds through one audio source and vibrates a hand controller. Creation settles
 * which source is used, while the sound table is loaded only when a sound is first asked for.
 */
#include "engine/xr/Feedback.h"

#include "engine/scene/content/Library.h"

namespace engine {

void SoundTable::Describe(Type<SoundTable>& type) {
    type.Base<Asset>();
    type.Field("sounds", &SoundTable::sounds);
}

void Feedback::Describe(Type<Feedback>& type) {
    type.Field("table", &Feedback::table);
    type.Field("audioSource", &Feedback::audioSource);
    type.Field("defaultAmplitude", &Feedback::defaultAmplitude);
    type.Field("defaultDuration", &Feedback::defaultDuration);
    type.Operation("PlaySound", &Feedback::PlaySound);
    type.Operation("StopSound", &Feedback::StopSound);
}

void Feedback::OnCreate() {
    FindIfUnset(audioSource, LookIn::Object);
    // Only an added source is made fully spatial; one that was found keeps its settings.
    if (!audioSource)
        audioSource = Owner().AddComponent<AudioSource>([](AudioSource& added) { added.spatialBlend = 1; });
}

void Feedback::PlaySound(std::string_view name) {
    if (!audioSource || audioSource->IsPlaying()) return;
    if (!table) table = LoadAsset<SoundTable>("sounds/feedback");
    const auto found = table->sounds.find(name);
    if (found == table->sounds.end()) {
        // The exchange remembers this name and returns the one before, so a name repeated in every
        // frame warns once, while A, B, A warns three times.
        if (std::exchange(lastUnknownName, name) != name) Log::Warning(this, "There is no sound named \"{}\"", name);
        return;
    }
    audioSource->clip = found->second;
    audioSource->Play();
}

void Feedback::PauseSound() {
    if (audioSource) audioSource->Pause();
}

void Feedback::StopSound() {
    if (audioSource) audioSource->Stop();
}

void Feedback::Vibrate(const InputDevice& hand, std::optional<float> amplitude) const {
    hand.Vibrate(Clamp01(amplitude.value_or(defaultAmplitude)), defaultDuration);
}

void Feedback::Play(std::string_view name, const InputDevice& hand, std::optional<float> amplitude) {
    // A sound still playing blocks only the new sound; the hand vibrates regardless.
    PlaySound(name);
    Vibrate(hand, amplitude);
}

}  // namespace engine
