#pragma once

#include "interaction/handles/Rotatable.h"

namespace Tavorin {

/// A selector knob that rests on named steps. In VR it follows the twist of the wrist; at the desk a click turns it
/// one step on, from the last step back to the first.
class RotarySwitch : public Rotatable {
public:
    struct Step {
        static void Describe(Type<Step>& type);

        std::string name;
        float angle = 0;  ///< Degrees.
        SceneEvent<> onFlip;
    };

    static void Describe(Type<RotarySwitch>& type);

    void OnGrab(TOV_Controller& controller) override;
    void OnRelease() override;
    void GrabbedUpdate() override;
    void SetTotalturnangle(float newTotalTurnedAngle) override;

    /// Ignored while it is held, and for an id out of range.
    virtual void SetToStep(int stepId);
    virtual void StepUp() { SetToStep(currentStepId + 1); }
    virtual void StepDown() { SetToStep(currentStepId - 1); }
    const std::vector<Step>& Steps() const { return steps; }
    int CurrentStepId() const { return currentStepId; }
    /// Only stores the id, and ignores one out of range.
    void SetCurrentStepId(int stepId);

    /// It switches to a step once it is this many degrees from it. Keep it below half the smallest gap.
    float flipAngle = 15;  ///< Degrees.
    bool ungrabOnFlip = false;
    Shared<AudioClip> stepSwitchSound;
    int startStepId = 0;
    std::vector<Step> steps{{"On", 0}, {"Off", 30}};  ///< Without any it is a smooth control knob.

protected:
    void OnCreate() override;
    void OnStart() override;

    virtual void flip(int index, bool withSound);
    virtual void SetRotation(float angle);
    virtual void checkAngleAndUpdate();
    virtual void updateStep(int stepId);
    virtual void playAudio();
    virtual Vec3 GetPerpendicularVector(Vec3 direction) const;
    void OnMouseDown() override;
    void OnMouseUp() override;

private:
    bool IsStep(int stepId) const { return stepId >= 0 && stepId < std::ssize(steps); }

    Vec3 localGrabUp, worldControlUp, worldRotationAxis;
    float grabAngle = 0;  ///< Degrees.
    int currentStepId = 0;
    int stepAtMouseDown = -1;  ///< While the mouse holds it; -1 otherwise.
};

}  // namespace Tavorin
