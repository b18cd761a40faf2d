#pragma once

#include "interaction/TagData.h"

namespace Tavorin {

class BaseGrabbable;
class Interactable;

/// A button as of this frame.
struct ButtonState {
    void Update(bool held) { *this = {held && !pressed, !held && pressed, held}; }

    bool down = false, up = false;  ///< It changed in this frame.
    bool pressed = false;
};

/// One hand of the user. Its trigger volume touches one interactable at a time, and it holds one grabbable at most.
/// A subclass supplies the input: it brings the button states up to date before it calls `OnFrame`.
class TOV_Controller : public Component {
public:
    static void Describe(Type<TOV_Controller>& type);

    virtual Vec3 Velocity() const = 0;
    virtual Vec3 AngularVelocity() const = 0;
    /// The stick or touchpad; +y is forward.
    virtual Vec2 GetAxis() const = 0;
    virtual float TriggerValue() const = 0;
    virtual float GripValue() const = 0;
    virtual bool isRight() const = 0;
    virtual bool isRift() const { return true; }
    bool isLocal() const { return true; }
    /// `pulse` is a length in units of 100 microseconds, `delay` real seconds.
    virtual void TriggerHapticPulse(std::uint16_t /*pulse*/, float /*delay*/ = 0) {}

    bool TriggerDown() const { return triggerButton.down; }
    bool TriggerUp() const { return triggerButton.up; }
    bool TriggerPressed() const { return triggerButton.pressed; }
    bool GripDown() const { return gripButton.down; }
    bool GripUp() const { return gripButton.up; }
    bool GripPressed() const { return gripButton.pressed; }
    bool TouchpadDown() const { return touchpad.down; }
    bool TouchpadUp() const { return touchpad.up; }
    bool TouchpadPressed() const { return touchpad.pressed; }
    bool PrimaryButtonDown() const { return primaryButton.down; }
    bool PrimaryButtonUp() const { return primaryButton.up; }
    bool PrimaryButtonPressed() const { return primaryButton.pressed; }
    bool SecondaryButtonDown() const { return secondaryButton.down; }
    bool SecondaryButtonUp() const { return secondaryButton.up; }
    bool SecondaryButtonPressed() const { return secondaryButton.pressed; }
    bool MenuButtonDown() const { return menuButton.down; }
    bool MenuButtonUp() const { return menuButton.up; }
    bool MenuButtonPressed() const { return menuButton.pressed; }

    bool isWithinTriggerDownGraceTime() const;
    bool isWithinGripDownGraceTime() const;
    bool isWithinGrabNegativeGraceTime() const;

    /// Takes the object from another hand that holds it.
    virtual void Grab(BaseGrabbable& grabbable);
    /// Also ends the touch. It raises `OnRelease` even if nothing was held.
    virtual void Release();
    void ClearTouchedInteractable();
    /// Does nothing unless `hideOnGrab`.
    virtual void ToggleControllerVisibility(bool visible);

    Ref<Interactable> touchedInteractable;
    Ref<BaseGrabbable> grabbedBaseGrabbable;
    LayerMask layerMask;                       ///< What it touches; by default the interactable layers.
    Ref<SceneObject> attachTransform;          ///< Where held objects go; by default its own object.
    Ref<SceneObject> trackingOriginTransform;  ///< By default the object tagged "PlayerOrigin", if any.
    Ref<SceneObject> renderModel;
    bool hideOnGrab = false;
    /// Seconds after a press in which a new contact still starts a touch, and so a grab.
    float grabPositiveGraceTime = 0.5f;  ///< Seconds.
    /// Seconds after the last contact in which the object can still be grabbed.
    float grabNegativeGraceTime = 0.1f;  ///< Seconds.

    Event<> OnTriggerDown, OnTriggerUp, OnGripDown, OnGripUp, OnTouchpadDown, OnTouchpadUp;
    Event<> OnPrimaryButtonDown, OnPrimaryButtonUp, OnSecondaryButtonDown, OnSecondaryButtonUp;
    Event<> OnMenuButtonDown, OnMenuButtonUp;
    SceneEvent<> OnGrab, OnRelease, OnTouchStartEvent, OnTouchEndEvent;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnBeforeRender() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(Collider& other) override;

    virtual void UpdateTouchedInteractable(Collider& other);
    virtual void TouchStart(Interactable& interactable);
    virtual void TouchEnd();

    ButtonState triggerButton, gripButton, touchpad, primaryButton, secondaryButton, menuButton;
    /// Whether contacts of the trigger volume decide what is touched. A pointer that knows what lies under it says so
    /// itself, at once, through `TouchStart` and `ClearTouchedInteractable`.
    bool touchesOnContact = true;

private:
    void RaiseButtonEvents();
    bool WantsToHold(const BaseGrabbable& grabbable) const;
    bool LetsGoOf(const BaseGrabbable& grabbable) const;
    void GrabIfWanted();
    float DistanceToGrip(Collider& other);

    double triggerDownTime = 0, gripDownTime = 0, lastTouchedTime = 0;  ///< Seconds of game time.
    Ref<Interactable> graceTouchedInteractable;
    bool onBeforeRenderActive = false;
    int physicsUpdatesSinceLastInteractableCollision = 0;
    /// Metres from the middle of the hand's own volume to the touched interactable's nearest collider.
    float touchedDistance = 0;
};

}  // namespace Tavorin
