#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/content/Asset.h"
#include "training/Prelude.h"
#include "training/common/SpeechClip.h"

namespace Orvane::Steps {

class StepCheckerBase;

/// One step of a training sequence. It is an asset, so everything that names the same file shares its state: the
/// controller activates it, checkers register with it, and the step utilities follow its events.
///
///     { "type": "Step", "tutorialText": "Pick up the cube.", "tutorialAudioClip": "speech/cube-de.wav" }
///
/// A step that names a spoken passage (`speech`) shows and speaks that passage in the interface language instead.
class Step : public Asset {
public:
    static void Describe(Type<Step>& type);

    /// In the interface language, for a step with a spoken passage.
    const std::string& TutorialText() const {
        return speech ? Quendral::TTS::SpeechClip::InCurrentLanguage(speech)->text : tutorialText;
    }
    float TutorialTextShowDuration() const { return tutorialTextShowDuration; }
    const Shared<AudioClip>& TutorialAudioClip() const {
        return speech ? Quendral::TTS::SpeechClip::InCurrentLanguage(speech)->audioClip : tutorialAudioClip;
    }
    bool IsActive() const { return isActive; }

    void ActivateStep();
    void DeactivateStep();
    /// Inactive, without the activation events.
    void ResetStep();
    /// Every enabled checker is done, asked in the order they registered; a step without checkers is done.
    bool IsDone() const;

    void RegisterStepChecker(StepCheckerBase& checker);
    void DeregisterStepChecker(StepCheckerBase& checker);
    const std::vector<Ref<StepCheckerBase>>& Checkers() const { return stepCheckerList; }

    std::string tutorialText;
    float tutorialTextShowDuration = 5;  ///< Seconds.
    Shared<AudioClip> tutorialAudioClip;
    Shared<Quendral::TTS::SpeechClip> speech;

    Event<bool> OnStepActivationChanged;
    Event<> OnStepReset, OnStepActivated, OnStepDeactivated;

private:
    void OnLoaded() override;

    bool isActive = false;
    std::vector<Ref<StepCheckerBase>> stepCheckerList;
};

/// A condition of a step. It counts only while enabled, so switching off its object takes it out of the step.
class StepCheckerBase : public Component {
public:
    static void Describe(Type<StepCheckerBase>& type);

    /// Asked once a frame while its step is current; allocates nothing.
    virtual bool IsDone() = 0;

    Shared<Steps::Step> step;

protected:
    const Shared<Steps::Step>& GetStep() const { return step; }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Orvane::Steps
