#pragma once

#include "engine/input/InputDevice.h"
#include "interaction/controllers/TOV_Controller.h"

namespace Tavorin {

/// A tracked hand controller. Without exactly one matching device it has no input.
class TOV_XR_Controller : public TOV_Controller {
public:
    static void Describe(Type<TOV_XR_Controller>& type);

    /// As tracked, in world space; its parent stands for the play area.
    Vec3 Velocity() const override;
    Vec3 AngularVelocity() const override;
    Vec2 GetAxis() const override { return device.State().stick; }
    float TriggerValue() const override { return device.State().trigger; }
    float GripValue() const override { return device.State().grip; }
    bool isRight() const override { return isRightHand; }
    /// A new pulse cancels one that is still waiting.
    void TriggerHapticPulse(std::uint16_t pulse, float delay = 0) override;

    // Each is true in the one frame in which the stick gets there. "Left" is the stick's +x and "right" its -x.
    bool GetJoystickForward() const { return joystickForward.down; }
    bool GetJoystickLeft() const { return joystickLeft.down; }
    bool GetJoystickRight() const { return joystickRight.down; }
    bool GetJoystickBack() const { return joystickBack.down; }
    bool GetJoystickReleased() const { return joystickReleased.down; }

    const InputDevice& Device() const { return device; }

    bool isRightHand = false;

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    void GetDevice();
    /// Of what it holds, in its own space.
    std::optional<Vec3> HeldWorkingPoint() const;
    Routine Vibrate(std::uint16_t pulse, float delay);

    ButtonState joystickForward, joystickLeft, joystickRight, joystickBack, joystickReleased;
    RoutineHandle vibrationCoroutine;
    InputDevice device;
};

}  // namespace Tavorin
