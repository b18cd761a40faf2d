#pragma once

#include "interaction/Interactable.h"

namespace Tavorin {

using FlipSwitchToggleEvent = SceneEvent<bool>;

/// A toggle lever. A click toggles it; an index finger moving along its local +y flips it down, along -y up.
class FlipSwitch : public Interactable {
public:
    enum class FlipAxis { X, Y, Z };

    static void Describe(Type<FlipSwitch>& type);

    // Both raise their event whatever the state was.
    void FlipUp();
    void FlipDown();
    bool IsUp() const { return isUp; }
    /// Only stores the state.
    void SetIsUp(bool value) { isUp = value; }
    /// Of the lever, in 0..360 degrees.
    float Angle() const;
    void SetAngle(float degrees);
    void PlayAudio(float pitchLevel);

    FlipAxis flipAxis = FlipAxis::X;
    Ref<SceneObject> switchAxis;  ///< The lever.
    float flipAngle = 30;         ///< The lever stands at minus this when up.
    float flipDistance = 0.02f;   ///< Metres of finger travel.
    SceneEvent<> onFlipDown, onFlipUp;
    Shared<AudioClip> flipSound;
    float pitchUp = 1, pitchDown = 0.6f;  ///< Factors of the sound's own pitch.

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnMouseDown() override;

private:
    void Flip() { isUp ? FlipDown() : FlipUp(); }

    bool isUp = true;
    Ref<SceneObject> finger;
    Vec3 touchPos;  ///< Metres, in the world.
};

}  // namespace Tavorin
