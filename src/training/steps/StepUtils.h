#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/ui/Values.h"
#include "interaction/Interactable.h"
#include "sync/syncvars/GenericVar.h"
#include "training/steps/Step.h"

namespace Orvane::Steps {

/// A component that follows one step while enabled; without a step it does nothing.
class StepListener : public Component {
public:
    static void Describe(Type<StepListener>& type);

    const Shared<Steps::Step>& GetStep() const { return step; }

    Shared<Steps::Step> step;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // Each hears only what it overrides.
    virtual void OnActivationChanged(bool /*active*/) {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    /// Whether enabling applies the step's current state at once.
    virtual bool AppliesOnEnable() const { return false; }

private:
    Shared<Steps::Step> subscribed;
};

/// Plays a sound when its step becomes active, over whatever the source plays.
class StepAudioClipHelper : public StepListener {
public:
    static void Describe(Type<StepAudioClipHelper>& type);

    Shared<AudioClip> clip;
    Ref<engine::AudioSource> audioSource;

private:
    void OnActivated() override;
};

/// Shows an object while its step is active, or, inverted, hides it then. Without `deactivateObjectAfterStep` the
/// object is shown exactly while the step is active, inverted or not.
class StepObjectActivator : public StepListener {
public:
    static void Describe(Type<StepObjectActivator>& type);

    Ref<SceneObject> root;
    bool deactivateObjectAfterStep = true;
    bool inverted = false;

private:
    void OnActivationChanged(bool active) override;
    bool AppliesOnEnable() const override { return true; }
};

/// An interactable that can be used while its step is active, or, inverted, only while it is not.
class StepInteractableActivator : public StepListener {
public:
    static void Describe(Type<StepInteractableActivator>& type);

    Ref<Tavorin::Interactable> interactable;
    bool inverted = false;

private:
    void OnActivationChanged(bool active) override;
    bool AppliesOnEnable() const override { return true; }
};

/// Speaks the step's explanation and shows its text in the room's message when the step begins. The text also goes
/// into `tutorialTextVar`, for displays of the current step.
class StepTutorialPlayer : public StepListener {
public:
    static void Describe(Type<StepTutorialPlayer>& type);

    Ref<engine::AudioSource> audioSource;  ///< Normally one above it.
    Shared<StringVar> tutorialTextVar;

    /// Speaks and shows `step` with this source and variable.
    static void Play(const Steps::Step& step, Ref<engine::AudioSource> source, const Shared<StringVar>& textVar);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnActivated() override;
    /// A step that is shown goes on in the new language.
    void OnLanguageChanged();
};

/// The same, when content asks for it.
class StepTutorialPlayerStandalone : public Component {
public:
    static void Describe(Type<StepTutorialPlayerStandalone>& type);

    void Play(Shared<Steps::Step> newStep);
    void Play();
    const Shared<Steps::Step>& GetStep() const { return step; }

    Shared<Steps::Step> step;
    Ref<engine::AudioSource> audioSource;
    Shared<StringVar> tutorialTextVar;
};

/// Scene events for the start and end of a step.
class StepEvents : public StepListener {
public:
    static void Describe(Type<StepEvents>& type);

    SceneEvent<> onStepActivated, onStepDeactivated;

private:
    void OnActivated() override { onStepActivated.Raise(); }
    void OnDeactivated() override;
};

}  // namespace Orvane::Steps

namespace Orvane::Common {

/// Shows its own text in the room's message while its step is active (and again when enabled during it).
class StepInfoPopupHelper : public Steps::StepListener {
public:
    static void Describe(Type<StepInfoPopupHelper>& type);

    engine::ui::Phrase text;  ///< May be given in each language.
    float duration = 5;       ///< Seconds.

private:
    void OnActivationChanged(bool active) override;
    bool AppliesOnEnable() const override { return true; }
};

}  // namespace Orvane::Common
