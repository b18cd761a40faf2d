/*
 * Lets scene objects follow a training step: a listener subscribes to its step's events while
 * enabled, and its subclasses turn them into sound, visibility, usability, messages or scene
 * events. The activation change carries the state as a bool and can also be applied on enabling,
 * while the separate start and end calls come from the step's events alone. Tutorial playback runs
 * through one static function, shared by the player that follows a step and the one that content
 * calls.
 */
#include "training/steps/StepUtils.h"

#include "engine/scene/Localization.h"
#include "rooms/InfoPopup.h"

namespace Orvane::Steps {

void StepListener::Describe(Type<StepListener>& type) {
    type.Field("step", &StepListener::step);
}

void StepListener::OnEnable() {
    // Keeps the step it subscribes to, so OnDisable leaves that same one even if `step` was given
    // another asset meanwhile. A new `step` takes effect at the next enabling.
    subscribed = step;
    if (!subscribed) return;
    subscribed->OnStepActivationChanged.Subscribe(this, &StepListener::OnActivationChanged);
    subscribed->OnStepActivated.Subscribe(this, &StepListener::OnActivated);
    subscribed->OnStepDeactivated.Subscribe(this, &StepListener::OnDeactivated);
    // Catches up with a step that is already active. OnActivated is not called here, so a subclass
    // that acts there, such as StepAudioClipHelper, stays silent when enabled in mid-step.
    if (AppliesOnEnable()) OnActivationChanged(subscribed->IsActive());
}

void StepListener::OnDisable() {
    if (!subscribed) return;
    subscribed->OnStepActivationChanged.UnsubscribeAll(this);
    subscribed->OnStepActivated.UnsubscribeAll(this);
    subscribed->OnStepDeactivated.UnsubscribeAll(this);
    subscribed = nullptr;
}

void StepAudioClipHelper::Describe(Type<StepAudioClipHelper>& type) {
    type.Base<StepListener>();
    type.Field("clip", &StepAudioClipHelper::clip);
    type.Field("audioSource", &StepAudioClipHelper::audioSource);
}

void StepAudioClipHelper::OnActivated() {
    if (audioSource && clip) audioSource->PlayOnce(clip);
}

void StepObjectActivator::Describe(Type<StepObjectActivator>& type) {
    type.Base<StepListener>();
    type.Field("root", &StepObjectActivator::root);
    type.Field("deactivateObjectAfterStep", &StepObjectActivator::deactivateObjectAfterStep);
    type.Field("inverted", &StepObjectActivator::inverted);
}

void StepObjectActivator::OnActivationChanged(bool active) {
    if (root) root->SetActive(deactivateObjectAfterStep ? active != inverted : active);
}

void StepInteractableActivator::Describe(Type<StepInteractableActivator>& type) {
    type.Base<StepListener>();
    type.Field("interactable", &StepInteractableActivator::interactable);
    type.Field("inverted", &StepInteractableActivator::inverted);
}

void StepInteractableActivator::OnActivationChanged(bool active) {
    // Inverted flips the bool: an active step gives true != true, so the interactable is locked,
    // and an inactive one gives false != true, so it is usable.
    if (interactable) interactable->SetIsInteractable(active != inverted);
}

void StepTutorialPlayer::Describe(Type<StepTutorialPlayer>& type) {
    type.Base<StepListener>();
    type.Field("audioSource", &StepTutorialPlayer::audioSource);
    type.Field("tutorialTextVar", &StepTutorialPlayer::tutorialTextVar);
}

void StepTutorialPlayer::OnCreate() {
    // Made at creation and kept through OnDisable, which is why the handler checks for itself that
    // the component is enabled.
    Localization::OnChanged().Subscribe(this, &StepTutorialPlayer::OnLanguageChanged);
}

void StepTutorialPlayer::OnLanguageChanged() {
    // Renews just the variable; the speech is not restarted and the message is not announced
    // again.
    if (IsActiveAndEnabled() && step && step->IsActive() && tutorialTextVar)
        tutorialTextVar->ChangeValue(step->TutorialText());
}

void StepTutorialPlayer::OnEnable() {
    // Must come before the base call, which subscribes: OnActivated may follow from then on and
    // needs the source.
    FindIfUnset(audioSource, LookIn::Parents);
    StepListener::OnEnable();
}

void StepTutorialPlayer::OnActivated() {
    Play(*step, audioSource, tutorialTextVar);
}

void StepTutorialPlayer::Play(const Steps::Step& step, Ref<engine::AudioSource> source,
                              const Shared<StringVar>& textVar) {
    if (source) {
        // Stops the earlier speech even when the new step has no clip, so it does not talk on over
        // another step.
        if (source->IsPlaying()) source->Stop();
        if (step.TutorialAudioClip()) {
            source->clip = step.TutorialAudioClip();
            source->Play();
        }
    }
    // A step without text announces nothing and leaves `textVar` at its previous value; its clip
    // has been started by now.
    if (step.TutorialText().empty()) return;
    Common::InfoPopup::Announce(step.TutorialText(), step.TutorialTextShowDuration());
    if (textVar) textVar->ChangeValue(step.TutorialText());
}

void StepTutorialPlayerStandalone::Describe(Type<StepTutorialPlayerStandalone>& type) {
    type.Field("step", &StepTutorialPlayerStandalone::step);
    type.Field("audioSource", &StepTutorialPlayerStandalone::audioSource);
    type.Field("tutorialTextVar", &StepTutorialPlayerStandalone::tutorialTextVar);
    type.Operation("Play", +[](StepTutorialPlayerStandalone& self) { self.Play(); });
    type.Operation("PlayStep", +[](StepTutorialPlayerStandalone& self, Shared<Steps::Step> step) { self.Play(step); });
}

void StepTutorialPlayerStandalone::Play(Shared<Steps::Step> newStep) {
    // The given step stays as the component's own, so a later Play() without argument repeats it.
    // Null clears it, and nothing plays.
    step = std::move(newStep);
    Play();
}

void StepTutorialPlayerStandalone::Play() {
    FindIfUnset(audioSource, LookIn::Parents);
    if (step) StepTutorialPlayer::Play(*step, audioSource, tutorialTextVar);
}

void StepEvents::Describe(Type<StepEvents>& type) {
    type.Base<StepListener>();
    type.Field("onStepActivated", &StepEvents::onStepActivated);
    type.Field("onStepDeactivated", &StepEvents::onStepDeactivated);
}

void StepEvents::OnDeactivated() {
    Log::Info(this, "<color=blue>Step {}OnStepDeactivated Event fired!</color>", step->name);
    onStepDeactivated.Raise();
}

}  // namespace Orvane::Steps

namespace Orvane::Common {

void StepInfoPopupHelper::Describe(Type<StepInfoPopupHelper>& type) {
    type.Base<StepListener>();
    type.Field("text", &StepInfoPopupHelper::text);
    type.Field("duration", &StepInfoPopupHelper::duration);
}

void StepInfoPopupHelper::OnActivationChanged(bool active) {
    // The end of the step does nothing here; how long the message shows depends on `duration`. The
    // phrase is resolved at each announcement.
    if (active) InfoPopup::Announce(text.Resolve(), duration);
}

}  // namespace Orvane::Common
